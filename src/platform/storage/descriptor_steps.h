#pragma once

// What the parts of the file layer share: the steps on a descriptor that is open, and the access
// bits they give. For the file layer alone; the rest of the program includes files.h.

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/storage/files.h"

namespace dravex::storage_detail {

using Step = FileError::Step;
using FileStatus = struct stat;

inline constexpr mode_t kOwnerOnlyMode = 0600;
inline constexpr mode_t kDefaultMode = 0666;
inline constexpr mode_t kOwnerOnlyFolderMode = 0700;
inline constexpr mode_t kDefaultFolderMode = 0777;
inline constexpr mode_t kPermissionBits = 0777;

inline FileIdentity IdentityOfStatus(const FileStatus& status) {
  return {status.st_dev, status.st_ino};
}

inline Ownership OwnershipOfStatus(const FileStatus& status) {
  return {status.st_uid, status.st_gid, status.st_mode & kPermissionBits};
}
// A folder's, with whether it hands its group down.
inline Ownership FolderOwnershipOfStatus(const FileStatus& status) {
  return {status.st_uid, status.st_gid, status.st_mode & (kPermissionBits | S_ISGID)};
}

FileStatus StatusOf(const FileDescriptor& file, Step step, const Path& path);
FileStatus StatusOfRegularFile(const FileDescriptor& file, const Path& path);
FileDescriptor Duplicate(const FileDescriptor& file, const Path& path);

void WriteAll(const FileDescriptor& file, ByteView contents, const Path& path);
void WriteAndFlush(const FileDescriptor& file, ByteView contents, const Path& path);
// All of `contents` at `offset`, without flushing.
void WriteAllAt(const FileDescriptor& file, std::uint64_t offset, ByteView contents,
                const Path& path);
// `contents` after the first `old_size` bytes, flushed to the disk; an append that fails is cut
// back to `old_size`, so that no part of it stays for the next to follow.
void AppendAndFlush(const FileDescriptor& file, std::uint64_t old_size, ByteView contents,
                    const Path& path);

// A rename survives a power cut only once its folder is on the disk: a flush that fails is told
// for `path`, with the system's reason. A folder that may not be read, and a file system that
// cannot flush a folder, have nothing to say.
void FlushFolder(const FileDescriptor& folder, const Path& path);

// Whether `name` in the folder still leads to the file `held`, and not to another put in its place.
bool IsStillAt(const FileIdentity& held, const FileDescriptor& folder, const std::string& name);
bool IsStillAt(const FileDescriptor& file, const FileDescriptor& folder, const std::string& name);

}  // namespace dravex::storage_detail
