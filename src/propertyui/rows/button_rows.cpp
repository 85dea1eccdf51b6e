/*
 * Implements the rows whose value comes from a button: a colour, an action or a path. The colour
 * row keeps the picked colour apart until a read-back takes it over, while the path row stores the
 * chosen path at once and then updates its editor.
 */
#include "propertyui/rows/button_rows.h"

#include <utility>

#include "platform/host/host.h"

namespace dravex {
namespace {

std::string_view PathButtonText(std::string_view given, PathMode mode) {
  if (!given.empty()) return given;
  return mode == PathMode::kFolder ? "Folder..." : "File...";
}

}  // namespace

Color CColorPropertyItem::GetValue() {
  ReadBack();
  return color_;
}

void CColorPropertyItem::Pick(Color color) {
  editor_color_ = color;
  picker_opened_ = true;
}

bool CColorPropertyItem::ReadEditor() {
  // The flag is not reset here, so once the picker has been opened, later reads report a change
  // too, even if the same colour was kept.
  color_ = editor_color_;
  return picker_opened_;
}

CButtonPropertyItem::CButtonPropertyItem(std::string_view caption, std::string_view description,
                                         std::string_view button_text, std::function<void()> action)
    : PushPropertyItem(PropertyKind::kButton, caption, description, button_text),
      action_(std::move(action)) {}

void CButtonPropertyItem::Press() {
  // The action may refill the page and so remove this very row; the grid keeps removed rows alive,
  // which lets the call return into it.
  if (action_) action_();
}

CFilePropertyItem::CFilePropertyItem(std::string_view caption, std::string_view file,
                                     std::string_view folder, PathMode mode,
                                     std::string_view filter, std::string_view button_text)
    : PushPropertyItem(PropertyKind::kPath, caption, {}, PathButtonText(button_text, mode)),
      filter_(filter),
      mode_(mode) {
  // SetValue depends on mode_, so it runs in the body, once the members are set. It also supplies
  // the description, which is passed to the base as empty.
  SetValue(file, folder);
}

const std::string& CFilePropertyItem::GetValue() {
  ReadBack();
  return mode_ == PathMode::kFolder ? folder_ : file_;
}

const std::string& CFilePropertyItem::GetFolder() {
  ReadBack();
  return folder_;
}

void CFilePropertyItem::SetValue(std::string_view file, std::string_view folder) {
  // A file name given in folder mode is dropped, so file_ stays empty there.
  file_ = mode_ == PathMode::kFolder ? std::string_view() : file;
  folder_ = folder;
  CPropertyItem::SetDescription(mode_ == PathMode::kFolder ? folder_ : file_);
}

void CFilePropertyItem::Choose() {
  const bool wants_folder = mode_ == PathMode::kFolder;
  const std::optional<Path> chosen = Host().prompts.ChooseFile({
      .mode = wants_folder ? FileRequest::Mode::kFolder : FileRequest::Mode::kOpen,
      .title = wants_folder ? "Choose a folder" : "Choose a file",
      .folder = folder_,
      .file_name = file_,
      .filter = filter_,
  });
  // Cancelling the file dialog leaves the value and the changed state as they were.
  if (!chosen) return;

  const std::string file = wants_folder ? std::string() : chosen->filename().string();
  // In file mode /art/brush.png becomes the file brush.png and the folder /art/; in folder mode
  // /art becomes an empty file and the folder /art/.
  const std::string folder = WithTrailingSlash(wants_folder ? *chosen : chosen->parent_path());
  // Choosing the same path again does not count as a change.
  if (file == file_ && folder == folder_) return;
  SetValue(file, folder);
  SetChanged();
  CommitValue();
}

}  // namespace dravex
