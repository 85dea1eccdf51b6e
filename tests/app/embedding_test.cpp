/*
 * Checks the document as an embedded object: its fixed size, its report bytes saved and loaded
 * again, its notices of change, counted by a callback, and its picture.
 */
#include <gmock/gmock.h>

#include "app/embedding/dravex_srvr_item.h"
#include "platform/drawing/metafile.h"
#include "support/test_document.h"

namespace dravex {
namespace {

class EmbeddedReport : public testing::Test, public TestDocument {
 protected:
  int changes_ = 0;
  CDravexSrvrItem item_{doc(), [this] { ++changes_; }};
};

TEST_F(EmbeddedReport, IsThreeByFourInchesOnEveryScreen) {
  for (const int pixels_per_inch : {72, 96, 97, 120, 144}) {
    // The extent is in hundredths of a millimetre: 3 × 2540 = 7620 and 4 × 2540 = 10160.
    EXPECT_EQ(CDravexSrvrItem::GetExtent(pixels_per_inch, pixels_per_inch), (Size{7620, 10160}))
        << pixels_per_inch;
  }
  EXPECT_EQ(CDravexSrvrItem::GetExtent(96, 120), (Size{7620, 10160}));
}

TEST_F(EmbeddedReport, TravelsAsTheReportsBytesAndTellsOfChanges) {
  ASSERT_TRUE(OpenAndAnalyze());
  EXPECT_GT(changes_, 0);
  const Bytes saved = item_.Save();
  EXPECT_EQ(saved, doc().WriteReport());
  EXPECT_FALSE(doc().modified());

  changes_ = 0;
  doc().UpdateAllViews();
  item_.CheckForChanges();
  EXPECT_EQ(changes_, 0);
  // A drag only marks the report as modified.
  doc().SetModified();
  item_.CheckForChanges();
  item_.CheckForChanges();
  // Two checks after one change give one notice, as the first check uses it up.
  EXPECT_EQ(changes_, 1);

  Restart();
  CDravexSrvrItem fresh(doc(), {});
  ASSERT_TRUE(fresh.Load(saved));
  EXPECT_EQ(fresh.Save(), saved);
  // Bytes that are no report make Load return false and show a message.
  EXPECT_FALSE(fresh.Load(Bytes{1, 2, 3}));
  EXPECT_THAT(host.prompts.TakeTexts(), testing::Contains(testing::StartsWith("Error opening")));
}

TEST_F(EmbeddedReport, DrawsThePageAsAPlaceableMetafile) {
  ASSERT_TRUE(OpenAndAnalyze());
  const Bytes picture = item_.DrawPage(window.GetDisplay());
  const std::optional<Metafile> read = ReadMetafileFile(picture);
  ASSERT_TRUE(read);
  // The key of a placeable metafile, 0x9AC6CDD7, stored low byte first.
  EXPECT_EQ(AsChars(picture).substr(0, 4), "\xD7\xCD\xC6\x9A");
  // The page at its default size, 7.75 by 10.25 inches.
  EXPECT_EQ(read->x_extent, 19685);
  // At 2540 units to the inch, 7.75 gives 19685 and 10.25 gives 26035.
  EXPECT_EQ(read->y_extent, 26035);
}

}  // namespace
}  // namespace dravex
