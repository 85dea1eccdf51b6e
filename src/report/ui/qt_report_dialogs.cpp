#include "report/ui/qt_report_dialogs.h"

#include <string_view>

#include "equations/ui/keywords_dialog.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/font_dialog.h"
#include "propertyui/pages/edit_property_dlg.h"
#include "propertyui/ui/qt_object_editor.h"
#include "report/ui/edit_text_dlg.h"

namespace dravex {

std::optional<Color> QtReportDialogs::ChooseColor(Color color) {
  return RunColorDialog(DialogParent(), color);
}

std::optional<StyledFont> QtReportDialogs::ChooseFont(const StyledFont& style) {
  return RunFontDialog(DialogParent(), style);
}

std::optional<StyledText> QtReportDialogs::EditText(const StyledText& text,
                                                    FlashComments comments) {
  CEditTextDlg dialog(DialogParent(), text, comments);
  if (!RunDialog(dialog)) return std::nullopt;
  return dialog.GetText();
}

std::optional<ArrowStyle> QtReportDialogs::EditArrow(const ArrowStyle& style) {
  constexpr std::string_view kColorRow = "Line color";
  constexpr std::string_view kSizeRow = "Arrow size";

  QtObjectEditor editor;
  CEditPropertyDlg dialog(editor);
  dialog.SetObjectName("Arrow");
  dialog.AddColorRow(kColorRow, "Choose a line color", style.color);
  dialog.AddIntChoiceRow(kSizeRow, "Choose an arrow size.", style.size, ArrowStyle::kSmallestSize,
                         ArrowStyle::kLargestSize, 1);
  if (!dialog.DoModal()) return std::nullopt;
  return ArrowStyle{dialog.GetColorRow(kColorRow), dialog.GetIntChoiceRow(kSizeRow)};
}

std::optional<std::string> QtReportDialogs::EditKeywords(const std::string& text, const CFM* source,
                                                         KeywordBlock& block) {
  CKeywordsDlg dialog(DialogParent(), source, block);
  dialog.SetTemplate(text);
  if (!RunDialog(dialog)) return std::nullopt;
  return dialog.GetTemplate();
}

}  // namespace dravex
