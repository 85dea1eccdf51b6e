#include "platform/storage/in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <functional>
#include <utility>

#include "platform/storage/bounded_read.h"
#include "platform/text/numbers.h"

namespace dravex {

using namespace storage_detail;

namespace {

std::function<void()> within_each_in_place_write;  // Set by the tests alone.

constexpr std::string_view kCopyStart = "Dravex rewrite in place\n";

void RemoveQuietly(const Path& path) {
  try {
    RemoveFile(path);
  } catch (const FileError&) {
    // The next attach finds the copy of a file that holds its new or its old contents, and
    // removes it.
  }
}

// One copy for each file, named by the file's identity, so that whoever attaches the file finds it
// whatever the file is called now.
Path CopyPathOf(const InPlaceRewrite& rewrite, const FileIdentity& identity) {
  return rewrite.recovery_folder / Format("%llx-%llx.rewrite",
                                          static_cast<unsigned long long>(identity.device),
                                          static_cast<unsigned long long>(identity.inode));
}

// A few lines that say what the copy is, then the contents before, then after.
Bytes CopyContents(const Path& file, const FileIdentity& identity, ByteView before,
                   ByteView after) {
  const std::string head = std::string(kCopyStart) +
                           Format("file: %s\nidentity: %llu %llu\nbefore: %llu\nafter: %llu\n\n",
                                  file.native(), static_cast<unsigned long long>(identity.device),
                                  static_cast<unsigned long long>(identity.inode),
                                  static_cast<unsigned long long>(before.size()),
                                  static_cast<unsigned long long>(after.size()));
  Bytes copy(head.begin(), head.end());
  copy.insert(copy.end(), before.begin(), before.end());
  copy.insert(copy.end(), after.begin(), after.end());
  return copy;
}

struct KeptContents {
  bool read = false;  // False for a copy that is not whole.
  ByteView before;
  ByteView after;
};

// The number after `label` on a line of its own in `head`.
std::optional<std::uint64_t> NumberAfter(std::string_view head, std::string_view label) {
  const std::size_t at = head.find("\n" + std::string(label));
  if (at == std::string_view::npos) return std::nullopt;
  const char* start = head.data() + at + 1 + label.size();
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(start, head.data() + head.size(), number);
  if (error != std::errc() || end == start || *end != '\n') return std::nullopt;
  return number;
}

KeptContents ParseCopy(ByteView copy) {
  const std::string_view text = AsChars(copy);
  const std::size_t head_end = text.find("\n\n");
  if (!text.starts_with(kCopyStart) || head_end == std::string_view::npos) return {};
  const std::string_view head = text.substr(0, head_end + 1);
  const std::optional<std::uint64_t> before = NumberAfter(head, "before: ");
  const std::optional<std::uint64_t> after = NumberAfter(head, "after: ");
  const std::size_t start = head_end + 2;
  if (!before || !after || *before > copy.size() - start ||
      *after != copy.size() - start - *before) {
    return {};
  }
  return {true, copy.subspan(start, *before), copy.subspan(start + *before, *after)};
}

// The contents at the file's start, cut to their length and on the disk.
void WriteWhole(const FileDescriptor& file, ByteView contents, const Path& path, bool with_hook) {
  WriteAllAt(file, 0, contents, path);
  if (with_hook && within_each_in_place_write) within_each_in_place_write();
  if (ftruncate(file.get(), static_cast<off_t>(contents.size())) != 0 || fsync(file.get()) != 0) {
    throw FileError(Step::kWrite, path, errno);
  }
}

// Looks at the copy of the file `identity`, whose contents `read` gives when asked.
template <class Read>
std::optional<Path> CheckCopy(const InPlaceRewrite& rewrite, const FileIdentity& identity,
                              const Read& read) {
  if (!rewrite) return std::nullopt;
  const Path copy_path = CopyPathOf(rewrite, identity);
  // Asked at every store, so a glance at the name comes first: nothing there, or no recovery folder
  // yet, is no copy. What is there is read by the walk, as any file.
  struct stat glance {};
  if (lstat(copy_path.c_str(), &glance) != 0) return std::nullopt;
  const std::optional<Bytes> copy = TryReadFile(copy_path, 2 * kMostBytesInMemory + 4096);
  const KeptContents kept = copy ? ParseCopy(*copy) : KeptContents{};
  try {
    const Bytes now = read();
    if (kept.read &&
        (std::ranges::equal(now, kept.after) || std::ranges::equal(now, kept.before))) {
      RemoveQuietly(copy_path);
      return std::nullopt;
    }
  } catch (const FileError&) {
    // A file that cannot be read now may still be incomplete.
  }
  return copy_path;
}

}  // namespace

namespace storage_detail {

FileIdentity WriteInPlace(const NameInFolder& target, const FileIdentity& expected,
                          ByteView contents, const InPlaceRewrite& in_place) {
  const FileDescriptor file(openat(target.folder.get(), target.name.c_str(),
                                   O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file) throw FileError(Step::kOpen, target.path, errno);
  const FileStatus status = StatusOfRegularFile(file, target.path);
  const FileIdentity identity = IdentityOfStatus(status);
  if (identity != expected) throw FileError(Step::kWrite, target.path, Refusal::kReplaced);
  const Bytes before = ReadWhole(ReaderOf(file, target.path, status.st_size), target.path,
                                 status.st_size, kMostBytesInMemory);

  // The copy that an earlier rewrite left is the only one of what the file held before it.
  if (const std::optional<Path> earlier = CheckCopy(in_place, identity, [&] { return before; })) {
    throw FileError(Step::kWrite, target.path, EEXIST,
                    Format("An earlier rewrite of it was stopped half way; its contents before "
                           "and after that change are kept in %s",
                           earlier->native()));
  }
  // The copy is on the disk before the file is touched: whatever stops the program then, the
  // contents before and after are there.
  CreateOwnFolder(in_place.recovery_folder);
  const Path copy = CopyPathOf(in_place, identity);
  CreateNewFile(copy, CopyContents(target.path, identity, before, contents),
                FileAccess::kOwnerOnly);
  try {
    WriteWhole(file, contents, target.path, true);
  } catch (const FileError& error) {
    try {
      WriteWhole(file, before, target.path, false);
    } catch (const FileError&) {
      throw FileError(Step::kWrite, target.path, error.error_number(),
                      Format("%s; the file may be incomplete: its contents before and after the "
                             "change are kept in %s",
                             error.reason(), copy.native()));
    }
    RemoveQuietly(copy);
    throw FileError(Step::kWrite, target.path, error.error_number(),
                    error.reason() + "; the file was put back as it was");
  }
  RemoveQuietly(copy);
  return identity;
}

}  // namespace storage_detail

std::optional<Path> UnfinishedRewriteOf(const InPlaceRewrite& rewrite, const FileLock& file) {
  return CheckCopy(rewrite, file.Identity(), [&] {
    const auto read_at = [&](std::uint64_t offset, std::span<std::uint8_t> buffer) {
      return file.ReadAt(offset, buffer);
    };
    return ReadWhole(read_at, file.path(), file.Size(), kMostBytesInMemory);
  });
}

std::optional<Path> UnfinishedRewriteOf(const InPlaceRewrite& rewrite, const Path& file) {
  if (!rewrite) return std::nullopt;
  try {
    const InputFile input(file);
    return CheckCopy(rewrite, input.Identity(), [&] {
      const auto read_at = [&](std::uint64_t offset, std::span<std::uint8_t> buffer) {
        return input.ReadAt(offset, buffer);
      };
      return ReadWhole(read_at, file, input.Size(), kMostBytesInMemory);
    });
  } catch (const FileError&) {
    return std::nullopt;
  }
}

void CallWithinEachInPlaceWrite(std::function<void()> call) {
  within_each_in_place_write = std::move(call);
}

}  // namespace dravex
