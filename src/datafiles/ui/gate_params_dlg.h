#pragma once

#include <QDialog>

#include "datafiles/list_mode/fm_list_mode.h"

namespace dravex {

// Asks on which two parameters a gate is drawn. OK gives them to the gate.
class CGateParamsDlg final : public QDialog {
 public:
  CGateParamsDlg(const CFMListMode& reader, CGateInfo& gate, QWidget* parent);
};

}  // namespace dravex
