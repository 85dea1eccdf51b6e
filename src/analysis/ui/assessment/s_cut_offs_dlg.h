#pragma once

#include <optional>

#include <QDialog>

#include "analysis/assessment/s_cut_offs.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QTreeWidget;

namespace dravex {

// The S-Phase Cutoffs dialog: the list of tissues, under a row of fields that edits one line of it.
class SCutOffsDlg final : public QDialog {
 public:
  SCutOffsDlg(CutOffTable table, QWidget* parent);

  const CutOffTable& table() const { return table_; }

  // Stays open while an active assessment has no current tissue.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct PairFields {
    QLineEdit* low = nullptr;
    QLineEdit* high = nullptr;
  };

  QLayout* MakeCurrentTissueRow();
  QGridLayout* MakeFields();
  void MakeList();
  QLayout* MakeButtons();
  void AlignColumns();

  int SelectedRow() const;
  void FillList(int selected_row);
  void ShowSelected();
  std::optional<CSCutOffs> ReadFields();
  void Add();
  void Replace();
  void Delete();
  void MakeCurrent();

  CutOffTable table_;  // Its tissues are in the order of the list.
  QCheckBox* active_ = nullptr;
  QLineEdit* current_ = nullptr;
  QLineEdit* tissue_ = nullptr;
  QCheckBox* is_set_ = nullptr;
  PerSPhase<PairFields> fields_;
  QTreeWidget* list_ = nullptr;
};

}  // namespace dravex
