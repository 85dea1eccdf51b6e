/*
 * Checks the text map of an object, which lists its links, notifications and children, and the
 * file that the map is written to. The first test compares map text directly; the second reads the
 * outcome from the folder and from the prompts that the test host collects.
 */
#include "propertyui/object_diagnostics.h"

#include <gmock/gmock.h>

#include "propertyui/sample_objects.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(ObjectDiagnosticsTest, TheMapListsLinksNotificationsAndChildren) {
  CSmartObject top("Top", "Two\nlines");
  AddLeaves(top, {"a"});
  // One connection shows at both ends: under "Top" as 4519998, 5 and Top/a, under "a" as -5,
  // 4519998 and Top.
  top.GetChildAt(0)->Connect(top, NOTIFY_CHANGED, 5);
  EXPECT_EQ(FormatMap(top),
            "Top\r\nTwo lines\r\nCSmartObject\r\nNone\r\nNotification\r\n4519998\r\n5\r\nTop/a\r\n"
            "1\r\nHomogeneous\r\n"
            "a\r\n\r\nCDumbObject\r\nNone\r\nNotification\r\n-5\r\n4519998\r\nTop\r\n0\r\n");

  top.AddChild(std::make_unique<CSmartObject>("b"))
      ->SetLink(*top.GetChildAt(0), LinkType::kStandIn);
  EXPECT_THAT(FormatMap(top), HasSubstr("2\r\nHeterogeneous\r\n"));
  EXPECT_THAT(FormatMap(top), HasSubstr("Link\r\nTop/a\r\n"));
  EXPECT_EQ(DescribeMessage(-NOTIFY_CHANGED), "-4519998 [UPDATE]");
}

TEST(ObjectDiagnosticsTest, TheMapFileStaysInTheCurrentFolderAndAFailureIsTold) {
  TestHost host;
  const Path before = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back before anything is checked.
  std::filesystem::current_path(host.folder.path());
  MakeMapFile(CDumbObject("../G0/G1"));
  // 300 characters are more than common file systems allow in a name, so this file cannot be
  // created.
  MakeMapFile(CDumbObject(std::string(300, 'x')));
  std::filesystem::current_path(before);

  // The slashes of "../G0/G1" have become underscores, so the name cannot lead out of the folder.
  EXPECT_TRUE(FileExists(host.folder / ".._G0_G1.smp"));
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre("Done", HasSubstr("xxx.smp")));
}

}  // namespace
}  // namespace dravex
