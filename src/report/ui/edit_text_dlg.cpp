/*
 * Lets the user edit a text and its font, and move the text to and from plain files. The text
 * lives in the editor widget and the font in style_; GetText joins the two once the dialog has
 * been accepted. With the comments pane, comments_ is the master list and the list widget a copy
 * of it, row for row. A handler that changes comments_ therefore calls ShowComments to rebuild the
 * widget. The list is loaded from the profile in the constructor and stored in accept, so Cancel
 * drops changes to the list but not files already written.
 */
#include "report/ui/edit_text_dlg.h"

#include <algorithm>

#include <QBoxLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/host/host.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/font_dialog.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "report/ui/description_dlg.h"

namespace dravex {
namespace {

constexpr int kEditorColumns = 56;
constexpr int kEditorRows = 10;

void ReportError(const std::string& text) {
  Host().prompts.Tell({.text = text, .icon = MessageIcon::kError});
}

}  // namespace

CEditTextDlg::CEditTextDlg(QWidget* parent, const StyledText& text, FlashComments comments)
    : QDialog(parent), style_(text.style), editor_(new QPlainTextEdit(ToQt(text.text))) {
  setWindowTitle("Edit Text");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(MakeEditorPane(), 1);
  if (comments == FlashComments::kShown) {
    // The pane must exist first, as ShowComments fills list_ and switches comment_buttons_. Row -1
    // selects nothing, so the text passed in stays in the editor.
    layout->addWidget(MakeCommentsPane());
    comments_.LoadComments(Host().profile);
    ShowComments(-1);
  }
  layout->addWidget(MakeButtonBox(*this));

  editor_->selectAll();
  editor_->setFocus();
}

QLayout* CEditTextDlg::MakeEditorPane() {
  editor_->setAccessibleName("Text");
  // Tab moves on to the next control instead of typing a tab character into the text.
  editor_->setTabChangesFocus(true);
  editor_->setMinimumSize(fontMetrics().averageCharWidth() * kEditorColumns,
                          fontMetrics().lineSpacing() * kEditorRows);
  auto* buttons = new QVBoxLayout;
  AddButton(*buttons, "&Font...", &CEditTextDlg::OnFont);
  AddButton(*buttons, "O&pen...", &CEditTextDlg::OnOpen);
  AddButton(*buttons, "&Save...", &CEditTextDlg::OnSave);
  buttons->addStretch();

  auto* pane = new QHBoxLayout;
  pane->addWidget(editor_, 1);
  pane->addLayout(buttons);
  return pane;
}

QWidget* CEditTextDlg::MakeCommentsPane() {
  list_ = new QListWidget;
  // With its height hint ignored, the list does not make the dialog taller; it takes the height
  // that the button column needs.
  list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  // A click loads its entry even if that was selected already; the keys load what they select.
  connect(list_, &QListWidget::itemClicked, this, [this] { OnSelectComment(); });
  // A mouse press changes the selection while the button is still down, so loading is left to
  // itemClicked. Without the test one click would read the file twice.
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    comment_buttons_->setEnabled(SelectedComment() != nullptr);
    if (QGuiApplication::mouseButtons() == Qt::NoButton) OnSelectComment();
  });

  // The buttons share a parent widget so that one setEnabled call switches them together.
  comment_buttons_ = new QWidget;
  auto* buttons = new QVBoxLayout(comment_buttons_);
  buttons->setContentsMargins({});
  AddButton(*buttons, "D&escription...", &CEditTextDlg::OnDescription);
  AddButton(*buttons, "&Delete", &CEditTextDlg::OnDeleteComment);
  AddButton(*buttons, "&Update...", &CEditTextDlg::OnUpdateComment);
  buttons->addStretch();

  auto* group = new QGroupBox("Flash Co&mments");
  auto* pane = new QHBoxLayout(group);
  pane->addWidget(list_, 1);
  pane->addWidget(comment_buttons_);
  return group;
}

void CEditTextDlg::AddButton(QBoxLayout& layout, const char* text,
                             void (CEditTextDlg::*handler)()) {
  auto* button = new QPushButton(text);
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
  // one of these instead of OK.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, handler);
  layout.addWidget(button);
}

StyledText CEditTextDlg::GetText() const {
  // The editor separates lines by "\n" alone, so "a\nb" leaves as "a\r\nb". SaveTextFile takes its
  // text from here too, and so writes the same line ends.
  return {ReplaceAll(FromQt(editor_->toPlainText()), "\n", "\r\n"), style_};
}

