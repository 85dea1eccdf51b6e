/*
 * Carries out single steps on open descriptors: status checks, duplication, complete writes,
 * flushes and identity checks. The write functions build on one another: plain loops finish short
 * writes, flushing ones add fsync, and AppendAndFlush also undoes a failed append. Whether a name
 * still leads to a file is judged by device and inode.
 */
#include "platform/storage/descriptor_steps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <tuple>

namespace dravex::storage_detail {

FileStatus StatusOf(const FileDescriptor& file, Step step, const Path& path) {
  FileStatus status{};
  if (fstat(file.get(), &status) != 0) throw FileError(step, path, errno);
  return status;
}

FileStatus StatusOfRegularFile(const FileDescriptor& file, const Path& path) {
  const FileStatus status = StatusOf(file, Step::kOpen, path);
  if (!S_ISREG(status.st_mode)) {
    throw FileError(Step::kOpen, path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
  }
  return status;
}

FileDescriptor Duplicate(const FileDescriptor& file, const Path& path) {
  FileDescriptor copy(fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
  if (!copy) throw FileError(Step::kOpen, path, errno);
  return copy;
}

void WriteAll(const FileDescriptor& file, ByteView contents, const Path& path) {
  // A write may take only part: of 10 bytes, 4 written leave 6 for the next round. An interrupting
  // signal just repeats the call.
  while (!contents.empty()) {
    const ssize_t written = write(file.get(), contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw FileError(Step::kWrite, path, errno);
    contents = contents.subspan(written);
  }
}

void WriteAndFlush(const FileDescriptor& file, ByteView contents, const Path& path) {
  WriteAll(file, contents, path);
  if (fsync(file.get()) != 0) throw FileError(Step::kWrite, path, errno);
}

void WriteAllAt(const FileDescriptor& file, std::uint64_t offset, ByteView contents,
                const Path& path) {
  while (!contents.empty()) {
    // pwrite takes its position from `offset` and leaves the descriptor's own alone, so `offset`
    // has to advance with `contents`.
    const ssize_t written =
        pwrite(file.get(), contents.data(), contents.size(), static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw FileError(Step::kWrite, path, errno);
    contents = contents.subspan(written);
    offset += written;
  }
}

void AppendAndFlush(const FileDescriptor& file, std::uint64_t old_size, ByteView contents,
                    const Path& path) {
  try {
    WriteAllAt(file, old_size, contents, path);
    if (fsync(file.get()) != 0) throw FileError(Step::kWrite, path, errno);
  } catch (const FileError&) {
    // The result is ignored so that the caller learns of the first error, not of this one.
    std::ignore = ftruncate(file.get(), static_cast<off_t>(old_size));
    throw;
  }
}

void FlushFolder(const FileDescriptor& folder, const Path& path) {
  // Opened afresh through the descriptor itself, as fsync refuses one that was opened with O_PATH.
  const FileDescriptor readable(openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!readable || fsync(readable.get()) == 0) return;
  if (errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
    throw FileError(Step::kWrite, path, errno);
  }
}

bool IsStillAt(const FileIdentity& held, const FileDescriptor& folder, const std::string& name) {
  FileStatus current{};
  // A symbolic link at `name` is not followed: it has an inode of its own, so it counts as another
  // file. A name that is gone counts as no match.
  return fstatat(folder.get(), name.c_str(), &current, AT_SYMLINK_NOFOLLOW) == 0 &&
         IdentityOfStatus(current) == held;
}

bool IsStillAt(const FileDescriptor& file, const FileDescriptor& folder, const std::string& name) {
  FileStatus held{};
  return fstat(file.get(), &held) == 0 && IsStillAt(IdentityOfStatus(held), folder, name);
}

}  // namespace dravex::storage_detail
