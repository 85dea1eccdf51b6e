#pragma once

#include <optional>

#include <QDialog>
#include <QWidget>

class QFormLayout;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;

namespace dravex {

// One tab of a wizard.
class WizardPage : public QWidget {
 public:
  explicit WizardPage(QWidget* parent = nullptr) : QWidget(parent) {}

  // Each time the tab comes to the front.
  virtual void Enter() {}
  // False, after telling the user why, keeps the tab in front.
  virtual bool Leave() { return true; }
};

// A wizard's tabs above "Analyze" and "Cancel". A tab that refuses to be left stays in front, and
// "Analyze" first leaves the tab in front.
class WizardSheetDlg : public QDialog {
 public:
  WizardSheetDlg(const QString& title, QWidget* parent);

  void AddPage(WizardPage* page, const QString& title);
  void accept() override;

 private:
  void OnTabChanged(int index);

  QTabWidget* tabs_;
  int current_ = -1;
  bool reverting_ = false;
};

// A field for a number, with its caption, that the page reads as text.
QLineEdit* AddNumberField(QFormLayout& form, const QString& caption, const QString& text);
// A paragraph of a page.
void AddParagraph(QVBoxLayout& layout, const QString& text);

// The range checks that a page makes before it may be left. Each tells the user of a text that is
// not a number within its limits.
std::optional<double> CheckedNumber(QLineEdit& field, double low, double high);
std::optional<int> CheckedInteger(QLineEdit& field, int low, int high);

}  // namespace dravex
