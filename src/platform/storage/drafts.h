#pragma once

// Drafts: the new contents of a file, written beside it until they take its place. For the file
// layer alone.

#include <string>
#include <string_view>

#include "platform/storage/descriptor_steps.h"

namespace dravex::storage_detail {

// Every draft's name: ".dravex-", a part that nobody can guess, ".tmp".
inline constexpr std::string_view kDraftStart = ".dravex-";
inline constexpr std::string_view kDraftEnd = ".tmp";

// Told of the moments at which a draft changes its folder, by whoever needs to know whether
// anyone else changed it too.
class DraftWatcher {
 public:
  virtual void BeforeNaming() = 0;  // Before each try to give the draft a name in the folder.
  virtual void AfterNaming() = 0;   // Once it has one.
  virtual void BeforeRename() = 0;  // Before it takes the file's place.

 protected:
  ~DraftWatcher() = default;
};

// Removed unless it took the file's place. Made in one of two ways: nameless until it is whole,
// where the file system has nameless files, or named and locked at once where it has not.
class Draft {
 public:
  Draft(const FileDescriptor& folder, const Path& target, mode_t mode, DraftWatcher& watcher);
  Draft(const Draft&) = delete;
  Draft& operator=(const Draft&) = delete;
  ~Draft();

  // Colleagues who share a file must still be able to use it. Not every file system allows this.
  void TakeAccessOf(const FileStatus& old_file, bool with_group) const;
  void GiveToGroup(gid_t group) const;
  // The group's, with the group's part of `access`; the rest of the user's default.
  void ShareWithGroup(gid_t group, mode_t access) const;
  // Exactly `mode`, whatever the umask says.
  void SetAccess(mode_t mode) const;
  // No wider than `most`.
  void NarrowAccessTo(mode_t most) const;
  // The group may write the draft when it may read it.
  void LetGroupWrite() const;

  // Whether the draft has taken the file's place.
  bool IsCommitted() const { return committed_; }

  // Puts the draft in the place of `name`, in one step, and returns its identity. Throws
  // Refusal::kReplaced when the name does not hold the draft afterwards.
  FileIdentity Commit(ByteView contents, const std::string& name, bool replace);

 private:
  static constexpr int kMostNames = 100;

  bool StartNameless(mode_t mode);
  void StartNamed(mode_t mode);
  void NameNameless();

  const FileDescriptor& folder_;
  Path target_;
  DraftWatcher& watcher_;
  std::string name_;  // Empty while the draft has none.
  FileDescriptor file_;
  bool committed_ = false;
};

}  // namespace dravex::storage_detail
