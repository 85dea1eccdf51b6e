/*
 * Runs the keyword map window for the length of one call, and opens viewers that last beyond
 * theirs. A viewer is reached through a handle, which passes each call on while the window exists
 * and does nothing once it is gone.
 */
#include "database/ui/qt_database_windows.h"

#include <QPointer>

#include "database/ui/db_viewer_window.h"
#include "database/ui/keyword_map_window.h"
#include "platform/qt/dialogs.h"

namespace dravex {
namespace {

// The main window deletes its child windows when it goes, which may be before the viewer does.
class ViewerWindowHandle final : public ViewerWindow {
 public:
  explicit ViewerWindowHandle(DbViewerWindow* window) : window_(window) {}
  // If Qt has already deleted the window, the pointer is null and this deletes nothing, so no
  // window is freed twice.
  ~ViewerWindowHandle() override { delete window_.data(); }

  void Show(bool show) override {
    if (window_) window_->Show(show);
  }
  // A deleted window counts as not shown.
  bool IsShown() const override { return window_ && window_->IsShown(); }
  void Rebuild() override {
    if (window_) window_->Rebuild();
  }
  void RowInserted(int index) override {
    if (window_) window_->RowInserted(index);
  }
  void RowRemoved(int index) override {
    if (window_) window_->RowRemoved(index);
  }
  void RowsRemoved() override {
    if (window_) window_->RowsRemoved();
  }
  void ScrollToRow(int index) override {
    if (window_) window_->ScrollToRow(index);
  }
  void ShowProgress(const std::string& text) override {
    if (window_) window_->ShowProgress(text);
  }

 private:
  // Becomes null when the window is destroyed, where a plain pointer would dangle.
  QPointer<DbViewerWindow> window_;
};

}  // namespace

bool QtDatabaseWindows::EditKeywordMap(CKeywordMapDlg& dialog) {
  KeywordMapWindow window(dialog);
  return RunDialog(window);
}

std::unique_ptr<ViewerWindow> QtDatabaseWindows::OpenViewer(CKmrDbViewer& viewer, bool show) {
  auto* window = new DbViewerWindow(viewer);
  window->Show(show);
  return std::make_unique<ViewerWindowHandle>(window);
}

}  // namespace dravex
