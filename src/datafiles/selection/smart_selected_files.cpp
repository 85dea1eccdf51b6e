/*
 * Holds the user's selection of data folders and keeps the root's "Batch" object in step with it.
 * Edit runs a list dialog with a folder tree as its source; once accepted, it renews the file
 * total and marks the batch. The property dialog sets the name sort, which the next Edit hands to
 * the tree, and the file pattern. Removing a child moves the batch's index along.
 */
#include "datafiles/selection/smart_selected_files.h"

#include <algorithm>
#include <cstdint>

#include "datafiles/selection/file_entries.h"
#include "datafiles/selection/file_filter.h"
#include "datafiles/selection/file_tree_ctrl.h"
#include "platform/text/numbers.h"
#include "propertyui/lists/object_display.h"
#include "propertyui/lists/smart_list_dlg.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CSmartSelectedFiles> kRegistration;

constexpr int kVersion = 0;

constexpr const char* kFileNameSort = "FileNameSort";
constexpr const char* kBatch = "Batch";
constexpr const char* kBatchIndex = "BatchIndex";

constexpr const char* kSortRow = "File Name Sort";
constexpr const char* kFilterRow = "File filter";

constexpr int kSourceColumns = 2;
constexpr int kSourcePaneWidth = 200;

}  // namespace

CSmartSelectedFiles::CSmartSelectedFiles() {
  SetFileImage(*this, FileImage::kSelection);
  SetFlag(property::kEditProperties, true);
  SetFlag(property::kUserDeletable, false);
  SetFlag(property::kDeleteLastChildMode, true);
  SetString(property::kSmartFilterStr, "Selected Files (*.fls)|*.fls|All Files (*.*)|*.*||");
  SetString(property::kSmartFileType, "fls");
  SetString(file_property::kFilterStr,
            "LMD Files (*.lmd)|*.lmd|FCS Files (*.fcs)|*.fcs|All Files (*.*)|*.*||");
  SetString(file_property::kFilterSpec, kAllFilesPattern);
  // Clears the columns first, so that the list shows just the four added here.
  ClearColumns();
  AddColumn(property::kName);
  AddColumn(file_property::kFirstFileName, "First File");
  AddColumn(file_property::kTotalFiles, "Files");
  AddColumn(file_property::kFilePath, "Pathway");
}

std::any CSmartSelectedFiles::GetData(int query) const {
  return query == DATA_ICONS ? FileIconStrip() : CSmartObject::GetData(query);
}

void CSmartSelectedFiles::Serialize(Archive& archive) {
  // The base class part comes first and the version after it. This order is the stored format, so
  // changing it would break the reading of existing files.
  CSmartObject::Serialize(archive);
  archive.Version(kVersion);
}

void CSmartSelectedFiles::OnChildRemoved(int index) {
  CDumbObject* batch = FindRootChild(kBatch);
  // With the index at 3, removing child 1 makes it 2, and removing child 5 leaves it alone. It
  // does not drop below 0.
  if (batch && batch->GetIntProperty(kBatchIndex) >= index) {
    batch->SetInt(kBatchIndex, std::max(index - 1, 0));
  }
}

bool CSmartSelectedFiles::Edit(ObjectEditor& editor) {
  SetFlag(property::kEditProperties, !IsEditLocked());
  // The tree gets a pointer to this local object, so it is declared before the tree and the dialog
  // and is destroyed after them.
  CSmartFileList prototype;
  prototype.OnAttached();
  CSmartObject* listing = FindListingObject("Configuration/FolderSelection");
  CFileTreeCtrl tree({.folders = true});
  tree.SetListing({.object = listing,
                   .folder_prototype = &prototype,
                   .name_sort = GetFlagProperty(kFileNameSort)});

  using namespace list_button;
  CSmartListDlg dialog(editor, *this, {.buttons = kAdd | kEdit | kHelp});
  dialog.SetTree({.object = listing,
                  .tree = &tree,
                  .add_mode = CSmartListDlg::AddMode::kClones,
                  .column_limit = kSourceColumns,
                  .pane_width = kSourcePaneWidth});
  // A cancelled dialog leaves the total and the batch as they were.
  if (!dialog.DoModal()) return false;
  UpdateInfo();
  MarkBatch();
  // The lookup may have found no listing object, in which case there is nothing to empty.
  if (listing) listing->DeleteChildList();
  return true;
}

void CSmartSelectedFiles::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  // The row captions are also the keys by which ValidatePropertyDialog reads the values back,
  // hence the shared constants.
  dialog.AddBoolRow(kSortRow,
                    "Check the checkbox to force a file name sort.  Only enable if the file names "
                    "are not in the proper order.",
                    GetFlagProperty(kFileNameSort));
  std::vector<std::string> patterns;
  for (const FileType& type : ParseFileFilter(GetStringProperty(file_property::kFilterStr))) {
    // Only the patterns are offered, without their descriptions, because the chosen text is stored
    // unchanged as the filter.
    patterns.push_back(type.pattern);
  }
  dialog.AddChoiceRow(kFilterRow, "Choose a file filter from the list",
                      GetStringProperty(file_property::kFilterSpec), std::move(patterns));
}

bool CSmartSelectedFiles::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  SetFlag(kFileNameSort, dialog.GetBoolRow(kSortRow));
  SetString(file_property::kFilterSpec, dialog.GetChoiceRowText(kFilterRow));
  // Sent after both properties are set, so a listener sees the two new values together.
  Notify(NOTIFY_CHANGED);
  return true;
}

void CSmartSelectedFiles::UpdateInfo() {
  // A 64-bit sum leaves room for many children with large counts.
  std::int64_t files = 0;
  for (const CDumbObject* child : GetChildren()) {
    files += child->GetIntProperty(file_property::kTotalFiles);
  }
  SetString("Info", Format("#Files= %d", files));
}

// It is const because it changes the batch object and not this one. Without a batch or without
// children it does nothing, and it also leaves the batch alone if the child at its index is
// already analyzed.
void CSmartSelectedFiles::MarkBatch() const {
  CDumbObject* batch = FindRootChild(kBatch);
  const int count = GetChildCount();
  if (!batch || count == 0) return;
  const int index = batch->GetIntProperty(kBatchIndex);
  const CDumbObject* next = GetChildAt(index);
  if (next && next->GetFlagProperty(file_property::kAnalyzed)) return;
  // An index past the end is pulled back to the last child: 5 with three children becomes 2.
  if (index >= count) batch->SetInt(kBatchIndex, count - 1);
  batch->SetFlag("NeedsProcessing", true);
}

}  // namespace dravex
