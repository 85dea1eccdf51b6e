#pragma once

#include <optional>
#include <vector>

#include "platform/drawing/clipboard.h"
#include "platform/text/numbers.h"

namespace dravex {

// Chooses in which of its formats the clipboard is pasted.
class CPasteSpecialDlg {
 public:
  explicit CPasteSpecialDlg(const Clipboard& clipboard);

  int CountFormats() const { return SizeOf(formats_); }
  // Asks only when there are several. Nothing when there is none, or the user cancels.
  std::optional<ClipboardFormat> ChooseFormat() const;

 private:
  std::vector<ClipboardFormat> formats_;
};

}  // namespace dravex
