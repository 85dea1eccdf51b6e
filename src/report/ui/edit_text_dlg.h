#pragma once

#include <optional>

#include <QDialog>

#include "platform/host/prompts.h"
#include "report/objects/blocks/comment_list.h"
#include "report/objects/report_dialogs.h"

class QBoxLayout;
class QListWidget;
class QPlainTextEdit;

namespace dravex {

// "Edit Text": edits a text with its font and colour, and loads and saves it as a plain file. With
// Flash Comments it also keeps a list of such files, which goes to the profile on OK.
class CEditTextDlg final : public QDialog {
 public:
  CEditTextDlg(QWidget* parent, const StyledText& text, FlashComments comments);

  StyledText GetText() const;

  void accept() override;

 private:
  QLayout* MakeEditorPane();
  QWidget* MakeCommentsPane();
  void AddButton(QBoxLayout& layout, const char* text, void (CEditTextDlg::*handler)());

  void OnFont();
  void OnOpen();
  void OnSave();
  void OnSelectComment();
  void OnDescription();
  void OnDeleteComment();
  void OnUpdateComment();

  std::optional<Path> ChooseTextFile(FileRequest::Mode mode);
  // Both tell the user of a failure.
  void LoadTextFile(const Path& path);
  bool SaveTextFile(const Path& path) const;

  const FlashComment* SelectedComment() const;
  // Lists the comments anew and selects one, without loading it.
  void ShowComments(int selected);

  StyledFont style_;
  Path file_ = "comment";  // The last one chosen.
  CommentList comments_;
  QPlainTextEdit* editor_;
  QListWidget* list_ = nullptr;  // Null without Flash Comments.
  QWidget* comment_buttons_ = nullptr;
};

}  // namespace dravex
