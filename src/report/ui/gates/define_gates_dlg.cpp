/*
 * Shows a row per gate with a check box and a button that leads on to its definition. Ticks reach
 * the reader through ApplyCheckBoxes, either on OK or just before a gate is defined. Defining runs
 * in order: parameters, histogram, then the region drawn on the plot. The dialog works on the
 * caller's reader, which must outlive it.
 */
#include "report/ui/gates/define_gates_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

#include "datafiles/ui/gate_params_dlg.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"
#include "report/ui/gates/gating_region_dlg.h"

namespace dravex {

CDefineGatesDlg::CDefineGatesDlg(CFMListMode& reader, QWidget* parent)
    : QDialog(parent), reader_(reader) {
  constexpr int kColumnGap = 32;
  setWindowTitle("Define Gates");
  auto* group = new QGroupBox("Gates");
  auto* rows = new QGridLayout(group);
  rows->setHorizontalSpacing(kColumnGap);
  int index = 0;
  for (QCheckBox*& check_box : check_boxes_) {
    CGateInfo& gate = reader.gate(index);
    check_box = new QCheckBox(ToQt(Format("Enable Gate &%d", index + 1)));
    check_box->setChecked(gate.enabled());
    auto* define = new QPushButton(ToQt(Format("Define Gate %d...", index + 1)));
    define->setAutoDefault(false);
    // The pointer to the check box is copied, while the gate is captured by reference and must
    // stay in place in the reader. Defining a gate also enables it, even if the user then cancels.
    connect(define, &QPushButton::clicked, this, [this, check_box, &gate] {
      check_box->setChecked(true);
      DefineGate(gate);
    });
    rows->addWidget(check_box, index, 0);
    rows->addWidget(define, index, 1);
    ++index;
  }

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(group);
  layout->addWidget(MakeButtonBox(*this));
  connect(this, &QDialog::accepted, this, [this] { ApplyCheckBoxes(); });
}

void CDefineGatesDlg::ApplyCheckBoxes() {
  int index = 0;
  for (const QCheckBox* check_box : check_boxes_) {
    reader_.gate(index++).SetEnabled(check_box->isChecked());
  }
}

void CDefineGatesDlg::DefineGate(CGateInfo& gate) {
  ApplyCheckBoxes();
  CGateParamsDlg parameters(reader_, gate, this);
  if (!RunDialog(parameters)) return;
  // The region is drawn on the gate's plot, so without a histogram the error is shown and the
  // region dialog is not opened.
  if (!reader_.BuildGateHistogram(gate.index())) return ShowReadError(OpenResult::kBadListMode);
  CGatingRegionDlg region(ReportGatePlot::Of(gate), this);
  RunDialog(region);
}

}  // namespace dravex
