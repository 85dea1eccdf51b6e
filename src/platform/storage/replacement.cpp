#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/storage/abandoned_drafts.h"
#include "platform/storage/bounded_read.h"
#include "platform/storage/drafts.h"
#include "platform/storage/files.h"
#include "platform/storage/in_place.h"
#include "platform/storage/walk.h"

namespace dravex {

using namespace storage_detail;

namespace {

struct Replacement {
  FileAccess access = FileAccess::kDefault;
  const FileIdentity* expected = nullptr;  // The file that must be at the name.
  bool must_be_new = false;
  std::optional<mode_t> most_access;  // As a copy's source has.
  std::optional<Ownership> source;    // A copy's source, or the file this one belongs with.
  const InPlaceRewrite* in_place = nullptr;
};

// Whether the refusal is the system's refusal of a draft in the folder or of its rename over the
// file, which writing in place may get round.
bool IsRefusedByFolder(const FileError& error) {
  return error.refusal() == Refusal::kNone &&
         (error.error_number() == EACCES || error.error_number() == EPERM);
}

// Whether the old file is one to write into in place: the user's own, the one that the caller
// expects, or one whose owner could have written the file it belongs with anyway. A copy goes only
// into a file that nobody may read who could not read its source.
bool MayWriteInPlace(const Replacement& how, const FileStatus& old_file,
                     const FileDescriptor& folder, const Path& path) {
  const Ownership old = OwnershipOfStatus(old_file);
  if (how.most_access && how.source &&
      ((old.access & ~*how.most_access) != 0 ||
       ((old.access & S_IRWXG) != 0 && old.group != how.source->group))) {
    return false;
  }
  if (old.owner == geteuid() || how.expected) return true;
  return how.source &&
         CouldHaveWrittenInPlace(old, *how.source,
                                 FolderOwnershipOfStatus(StatusOf(folder, Step::kOpen, path)));
}

// A file made anew in a group's folder (setgid, of a group of the user's) may be written by the
// group wherever the umask lets it read it.
void ShareInGroupFolder(const Draft& draft, const FileDescriptor& folder, const Path& path) {
  const FileStatus status = StatusOf(folder, Step::kOpen, path);
  if ((status.st_mode & S_ISGID) != 0 && IsUsersGroup(status.st_gid)) draft.LetGroupWrite();
}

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

// Whether the new file is shared through the group of its source (a copy's, or the file it belongs
// with): a group of the user's that may write the source, unless the folder gives another.
bool TakesGroupOfSource(const Replacement& how, const FileDescriptor& folder) {
  return how.source && (how.source->access & S_IWGRP) != 0 && IsUsersGroup(how.source->group) &&
         !FolderGivesOtherGroup(folder, how.source->group);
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
  std::optional<Draft> draft;
  try {
    draft.emplace(target.folder, target.path, owner_only ? kOwnerOnlyMode : kDefaultMode, cleanup);
    // Another user's file at the name gives nothing, unless the user writes it through its
    // group: what others may do with it is theirs to choose, not ours. A copy of a file that the
    // group may write is the group's as much as its source.
    if (!owner_only) {
      if (old_file && old_file->st_uid == geteuid()) {
        draft->TakeAccessOf(*old_file, !how.most_access);
        // A copy takes its group from its source, never from the file it replaces.
        if (how.most_access && TakesGroupOfSource(how, target.folder)) {
          draft->ShareWithGroup(how.source->group, how.source->access);
        }
      } else if (old_file &&
                 WrittenThroughGroup(old_file->st_uid, old_file->st_gid, old_file->st_mode)) {
        draft->ShareWithGroup(old_file->st_gid, old_file->st_mode);
      } else if (TakesGroupOfSource(how, target.folder)) {
        draft->ShareWithGroup(how.source->group, how.source->access);
      } else if (!old_file && how.access == FileAccess::kGroupShared) {
        ShareInGroupFolder(*draft, target.folder, target.path);
      }
    }
    if (how.most_access) draft->NarrowAccessTo(*how.most_access);
    const FileIdentity written = draft->Commit(contents, target.name, !how.must_be_new);
    cleanup.RememberFolder();
    return written;
  } catch (const FileError& error) {
    // Where the folder refuses what a replacement needs, the file that the user may write is
    // written in place, as whoever may write it could anyway.
    if (!how.in_place || !*how.in_place || !old_file || (draft && draft->IsCommitted()) ||
        !IsRefusedByFolder(error) || !MayWriteInPlace(how, *old_file, target.folder, target.path)) {
      throw;
    }
  }
  draft.reset();
  return WriteInPlace(target, IdentityOfStatus(*old_file), contents, *how.in_place);
}

}  // namespace

FileIdentity ReplaceFile(const Path& path, ByteView contents, FileAccess access) {
  return Replace(path, contents, {.access = access});
}

FileIdentity ReplaceFileIfUnchanged(const Path& path, ByteView contents,
                                    const FileIdentity& expected, const InPlaceRewrite& in_place) {
  return Replace(path, contents, {.expected = &expected, .in_place = &in_place});
}

FileIdentity CreateNewFile(const Path& path, ByteView contents, FileAccess access) {
  return Replace(path, contents, {.access = access, .must_be_new = true});
}

FileIdentity ReplaceFileSharedLike(const Path& path, ByteView contents, const Ownership& like,
                                   IfExists exists, const InPlaceRewrite& in_place) {
  return Replace(path, contents,
                 {.must_be_new = exists == IfExists::kFail, .source = like, .in_place = &in_place});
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

void CopyFile(const FileLock& from, const Path& to, IfExists exists,
              const InPlaceRewrite& in_place) {
  const auto read_at = [&](std::uint64_t offset, std::span<std::uint8_t> buffer) {
    return from.ReadAt(offset, buffer);
  };
  const Bytes contents = ReadWhole(read_at, from.path(), from.Size(), kMostBytesInMemory);
  Replace(to, contents,
          {.must_be_new = exists == IfExists::kFail,
           .most_access = from.Owners().access,
           .source = from.Owners(),
           .in_place = &in_place});
}

}  // namespace dravex
