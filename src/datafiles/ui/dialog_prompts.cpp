/*
 * Answers the program's prompts with modal dialogs, each built for one question and gone when the
 * method returns. Where a result is optional, an empty one means that the user cancelled, which
 * keeps it apart from index 0 or an empty text.
 */
#include "datafiles/ui/dialog_prompts.h"

#include "datafiles/ui/file_dialog_window.h"
#include "platform/qt/dialogs.h"
#include "propertyui/ui/dialogs/stock_dialogs.h"

namespace dravex {
namespace {

// Dialog must be constructible from a Choice and offer GetSelectedIndex. An empty choice is still
// shown, but even when accepted it gives no index.
template <class Dialog>
std::optional<int> Choose(const Choice& choice) {
  Dialog dialog(choice);
  if (!RunDialog(dialog) || choice.items.empty()) return std::nullopt;
  return dialog.GetSelectedIndex();
}

FileDialogMode ModeFor(FileRequest::Mode mode) {
  if (mode == FileRequest::Mode::kFolder) return FileDialogMode::kChooseFolder;
  // Any mode other than folder or save opens a single file.
  return mode == FileRequest::Mode::kSave ? FileDialogMode::kSave : FileDialogMode::kOpenOne;
}

}  // namespace

void DialogPrompts::Tell(const Message& message) { ShowMessageBox(message); }

Answer DialogPrompts::Ask(const Question& question) { return ShowQuestionBox(question); }

void DialogPrompts::ShowText(const std::string& text) {
  CMessageDlg dialog(text);
  RunDialog(dialog);
}

std::optional<int> DialogPrompts::ChooseItem(const Choice& choice) {
  return Choose<CChooseOneDlg>(choice);
}

std::optional<int> DialogPrompts::ChooseOption(const Choice& choice) {
  return Choose<COptionDlg>(choice);
}

std::optional<std::string> DialogPrompts::EnterText(const TextRequest& request) {
  CTextEntryDlg dialog(request);
  if (!RunDialog(dialog)) return std::nullopt;
  return dialog.GetText();
}

std::optional<Path> DialogPrompts::ChooseFile(const FileRequest& request) {
  CFileTreeDlg dialog(ModeFor(request.mode));
  dialog.SetTitle(request.title);
  dialog.SetInitialFolder(request.folder.native());
  dialog.SetFileName(request.file_name);
  dialog.SetFilter(request.filter);
  dialog.SetDefaultExtension(request.default_extension);
  dialog.SetConfirmOverwrite(request.confirm_overwrite);
  // The runner supplies the Qt window, while the path is read from the dialog object, which
  // outlives that window. All settings must be made before DoModal.
  QtFileDialogRunner runner;
  if (!dialog.DoModal(runner)) return std::nullopt;
  return dialog.GetPathName();
}

}  // namespace dravex
