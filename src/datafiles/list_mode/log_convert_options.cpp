/*
 * Presents a reader's log conversion as editable properties and turns the edited properties back
 * into a LogConversion. EditLogConversion loads the reader's settings into a temporary options
 * object, whose properties fill the dialog's rows and are written back from them. The reader is
 * changed only when the edit succeeds. Parameters are told apart by index, both in the property
 * names and in the order of the check boxes.
 */
#include "datafiles/list_mode/log_convert_options.h"

#include "platform/text/numbers.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

constexpr const char* kDecadeOption = "HiResDecadeOption";
constexpr const char* kDecadesRow = "Number of Decades";

std::string ConvertProperty(std::size_t parameter) {
  return Format("ConvertParam%dToLog", parameter);
}

}  // namespace

CLogConvertOptions::CLogConvertOptions() : TreeClass("Log Conversion") {
  SetFlag(property::kEditProperties, true);
  SetFlag(property::kEditPropertyTree, false);
}

CLogConvertOptions::CLogConvertOptions(const CFMListMode& reader) : CLogConvertOptions() {
  const LogConversion& current = reader.log_conversion();
  SetInt(kDecadeOption, static_cast<int>(current.decades));
  for (std::size_t i = 0; i < current.convert.size(); ++i) {
    parameter_names_.push_back(reader.GetParameterName(static_cast<int>(i)));
    SetFlag(ConvertProperty(i), current.convert[i]);
  }
}

// A stored value other than kComputed gives four decades. There is one flag for each name
// collected by the constructor, so an object built without a reader gives none.
LogConversion CLogConvertOptions::conversion() const {
  const bool computed = GetIntProperty(kDecadeOption) == static_cast<int>(DecadeMode::kComputed);
  LogConversion result{.decades = computed ? DecadeMode::kComputed : DecadeMode::kFourDecades};
  for (std::size_t i = 0; i < parameter_names_.size(); ++i) {
    result.convert.push_back(GetFlagProperty(ConvertProperty(i)));
  }
  return result;
}

void CLogConvertOptions::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  dialog.AddHeadingRow("Log Decade Options");
  // The choices stand in the order of DecadeMode's values, because the row's index is stored as
  // that value: 0 is kComputed, 1 is kFourDecades.
  dialog.AddChoiceRowByIndex(kDecadesRow, "Select the number of decades for log conversions.",
                             GetIntProperty(kDecadeOption), {"Computed", "4-decades"});
  dialog.AddHeadingRow("Linear-to-Log Conversions");
  for (std::size_t i = 0; i < parameter_names_.size(); ++i) {
    dialog.AddBoolRow(parameter_names_[i], "", GetFlagProperty(ConvertProperty(i)),
                      "Convert to Log");
  }
}

bool CLogConvertOptions::ApplyPropertyDialog(CEditPropertyDlgBase& dialog) {
  SetInt(kDecadeOption, dialog.GetChoiceRowIndex(kDecadesRow));
  // By position, since a file may give two parameters the same name.
  std::size_t parameter = 0;
  // Heading and choice rows fail the cast and do not advance the count, so the first check box
  // belongs to parameter 0. This relies on the order in which FillPropertyDialog added the boxes.
  for (const auto& row : dialog.rows()) {
    if (auto* check_box = dynamic_cast<CBoolPropertyItem*>(row.get())) {
      SetFlag(ConvertProperty(parameter++), check_box->GetValue());
    }
  }
  return true;
}

void EditLogConversion(CFMListMode& reader, ObjectEditor& editor) {
  CLogConvertOptions options(reader);
  if (options.Edit(editor)) reader.SetLogConversion(options.conversion());
}

}  // namespace dravex
