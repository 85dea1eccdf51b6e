/*
 * Checks what the report objects draw on each kind of surface: screen, printer, bitmap and
 * metafile. Make builds an object in the test window, and Drawn returns a recording of it and its
 * children, so the tests count shapes instead of comparing pixels. They cover selection marks,
 * hidden and lent objects, and how bitmaps and metafiles get their size from their contents.
 */
#include <gmock/gmock.h>

#include "report/objects/blocks/drag_text.h"
#include "report/objects/shapes/drag_arrow.h"
#include "report/objects/shapes/drag_picture.h"
#include "report/objects/shapes/drag_solid_rect.h"
#include "support/recording_surface.h"
#include "support/stored_form.h"
#include "support/test_report_window.h"

namespace dravex {
namespace {

using Medium = Surface::Medium;

constexpr Rect kPlace{500, 500, 1500, 1500};

class ObjectDrawing : public ::testing::Test {
 protected:
  template <class T>
  std::unique_ptr<T> Make(const Rect& rect = kPlace) {
    return std::make_unique<T>(&window_, rect, kTestPage, 0);
  }

  static RecordingSurface Drawn(CDrag& object, Medium medium = Medium::kScreen) {
    RecordingSurface surface(medium);
    object.DrawWithChildren(surface);
    return surface;
  }

  // The recorded line is the same each time. Only the stated extents differ, and the proportions
  // are taken from these.
  static Metafile Picture(int x_extent, int y_extent) {
    Metafile picture = RecordMetafile(kPlace, StandardTextMeasurer(), [](Surface& surface) {
      surface.DrawLine({600, 600}, {900, 900});
    });
    picture.x_extent = x_extent;
    picture.y_extent = y_extent;
    return picture;
  }

