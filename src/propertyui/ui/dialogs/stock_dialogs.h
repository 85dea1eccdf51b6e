#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QDialog>

#include "platform/host/prompts.h"

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// Small dialogs that the caller fills, runs with RunDialog and reads. Code without widgets reaches
// them through Prompts.
namespace dravex {

// Edits one text, of one line or of several.
class CTextEntryDlg final : public QDialog {
 public:
  explicit CTextEntryDlg(const TextRequest& request);

  std::string GetText() const;

 private:
  std::string initial_text_;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* lines_ = nullptr;
};

// Picks one text from a list.
class CChooseOneDlg final : public QDialog {
 public:
  explicit CChooseOneDlg(const Choice& choice);

  int GetSelectedIndex() const;

 private:
  QListWidget* list_;
};

// Picks one of a few options, shown as radio buttons.
class COptionDlg final : public QDialog {
 public:
  explicit COptionDlg(const Choice& choice);

  int GetSelectedIndex() const;

 private:
  QButtonGroup* options_;
};

// Shows a longer text.
class CMessageDlg final : public QDialog {
 public:
  explicit CMessageDlg(std::string_view text);
};

// Lists the values of a property page that had to be corrected.
class CEditPropertiesErrorDlg final : public QDialog {
 public:
  explicit CEditPropertiesErrorDlg(const std::vector<std::string>& lines);
};

// Edits the value of one property as text.
class CEditPropertyValueDlg final : public QDialog {
 public:
  CEditPropertyValueDlg(std::string_view name, std::string_view value);

  std::string GetValue() const;

 private:
  QLineEdit* value_;
};

}  // namespace dravex
