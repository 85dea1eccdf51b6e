#pragma once

// The clean-up of drafts that killed saves left behind, with what this process knows of the
// folders it saved into. For the file layer alone.

#include <sys/stat.h>

#include <optional>

#include "platform/storage/drafts.h"

namespace dravex::storage_detail {

// Enough of a folder's state to tell that it changed.
struct FolderState {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};

  bool operator==(const FolderState& other) const {
    return device == other.device && inode == other.inode &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

// One save's part in the clean-up of its folder: before the save, the drafts that killed saves
// left there are removed; during it, the save's own draft is watched; after it, the folder is
// known as it is now when only this save changed it, so that the next save into it need not read
// it again.
class DraftCleanup final : public DraftWatcher {
 public:
  explicit DraftCleanup(const FileDescriptor& folder) : folder_(folder) {}

  void RemoveAbandonedDrafts();
  void RememberFolder();

  void BeforeNaming() override;
  void AfterNaming() override;
  void BeforeRename() override;

 private:
  // Whether the folder was seen to stay as it was from the draft's naming to its rename.
  bool FolderKeptWhileNamed() const;

  const FileDescriptor& folder_;
  // The folder before the save, when nothing was removed from it.
  std::optional<FolderState> before_;
  std::optional<FolderState> before_naming_;  // Just before the draft had a name in it.
  std::optional<FolderState> after_naming_;
  bool after_naming_may_hide_a_change_ = true;
  std::optional<FolderState> before_rename_;
};

}  // namespace dravex::storage_detail
