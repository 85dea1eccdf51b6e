#pragma once

#include <string>
#include <vector>

namespace dravex {

class CDumbObject;
class CEditPropertyDlg;
class CEditPropertyTreeDlg;
class CSmartListDlg;
class CSmartObject;

// The buttons of a child list, besides OK and "Properties...", which it always has.
namespace list_button {
inline constexpr int kAdd = 0x01;  // With Delete.
inline constexpr int kEdit = 0x02;
inline constexpr int kReplace = 0x04;
inline constexpr int kOpenAndSave = 0x08;
inline constexpr int kUpAndDown = 0x10;
inline constexpr int kCopy = 0x20;  // With Delete.
inline constexpr int kHelp = 0x80;
inline constexpr int kCancel = 0x100;
}  // namespace list_button

struct ChildListOptions {
  int buttons = list_button::kEdit | list_button::kOpenAndSave | list_button::kHelp;
  bool name_editable = false;
  bool description_editable = true;
  bool editable_labels = false;
  bool sortable = false;
  bool keep_processes_running = false;
};

// The dialogs through which tree objects are edited.
class ObjectEditor {
 public:
  virtual ~ObjectEditor() = default;

  // Shows the object's property page, or its property tree when "EditPropertyTree" is set.
  // Returns whether the user confirmed and the object took the values.
  virtual bool ShowProperties(CDumbObject& object) = 0;

  // Shows the list of the object's children. Returns whether it was closed with OK.
  virtual bool ShowChildList(CSmartObject& object, const ChildListOptions& options) = 0;
  bool ShowChildren(CSmartObject& object, const ChildListOptions& options = {}) {
    return ShowChildList(object, options);
  }

  // For the dialogs' own DoModal: each puts an open dialog before the user until it is cancelled,
  // or until its OnOK agrees, which gives true.
  virtual bool Run(CEditPropertyDlg& dialog) = 0;
  virtual bool Run(CEditPropertyTreeDlg& dialog) = 0;
  virtual bool Run(CSmartListDlg& dialog) = 0;
  virtual void ShowRowErrors(const std::vector<std::string>& lines) = 0;
};

}  // namespace dravex
