/*
 * Edits one field definition twice through scripted dialogs to show that the dialog works on a
 * copy: the first run changes the description and cancels, the second changes it and confirms, and
 * the field is read after each.
 */
#include "database/record_definition.h"

#include <gtest/gtest.h>

#include "database/database_properties.h"
#include "support/scripted_editor.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using Command = CSmartListDlg::Command;

// A field opened from its definition's list edits a copy, with Edit, Help and Cancel: neither a
// file can be opened into it nor saved from it.
TEST(FieldDefinitionEdit, EditsACopyThatOnlyOkHandsBack) {
  const TestHost host;
  CKmrRecordDefinition map("Map definition", "Defines mapping of keyword");
  map.AddField(std::make_unique<CKmrFieldDefinition>("G1 mean"));
  CKmrFieldDefinition& field = *map.GetField(0);
  field.SetString(db_property::kMappedKeyword, "G1 mean");
  field.SetDescription("Before");

  ScriptedEditor editor;
  // The scripts are used in the order they are queued, one for each Edit call below. Returning
  // false cancels the dialog and returning true confirms it.
  editor.OnList([&](CSmartListDlg& dialog) {
    EXPECT_NE(&dialog.object(), &field);
    EXPECT_EQ(dialog.object().GetStringProperty(db_property::kMappedKeyword), "G1 mean");
    EXPECT_EQ(dialog.options().buttons,
              list_button::kEdit | list_button::kHelp | list_button::kCancel);
    EXPECT_TRUE(dialog.IsShown(Command::kEdit));
    EXPECT_TRUE(dialog.IsShown(Command::kHelp));
    EXPECT_FALSE(dialog.IsShown(Command::kOpen));
    EXPECT_FALSE(dialog.IsShown(Command::kSave));
    dialog.description_text = "Cancelled";
    return false;
  });
  editor.OnList([](CSmartListDlg& dialog) {
    dialog.description_text = "Confirmed";
    return true;
  });

  EXPECT_FALSE(field.Edit(editor));
  EXPECT_EQ(field.GetDescription(), "Before");
  // Edit returns false here too, although the description is taken over, so the result alone does
  // not tell a caller whether the field changed.
  EXPECT_FALSE(field.Edit(editor));
  EXPECT_EQ(field.GetDescription(), "Confirmed");
  EXPECT_EQ(field.GetName(), "G1 mean");
  EXPECT_EQ(field.GetPath(), "Map definition/G1 mean");
  EXPECT_EQ(editor.titles, (std::vector<std::string>{"Edit G1 mean", "Edit G1 mean"}));
}

}  // namespace
}  // namespace dravex
