// The real program started with one of its own files damaged, or with a damaged report to open:
// it says which file it could not read, leaves that file as it was, and then does a whole piece of
// work.

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <QTest>

#include "support/curves.h"
#include "support/faults.h"
#include "support/fcs_builder.h"
#include "system/ui/running_program.h"

namespace dravex {
namespace {

using testing::HasSubstr;
using namespace std::string_view_literals;

// kForeignLink: a link that another user put there, to a file of the user's elsewhere.
enum class Harm { kBytes, kFolder, kLinkToItself, kPipe, kForeignLink };

struct Damage {
  const char* name;
  const char* file;  // Under the home; a report is opened from the command line.
  Harm harm;
  std::string_view bytes;  // Of a damaged file.
  const char* told;        // A part of what the program says about it, if anything.
  const char* settings = "";
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

const Damage kDamages[] = {
    // What can still be read is used; a value cut short is taken as missing.
    {"SettingsCutShort", "config/dravex/Dravex.INI", Harm::kBytes,
     "[Peak Finder settings]\nLowCV=abc\nSpan=\xFF\nHighCV="sv, nullptr},
    {"SettingsAsAFolder", "config/dravex/Dravex.INI", Harm::kFolder, "",
     "The settings could not be read from"},
    {"SettingsThatCannotBeReached", "config/dravex/Dravex.INI", Harm::kLinkToItself, "",
     "Dravex.INI: Too many levels of symbolic links. The program starts with its default settings"},
    {"Passwords", "config/dravex/passwords", Harm::kBytes, "Advanced user=\x01\xFF\n"sv,
     "The group passwords could not be read from"},
    {"PasswordsAsAFolder", "config/dravex/passwords", Harm::kFolder, "",
     "so only standard users can log in"},
    {"DatabaseList", "data/dravex/Database.dbs", Harm::kBytes, "\x01\0\0\0\xFF\xFF"sv,
     "Reading has been cancelled because an error was encountered reading"},
    {"DatabaseListAsAFolder", "data/dravex/Database.dbs", Harm::kFolder, "",
     "The list of result databases could not be read"},
    {"LogAsAPipe", "data/dravex/DRVXLog.log", Harm::kPipe, "", "Log file could not be opened",
     "[DRVXLog]\nActive=1\n"},
    {"LogAsAnotherUsersLink", "data/dravex/DRVXLog.log", Harm::kForeignLink, "",
     "DRVXLog.log: Is a symbolic link that another user owns.", "[DRVXLog]\nActive=1\n"},
    {"ReportOfAFutureVersion", "reports/damaged.dvx", Harm::kBytes,
     "\x04\0\0\0\xC2\x01\0\0\x90\x01\0\0"sv,
     "Error opening report. May be unsupported version or corrupt."},
    {"ReportCutShort", "reports/damaged.dvx", Harm::kBytes, "\x03\0\0\0\xC2\x01\0\0\x90\x01"sv,
     "Error opening report. File or access error."},
};

class DamagedFileSystem : public testing::TestWithParam<Damage> {
 protected:
  DamagedFileSystem() {
    const std::vector<int> counts = RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}});
    std::ofstream(data / "s1.a.fcs", std::ios::binary)
        << FcsBuilder::ListModeOf({counts.begin(), counts.end()}).Build();
    world.Folder("config/dravex");
    world.Folder("data/dravex");
    if (*GetParam().settings != '\0') {
      std::ofstream(home / "config/dravex/Dravex.INI") << GetParam().settings;
    }
  }

  void Spoil(const Path& file) {
    std::filesystem::remove(file);
    switch (GetParam().harm) {
      case Harm::kBytes:
        std::ofstream(file, std::ios::binary) << GetParam().bytes;
        break;
      case Harm::kFolder:
        std::filesystem::create_directories(file / "in the way");
        break;
      case Harm::kLinkToItself:
        std::filesystem::create_symlink(file.filename(), file);
        break;
      case Harm::kPipe:
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        break;
      case Harm::kForeignLink:
        std::ofstream(elsewhere) << "the user's";
        if (!PlantForeignLink(elsewhere, file)) GTEST_SKIP() << kCannotPlantForeignLink;
        break;
    }
  }

  static std::string Describe(const Path& file) {
    std::error_code ignored;
    const auto type = std::filesystem::symlink_status(file, ignored).type();
    if (type != std::filesystem::file_type::regular) return std::to_string(static_cast<int>(type));
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ProgramWorld world;
  Path home = world.home.path().toStdString();
  Path data = world.Folder("data files");
  Path reports = world.Folder("reports");
  Path elsewhere = home / "elsewhere";
};

TEST_P(DamagedFileSystem, SaysSoAndThenAnalysesAndSaves) {
  const Path damaged = home / GetParam().file;
  Spoil(damaged);
  if (IsSkipped()) return;
  const std::string before = Describe(damaged);
  QStringList arguments;
  if (damaged.extension() == ".dvx") arguments << QString::fromStdString(damaged.native());

  RunningProgram program(world, arguments);
  if (GetParam().told) {
    std::string told;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          program.process().waitForReadyRead(100);
          told = program.ErrorOutput();
          return told.find(GetParam().told) != std::string::npos;
        },
        30'000))
        << told;
    // A report that the user opened needs no name; the program's own files do.
    if (arguments.isEmpty()) {
      EXPECT_THAT(told, HasSubstr(damaged.native()));
    }
  }

  ASSERT_TRUE(program.Document<bool>("SetDataPath", QString::fromStdString(data.native())));
  // Settings that cannot be read are never written over: the report folder is then this run's
  // alone, which the program has said.
  ASSERT_TRUE(program.Document<bool>("SetReportPath", QString::fromStdString(reports.native())));
  ASSERT_EQ(program.Document<qint16>("OpenData", QString("s1.a.fcs")), 0);
  ASSERT_TRUE(program.Document<bool>("AutoAnalysis"));
  EXPECT_EQ(program.Evaluate("[ANALYSIS]"), "Automatic analysis");
  ASSERT_TRUE(program.Document<bool>("SaveReport", QString()));
  EXPECT_TRUE(FileExists(reports / "s1.a_fcs.dvx"));
  program.Document("Quit");
  EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput();
  if (GetParam().told) {
    EXPECT_EQ(Describe(damaged), before) << "the damaged file was replaced";
  }
  if (GetParam().harm == Harm::kForeignLink) {
    EXPECT_EQ(Describe(elsewhere), "the user's");
  }
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedFileSystem, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Another user's link in the place of the program's own folder would have it keep the user's
// settings and results wherever that user likes: it says so, and does not start.
TEST(OwnFolderSystem, AnotherUsersLinkInItsPlaceStopsTheStart) {
  ProgramWorld world;
  const Path home = world.home.path().toStdString();
  const Path elsewhere = world.Folder("elsewhere");
  world.Folder("config/dravex");
  std::filesystem::create_directories(home / "data");
  if (!PlantForeignLink(elsewhere, home / "data/dravex")) GTEST_SKIP() << kCannotPlantForeignLink;
  // It stops before it would serve on the bus.
  RunningProgram program(world, {}, {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"});
  EXPECT_EQ(program.WaitForExit(), 3);
  EXPECT_THAT(
      program.ErrorOutput(),
      HasSubstr("Dravex cannot use its own folder, and does not start.\n" +
                (home / "data/dravex").native() + ": Is a symbolic link that another user owns."));
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

}  // namespace
}  // namespace dravex
