/*
 * Marks settings objects as editable and gives their pages the shared rows to open, save and
 * reset. Open and Reset change the object first and then refill the dialog; Save goes the other
 * way and takes the rows into the object before the file is written.
 */
#include "analysis/settings_pages.h"

#include <utility>

#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {

void InitSettingsProperties(CSmartObject& settings, int image_index, const SettingsFileKind& file) {
  settings.SetInt(property::kImageIndex, image_index);
  settings.SetFlag(property::kEditProperties, true);
  settings.SetString(property::kSmartFileName, file.proposed_name);
  settings.SetString(property::kSmartFilterStr, file.filter);
  settings.SetString(property::kSmartFileType, file.extension);
}

void InitTreePageProperties(CSmartObject& object, int image_index) {
  object.SetInt(property::kImageIndex, image_index);
  object.SetFlag(property::kEditProperties, true);
  object.SetFlag(property::kEditPropertyTree, true);
}

bool ShowsAdvancedRows(const CSmartObject& settings) {
  return settings.QueryUserGroup() != UserGroup::kStandard;
}

bool AcceptRows(CEditPropertyDlgBase& dialog, CSmartObject& settings) {
  // The order counts: each step runs only when the one before it succeeded, so rows that fail
  // validation are not applied.
  return dialog.OnOK() && settings.ValidatePropertyDialog(dialog) &&
         settings.ApplyPropertyDialog(dialog);
}

void AddSettingsFileRows(CEditPropertyDlgBase& dialog, CSmartObject& settings,
                         std::function<void()> reset) {
  // When no file was read the rows stay, and with them what the user has typed.
  dialog.AddButtonRow("Open", "Choose settings from file", "Open...", [&] {
    if (settings.OpenWithDialog()) dialog.Refill();
  });
  if (ShowsAdvancedRows(settings)) {
    dialog.AddButtonRow("Save", "Save settings to file", "Save...", [&] {
      if (AcceptRows(dialog, settings)) settings.SaveWithDialog();
    });
  }
  // The click comes after this function has returned, so the lambda owns `reset`, while `dialog`
  // is held by reference and must outlive the row.
  dialog.AddButtonRow("Reset", "Restore default values", "Reset",
                      [&dialog, reset = std::move(reset)] {
                        reset();
                        dialog.Refill();
                      });
}

}  // namespace dravex
