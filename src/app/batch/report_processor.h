#pragma once

#include "app/batch/batch_processor.h"
#include "objectmodel/tree/tree_class.h"

namespace dravex {

// Runs a batch of reports chosen in "Open Reports": opens each, analyses it again, saves, prints
// and exports it as its options say, and steps through the batch by hand or by itself. A report
// that cannot be read stops the batch, and is never saved over.
class CDVReportProcessor final : public TreeClass<CDVReportProcessor, CBatchProcessor> {
 public:
  static constexpr TreeClassInfo kClass{"CDVReportProcessor", 1269};
  // The codes of its bar's commands, from "First batch item" on.
  static constexpr int kFirstCode = 130996;

  CDVReportProcessor();

  bool ResetOptions() override;
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  CFileTreeDlg& BatchDialog() const override;
  ItemOutcome ProcessItem(int index, const std::string& path) override;
  bool MayReplaceReport();
  bool Analyze();
  void SaveItemReport() override;
};

}  // namespace dravex
