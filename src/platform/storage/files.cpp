/*
 * Builds the errors that storage code throws, owns descriptors, and creates, removes and examines
 * files and folders by name. Removal, identity lookup and folder creation reach their target
 * through the path walk and then act on descriptors, so the object checked is the one used. The
 * plain existence tests go through std::filesystem instead and turn errors into false. Each
 * FileError constructor ends in the private one, which builds the message and keeps its parts for
 * callers that need only the number or the reason.
 */
#include "platform/storage/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/storage/bounded_read.h"
#include "platform/storage/descriptor_steps.h"
#include "platform/storage/walk.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {

using namespace storage_detail;

FileError::FileError(Step step, const Path& path, int error_number)
    : FileError(step, path, error_number, Refusal::kNone,
                std::generic_category().message(error_number)) {}

namespace {

// Lets callers that look only at the number treat a refusal like a system error; kNone gives 0.
int ErrorNumberOf(Refusal refusal) {
  switch (refusal) {
    case Refusal::kForeignLink:
    case Refusal::kForeignFolder:
      return EACCES;
    case Refusal::kReplaced:
      return ESTALE;
    case Refusal::kNone:
      break;
  }
  return 0;
}

std::string_view ReasonOf(Refusal refusal) {
  switch (refusal) {
    case Refusal::kForeignLink:
      return kForeignLinkReason;
    case Refusal::kForeignFolder:
      return kForeignFolderReason;
    case Refusal::kReplaced:
      return kReplacedReason;
    case Refusal::kNone:
      break;
  }
  return {};
}

}  // namespace

FileError::FileError(Step step, const Path& path, Refusal refusal)
    : FileError(step, path, ErrorNumberOf(refusal), refusal, ReasonOf(refusal)) {}

FileError::FileError(Step step, const Path& path, int error_number, std::string_view reason)
    : FileError(step, path, error_number, Refusal::kNone, reason) {}

// The sentence ends with a full stop added here, so a reason is passed without one.
FileError::FileError(Step step, const Path& path, int error_number, Refusal refusal,
                     std::string_view reason)
    : std::runtime_error(Format("%s: %s.", path, reason)),
      step_(step),
      error_number_(error_number),
      refusal_(refusal),
      reason_(reason) {}

// The source is left with -1, so only one of the two closes the descriptor.
FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  // The descriptor held before passes to `other` and is closed when that is destroyed: at once for
  // a temporary, later for a named object.
  std::swap(descriptor_, other.descriptor_);
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (descriptor_ >= 0) close(descriptor_);
}

int FileDescriptor::Release() { return std::exchange(descriptor_, -1); }

std::string WithSystemReason(std::string_view text, const FileError& error) {
  return Format("%s\n%s", text, error.what());
}

std::string WithSystemReason(std::string_view text, const Path& path, std::string_view reason) {
  return Format("%s\n%s: %s.", text, path, reason);
}

std::string UnwritableFileText(const Path& path, std::string_view reason) {
  const std::string text =
      Format("The file \"%s\" could not be created, opened, or written to.", path);
  return reason.empty() ? text : WithSystemReason(text, path, reason);
}

bool RemoveFile(const Path& path) {
  // A path that ends in a slash has no file name: "logs/" fails with EISDIR, the empty path with
  // ENOENT.
  if (!path.has_filename()) throw FileError(Step::kWrite, path, path.empty() ? ENOENT : EISDIR);
  const NameInFolder at = ReachFolderOfName(path);
  if (unlinkat(at.folder.get(), at.name.c_str(), 0) == 0) return true;
  // Linux answers EISDIR when asked to unlink a folder. If the second call fails too, errno is
  // then its own, such as ENOTEMPTY, and that is what gets reported.
  if (errno == EISDIR && unlinkat(at.folder.get(), at.name.c_str(), AT_REMOVEDIR) == 0) {
    return true;
  }
  if (errno == ENOENT) return false;
  throw FileError(Step::kWrite, path, errno);
}

std::optional<FileIdentity> IdentityOf(const Path& path) {
  // O_PATH needs no read permission on the file itself, so an unreadable file can be identified
  // too.
  const NameInFolder reached = OpenFollowingOwnLinks(path, O_PATH, Dangling::kFollowed);
  if (!reached.file) return std::nullopt;
  return IdentityOfStatus(StatusOf(reached.file, Step::kOpen, path));
}

