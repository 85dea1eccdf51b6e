/*
 * Reads regular files, by offset or whole. An InputFile opens its file once, and that one
 * descriptor then gives the size, the identity and the contents. ReadFile adds the caller's limit
 * to a read of the whole, and the Try forms turn a FileError into nullopt.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/storage/bounded_read.h"
#include "platform/storage/files.h"
#include "platform/storage/walk.h"
#include "platform/text/text.h"

namespace dravex {

namespace storage_detail {

std::size_t ReadUpTo(const FileDescriptor& file, const Path& path, std::uint64_t offset,
                     std::span<std::uint8_t> buffer, std::uint64_t said_size) {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const std::size_t wanted = buffer.size() - filled;
    const ssize_t count =
        pread(file.get(), buffer.data() + filled, wanted, static_cast<off_t>(offset + filled));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw FileError(Step::kRead, path, errno);
    if (count == 0) break;
    filled += count;
    // A short read that reaches the reported size ends the loop without another call: with size
    // 10, offset 4 and a buffer of 16, a read of 6 is the last. With a reported size of 0, as for
    // files under /proc, reading goes on until pread returns 0.
    if (static_cast<std::size_t>(count) < wanted && said_size > 0 && offset + filled >= said_size) {
      break;
    }
  }
  return filled;
}

}  // namespace storage_detail

using namespace storage_detail;

InputFile::InputFile(const Path& path) : path_(path) {
  NameInFolder reached = OpenFollowingOwnLinks(path, O_RDONLY, Dangling::kFollowed);
  if (!reached.file) throw FileError(Step::kOpen, reached.path, ENOENT);
  file_ = std::move(reached.file);
  // Asked of the descriptor, not the name, so size and identity belong to the file being read.
  const FileStatus status = StatusOfRegularFile(file_, path);
  size_ = status.st_size;
  identity_ = IdentityOfStatus(status);
}

std::size_t InputFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
  return ReadUpTo(file_, path_, offset, buffer, size_);
}

Bytes ReadFile(const Path& path, std::uint64_t most_bytes) {
  const InputFile file(path);
  const auto read_at = [&](std::uint64_t offset, std::span<std::uint8_t> buffer) {
    return file.ReadAt(offset, buffer);
  };
  return ReadWhole(read_at, path, file.Size(), most_bytes);
}

std::optional<Bytes> TryReadFile(const Path& path, std::uint64_t most_bytes) {
  try {
    return ReadFile(path, most_bytes);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

std::optional<std::string> TryReadTextFile(const Path& path, std::uint64_t most_bytes) {
  const std::optional<Bytes> contents = TryReadFile(path, most_bytes);
  if (!contents) return std::nullopt;
  return DecodeStoredText(AsChars(*contents));
}

}  // namespace dravex
