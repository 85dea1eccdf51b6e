/*
 * Checks the list that owns a report's objects, and the page that selects, reorders and deletes
 * them by pointer and command. The list runs from back to front, and a click takes the front-most
 * displayed object. The other half covers storage: objects are turned into bytes and loaded again,
 * from the current form, an older one and damaged ones. A refused load must leave the list as it
 * was. All tests work on one fixture whose objects share the same square.
 */
#include "report/objects/drag_doc_master.h"

#include <gmock/gmock.h>

#include "report/objects/blocks/drag_equations.h"
#include "report/objects/blocks/drag_fit_dx.h"
#include "report/objects/blocks/drag_keywords.h"
#include "report/objects/blocks/drag_legend.h"
#include "report/objects/drag_host_wnd.h"
#include "report/objects/drag_non_lin.h"
#include "report/objects/shapes/drag_arrow.h"
#include "report/objects/shapes/drag_picture.h"
#include "report/objects/shapes/drag_solid_rect.h"
#include "support/stored_form.h"
#include "support/test_host.h"
#include "support/test_report_window.h"

namespace dravex {
namespace {

using ::testing::ElementsAre;
using Type = DragObjectType;

constexpr Rect kSquare{500, 500, 1500, 1500};
constexpr PointerEvent kInside{{1000, 1000}};
constexpr PointerEvent kOutside{{5000, 5000}};

class ReportList : public ::testing::Test {
 protected:
  template <class T = CDragSolidRect>
  T& Add(int sub_id, Type type = Type::kSolidRect) {
    // Every object gets the same rectangle, so one click lies over them all and only their order
    // and visibility decide which is hit.
    return list_.AddObject(std::make_unique<T>(&window_, kSquare, kTestPage, sub_id), type);
  }

  void AddOneOfEachKind() {
    // The child is stored with its parent and does not appear in Order(), which lists the top
    // level only.
    Add<CDragSolidRect>(1).AddChild(std::make_unique<CDragNonLin>(nullptr, nullptr));
    Add<CDragSolidEllipse>(2, Type::kSolidEllipse);
    Add<CDragLine>(3, Type::kLine);
    Add<CDragArrow>(4, Type::kArrow);
    Add<CDragText>(5, Type::kText).set_style({{.height = -200, .face = "Courier New"}, 0x123456});
    Add<CDragKeywords>(6, Type::kKeywords).set_text_template("N=[$tot]");
    list_.AddObject(std::make_unique<CDragEquations>(7), Type::kEquations).AddLine("RCS: 1.2");
    list_.AddObject(std::make_unique<CDragLegend>(8), Type::kLegend);
    list_.AddObject(std::make_unique<CDragFitDX>(9), Type::kFitDiagnostics);
    Bitmap bitmap({3, 2});
    bitmap.SetPixel(2, 0, Rgb(1, 2, 3));
    list_.AddObject(std::make_unique<CDragBitmap>(&window_, bitmap, kSquare, kTestPage, 10),
                    Type::kBitmap);
    const Metafile picture = RecordMetafile(kSquare, StandardTextMeasurer(), [](Surface& surface) {
      surface.DrawLine({600, 600}, {900, 900});
    });
    list_.AddObject(std::make_unique<CDragMetafile>(&window_, picture, kSquare, kTestPage, 11),
                    Type::kMetafile);
    // Pictures without content have to survive storage too. They come after the filled ones, so a
    // plain FindFirst for the class returns the filled one.
    list_.AddObject(std::make_unique<CDragBitmap>(), Type::kBitmap).set_sub_id(12);
    list_.AddObject(std::make_unique<CDragMetafile>(), Type::kMetafile).set_sub_id(13);
  }

  static std::vector<int> Order(const CDragDocMaster& list) {
    std::vector<int> ids;
    for (const CDrag* object : list.Objects()) ids.push_back(object->sub_id());
    return ids;
  }

