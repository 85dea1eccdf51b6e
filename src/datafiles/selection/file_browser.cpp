/*
 * Runs the folder tree and file list of a file dialog and writes the user's choice back into the
 * dialog. Selecting a folder in the tree refreshes the list through ShowFiles, which also records
 * the folder that the later actions work in. OnOK takes the names from the selected rows, or in
 * save mode from the typed text after CheckedSaveChoice has accepted it. Folder strings must end
 * in a slash, because file names are appended to them directly.
 */
#include "datafiles/selection/file_browser.h"

#include <unordered_set>
#include <utility>

#include "objectmodel/utilities/utilities.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

// A name that is taken already is refused, as the user asked for a new folder.
bool MakeNewFolder(const Path& folder) {
  if (FileExists(folder)) return false;
  // A failed creation is reported like a name already taken, so that OnNewFolder needs only one
  // message.
  try {
    CreateFolder(folder);
    return true;
  } catch (const FileError&) {
    return false;
  }
}

}  // namespace

// The order of the steps matters: the listing, the callback and the filter are set before the tree
// is filled, and the previous choice comes last because it is looked up among the rows of the
// list.
FileBrowser::FileBrowser(CFileTreeDlg& dialog, MountTable mounts)
    : name_text(dialog.file_name_),
      dialog_(dialog),
      file_types_(ParseFileFilter(dialog.filter_)),
      tree_({.files = true}, std::move(mounts)),
      list_({.editable_labels = false,
             .sortable = true,
             .case_insensitive_sort = true,
             .single_selection = dialog.mode() != FileDialogMode::kOpenSeveral}) {
  ApplyConfiguredLayout();
  tree_.SetListing({.object = &entries_});
  tree_.WhenSelectionChanged([this] { ShowFiles(); });
  SelectFileType(dialog_.filter_index_);
  tree_.Fill(dialog_.folder_);
  SelectPreviousChoice();
}

// Without a configured object of the right type, the entries keep their own layout. Otherwise its
// columns replace the present ones, which are cleared first so that the two sets do not mix.
void FileBrowser::ApplyConfiguredLayout() {
  const auto* configured =
      dynamic_cast<const CFileSelection*>(FindListingObject(CFileSelection::kConfiguredPath));
  if (!configured) return;
  entries_.CopyProperties(*configured);
  entries_.ClearColumns();
  for (const DisplayColumn& column : configured->GetColumns()) {
    entries_.AddColumn(column.property, column.title, column.width);
  }
}

void FileBrowser::SelectPreviousChoice() {
  const FileDialogMode mode = dialog_.mode();
  if (mode != FileDialogMode::kOpenOne && mode != FileDialogMode::kOpenSeveral) return;
  std::vector<int> rows;
  if (mode == FileDialogMode::kOpenSeveral) rows = RowsLabelled(dialog_.selected_files_);
  const std::string& name = dialog_.file_name_;
  // The row of the dialog's file name goes first, before those of the other selected files.
  // Without a name, the row remembered by the last OnOK stands in.
  rows.insert(rows.begin(), name.empty() ? dialog_.selected_row_ : list_.FindItem(name));
  list_.SetSelection(rows);
}

// An index out of range falls back to the first type, so there must be at least one. The corrected
// index is stored in the dialog as well.
void FileBrowser::SelectFileType(int index) {
  dialog_.filter_index_ = IsIndexOf(file_types_, index) ? index : 0;
  tree_.SetFilter(file_types_[dialog_.filter_index_].pattern);
}

void FileBrowser::ShowFiles() {
  const std::string previous_folder = std::exchange(folder_, tree_.GetSelectedPath());
  std::vector<std::string> labels;
  // Labels are remembered instead of row numbers, since showing the entries again can move the
  // rows. After a change of folder only kOpenOne carries the selection over, to a file with the
  // same label.
  if (folder_ == previous_folder || dialog_.mode() == FileDialogMode::kOpenOne) {
    for (const int row : list_.GetSelectedRows()) labels.push_back(list_.GetLabel(row));
  }
  list_.Show(&entries_);
  list_.SetSelection(RowsLabelled(labels));
}

