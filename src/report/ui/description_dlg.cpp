/*
 * Asks for the description of a file whose name is shown read-only. The suggested description
 * starts selected and focused, so typing replaces it. A caller runs the dialog and reads
 * GetDescription afterwards; the dialog itself stores nothing.
 */
#include "report/ui/description_dlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"

namespace dravex {

CDescriptionDlg::CDescriptionDlg(QWidget* parent, const std::string& description,
                                 const std::string& file_name)
    : QDialog(parent), description_(new QLineEdit(ToQt(description))) {
  setWindowTitle("Comment Description");
  auto* file = new QLineEdit(ToQt(file_name));
  file->setReadOnly(true);
  // Forty average characters of the dialog's own font, so the width follows the font.
  description_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);

  auto* form = new QFormLayout(this);
  form->addRow(new QLabel("Enter the file description."));
  form->addRow("&File:", file);
  form->addRow("&Description:", description_);
  form->addRow(MakeButtonBox(*this));

  description_->selectAll();
  description_->setFocus();
}

std::string CDescriptionDlg::GetDescription() const { return FromQt(description_->text()); }

}  // namespace dravex
