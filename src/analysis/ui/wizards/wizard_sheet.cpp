/*
 * Keeps a wizard's tabs in step with what their pages allow, and checks the numbers typed into
 * them. Clicks on a tab and the keyboard shortcuts both end in the tab widget's change signal,
 * where the page being left is asked before the next one is entered. By then the widget has
 * already moved on, so current_ remembers the page to ask and to return to.
 */
#include "analysis/ui/wizards/wizard_sheet.h"

#include <optional>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/host/host.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kFieldDigits = 9;

// Selecting the refused text lets the next keystroke replace it.
void Refuse(QLineEdit& field, const std::string& text) {
  Host().prompts.Tell({text});
  field.setFocus();
  field.selectAll();
}

}  // namespace

WizardSheetDlg::WizardSheetDlg(const QString& title, QWidget* parent)
    : QDialog(parent), tabs_(new QTabWidget) {
  setWindowTitle(title);
  QDialogButtonBox* buttons = MakeButtonBox(*this);
  buttons->button(QDialogButtonBox::Ok)->setText("Analyze");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_, 1);
  layout->addWidget(buttons);
  connect(tabs_, &QTabWidget::currentChanged, this, &WizardSheetDlg::OnTabChanged);

  // The keys of a tab widget work wherever the focus is, even before a field has it.
  const auto step = [this](int by) {
    return [this, by] {
      // Adding the count keeps the remainder from going negative: with four tabs, one step back
      // from tab 0 gives (0 - 1 + 4) % 4 = 3. An empty sheet would divide by zero.
      if (tabs_->count() > 0)
        tabs_->setCurrentIndex((current_ + by + tabs_->count()) % tabs_->count());
    };
  };
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, step(1));
  }
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                   QKeySequence(Qt::CTRL | Qt::Key_PageUp)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, step(-1));
  }
}

void WizardSheetDlg::AddPage(WizardPage* page, const QString& title) {
  tabs_->addTab(page, title);
  // Enters the first page unless the change signal from addTab has already done so through
  // OnTabChanged, which leaves current_ at 0.
  if (current_ < 0) {
    current_ = 0;
    page->Enter();
  }
}

void WizardSheetDlg::OnTabChanged(int index) {
  // Putting the old tab back raises the signal again; without this flag the page would be asked,
  // and the user told, a second time.
  if (reverting_) return;
  auto* left = static_cast<WizardPage*>(tabs_->widget(current_));
  if (left && !left->Leave()) {
    reverting_ = true;
    tabs_->setCurrentIndex(current_);
    reverting_ = false;
    return;
  }
  current_ = index;
  if (auto* entered = static_cast<WizardPage*>(tabs_->widget(index))) entered->Enter();
}

void WizardSheetDlg::accept() {
  auto* page = static_cast<WizardPage*>(tabs_->currentWidget());
  // Pages left earlier were asked on the way out, so just the front one is still unchecked.
  if (page && !page->Leave()) return;
  QDialog::accept();
}

QLineEdit* AddNumberField(QFormLayout& form, const QString& caption, const QString& text) {
  auto* field = new QLineEdit(text);
  field->setAccessibleName(QString(caption).remove('&').remove(':'));
  field->setMaximumWidth(kFieldDigits * field->fontMetrics().horizontalAdvance('0'));
  form.addRow(caption, field);
  return field;
}

void AddParagraph(QVBoxLayout& layout, const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  layout.addWidget(label);
}

std::optional<double> CheckedNumber(QLineEdit& field, double low, double high) {
  const std::optional<double> value = ParseDouble(FromQt(field.text()));
  if (!value) {
    Refuse(field, "Please enter a number.");
    return std::nullopt;
  }
  if (*value < low || *value > high) {
    Refuse(field, Format("Please enter a number between %g and %g.", low, high));
    return std::nullopt;
  }
  return value;
}

// The limits are compared in 64 bits, so a huge number is refused before the cast could cut it
// down to a valid one.
std::optional<int> CheckedInteger(QLineEdit& field, int low, int high) {
  const std::optional<std::int64_t> value = ParseInteger(FromQt(field.text()));
  if (!value || *value < low || *value > high) {
    Refuse(field, Format("Please enter an integer between %d and %d.", low, high));
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

}  // namespace dravex
