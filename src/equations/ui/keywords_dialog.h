#pragma once

#include <string>

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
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
  void ListKeywords(const CFM* keyword_source);
  QLayout* MakeTemplatePane();
  void ShowExpansion(bool shown);
  void InsertSelected(bool as_lines);
  void ChooseFont();

  KeywordBlock& block_;
  QTreeWidget* keywords_;
  QPushButton* add_;
  // Two boxes, so that looking at the expansion cannot touch the template, its caret or its undo.
  QPlainTextEdit* editor_;
  QPlainTextEdit* preview_;
  QStackedWidget* views_;
};

}  // namespace dravex
