#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "objectmodel/tree/smart_object.h"

// Files, folders and drives as tree objects.
namespace dravex {

// The names are stored in files.
namespace file_property {
inline constexpr const char* kFileName = "FileName";
inline constexpr const char* kFilePath = "FilePath";
inline constexpr const char* kModifiedDate = "FileModifiedDate";
inline constexpr const char* kFileSize = "FileSize";
inline constexpr const char* kFilesAdded = "FilesAdded";  // Set on a group, which holds its files.
inline constexpr const char* kTotalFiles = "TotalFiles";
inline constexpr const char* kFirstFileName = "FirstFileName";
inline constexpr const char* kLastFileName = "LastFileName";
inline constexpr const char* kFilterSpec = "FilterSpec";
inline constexpr const char* kFilterStr = "FilterStr";
inline constexpr const char* kAnalyzed = "Analyzed";
}  // namespace file_property

// The values of an entry's "ImageIndex", which are stored in files.
enum class FileImage {
  kFixedDrive = 1,
  kRemovableDrive = 2,
  kOpticalDrive = 3,
  kOpenFolder = 4,
  kFolder = 5,
  kFile = 6,
  kSelection = 7,
  kDomain = 8,
  kComputer = 9,
  kGroup = 10,
  kRemoteDrive = 11,
  kNetwork = 12,
};

std::string_view FileIcon(FileImage image);
void SetFileImage(CDumbObject& entry, FileImage image);
// The answer to DATA_ICONS for a container of entries.
std::any FileIconStrip();

class CSmartFile final : public TreeClass<CSmartFile, CDumbObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartFile"};

  CSmartFile() { SetFileImage(*this, FileImage::kFile); }
  explicit CSmartFile(std::string_view name) : CSmartFile() { SetName(name); }

  void Serialize(Archive& archive) override;
  bool Edit(ObjectEditor& /*editor*/) override { return false; }
};

class CSmartDrive final : public TreeClass<CSmartDrive, CDumbObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartDrive"};

  CSmartDrive() { SetFileImage(*this, FileImage::kGroup); }

  void Serialize(Archive& archive) override;
  bool Edit(ObjectEditor& /*editor*/) override { return false; }
};

// A folder, whose children are files.
class CSmartFileFolder : public TreeClass<CSmartFileFolder, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartFileFolder"};

  CSmartFileFolder();

  // The name of the file at `index` until a real one takes its place.
  static std::string PlaceholderName(int index);

  std::unique_ptr<CDumbObject> CreateChild(int index, bool for_user) override;
  void Serialize(Archive& archive) override;
  bool Edit(ObjectEditor& /*editor*/) override { return false; }
};

// A folder with one file for each child of the root's "Panel", when there is one.
class CSmartFileList final : public TreeClass<CSmartFileList, CSmartFileFolder> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartFileList"};

  void OnAttached() override;
  void Serialize(Archive& archive) override;
  // Lets the user replace the files by others from the disk.
  bool Edit(ObjectEditor& editor) override;
};

// The entries of one folder, as the file dialog lists them.
class CFileSelection final : public TreeClass<CFileSelection, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CFileSelection"};
  // Where a loaded tree may hold one, with the columns to use.
  static constexpr std::string_view kConfiguredPath = "Configuration/FileSelection";

  CFileSelection();

  std::any GetData(int query) const override;
  void Serialize(Archive& archive) override;
  bool Edit(ObjectEditor& editor) override;
};

// The child of the tree's root with this name, or null.
CDumbObject* FindRootChild(std::string_view name);
// The container at this path from the tree's root, or null.
CSmartObject* FindListingObject(std::string_view path);

}  // namespace dravex
