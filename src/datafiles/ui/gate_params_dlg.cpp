/*
 * Lets the user choose the X and Y parameters of a gate from two lists side by side. The gate is
 * read when the dialog is built and written only when it is accepted, so cancelling leaves it
 * unchanged.
 */
#include "datafiles/ui/gate_params_dlg.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "datafiles/ui/parameter_list.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"

namespace dravex {

CGateParamsDlg::CGateParamsDlg(const CFMListMode& reader, CGateInfo& gate, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle("Define Gate Parameters");
  // The index counts from zero, so gate 0 is shown as "Gate1".
  auto* name = new QLineEdit(ToQt(Format("Gate%d", gate.index() + 1)));
  name->setReadOnly(true);
  auto* heading = new QFormLayout;
  heading->addRow("Gate:", name);

  auto* x_list = new ParameterList(reader, gate.x_parameter());
  auto* y_list = new ParameterList(reader, gate.y_parameter());
  // If both lists start on the same parameter, Y moves to the one before it: with both at 3, Y
  // becomes 2.
  if (y_list->selected() == x_list->selected()) y_list->Select(x_list->selected() - 1);

  auto* layout = new QGridLayout(this);
  layout->addLayout(heading, 0, 0);
  const auto add_column = [&](int column, const char* caption, ParameterList* list) {
    auto* label = new QLabel(caption);
    label->setBuddy(list);
    layout->addWidget(label, 1, column);
    layout->addWidget(list, 2, column);
  };
  add_column(0, "&X Parameter", x_list);
  add_column(1, "&Y Parameter", y_list);
  layout->addWidget(MakeButtonBox(*this), 3, 0, 1, 2);
  x_list->setFocus();

  // The gate is captured by reference and must outlive the dialog.
  connect(this, &QDialog::accepted, this,
          [&gate, x_list, y_list] { gate.SetParameters(x_list->selected(), y_list->selected()); });
}

}  // namespace dravex
