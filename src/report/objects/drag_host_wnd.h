#pragma once

#include "report/objects/drag_doc_master.h"

namespace dravex {

// Turns the clicks, the Delete key and the ordering commands of a window into operations on the
// report list that it shows. The window and the list must outlive it.
class CDragHostWnd {
 public:
  CDragHostWnd(ReportWindow& window, CDragDocMaster& list) : window_(window), list_(list) {}

  // Starts a drag of the front-most object under the pointer, or else clears the selection.
  bool HitTestObjects(const PointerEvent& press);
  bool DoubleClickObjects(const PointerEvent& click);

  // After these three the caller updates the views.
  void DeleteSelected();
  void BringSelectedToFront();
  void SendSelectedToBack();
  bool HasSelection() const { return window_.selected_object() != nullptr; }

 private:
  std::vector<CDrag*> DisplayedFromFront() const;

  ReportWindow& window_;
  CDragDocMaster& list_;
};

}  // namespace dravex
