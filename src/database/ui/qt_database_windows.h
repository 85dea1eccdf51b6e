#pragma once

#include "database/database_windows.h"

namespace dravex {

// The keyword map dialog and the viewers as windows.
class QtDatabaseWindows final : public DatabaseWindows {
 public:
  explicit QtDatabaseWindows(ObjectEditor& editor) : editor_(editor) {}

  bool EditKeywordMap(CKeywordMapDlg& dialog) override;
  std::unique_ptr<ViewerWindow> OpenViewer(CKmrDbViewer& viewer, bool show) override;
  ObjectEditor& editor() override { return editor_; }

 private:
  ObjectEditor& editor_;
};

}  // namespace dravex
