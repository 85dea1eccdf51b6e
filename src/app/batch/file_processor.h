#pragma once

#include "app/batch/batch_processor.h"
#include "objectmodel/tree/tree_class.h"

namespace dravex {

// Runs a batch of data files chosen in "Open Data": opens each, analyses, saves, prints and
// exports it as its options say, and steps through the batch by hand or by itself.
class CDVFileProcessor final : public TreeClass<CDVFileProcessor, CBatchProcessor> {
 public:
  static constexpr TreeClassInfo kClass{"CDVFileProcessor", 19205};
  // The codes of its bar's commands, from "First batch item" on.
  static constexpr int kFirstCode = 1924596;

  CDVFileProcessor();

  // Also makes the report folder the one that reports are saved into.
  void SetDocument(CDravexDoc* document) override;

  bool OpenedCurrentItem() const { return opened_; }

  bool ResetOptions() override;
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ApplyPropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  CFileTreeDlg& BatchDialog() const override;
  ItemOutcome ProcessItem(int index, const std::string& path) override;
  bool SaveItemReport() override;
  void HoldOutputFolders() override;

  bool opened_ = false;
  std::string shown_report_folder_;  // As the page showed it.
  bool folder_edited_ = false;       // On the page last accepted.
};

}  // namespace dravex
