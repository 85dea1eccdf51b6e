#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {

// One page of rows. Tree objects get theirs through EditProperties; other code builds its own:
//
//   CEditPropertyDlg dialog(editor);
//   dialog.SetObjectName("Arrow");
//   dialog.AddColorRow(kLineColor, "Choose a line color", color_);
//   if (dialog.DoModal()) color_ = dialog.GetColorRow(kLineColor);
class CEditPropertyDlg final : public CEditPropertyDlgBase {
 public:
  // It is given the current row, or null.
  using OptionHandler = std::function<void(CPropertyItem*)>;

  explicit CEditPropertyDlg(ObjectEditor& editor, CDumbObject* object = nullptr)
      : CEditPropertyDlgBase(editor, object) {}

  // Shows one more button.
  void SetOption(std::string_view text, OptionHandler handler) {
    option_text_ = text;
    option_handler_ = std::move(handler);
  }
  const std::string& option_text() const { return option_text_; }
  void OnOption() {
    if (const OptionHandler handler = option_handler_) handler(current_row());
  }

 private:
  bool Run() override { return editor().Run(*this); }

  std::string option_text_;
  OptionHandler option_handler_;
};

}  // namespace dravex
