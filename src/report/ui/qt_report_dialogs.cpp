/*
 * Turns each request for a setting into a modal dialog and returns the edited value. The dialogs
 * built here follow one pattern: fill from the arguments, run, and return nullopt on Cancel or
 * else read the result before the dialog goes out of scope. The colour and font requests are
 * passed straight on to shared helpers.
 */
#include "report/ui/qt_report_dialogs.h"

#include <algorithm>
#include <string_view>

#include <QRadioButton>
#include <QVBoxLayout>

#include "equations/ui/keywords_dialog.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/font_dialog.h"
#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg.h"
#include "propertyui/ui/qt_object_editor.h"
#include "report/graph/zoom.h"
#include "report/ui/colors_dialog.h"
#include "report/ui/edit_text_dlg.h"
#include "report/ui/scale_dialog.h"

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
  // The captions double as keys: a row is read back by the text it was added under, so both uses
  // must share the constant.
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

std::optional<ScaleSettings> QtReportDialogs::EditScales(const ScaleSettings& settings,
                                                         bool two_parameters) {
  // Taking the base class by rvalue reference lets one lambda run either dialog as a temporary.
  // That temporary lives until the return statement is done, and the optional holds its own copy
  // of the settings.
  const auto run = [](ScaleDialog&& dialog) {
    return RunDialog(dialog) ? std::optional(dialog.settings()) : std::nullopt;
  };
  return two_parameters ? run(CScale2PDialog(settings)) : run(CScale1PDialog(settings));
}

std::optional<ModelColors> QtReportDialogs::EditColors(const ModelColors& colors) {
  // The dialog edits its own copy of the colours, so Cancel leaves the caller's untouched.
  CColorsDialog dialog(colors);
  if (!RunDialog(dialog)) return std::nullopt;
  return dialog.colors();
}

// A factor that is no preset shows as 100%, and stays until a button is clicked.
std::optional<double> QtReportDialogs::ChooseZoom(double factor) {
  const bool is_preset = std::ranges::find(CZoom::kPresets, factor) != CZoom::kPresets.end();
  const double shown = is_preset ? factor : CZoom::kActualSize;
  QDialog dialog(DialogParent());
  dialog.setWindowTitle("Zoom");
  auto* layout = new QVBoxLayout(&dialog);
  for (const double preset : CZoom::kPresets) {
    auto* button = new QRadioButton(ToQt(Format("%.0f%%", preset)));
    layout->addWidget(button);
    // Checked before the signal is connected, so showing the initial choice does not write to
    // `factor`. If 130 is no preset, the 100% button is checked, yet OK without a further change
    // returns 130.
    button->setChecked(preset == shown);
    // The arrow keys move the check without a click.
    QObject::connect(button, &QRadioButton::toggled, [&factor, preset](bool checked) {
      // Moving the check toggles two buttons; the one that loses it must not set the factor.
      if (checked) factor = preset;
    });
    if (preset == shown) button->setFocus();
  }
  layout->addWidget(MakeButtonBox(dialog));
  return RunDialog(dialog) ? std::optional(factor) : std::nullopt;
}

std::optional<std::string> QtReportDialogs::EditKeywords(const std::string& text, const CFM* source,
                                                         KeywordBlock& block) {
  CKeywordsDlg dialog(DialogParent(), source, block);
  // Only the template text is returned; the dialog gets `source` and `block` directly.
  dialog.SetTemplate(text);
  if (!RunDialog(dialog)) return std::nullopt;
  return dialog.GetTemplate();
}

}  // namespace dravex