namespace {

// The folder at `path`, created when missing, as it is reached when it is there.
FileDescriptor CreateAndOpenFolder(const Path& path, FileAccess access) {
  const mode_t mode = access == FileAccess::kOwnerOnly ? kOwnerOnlyFolderMode : kDefaultFolderMode;
  for (int attempt = 0;; ++attempt) {
    NameInFolder at = OpenFollowingOwnLinks(path, O_PATH | O_DIRECTORY, Dangling::kFollowed);
    if (at.file) return std::move(at.file);
    // EEXIST means that something appeared after the walk, so the walk is repeated; the fourth
    // such answer is thrown. Any other failure is thrown at once.
    if (mkdirat(at.folder.get(), at.name.c_str(), mode) != 0 && (errno != EEXIST || attempt > 2)) {
      throw FileError(Step::kWrite, at.path, errno);
    }
    // Then it is reached as any folder is, whatever was put there meanwhile.
  }
}

}  // namespace

void CreateFolder(const Path& path, FileAccess access) { CreateAndOpenFolder(path, access); }

void CreateOwnFolder(const Path& path) {
  Path along = path.root_path();
  FileDescriptor folder;
  for (const Path& name : path.relative_path()) {
    // A trailing slash yields an empty last name: "a/b/" gives "a", "b" and "".
    if (name.empty()) continue;
    along /= name;
    // Assigning closes the parent's descriptor; each longer path is walked afresh.
    folder = CreateAndOpenFolder(along, FileAccess::kOwnerOnly);
  }
  // No name was walked, as for "/" or the empty path.
  if (!folder) throw FileError(Step::kWrite, path, ENOENT);
  // Only the last folder must be the user's; those above it may belong to others, such as root.
  if (StatusOf(folder, Step::kOpen, path).st_uid != geteuid()) {
    throw FileError(Step::kOpen, path, Refusal::kForeignFolder);
  }
}

MemoryFile::MemoryFile() : file_(memfd_create("dravex", MFD_CLOEXEC)) {
  if (!file_) throw FileError(Step::kOpen, "memory", errno);
}

std::string MemoryFile::Name() const { return Format("/proc/self/fd/%d", file_.get()); }

Bytes MemoryFile::Contents(std::uint64_t most_bytes) const {
  const Path name = Name();
  const std::uint64_t size = StatusOf(file_, Step::kRead, name).st_size;
  return ReadWhole(ReaderOf(file_, name, size), name, size, most_bytes);
}

Path CreateTemporaryFile(std::string_view prefix) {
  // Without a usable temporary folder, the working folder is taken.
  std::error_code no_folder;
  const Path folder = std::filesystem::temp_directory_path(no_folder);
  std::string name = (no_folder ? "." : folder) / Format("%sXXXXXX", prefix);
  // mkostemp writes the chosen letters over the X's in `name` itself. The descriptor closes on
  // return, but the file stays for the caller to remove.
  const FileDescriptor file(mkostemp(name.data(), O_CLOEXEC));
  if (!file) throw FileError(Step::kOpen, name, errno);
  return name;
}

bool FileExists(const Path& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

bool IsRegularFile(const Path& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

bool IsFolder(const Path& path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

bool IsSameFile(const Path& a, const Path& b) {
  std::error_code ignored;
  return std::filesystem::equivalent(a, b, ignored);
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;

  // On a mismatch, the last "*" takes one character more and matching resumes behind it.
  std::optional<std::size_t> after_star;
  // Where in the name the text after the last "*" is currently tried. With "*ab" and "aab", the
  // try at 0 fails at the second "a", so it moves to 1 and matches.
  std::size_t star_end = 0;
  std::size_t p = 0;
  for (std::size_t n = 0; n < name.size();) {
    if (p < pattern.size() && pattern[p] == '*') {
      after_star = ++p;
      star_end = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || ToLower(pattern[p]) == ToLower(name[n]))) {
      ++p;
      ++n;
    } else if (after_star) {
      p = *after_star;
      n = ++star_end;
    } else {
      return false;
    }
  }
  // The name is used up, so what is left of the pattern may only be stars: "a" matches "a**" but
  // not "a?".
  return pattern.find_first_not_of('*', p) == std::string_view::npos;
}

std::string WithTrailingSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace dravex
