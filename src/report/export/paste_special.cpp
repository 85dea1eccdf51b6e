/*
 * Notes which of three formats the clipboard holds, in a fixed order, and lets the user pick one
 * of them.
 */
#include "report/export/paste_special.h"

#include "platform/host/host.h"

namespace dravex {

using enum ClipboardFormat;

CPasteSpecialDlg::CPasteSpecialDlg(const Clipboard& clipboard) {
  for (const ClipboardFormat format : {kText, kMetafile, kBitmap}) {
    if (clipboard.Has(format)) formats_.push_back(format);
  }
}

std::optional<ClipboardFormat> CPasteSpecialDlg::ChooseFormat() const {
  if (formats_.empty()) return std::nullopt;
  Choice choice{.title = "Paste Special", .prompt = "Available formats"};
  for (const ClipboardFormat format : formats_) {
    choice.items.emplace_back(format == kText ? "Text" : format == kBitmap ? "Bitmap" : "Picture");
  }
  // A single format is taken without asking. The items were added in the order of formats_, so the
  // chosen number is also an index into it.
  const std::optional<int> chosen = formats_.size() == 1 ? 0 : Host().prompts.ChooseItem(choice);
  return chosen ? std::optional(formats_.at(*chosen)) : std::nullopt;
}

}  // namespace dravex