  TestHost host_;
  TestReportWindow window_;
  CDragDocMaster list_;
  // Declared after window_ and list_, because it is built from both and must be destroyed before
  // them.
  CDragHostWnd page_{window_, list_};
};

TEST_F(ReportList, AClickSelectsTheFrontMostObjectAndCommandsReorderIt) {
  // Objects 4 and 5 are in front but hidden, so the click goes to 3. Bringing it to the front
  // moves it past the hidden ones as well.
  for (int id = 1; id <= 5; ++id) Add(id).SetDisplayed(id <= 3);
  ASSERT_TRUE(page_.HitTestObjects(kInside));
  window_.EndDrag();
  page_.BringSelectedToFront();
  EXPECT_THAT(Order(list_), ElementsAre(1, 2, 4, 5, 3));
  page_.SendSelectedToBack();
  EXPECT_THAT(Order(list_), ElementsAre(3, 1, 2, 4, 5));

  EXPECT_TRUE(page_.DoubleClickObjects(kInside));
  EXPECT_FALSE(page_.HitTestObjects(kOutside));
  EXPECT_FALSE(page_.HasSelection());
  // The click outside cleared the selection. A double click acts only on a selected object, so
  // this one opens nothing although objects lie under it, and the count stays at one.
  EXPECT_FALSE(page_.DoubleClickObjects(kInside));
  EXPECT_EQ(window_.dialogs.times_opened, 1);
}

TEST_F(ReportList, DeleteRemovesOnlyDeletableTopLevelObjects) {
  CDrag& fixed = Add(1);
  fixed.set_user_deletable(false);
  Add(2);

  page_.HitTestObjects(kInside);
  page_.DeleteSelected();  // In the middle of the drag.
  EXPECT_THAT(Order(list_), ElementsAre(1));

  // With 2 gone the same click reaches 1, which may not be deleted: the user is told so and the
  // object stays.
  ASSERT_TRUE(page_.HitTestObjects(kInside));
  page_.DeleteSelected();
  ASSERT_EQ(host_.prompts.shown.size(), 1U);
  EXPECT_EQ(host_.prompts.shown[0].title, "Note");
  EXPECT_THAT(host_.prompts.TakeTexts(), ElementsAre("Object cannot be deleted."));

  const CDrag& child = fixed.AddChild(std::make_unique<CDragRect>(nullptr, kSquare, kTestPage, 3));
  page_.HitTestObjects(kInside);
  // A click on the square now selects the child in front of its parent. Deleting then does nothing
  // and, unlike for the fixed parent, shows no message.
  ASSERT_TRUE(child.IsSelected());
  page_.DeleteSelected();
  EXPECT_EQ(fixed.children().size(), 1U);
  EXPECT_TRUE(host_.prompts.TakeTexts().empty());

  Add(4);
  list_.DeleteObjects(CDragDocMaster::Scope::kUserDeletable);
  EXPECT_THAT(Order(list_), ElementsAre(1));
}

TEST_F(ReportList, ABorrowedObjectIsNeitherDeletedNorStored) {
  auto plot = std::make_unique<CDragRect>(&window_, kSquare, kTestPage, 90);
  list_.AddBorrowedObject(*plot, Type::kGraph);
  // The list holds one object, yet its stored form equals that of an empty list.
  EXPECT_EQ(Store(list_), Hex("0000"));
  EXPECT_FALSE(plot->user_deletable());
  // Deletion is refused because the list does not own the plot; the unique_ptr here does.
  EXPECT_FALSE(list_.DeleteObject(*plot));

  Add(1);
  Load(list_, Store(list_));
  // Borrowed objects are not in the stored form, so after a load the plot has to be added again.
  // It then stands once, in front of object 1.
  list_.AddBorrowedObject(*plot, Type::kGraph);
  EXPECT_THAT(Order(list_), ElementsAre(1, 90));

  // An object that is destroyed elsewhere takes itself off the list, so no pointer to it is left
  // behind.
  plot.reset();
  EXPECT_THAT(Order(list_), ElementsAre(1));
}

TEST_F(ReportList, LookUpsGoByClassAsWellAsIdsAndIncludeChildren) {
  // A text block that carries the type of an equations block. Look-ups by type alone or by class
  // must not return it, though it comes first in the list.
  CDragText& impostor = Add<CDragText>(25, Type::kEquations);
  auto& child = Add(1).AddChild(std::make_unique<CDragEquations>(8));
  // AddChild takes no type, unlike AddObject, so it is set by hand.
  child.set_type_id(Type::kEquations);

  // A companion object's type id is its number: asking for a type passes over it.
  EXPECT_EQ(list_.FindFirst(Type::kEquations), &child);
  // Naming the number as well does find the companion object.
  EXPECT_EQ(list_.FindFirst(Type::kEquations, kTrivaneSubId), &impostor);
  EXPECT_EQ(list_.FindFirst(Type::kAny, kTrivaneSubId), &impostor);
  EXPECT_EQ(list_.FindFirst<CDragEquations>(Type::kEquations), &child);
  EXPECT_EQ(list_.FindFirst(Type::kEquations, 8), &child);
  EXPECT_EQ(list_.FindFirst(Type::kLegend), nullptr);
  EXPECT_THAT(list_.EquationBlocks(), ElementsAre(&child));
}

TEST_F(ReportList, EveryKindOfObjectComesBackAsItWasStored) {
  AddOneOfEachKind();
  // Moves 4 to the back, so that the order read back cannot be mistaken for the order of creation.
  list_.SendToBack(*list_.FindFirst<CDragArrow>());
  const Bytes stored = Store(list_);

  CDragDocMaster read;
  // Loading replaces what the list held, even an object the user may not delete: 99 must not
  // appear below.
  read.AddObject(std::make_unique<CDrag>(99), Type::kNone).set_user_deletable(false);
  EXPECT_EQ(Load(read, stored), 0U);

  EXPECT_THAT(Order(read), ElementsAre(4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13));
  // Storing the loaded list again compares every stored field at once, including those without a
  // check of their own.
  EXPECT_EQ(Store(read), stored);
  EXPECT_TRUE(read.FindFirst<CDragNonLin>(Type::kAny, kOverlaySubId)->is_child());
  EXPECT_EQ(read.FindFirst<CDragText>()->style(), list_.FindFirst<CDragText>()->style());
  EXPECT_EQ(read.FindFirst<CDragBitmap>()->bitmap(), list_.FindFirst<CDragBitmap>()->bitmap());
  EXPECT_FALSE(read.FindFirst<CDragBitmap>(Type::kAny, 12)->bitmap());
}

TEST_F(ReportList, AFilledRectangleHasTheAgreedBytes) {
  const std::string square = "F4010000 F4010000 DC050000 DC050000 ";
  const Bytes expected =
      Hex("02000000" + square + "0B000000 64000000 64000000 E8030000 E8030000 00000000 00000000" +
          "00000000 0B000000 01000000 01000000 00000000 00000000 01000000 00000000 03000000" +
          "00000000 00000000 461E0000 04290000  00000000 00000000 E62D0000 04290000" +
          "01000000 01000000 01000000 01000000" + square + square + "0000" + "01000000" + square +
          "F4010000 F4010000 71020000 71020000  5F050000 F4010000 DC050000 71020000" +
          "F4010000 5F050000 71020000 DC050000  5F050000 5F050000 DC050000 DC050000" +
          "00000000 00000000 7D000000 7D000000 04000000  01000000 80808000");
  // Checked apart from the content, so a slip in the typed bytes shows up as a wrong length.
  EXPECT_EQ(expected.size(), 278U);
  EXPECT_EQ(Store(Add(11)), expected);
}

TEST_F(ReportList, ReadsTheFirstVersionOfTheBaseForm) {
  CDrag hidden(7);
  hidden.SetDisplayed(false);
  Bytes stored = Store(hidden);
  // Takes out 40 bytes and keeps the last two. What the shorter form lacks gets its default, which
  // is why the object reads back as displayed although it was hidden when stored.
  stored.erase(stored.end() - 42, stored.end() - 2);
  stored[0] = 1;

  CDrag read;
  EXPECT_EQ(Load(read, stored), 0U);
  EXPECT_EQ(read.sub_id(), 7);
  EXPECT_TRUE(read.displayed());
  // Numbers on either side of the known versions are refused, even with the rest unchanged.
  for (const int version : {0, 3}) {
    stored[0] = version;
    EXPECT_THROW(Load(read, stored), ArchiveError);
  }
}

TEST_F(ReportList, RefusesDamagedPictures) {
  // A stored picture starts with the 270 bytes of the rectangle's form. The offsets below count
  // from there, so offset 6 changes byte 276.
  constexpr std::size_t kRectForm = 270;
  AddOneOfEachKind();
  const auto refuses = [](auto& picture, std::size_t offset) {
    Bytes stored = Store(picture);
    stored.at(kRectForm + offset) = 0x77;
    // A new object of the same class as the argument, so that one lambda serves both kinds of
    // picture.
    std::remove_reference_t<decltype(picture)> read;
    EXPECT_THROW(Load(read, stored), ArchiveError) << offset;
  };
  // The version, the length, and the picture's own header.
  for (const std::size_t at : {0, 6, 16}) refuses(*list_.FindFirst<CDragBitmap>(), at);
  for (const std::size_t at : {0, 24, 30, 34}) refuses(*list_.FindFirst<CDragMetafile>(), at);
}

// Under the sanitizers this also shows that no stored number overflows in later use.
TEST_F(ReportList, DamageIsRefusedWithoutLossOrLeavesUsableObjects) {
  AddOneOfEachKind();
  const Bytes stored = Store(list_);
  // Changes one byte per round, always in a new copy of the good form, so damage never adds up.
  // The two values take turns: 0x7F sets every bit but the highest, 0x80 only the highest.
  for (std::size_t at = 0; at < stored.size(); ++at) {
    Bytes damaged = stored;
    damaged[at] = at % 2 == 0 ? 0x7F : 0x80;
    // Taken anew each round, because a damaged form that was accepted has replaced the objects.
    const std::vector<CDrag*> before = list_.Objects();
    try {
      Load(list_, damaged);
    } catch (const ArchiveError&) {
      // The same pointers in the same order: a failed load may not have touched the list, not even
      // by building equal objects.
      ASSERT_EQ(list_.Objects(), before);
      continue;
    }
    // Loaded objects need the window as owner before they can be dragged.
    list_.SetOwner(&window_);
    for (CDrag* object : list_.Objects()) {
      // The result is not checked, since a changed rectangle may not be hit at all. What counts is
      // that dragging and drawing get through whatever numbers were accepted.
      window_.Drag(*object, object->GetRect().TopLeft(), kOutside.at);
      object->RenderMetafile(StandardTextMeasurer());
    }
  }
}

}  // namespace
}  // namespace dravex