void CEditTextDlg::accept() {
  // A list that cannot be stored is told by the profile, which keeps it for the next write.
  if (list_) comments_.SaveComments(Host().profile);
  QDialog::accept();
}

// Cancelling yields no value, and the present style is kept.
void CEditTextDlg::OnFont() { style_ = RunFontDialog(this, style_).value_or(style_); }

void CEditTextDlg::OnOpen() {
  if (const auto path = ChooseTextFile(FileRequest::Mode::kOpen)) LoadTextFile(*path);
}

void CEditTextDlg::OnSave() {
  const auto path = ChooseTextFile(FileRequest::Mode::kSave);
  // Ends here if no file was chosen, if writing failed, which SaveTextFile has already told, or if
  // there is no list to add the file to.
  if (!path || !SaveTextFile(*path) || !list_) return;
  const std::string file_name = path->filename();
  CDescriptionDlg dialog(this, "Add description", file_name);
  // Cancelling the description leaves the file on disk; it is merely not listed.
  if (!RunDialog(dialog)) return;
  ShowComments(comments_.AddComment({dialog.GetDescription(), file_name, *path}));
}

void CEditTextDlg::OnSelectComment() {
  if (const FlashComment* comment = SelectedComment()) LoadTextFile(comment->path);
}

void CEditTextDlg::OnDescription() {
  const FlashComment* comment = SelectedComment();
  if (!comment) return;
  CDescriptionDlg dialog(this, comment->description, comment->file_name);
  if (!RunDialog(dialog)) return;
  // The list items hold their own copies of the descriptions, hence the rebuild after the change.
  comments_.SetDescription(list_->currentRow(), dialog.GetDescription());
  ShowComments(list_->currentRow());
}

void CEditTextDlg::OnDeleteComment() {
  if (!SelectedComment()) return;
  const int row = list_->currentRow();
  comments_.DeleteComment(row);
  // Selects the entry that moved up into the gap, or the new last one: deleting row 2 of three
  // gives min(2, 1) = 1. Deleting the sole entry gives min(0, -1) = -1, which selects nothing and
  // disables the buttons. The newly selected file is not loaded.
  ShowComments(std::min(row, SizeOf(comments_.entries()) - 1));
}

void CEditTextDlg::OnUpdateComment() {
  // Overwrites the selected entry's file with the editor's text, without asking for a name.
  if (const FlashComment* comment = SelectedComment()) SaveTextFile(comment->path);
}

std::optional<Path> CEditTextDlg::ChooseTextFile(FileRequest::Mode mode) {
  auto path = Host().prompts.ChooseFile({.mode = mode,
                                         .folder = file_.parent_path(),
                                         .file_name = file_.filename(),
                                         .filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||",
                                         .default_extension = "txt"});
  // Remembered before the file is read or written, so the next request starts from this path even
  // if that step fails. Cancelling keeps the former one.
  if (path) file_ = *path;
  return path;
}

void CEditTextDlg::LoadTextFile(const Path& path) {
  try {
    // Reading and decoding come before setPlainText, so a FileError leaves the editor's text
    // untouched.
    editor_->setPlainText(ToQt(DecodeStoredText(AsChars(ReadFile(path)))));
  } catch (const FileError& error) {
    ReportError(error.what());
  }
}

bool CEditTextDlg::SaveTextFile(const Path& path) const {
  try {
    // Only the text is written; the font stays behind in style_.
    ReplaceFile(path, AsBytes(EncodeStoredText(GetText().text)));
    return true;
  } catch (const FileError& error) {
    ReportError(error.what());
    return false;
  }
}

// Relies on list rows and entries having the same order, which ShowComments sets up. The pointer
// leads into comments_, so do not use it after changing the list. Null when nothing is selected.
const FlashComment* CEditTextDlg::SelectedComment() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.empty() ? nullptr : &comments_.entries().at(list_->row(selected.front()));
}

void CEditTextDlg::ShowComments(int selected) {
  // Blocks the list's signals to the end of the function, or else setCurrentRow would run the
  // selection handler and load a file over the user's text. As that handler also enables the
  // buttons, the last line here has to do so itself.
  const QSignalBlocker quiet(list_);
  list_->clear();
  for (const FlashComment& comment : comments_.entries()) {
    auto* item = new QListWidgetItem(ToQt(comment.description), list_);
    item->setToolTip(ToQt(comment.path));
  }
  list_->setCurrentRow(selected);
  comment_buttons_->setEnabled(SelectedComment() != nullptr);
}

}  // namespace dravex
