/*
 * Shows the parameters of a list-mode file and lets the user pick one, by button or by
 * double-click. The choice is not stored: selected() asks the list, so call it while the dialog
 * still exists.
 */
#include "datafiles/ui/choose_parameter_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "datafiles/list_mode/log_convert_options.h"
#include "datafiles/ui/parameter_list.h"
#include "platform/qt/dialogs.h"

namespace dravex {

CChooseParameterDlg::CChooseParameterDlg(CFMListMode& reader, int preselected, ObjectEditor& editor,
                                         QWidget* parent)
    : QDialog(parent), list_(new ParameterList(reader, preselected)) {
  setWindowTitle("Choose Parameter For Analysis");
  list_->setAccessibleName("Parameters");
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

  QDialogButtonBox* buttons = MakeButtonBox(*this);
  QPushButton* convert = buttons->addButton("&Convert...", QDialogButtonBox::ResetRole);
  // Converting neither accepts nor closes the dialog. The reader and the editor are held by
  // reference and must outlive it.
  connect(convert, &QPushButton::clicked, this,
          [&reader, &editor] { EditLogConversion(reader, editor); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(new QLabel("Use the Convert button to convert linear parameters to log."));
  layout->addWidget(buttons);
  list_->setFocus();
}

int CChooseParameterDlg::selected() const { return list_->selected(); }

}  // namespace dravex
