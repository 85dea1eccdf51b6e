#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "propertyui/lists/smart_list_dlg.h"
#include "propertyui/pages/edit_property_dlg.h"
#include "propertyui/pages/edit_property_tree_dlg.h"
#include "propertyui/property_editor.h"

namespace dravex {

// Works an open property page as the user would. A row or an entry that is not there throws.
class PageUser {
 public:
  explicit PageUser(CEditPropertyDlgBase& dialog) : dialog(dialog) {}

  void Type(std::string_view caption, std::string text) const {
    Row<TypedPropertyItem>(caption).Type(std::move(text));
  }
  void Check(std::string_view caption, bool checked = true) const {
    Row<CBoolPropertyItem>(caption).Check(checked);
  }
  void Choose(std::string_view caption, std::string_view entry) const {
    auto& row = Row<CPropertyComboItem>(caption);
    const auto found = std::ranges::find(row.entries(), entry);
    if (found == row.entries().end()) throw Missing("entry", entry);
    row.Select(static_cast<int>(found - row.entries().begin()));
  }
  void Pick(std::string_view caption, Color color) const {
    Row<CColorPropertyItem>(caption).Pick(color);
  }
  void Press(std::string_view caption) const { Row<PushPropertyItem>(caption).Press(); }

  // In a property tree: clicks the first item with this name.
  void SelectNode(std::string_view name) const {
    CSmartTreeCtrl& tree = dynamic_cast<CEditPropertyTreeDlg&>(dialog).tree();
    TreeItem* item = FindNode(tree.top(), name);
    if (!item) throw Missing("node", name);
    tree.Select(*item);
  }

  // Presses OK and returns whether the page closed.
  bool Ok() { return closed_ = closed_ || dialog.OnOK(); }
  void Cancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_; }

  // What an edit box or a list shows.
  std::string Shown(std::string_view caption) const {
    if (auto* row = dialog.FindRowOf<CPropertyComboItem>(caption)) return row->editor_text();
    return Row<TypedPropertyItem>(caption).editor_text();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const auto& row : dialog.rows()) captions.push_back(row->caption());
    return captions;
  }
  template <class T = CPropertyItem>
  T& Row(std::string_view caption) const {
    if (T* row = dialog.FindRowOf<T>(caption)) return *row;
    throw Missing("such row", caption);
  }

  CEditPropertyDlgBase& dialog;

 private:
  static std::invalid_argument Missing(const std::string& what, std::string_view name) {
    return std::invalid_argument("No " + what + ": " + std::string(name));
  }
  static TreeItem* FindNode(const TreeItem& parent, std::string_view name) {
    for (const auto& child : parent.children) {
      if (child->text == name) return child.get();
      if (TreeItem* found = FindNode(*child, name)) return found;
    }
    return nullptr;
  }

  bool closed_ = false;
  bool cancelled_ = false;
};

// An editor without windows. Each dialog that opens is given to the next script of its kind, or is
// cancelled when there is none.
//
//   editor.OnPage([](PageUser& page) { page.Type("Passes", "3"); });
//   EXPECT_TRUE(settings.EditProperties(editor));
class ScriptedEditor final : public PropertyEditor {
 public:
  // OK is pressed after the script, unless that closed or cancelled the page. A page that then
  // stays open counts as cancelled.
  void OnPage(std::function<void(PageUser&)> script) { pages_.push_back(std::move(script)); }
  // The script returns whether to press OK.
  void OnList(std::function<bool(CSmartListDlg&)> script) { lists_.push_back(std::move(script)); }

  bool Run(CEditPropertyDlg& dialog) override { return RunPage(dialog); }
  bool Run(CEditPropertyTreeDlg& dialog) override { return RunPage(dialog); }
  bool Run(CSmartListDlg& dialog) override {
    titles.push_back(dialog.GetTitle());
    if (lists_.empty() || !TakeNext(lists_)(dialog)) return false;
    dialog.OnOK();
    return true;
  }
  void ShowRowErrors(const std::vector<std::string>& lines) override {
    errors.insert(errors.end(), lines.begin(), lines.end());
  }

  std::vector<std::string> titles;  // Of every dialog that opened.
  std::vector<std::string> errors;  // Every line of the error dialog.

 private:
  template <class Script>
  static Script TakeNext(std::deque<Script>& scripts) {
    Script script = std::move(scripts.front());
    scripts.pop_front();
    return script;
  }

  bool RunPage(CEditPropertyDlgBase& dialog) {
    titles.push_back(dialog.GetTitle());
    if (pages_.empty()) return false;
    PageUser user(dialog);
    TakeNext(pages_)(user);
    return !user.cancelled() && user.Ok();
  }

  std::deque<std::function<void(PageUser&)>> pages_;
  std::deque<std::function<bool(CSmartListDlg&)>> lists_;
};

}  // namespace dravex
