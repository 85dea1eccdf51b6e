#pragma once

#include <array>

#include <QDialog>

#include "datafiles/list_mode/fm_list_mode.h"

class QCheckBox;

namespace dravex {

// Switches the gates on and off, and leads to the dialogs that define each. Cancel drops only the
// ticks made since a gate was last defined.
class CDefineGatesDlg final : public QDialog {
 public:
  CDefineGatesDlg(CFMListMode& reader, QWidget* parent);

 private:
  void ApplyCheckBoxes();
  void DefineGate(CGateInfo& gate);

  CFMListMode& reader_;
  std::array<QCheckBox*, CFMListMode::kGateCount> check_boxes_{};
};

}  // namespace dravex
