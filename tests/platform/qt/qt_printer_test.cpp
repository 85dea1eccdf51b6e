#include "platform/qt/qt_printer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "platform/storage/files.h"
#include "support/faults.h"
#include "support/other_user.h"
#include "support/shared_folder_attacks.h"
#include "support/test_host.h"

namespace dravex {
namespace {

namespace fs = std::filesystem;

// Prints a page into a PDF at `path`.
bool PrintTo(QPrinter& printer, const Path& path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  return PrintPage(printer, [](Surface& surface) {
    const Rect page[] = {{0, 0, 8000, 10000}};
    surface.FillRects(page, 0x0000FA);
  });
}

class PrintToFile : public testing::Test {
 protected:
  bool PrintTo(const Path& path) { return dravex::PrintTo(printer, path); }

  TemporaryFolder folder;
  QPrinter printer;
};

TEST_F(PrintToFile, APdfReplacesTheFileAsAWhole) {
  const Path file = folder.Write("report.pdf", "old");
  fs::permissions(file, fs::perms(0640));
  ASSERT_TRUE(PrintTo(file));
  EXPECT_EQ(folder.Read("report.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
  EXPECT_EQ(printer.outputFileName().toStdString(), file.native());

  // Qt, or the replacement, meets a full disk.
  const std::string printed = folder.Read("report.pdf");
  const FileSizeLimit full_disk(printed.size() / 2);
  try {
    EXPECT_FALSE(PrintTo(file));
  } catch (const FileError& error) {
    EXPECT_EQ(error.error_number(), EFBIG);
  }
  EXPECT_EQ(folder.Read("report.pdf"), printed);
}

// Another user may have put a link at the name the dialog proposes, also one that leads nowhere.
TEST_F(PrintToFile, ALinkThatAnotherUserOwnsIsNotFollowed) {
  const Path precious = folder.Write("precious", "old");
  if (!PlantForeignLink(precious, folder / "report.pdf") ||
      !PlantForeignLink(folder / "new", folder / "other.pdf")) {
    GTEST_SKIP() << kCannotPlantForeignLink;
  }
  for (const char* name : {"report.pdf", "other.pdf"}) {
    EXPECT_EQ(FileErrorReason([&] { PrintTo(folder / name); }), kForeignLinkReason) << name;
  }
  EXPECT_EQ(folder.Read("precious"), "old");
  EXPECT_FALSE(FileExists(folder / "new"));
}

// Qt's print dialog tries the name it shows by opening it, which would create a file where another
// user's dangling link leads and then remove the link. The dialog asks the program's own walk
// instead, and is left only for a name that may take the PDF.
TEST(PrintDialog, TheFileNameIsTriedOnlyByTheProgramsOwnWalk) {
  TestHost host;
  std::filesystem::create_directory(host.folder / "sub");
  if (!PlantForeignLink(host.folder / "elsewhere.pdf", host.folder / "planted.pdf") ||
      !PlantForeignLink(host.folder / "sub", host.folder / "to-folder.pdf")) {
    GTEST_SKIP() << kCannotPlantForeignLink;
  }
  const Path own = host.folder.Write("own.pdf", "old");
  const struct {
    Path name;
    std::optional<Answer> answer;  // To the question whether to overwrite.
    bool accepted;
    const char* said;
  } cases[] = {
      {host.folder / "planted.pdf", std::nullopt, false, "The report cannot be printed into"},
      {host.folder / "to-folder.pdf", std::nullopt, false, "The report cannot be printed into"},
      {host.folder.path(), std::nullopt, false, " is a directory."},
      {own, Answer::kNo, false, " already exists."},
      {own, Answer::kYes, true, " already exists."},
      {host.folder / "new.pdf", std::nullopt, true, nullptr},
  };
  for (const auto& [name, answer, accepted, said] : cases) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(name));
    QPrintDialog dialog(&printer);
    dialog.setOptions(QPrintDialog::PrintToFile);
    GuardPrintFile(dialog);
    dialog.show();
    auto* file_name = dialog.findChild<QLineEdit*>("filename");
    ASSERT_TRUE(file_name && file_name->isEnabled());
    file_name->setText(QString::fromStdString(name));
    if (answer) host.prompts.answers.push_back(*answer);
    QPushButton* print = nullptr;
    for (auto* buttons : dialog.findChildren<QDialogButtonBox*>()) {
      if (!print) print = buttons->button(QDialogButtonBox::Ok);
    }
    ASSERT_TRUE(print);
    print->click();

    EXPECT_EQ(dialog.result() == QDialog::Accepted, accepted) << name;
    const std::vector<std::string> texts = host.prompts.TakeTexts();
    if (said) {
      ASSERT_EQ(texts.size(), 1U) << name;
      EXPECT_THAT(texts.front(), testing::HasSubstr(said)) << name;
    } else {
      EXPECT_TRUE(texts.empty()) << name;
    }
  }
  EXPECT_FALSE(fs::exists(host.folder / "elsewhere.pdf"));
  EXPECT_TRUE(fs::is_symlink(host.folder / "planted.pdf"));
  EXPECT_FALSE(fs::exists(host.folder / "new.pdf"));
  EXPECT_EQ(host.folder.Read("own.pdf"), "old");
}

// The PDF's row of the table of what another member of a shared folder can do against the
// program's file operations; the others are in tests/app, which links no printing.
struct PdfScene : shared_folder_attacks::SharedFolderScene {
  QPrinter printer;
};

TEST(PdfInASharedFolder, NothingAnotherUserLaysOrHoldsTurnsThePrint) {
  if (!CanActAsOtherUser()) GTEST_SKIP() << kCannotActAsOtherUser;
  using namespace shared_folder_attacks;
  const auto print = [](PdfScene& scene, const Path& target) {
    bool printed = false;
    return Succeeds([&] { printed = PrintTo(scene.printer, target); }) && printed;
  };
  // clang-format off
  //                         none | at | along | swap | draft | open | dangling | huge | lock | replaced | back
  AttackEveryCell<PdfScene>({
      {"print a PDF over a file", "xxxxxxxxx-x", true, "report.pdf", kContents, print, "%PDF-"},
      {"print a PDF to a new name", "x---------x", true, "report.pdf", kContents, print, "%PDF-", true},
  });
  // clang-format on
}

}  // namespace
}  // namespace dravex
