#include "platform/storage/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "support/faults.h"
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

}  // namespace
}  // namespace dravex