// The rows come in list order, not in the order of the labels, and a label without a row is
// skipped.
std::vector<int> FileBrowser::RowsLabelled(const std::vector<std::string>& labels) const {
  const std::unordered_set<std::string> wanted(labels.begin(), labels.end());
  std::vector<int> rows;
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    if (wanted.contains(list_.GetLabel(row))) rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> FileBrowser::GetSelectedNames() const {
  std::vector<std::string> names;
  for (const int row : list_.GetSelectedRows()) {
    names.push_back(list_.GetChild(row)->GetStringProperty(file_property::kFileName));
  }
  return names;
}

// Null means that there is no extra action. The pointer leads into the dialog, so it must not
// outlive it.
const std::string* FileBrowser::extra_caption() const {
  return dialog_.extra_action_ ? &dialog_.extra_caption_ : nullptr;
}

void FileBrowser::OnExtra() const {
  if (!dialog_.extra_action_) return;
  const std::vector<std::string> names = GetSelectedNames();
  const std::string selected = names.empty() ? std::string() : names.front();
  dialog_.extra_action_(folder_, dialog_.mode() == FileDialogMode::kSave ? name_text : selected);
}

void FileBrowser::OnNewFolder() {
  if (folder_.empty()) return;
  Prompts& prompts = Host().prompts;
  const std::optional<std::string> name =
      prompts.EnterText({.title = "New Folder",
                         .prompt = "Type the new folder name and click OK.",
                         .text = "New folder name",
                         .single_line = true});
  if (!name) return;
  // A slash is refused because the new folder must lie directly in the shown one.
  if (!Contains(*name, "/") && MakeNewFolder(folder_ + *name)) {
    tree_.RefreshSelected();
  } else {
    prompts.Tell(
        {.text = Format("The system is unable to create folder %s in folder %s.", *name, folder_)});
  }
}

// False means that nothing was chosen and the dialog's results are unchanged. A chosen folder is
// passed on with an empty list of names.
bool FileBrowser::OnOK() {
  if (dialog_.mode() == FileDialogMode::kSave) {
    const std::optional<SaveChoice> choice = CheckedSaveChoice();
    if (!choice) return false;
    dialog_.SetSelectedFiles(choice->folder, {choice->name});
  } else {
    if (folder_.empty()) return false;
    std::vector<std::string> names;
    if (dialog_.mode() != FileDialogMode::kChooseFolder) {
      names = GetSelectedNames();
      if (names.empty()) return false;
    }
    dialog_.SetSelectedFiles(folder_, std::move(names));
  }
  dialog_.selected_row_ = list_.current_row();
  return true;
}

// A relative path starts from the shown folder: with /data/ shown, ../runs/ becomes /runs/.
// Without a shown folder the result is empty, which the caller treats as no choice. The path is
// normalised as text only, without consulting the disk.
std::string FileBrowser::TypedFolder(const Path& typed) const {
  if (typed.is_relative() && folder_.empty()) return {};
  return WithTrailingSlash(
      (typed.is_absolute() ? typed : Path(folder_) / typed).lexically_normal());
}

std::optional<FileBrowser::SaveChoice> FileBrowser::CheckedSaveChoice() const {
  // Only the last part of a typed path is the file name that the checks below are about.
  SaveChoice choice{folder_, name_text};
  Prompts& prompts = Host().prompts;
  // Typing sub/run1 gives the folder part sub/ and the name run1. The slash stays with the folder,
  // so that /run1 still refers to the root.
  if (const std::size_t slash = name_text.rfind('/'); slash != std::string::npos) {
    choice = {TypedFolder(name_text.substr(0, slash + 1)), name_text.substr(slash + 1)};
    if (!choice.folder.empty() && !IsFolder(choice.folder)) {
      prompts.Tell({.text = Format("The folder %s does not exist.", choice.folder)});
      return std::nullopt;
    }
  }
  if (choice.folder.empty()) return std::nullopt;
  const std::string& folder = choice.folder;
  std::string& name = choice.name;

  const std::string& extension = dialog_.default_extension_;
  // With the extension fcs, run1 becomes run1.fcs, while run1.txt keeps its own ending. An empty
  // extension adds nothing, not even the dot, as every name ends with it.
  if (!name.empty() && !name.ends_with(extension) && !Contains(name, ".")) name += '.' + extension;

  // Checked after the extension was added, which therefore counts towards the limit. Zero or less
  // means no limit.
  const int limit = dialog_.maximum_name_length_;
  if (limit > 0 && SizeOf(name) > limit) {
    prompts.Tell({.text = Format("Please shorten the file name to %d characters or less.", limit)});
    return std::nullopt;
  }
  if (!IsValidFileName(name) || IsFolder(folder + name)) {
    prompts.Tell({.text = "Please enter a valid file name."});
    return std::nullopt;
  }
  // The question comes last, so the user is asked only about a name that has passed the other
  // checks.
  if (dialog_.confirm_overwrite_ && FileExists(folder + name) &&
      !prompts.Confirm("The file already exists.  Do you want to overwrite it?")) {
    return std::nullopt;
  }
  return choice;
}

}  // namespace dravex
