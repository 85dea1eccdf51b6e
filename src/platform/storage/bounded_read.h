#pragma once

// Reads with a bound, as the parts of the file layer share them. For the file layer alone.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <span>

#include "platform/storage/descriptor_steps.h"

namespace dravex::storage_detail {

// Reads from `offset` until `buffer` is full or the end of the file is reached, wherever the end
// is as it is read: the system gives some files, as those of /proc, the size 0, and hands them out
// a part at a time. A read that comes short at the size that the system said (`said_size`) has
// met the end as well.
std::size_t ReadUpTo(const FileDescriptor& file, const Path& path, std::uint64_t offset,
                     std::span<std::uint8_t> buffer, std::uint64_t said_size = 0);

// The whole file that `read_at` reads as ReadUpTo does, `size` being what the system said of it;
// more than `most_bytes`, said or read, is refused with EFBIG, and no more than that is ever held.
template <class ReadAt>
Bytes ReadWhole(const ReadAt& read_at, const Path& path, std::uint64_t size,
                std::uint64_t most_bytes) {
  constexpr std::uint64_t kFirstBytes = 4096;
  if (size > most_bytes) throw FileError(Step::kRead, path, EFBIG);
  // One byte more than there should be tells the end without another read.
  const std::uint64_t held_at_most = most_bytes == UINT64_MAX ? most_bytes : most_bytes + 1;
  Bytes contents(std::min(std::max(size + 1, kFirstBytes), held_at_most));
  std::size_t filled = 0;
  for (;;) {
    filled += read_at(filled, std::span(contents).subspan(filled));
    if (filled > most_bytes) throw FileError(Step::kRead, path, EFBIG);
    if (filled < contents.size()) break;
    contents.resize(std::min<std::uint64_t>(contents.size() * 2, held_at_most));
  }
  contents.resize(filled);
  return contents;
}

// Reads `file` as ReadWhole wants it.
inline auto ReaderOf(const FileDescriptor& file, const Path& path, std::uint64_t said_size) {
  return [&file, &path, said_size](std::uint64_t offset, std::span<std::uint8_t> buffer) {
    return ReadUpTo(file, path, offset, buffer, said_size);
  };
}

}  // namespace dravex::storage_detail
