#pragma once

#include <QDialog>

#include "datafiles/list_mode/fm_list_mode.h"

namespace dravex {

class ObjectEditor;
class ParameterList;

// Asks which parameter of a list-mode file is to be analysed.
class CChooseParameterDlg final : public QDialog {
 public:
  CChooseParameterDlg(CFMListMode& reader, int preselected, ObjectEditor& editor, QWidget* parent);

  int selected() const;

 private:
  ParameterList* list_;
};

}  // namespace dravex
