#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/database_messages.h"
#include "database/database_properties.h"
#include "database/database_windows.h"
#include "database/keyword_map_dlg.h"
#include "database/kmr_ascii.h"
#include "database/kmr_db_viewer.h"
#include "database/smart_all_databases.h"
#include "equations/keywords/results_tree.h"
#include "support/field_map.h"
#include "support/scripted_editor.h"
#include "support/test_host.h"

namespace dravex {

// Notes what a viewer's window was told to show: "shown", and each progress text.
struct RecordingViewerWindow final : ViewerWindow {
  explicit RecordingViewerWindow(std::vector<std::string>& told) : told(told) {}
  void Show(bool show) override {
    if (show && !shown) told.emplace_back("shown");
    shown = show;
  }
  bool IsShown() const override { return shown; }
  void Rebuild() override {}
  void RowInserted(int /*index*/) override {}
  void RowRemoved(int /*index*/) override {}
  void RowsRemoved() override {}
  void ScrollToRow(int /*index*/) override {}
  void ShowProgress(const std::string& text) override { told.push_back(text); }

  std::vector<std::string>& told;
  bool shown = false;
};

// Runs each keyword map dialog through the next script, which returns whether to press OK.
struct ScriptedDatabaseWindows final : DatabaseWindows {
  bool EditKeywordMap(CKeywordMapDlg& dialog) override {
    if (scripts.empty()) return false;
    auto script = std::move(scripts.front());
    scripts.erase(scripts.begin());
    return script(dialog) && dialog.OnOK();
  }
  std::unique_ptr<ViewerWindow> OpenViewer(CKmrDbViewer& /*viewer*/, bool show) override {
    auto window = std::make_unique<RecordingViewerWindow>(viewer_told);
    window->Show(show);
    return window;
  }
  ObjectEditor& editor() override { return object_editor; }

  std::vector<std::function<bool(CKeywordMapDlg&)>> scripts;
  std::vector<std::string> viewer_told;
  ScriptedEditor object_editor;
};

// Adds a field for the keyword as the user would: the group, then the keyword, then Add.
inline void AddKeyword(CKeywordMapDlg& dialog, std::string_view group, std::string_view name) {
  for (CSmartObject* container : dialog.results()->GetChildren<CSmartObject>()) {
    if (container->GetName() == group) dialog.SelectGroup(container);
  }
  for (int index = 0; index < static_cast<int>(dialog.keywords().size()); ++index) {
    if (dialog.keywords()[index].name == name) dialog.Add(std::vector{index});
  }
}

// The part of the object tree that databases use: "Results" and "All databases" under a root,
// which answers for the user group and the windows as the document does.
class DatabaseRig : public CNotifyTarget {
 public:
  DatabaseRig() {
    AddChild(root);
    results = root.AddChild(CreateResultsTree());
    list = root.AddChild(std::make_unique<CSmartAllDatabases>("All databases"));
  }

  std::any GetData(int query) const override {
    // Answered as DatabaseWindows*, the type that the databases ask for.
    if (query == QUERY_USER_GROUP) return group;
    if (query == QUERY_DATABASE_WINDOWS) return shown_in ? shown_in : &windows;
    return CNotifyTarget::GetData(query);
  }

  // As the next run of the program would find the files.
  void Restart() {
    root.RemoveChild(*list);
    list = root.AddChild(std::make_unique<CSmartAllDatabases>("All databases"));
  }

  CSmartDatabase& first() { return *list->databases().front(); }
  CKwTreeList& Group(std::string_view name) {
    return dynamic_cast<CKwTreeList&>(*results->FindChildByName(name));
  }
  void SetKeyword(std::string_view group_name, std::string_view name, std::string_view value) {
    Group(group_name).SetKeywordValue(name, value);
  }
  std::string PathOf(std::string_view group_name, std::string_view name) {
    return Group(group_name).FindChildByName(name)->GetPath();
  }

  // Gives the database these fields, each mapped to the keyword of its name in `group`.
  void MapFields(CSmartDatabase& database, const std::vector<std::string>& names,
                 std::string_view group = "Analysis keywords") {
    dravex::MapFields(database, names, [&](const std::string& name) -> const CDumbObject* {
      return Group(group).FindChildByName(name);
    });
  }

  TestHost host;
  CSmartObject root{"Root Object"};
  CKwTreeList* results;
  CSmartAllDatabases* list;
  mutable ScriptedDatabaseWindows windows;
  DatabaseWindows* shown_in = nullptr;  // Windows of the display, else the scripted ones.
  UserGroup group = UserGroup::kAdministrator;
};

}  // namespace dravex
