#include "datafiles/selection/file_entries.h"

#include <array>

#include "datafiles/selection/file_filter.h"
#include "datafiles/selection/file_tree_ctrl.h"
#include "objectmodel/links/tree_paths.h"
#include "objectmodel/tree/brilliant_object.h"
#include "platform/text/numbers.h"
#include "propertyui/lists/object_display.h"
#include "propertyui/lists/smart_list_dlg.h"

namespace dravex {
namespace {

const TreeClassRegistration<CSmartFile> kFileRegistration;
const TreeClassRegistration<CSmartDrive> kDriveRegistration;
const TreeClassRegistration<CSmartFileFolder> kFolderRegistration;
const TreeClassRegistration<CSmartFileList> kListRegistration;
const TreeClassRegistration<CFileSelection> kSelectionRegistration;

constexpr int kVersion = 0;

constexpr std::array<std::string_view, 13> kFileIcons = {
    "file_folder", "file_drive",    "file_removable", "file_disc",   "file_folder_open",
    "file_folder", "file_document", "file_selection", "file_domain", "file_computer",
    "file_group",  "file_remote",   "file_network",
};

void ShowAsFolder(CSmartObject& container) {
  container.SetInt(property::kImageSize, 0);
  container.SetString(file_property::kFilterSpec, kAllFilesPattern);
  container.ClearColumns();
  container.AddColumn(property::kName);
  container.AddColumn(file_property::kModifiedDate, "Modified");
  container.AddColumn(file_property::kFileSize, "Size");
}

}  // namespace

std::string_view FileIcon(FileImage image) { return kFileIcons[static_cast<int>(image)]; }

void SetFileImage(CDumbObject& entry, FileImage image) {
  entry.SetInt(property::kImageIndex, static_cast<int>(image));
}

std::any FileIconStrip() { return IconStrip(kFileIcons); }

void CSmartFile::Serialize(Archive& archive) {
  CDumbObject::Serialize(archive);
  archive.Version(kVersion);
}

void CSmartDrive::Serialize(Archive& archive) {
  CDumbObject::Serialize(archive);
  archive.Version(kVersion);
}

CSmartFileFolder::CSmartFileFolder() {
  SetFileImage(*this, FileImage::kFolder);
  ShowAsFolder(*this);
  AddColumn(file_property::kFilePath, "File Pathway");
}

std::string CSmartFileFolder::PlaceholderName(int index) { return Format("File%d", index + 1); }

std::unique_ptr<CDumbObject> CSmartFileFolder::CreateChild(int index, bool /*for_user*/) {
  return std::make_unique<CSmartFile>(PlaceholderName(index));
}

void CSmartFileFolder::Serialize(Archive& archive) {
  CSmartObject::Serialize(archive);
  archive.Version(kVersion);
}

void CSmartFileList::OnAttached() {
  if (CDumbObject* panel = FindRootChild("Panel")) SetLink(*panel, LinkType::kReference);
}

void CSmartFileList::Serialize(Archive& archive) {
  CSmartFileFolder::Serialize(archive);
  archive.Version(kVersion);
}

bool CSmartFileList::Edit(ObjectEditor& editor) {
  const CSmartFile prototype;
  CSmartObject* listing = FindListingObject(CFileSelection::kConfiguredPath);
  CFileTreeCtrl tree({.files = true});
  tree.SetListing({.object = listing, .file_prototype = &prototype});

  using namespace list_button;
  CSmartListDlg dialog(editor, *this, {.buttons = kEdit | kReplace | kHelp});
  dialog.SetTree({.object = listing,
                  .tree = &tree,
                  .add_mode = CSmartListDlg::AddMode::kClones,
                  .sortable = true});
  if (!dialog.DoModal()) return false;
  SetFlag(file_property::kAnalyzed, false);
  if (listing) listing->DeleteChildList();
  return true;
}

CFileSelection::CFileSelection() {
  SetFlag(property::kUniqueName, false);
  SetFlag(property::kUserDeletable, false);
  SetFileImage(*this, FileImage::kSelection);
  SetString(file_property::kFilterStr, kAllFilesFilter);
  ShowAsFolder(*this);
}

std::any CFileSelection::GetData(int query) const {
  return query == DATA_ICONS ? FileIconStrip() : CSmartObject::GetData(query);
}

void CFileSelection::Serialize(Archive& archive) {
  CSmartObject::Serialize(archive);
  archive.Version(kVersion);
}

bool CFileSelection::Edit(ObjectEditor& editor) {
  return editor.ShowChildren(*this, {.buttons = list_button::kEdit | list_button::kHelp});
}

CDumbObject* FindRootChild(std::string_view name) {
  const CRootBrilliant* root = CRootBrilliant::Current();
  return root ? root->FindChildByName(name) : nullptr;
}

CSmartObject* FindListingObject(std::string_view path) {
  return dynamic_cast<CSmartObject*>(ResolvePath(path));
}

}  // namespace dravex
