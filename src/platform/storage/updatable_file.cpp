/*
 * Keeps one file open to be read and changed in place, and adds to the end of a file named by its
 * path. Both open it through the walk and then work on the descriptor, so a file put at the path
 * later is not the one written. The constructor leaves file_ open or throws.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <tuple>

#include "platform/storage/bounded_read.h"
#include "platform/storage/files.h"
#include "platform/storage/walk.h"

namespace dravex {

using namespace storage_detail;

UpdatableFile::UpdatableFile(const Path& path, IfMissing missing, FileAccess access) : path_(path) {
  constexpr int kMostAttempts = 10;
  for (int attempt = 0; !file_; ++attempt) {
    NameInFolder reached = OpenFollowingOwnLinks(path, O_RDWR, Dangling::kFollowed);
    if (!reached.file && missing == IfMissing::kCreate) {
      const mode_t mode = access == FileAccess::kOwnerOnly ? kOwnerOnlyMode : kDefaultMode;
      // O_EXCL fails when anything holds the name, even a link, so a file opened here is new and
      // in the folder that the walk holds.
      reached.file = FileDescriptor(
          openat(reached.folder.get(), reached.name.c_str(),
                 O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
      // Something was put at the name meanwhile: walk to it again.
      if (!reached.file && errno == EEXIST && attempt < kMostAttempts) continue;
    }
    if (!reached.file) throw FileError(Step::kOpen, reached.path, errno ? errno : ENOENT);
    const FileStatus status = StatusOfRegularFile(reached.file, path);
    file_ = std::move(reached.file);
    identity_ = IdentityOfStatus(status);
  }
}

std::uint64_t UpdatableFile::Size() const { return StatusOf(file_, Step::kRead, path_).st_size; }

std::size_t UpdatableFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
  return ReadUpTo(file_, path_, offset, buffer);
}

void UpdatableFile::WriteAt(std::uint64_t offset, ByteView contents) {
  WriteAllAt(file_, offset, contents, path_);
}

// The descriptor was opened without O_APPEND, so the end is looked up again for each call.
void UpdatableFile::Append(ByteView contents) { AppendAndFlush(file_, Size(), contents, path_); }

void UpdatableFile::Flush() {
  if (fsync(file_.get()) != 0) throw FileError(Step::kWrite, path_, errno);
}

void AppendToFile(const Path& path, ByteView contents,
                  const std::optional<FileIdentity>& expected) {
  const NameInFolder target = OpenFollowingOwnLinks(path, O_WRONLY | O_APPEND, Dangling::kFollowed);
  if (!target.file) throw FileError(Step::kOpen, target.path, ENOENT);
  const FileStatus status = StatusOfRegularFile(target.file, target.path);
  // Compared on the open descriptor: the file checked is the file written.
  if (expected && IdentityOfStatus(status) != *expected) {
    throw FileError(Step::kWrite, target.path, Refusal::kReplaced);
  }
  const off_t old_size = status.st_size;
  try {
    WriteAndFlush(target.file, contents, target.path);
  } catch (const FileError&) {
    // Cuts off whatever part of the contents got written. Its own result is ignored, so that the
    // caller gets the error of the write.
    std::ignore = ftruncate(target.file.get(), old_size);
    throw;
  }
}

}  // namespace dravex
