#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/storage/abandoned_drafts.h"
#include "platform/storage/bounded_read.h"
#include "platform/storage/drafts.h"
#include "platform/storage/files.h"
#include "platform/storage/walk.h"

namespace dravex {

using namespace storage_detail;

namespace {

struct Replacement {
  FileAccess access = FileAccess::kDefault;
  const FileIdentity* expected = nullptr;  // The file that must be at the name.
  bool must_be_new = false;
  std::optional<mode_t> most_access;  // As a copy's source has.
  std::optional<Ownership> source;    // A copy's source.
};

// A file that the user may write through its group, not as its owner: the group's file.
bool WrittenThroughGroup(uid_t owner, gid_t group, mode_t access) {
  return owner != geteuid() && (access & S_IWGRP) != 0 && IsUsersGroup(group);
}

// A folder with the set-group bit gives every file made in it the folder's group, so that all who
// share the folder share its files; a copy that lands there from elsewhere is the folder's, not the
// group's of the place it came from.
bool FolderGivesOtherGroup(const FileDescriptor& folder, gid_t group) {
  FileStatus status{};
  return fstat(folder.get(), &status) == 0 && (status.st_mode & S_ISGID) != 0 &&
         status.st_gid != group;
}

FileIdentity Replace(const Path& path, ByteView contents, const Replacement& how) {
  if (!path.has_filename()) throw FileError(Step::kOpen, path, path.empty() ? ENOENT : EISDIR);

  // Opening the old file refuses one that is read-only or no regular file, as a rename would not.
  NameInFolder target = OpenFollowingOwnLinks(path, O_WRONLY, Dangling::kReplaced);
  std::optional<FileStatus> old_file;
  if (target.file) {
    old_file = StatusOfRegularFile(target.file, target.path);
    if (how.must_be_new) throw FileError(Step::kWrite, target.path, EEXIST);
  }
  if (how.expected && (!old_file || IdentityOfStatus(*old_file) != *how.expected)) {
    throw FileError(Step::kWrite, target.path, Refusal::kReplaced);
  }
  // Readers on some network file systems would miss the file for a moment if it stayed open.
  target.file = FileDescriptor();

  DraftCleanup cleanup(target.folder);
  cleanup.RemoveAbandonedDrafts();
  const bool owner_only = how.access == FileAccess::kOwnerOnly;
  Draft draft(target.folder, target.path, owner_only ? kOwnerOnlyMode : kDefaultMode, cleanup);
  // Another user's file at the name gives nothing, unless the user writes it through its group:
  // what others may do with it is theirs to choose, not ours. A copy of a file that the group may
  // write is the group's as much as its source.
  if (!owner_only) {
    if (old_file && old_file->st_uid == geteuid()) {
      draft.TakeAccessOf(*old_file, !how.most_access);
    } else if (old_file &&
               WrittenThroughGroup(old_file->st_uid, old_file->st_gid, old_file->st_mode)) {
      draft.ShareWithGroup(old_file->st_gid, old_file->st_mode);
    } else if (how.source && (how.source->access & S_IWGRP) != 0 &&
               IsUsersGroup(how.source->group) &&
               !FolderGivesOtherGroup(target.folder, how.source->group)) {
      draft.ShareWithGroup(how.source->group, how.source->access);
    }
  }
  if (how.most_access) draft.NarrowAccessTo(*how.most_access);
  const FileIdentity written = draft.Commit(contents, target.name, !how.must_be_new);
  cleanup.RememberFolder();
  return written;
}

}  // namespace

FileIdentity ReplaceFile(const Path& path, ByteView contents, FileAccess access) {
  return Replace(path, contents, {.access = access});
}

FileIdentity ReplaceFileIfUnchanged(const Path& path, ByteView contents,
                                    const FileIdentity& expected) {
  return Replace(path, contents, {.expected = &expected});
}

FileIdentity CreateNewFile(const Path& path, ByteView contents, FileAccess access) {
  return Replace(path, contents, {.access = access, .must_be_new = true});
}

FileIdentity ReplaceFileSharedLike(const Path& path, ByteView contents, const Ownership& like,
                                   IfExists exists) {
  return Replace(path, contents, {.must_be_new = exists == IfExists::kFail, .source = like});
}

void CopyFile(const Path& from, const Path& to, IfExists exists) {
  const NameInFolder source = OpenFollowingOwnLinks(from, O_RDONLY, Dangling::kFollowed);
  if (!source.file) throw FileError(Step::kOpen, source.path, ENOENT);
  // The source's access, of the file that is read.
  const FileStatus status = StatusOfRegularFile(source.file, source.path);
  const Bytes contents = ReadWhole(ReaderOf(source.file, from, status.st_size), from,
                                   status.st_size, kMostBytesInMemory);
  Replace(to, contents,
          {.must_be_new = exists == IfExists::kFail,
           .most_access = status.st_mode & kPermissionBits,
           .source = Ownership{status.st_uid, status.st_gid, status.st_mode & kPermissionBits}});
}

void CopyFile(const FileLock& from, const Path& to, IfExists exists) {
  const auto read_at = [&](std::uint64_t offset, std::span<std::uint8_t> buffer) {
    return from.ReadAt(offset, buffer);
  };
  const Bytes contents = ReadWhole(read_at, from.path(), from.Size(), kMostBytesInMemory);
  Replace(to, contents,
          {.must_be_new = exists == IfExists::kFail,
           .most_access = from.Owners().access,
           .source = from.Owners()});
}

}  // namespace dravex
