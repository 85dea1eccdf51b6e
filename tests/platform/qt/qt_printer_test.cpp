#include "platform/qt/qt_printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QPrinter>

#include "platform/storage/files.h"
#include "support/faults.h"
#include "support/test_host.h"

namespace dravex {
namespace {

namespace fs = std::filesystem;

class PrintToFile : public testing::Test {
 protected:
  bool PrintTo(const Path& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    return PrintPage(printer, [](Surface& surface) {
      const Rect page[] = {{0, 0, 8000, 10000}};
      surface.FillRects(page, 0x0000FA);
    });
  }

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

}  // namespace
}  // namespace dravex