  TestReportWindow window_;
};

TEST_F(ObjectDrawing, SelectionMarksAppearOnTheScreenAlone) {
  const std::unique_ptr<CDrag> objects[] = {
      Make<CDragSolidEllipse>(), Make<CDragLine>(), Make<CDragArrow>(), Make<CDragText>(),
      std::make_unique<CDragBitmap>(&window_, Bitmap({4, 4}), kPlace, kTestPage, 0)};
  for (const auto& object : objects) {
    EXPECT_TRUE(Drawn(*object).fills.empty());
    object->Select(true);
    EXPECT_FALSE(Drawn(*object).fills.empty());
    EXPECT_EQ(Drawn(*object).rectangles.at(0).brush.color, kSelectionBackground);
    // The object stays selected here, so the empty results come from the medium and not from a
    // lost selection.
    for (const Medium medium : {Medium::kPrinter, Medium::kBitmap, Medium::kMetafile}) {
      EXPECT_TRUE(Drawn(*object, medium).fills.empty());
      EXPECT_TRUE(Drawn(*object, medium).rectangles.empty());
    }
  }
}

TEST_F(ObjectDrawing, ExportLeavesAHorizontalArrowAsItWas) {
  const auto arrow = Make<CDragArrow>({0, 1000, 1000, 1000});
  const auto unselected = arrow->RenderMetafile(StandardTextMeasurer());
  arrow->Select(true);
  // Stored after the selection and before the export, so that a difference can only come from
  // RenderMetafile.
  const Bytes before = Store(*arrow);
  EXPECT_EQ(arrow->RenderMetafile(StandardTextMeasurer()), unselected);
  EXPECT_EQ(Store(*arrow), before);
}

TEST_F(ObjectDrawing, LeavesOutWhatIsHiddenOffThePaperOrOnLoan) {
  // The parent lies to the right of the page, where the screen shows it and the printer does not.
  // Its child is left out together with it, so the printer gets no ellipse at all.
  const auto parent = Make<CDragSolidEllipse>({8000, 0, 9000, 1000});
  CDrag& child = parent->AddChild(Make<CDragSolidEllipse>());
  EXPECT_EQ(Drawn(*parent).ellipses.size(), 2U);
  // A child is drawn through its parent, so drawing it directly gives nothing.
  EXPECT_EQ(Drawn(child).ellipses.size(), 0U);
  EXPECT_EQ(Drawn(*parent, Medium::kPrinter).ellipses.size(), 0U);

  child.set_enabled(false);
  EXPECT_EQ(Drawn(*parent).ellipses.size(), 1U);

  TestReportWindow dialog;
  parent->SetDrawOnlyWindow(&dialog);
  RecordingSurface surface;
  window_.Paint(*parent, surface);
  // One surface records both windows. It is still empty after the object's own window has painted,
  // so the ellipse counted next comes from the dialog.
  EXPECT_EQ(surface.ellipses.size(), 0U);
  dialog.Paint(*parent, surface);
  EXPECT_EQ(surface.ellipses.size(), 1U);
}

TEST_F(ObjectDrawing, ABitmapTakesTenUnitsAPixelAndHidesWhileDragged) {
  // Only the corner of the given rectangle counts: 100 by 50 pixels become 1000 by 500 units, not
  // 2000 by 2000. The page limits cut this down, leaving 7750 - 7000 = 750 of the width and 10500
  // - 10200 = 300 of the height. A bitmap that starts to the right of 7750 keeps its full width.
  const auto pasted_at = [&](int x, int y) {
    return CDragBitmap(&window_, Bitmap({100, 50}), {x, y, x + 2000, y + 2000}, kTestPage, 13)
        .GetRect();
  };
  EXPECT_EQ(pasted_at(500, 500), (Rect{500, 500, 1500, 1000}));
  EXPECT_EQ(pasted_at(7000, 10200), (Rect{7000, 10200, 7750, 10500}));
  EXPECT_EQ(pasted_at(8000, 500), (Rect{8000, 500, 9000, 1000}));

  CDragBitmap picture(&window_, Bitmap({100, 50}), kPlace, kTestPage, 13);
  picture.BeginTrack({{900, 700}});
  EXPECT_TRUE(Drawn(picture).pictures.empty());
  window_.EndDrag();
  EXPECT_EQ(Drawn(picture).pictures.at(0).rect, picture.GetRect());
}

TEST_F(ObjectDrawing, AMetafileKeepsItsProportionsAndExportsAsAnOutline) {
  // The top left corner and the height stay, and the width follows from the extents: 1000 * 2000 /
  // 1000 = 2000. In the second case 1500 * 7620 / 3810 = 3000 is the width already. Extents of
  // zero or less give no proportion, so the rectangle stays as it was.
  const auto sized = [&](const Metafile& picture, const Rect& rect) {
    return CDragMetafile(&window_, picture, rect, kTestPage, 14).GetRect();
  };
  EXPECT_EQ(sized(Picture(2000, 1000), kPlace), (Rect{500, 500, 2500, 1500}));
  EXPECT_EQ(sized(Picture(7620, 3810), {0, 0, 3000, 1500}), (Rect{0, 0, 3000, 1500}));
  EXPECT_EQ(sized(Picture(2000, 0), kPlace), kPlace);
  EXPECT_EQ(sized(Picture(-2, -1), kPlace), kPlace);

  CDragMetafile object(&window_, Picture(1, 1), kPlace, kTestPage, 14);
  // Refused bits leave the earlier picture in place, which is why the printer still gets its one
  // line.
  EXPECT_FALSE(object.SetMetafile({.bits = Hex("0100 0900")}));
  EXPECT_EQ(Drawn(object, Medium::kPrinter).polylines.size(), 1U);
  // Drawn into a metafile, the object leaves a plain rectangle in its place instead of its
  // recorded line.
  EXPECT_EQ(Drawn(object, Medium::kMetafile).polylines.size(), 0U);
  EXPECT_EQ(Drawn(object, Medium::kMetafile).rectangles.at(0).rect, kPlace);
}

}  // namespace
}  // namespace dravex
