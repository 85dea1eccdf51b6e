#include "platform/storage/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "support/faults.h"
#include "support/other_user.h"
#include "support/test_host.h"

namespace dravex {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable while it lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A link that another user put in the place of the program's folder would have the program keep
// the user's settings and results wherever that user likes.
TEST(Folders, TheProgramsFoldersAreNoOtherUsersLinks) {
  const TemporaryFolder folder;
  const ScopedVariable config("XDG_CONFIG_HOME", folder / "config");
  const ScopedVariable data("XDG_DATA_HOME", folder / "data");
  const Folders created = Folders::ForCurrentUser();
  EXPECT_TRUE(IsFolder(created.config) && IsFolder(created.data));
  EXPECT_EQ(created.data, folder / "data/dravex");

  for (const char* base : {"config", "data"}) {
    fs::remove(folder / base / "dravex");
    fs::create_directory(folder / "elsewhere");
    if (!PlantForeignLink(folder / "elsewhere", folder / base / "dravex")) {
      GTEST_SKIP() << kCannotPlantForeignLink;
    }
    EXPECT_EQ(FileErrorReason([] { Folders::ForCurrentUser(); }), kForeignLinkReason) << base;
    fs::remove(folder / base / "dravex");
    fs::create_directory(folder / base / "dravex");
  }
}

// What the program makes for itself is the user's alone, and a base folder that is another user's
// link, or a "dravex" there that another user owns, is refused as the program's own folder is.
TEST(Folders, TheProgramsFoldersAreTheUsersAlone) {
  const TemporaryFolder folder;
  {
    const ScopedVariable config("XDG_CONFIG_HOME", folder / "new/config");
    const ScopedVariable data("XDG_DATA_HOME", folder / "new/data");
    const mode_t old_mask = umask(022);
    Folders::ForCurrentUser();
    umask(old_mask);
    for (const char* made : {"new", "new/config", "new/config/dravex", "new/data/dravex"}) {
      EXPECT_EQ(fs::status(folder / made).permissions(), fs::perms(0700)) << made;
    }
  }

  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  ShareWithEveryone(folder.path());
  fs::create_directory(folder / "elsewhere");
  const std::string link = folder / "their link";
  const std::string elsewhere = folder / "elsewhere";
  const std::string theirs = folder / "theirs";
  ASSERT_TRUE(AsOtherUser([&] {
    return symlink(elsewhere.c_str(), link.c_str()) == 0 && mkdir(theirs.c_str(), 0777) == 0 &&
                   mkdir((theirs + "/dravex").c_str(), 0777) == 0
               ? 0
               : 1;
  }));
  const ScopedVariable config("XDG_CONFIG_HOME", folder / "config");
  const auto refusal = [] {
    try {
      Folders::ForCurrentUser();
    } catch (const FileError& error) {
      return error.refusal();
    }
    return Refusal::kNone;
  };
  {
    const ScopedVariable data("XDG_DATA_HOME", link);
    EXPECT_EQ(refusal(), Refusal::kForeignLink);
  }
  {
    const ScopedVariable data("XDG_DATA_HOME", theirs);
    EXPECT_EQ(refusal(), Refusal::kForeignFolder);
  }
  EXPECT_FALSE(FileExists(folder / "elsewhere/dravex"));
}

}  // namespace
}  // namespace dravex
