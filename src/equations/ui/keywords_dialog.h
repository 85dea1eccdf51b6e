#pragma once

#include <string>

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace dravex {

class CFM;
class KeywordBlock;

// "Keywords and Equations": edits the template of a keywords block beside the list of the data
// file's keywords, and previews it. A new font goes to the block at once; the template is the
// caller's to take after OK.
class CKeywordsDlg final : public QDialog {
 public:
  // Without a `keyword_source` the list is empty.
  CKeywordsDlg(QWidget* parent, const CFM* keyword_source, KeywordBlock& block);

  // Lines end with CR LF in what GetTemplate returns, as in the other texts of a report.
  void SetTemplate(const std::string& text);
  std::string GetTemplate() const;

 private:
  QLayout* MakeKeywordPane(const CFM* keyword_source);
  QLayout* MakeTemplatePane();
  void ShowExpansion(bool shown);
  void InsertSelected(bool as_lines);
  void ChooseFont();

  KeywordBlock& block_;
  QTreeWidget* keywords_;
  QPushButton* add_;
  QPlainTextEdit* editor_;
  QPlainTextEdit* preview_;
};

}  // namespace dravex
