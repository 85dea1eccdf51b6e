#pragma once

#include <memory>
#include <string>

namespace dravex {

class CKeywordMapDlg;
class CKmrDbViewer;
class ObjectEditor;

// What shows a viewer: it follows the viewer's rows and columns, and tells it when it was closed.
class ViewerWindow {
 public:
  virtual ~ViewerWindow() = default;

  virtual void Show(bool show) = 0;
  virtual bool IsShown() const = 0;
  // The columns or all rows are new.
  virtual void Rebuild() = 0;
  virtual void RowInserted(int index) = 0;
  virtual void RowRemoved(int index) = 0;
  virtual void RowsRemoved() = 0;
  virtual void ScrollToRow(int index) = 0;
  // A long operation goes on; an empty text ends it.
  virtual void ShowProgress(const std::string& text) = 0;
};

// The windows of the result databases, which a display gives the document.
class DatabaseWindows {
 public:
  virtual ~DatabaseWindows() = default;

  // Runs the dialog until it closes. Returns whether it was closed with OK.
  virtual bool EditKeywordMap(CKeywordMapDlg& dialog) = 0;
  // A new window for the viewer, shown unless `show` is false.
  virtual std::unique_ptr<ViewerWindow> OpenViewer(CKmrDbViewer& viewer, bool show) = 0;
  virtual ObjectEditor& editor() = 0;
};

}  // namespace dravex
