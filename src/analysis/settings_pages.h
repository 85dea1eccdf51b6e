#pragma once

#include <functional>
#include <string_view>

#include "objectmodel/tree/smart_object.h"

// What the pages and files of the analysis settings share.
namespace dravex {

struct SettingsFileKind {
  std::string_view proposed_name;
  std::string_view filter;
  std::string_view extension;
};

// Makes `settings` an editable object with this icon that is saved as a file of its own.
void InitSettingsProperties(CSmartObject& settings, int image_index, const SettingsFileKind& file);

// Makes `object` a page of a property tree, with this icon.
void InitTreePageProperties(CSmartObject& object, int image_index);

// Whether the user may see the rows that change how peaks are found and judged.
bool ShowsAdvancedRows(const CSmartObject& settings);

// Takes the open page's rows into `settings`. False when the user has values to correct first.
bool AcceptRows(CEditPropertyDlgBase& dialog, CSmartObject& settings);

// "Open", "Save" (for advanced users) and "Reset".
void AddSettingsFileRows(CEditPropertyDlgBase& dialog, CSmartObject& settings,
                         std::function<void()> reset);

}  // namespace dravex
