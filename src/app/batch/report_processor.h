#pragma once

#include "app/batch/batch_processor.h"
#include "objectmodel/tree/tree_class.h"

namespace dravex {

// Runs a batch of reports chosen in "Open Reports": opens each, analyses it again, saves, prints
// and exports it as its options say, and steps through the batch by hand or by itself. A report
// that cannot be read stops the batch, and is never saved over; so does a report that cannot be
// saved again, which stays on the page until it is.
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
  bool MayLeaveItem() override;
  ItemOutcome ProcessItem(int index, const std::string& path) override;
  bool Analyze();
  bool SaveItemReport() override;
};

}  // namespace dravex
