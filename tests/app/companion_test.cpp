/*
 * Exercises the link between a document and its companion programs with fakes on the far side. The
 * fixture hands a FakeLauncher to the document; registering a program or opening a report asks
 * that launcher for a companion, and the FakeCompanion it returns logs what the document tells it.
 * Tests compare that log as an ordered list, so they drain it with TakeCalls once setup is done,
 * since registering already leaves a kYourNumber entry. Commands in the other direction go through
 * link(), with results read from the page object and from the prompts shown.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "app/document/range_markers.h"
#include "report/objects/blocks/drag_equations.h"
#include "report/objects/companion/trivane_drag_object.h"
#include "support/recording_surface.h"
#include "support/stored_form.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Event = CompanionEvent;

constexpr const char* kTrivane = "Trivane.Document";

// The defaulted equality compares the method and the three integers. Integers a call does not use
// stay 0, so Call{"IsBusy"} matches what IsBusy records.
struct Call {
  std::string method;
  int a = 0;
  int b = 0;
  int c = 0;
  bool operator==(const Call&) const = default;
};

// The event takes the first integer, which moves its own arguments along by one:
// Told(Event::kDragEnded, 500, 700) has 500 in b and 700 in c.
Call Told(Event event, int a = 0, int b = 0) { return {"Notify", static_cast<int>(event), a, b}; }

// A companion that records what it is told, and may call back while it is told something.
struct FakeCompanion final : CTrivaneDispatch {
  // Like the other calls that return an answer, this logs before it answers, so an attempt to
  // reach a companion that is gone still shows in the list.
  std::optional<std::int16_t> GetVersion() override {
    calls.push_back({"GetVersion"});
    return Answer(version);
  }
  // Logs the farewell as two entries without passing through Notify, so a reaction stored under
  // kDestroyed would not run here.
  void SayGoodbye() override {
    calls.push_back(Told(Event::kDestroyed));
    calls.push_back({"Disconnect"});
  }
  std::optional<bool> IsBusy() override {
    calls.push_back({"IsBusy"});
    return Answer(busy);
  }
  std::optional<bool> Register(const DispatchRef& document, std::int16_t number) override {
    calls.push_back({"Register", number});
    registered_with = document;
    return Answer(accepts_registration);
  }
  std::optional<bool> Prepare(std::int16_t mode) override {
    calls.push_back({"Prepare", mode});
    return Answer(true);
  }
  std::optional<bool> Notify(Event event, std::int32_t a, std::int32_t b) override {
    calls.push_back(Told(event, a, b));
    if (const auto found = while_told.find(event); found != while_told.end()) {
      // The reaction is moved out and its entry erased before it runs, because it may register or
      // remove objects and so enter Notify again. Erasing it afterwards would rely on an iterator
      // that the nested call might have invalidated.
      const std::function<void()> reaction = std::move(found->second);
      while_told.erase(found);
      reaction();
    }
    // Read after the reaction, so a reaction that changes answer or gone affects the reply to the
    // very event that set it off.
    return Answer(answer);
  }

  // Keeps silence apart from refusal: nullopt means no answer came, while false is an answer.
  template <class T>
  std::optional<T> Answer(T value) const {
    if (gone) return std::nullopt;
    return value;
  }

  std::vector<Call> TakeCalls() { return std::exchange(calls, {}); }
  // Leaves the list as it is, unlike TakeCalls. An entry from SayGoodbye counts as an event too,
  // since Told gives it the method "Notify".
  std::vector<Call> Events() const {
    std::vector<Call> events;
    for (const Call& call : calls) {
      if (call.method == "Notify") events.push_back(call);
    }
    return events;
  }

  std::vector<Call> calls;
  std::map<Event, std::function<void()>> while_told;  // Each once.
  std::int16_t version = 100;
  bool busy = false;
  bool accepts_registration = true;
  bool answer = true;
  bool gone = false;
  DispatchRef registered_with;
};

struct FakeLauncher final : CompanionLauncher {
  // A forced failure wins over the set of running names. Names in the set all lead to the same
  // companion, so two programs registered in a row share one call list unless the test replaces
  // running in between.
  Attachment AttachRunning(const std::string& prog_id) override {
    attached.push_back(prog_id);
    if (failure != Failure::kNone) return {nullptr, failure};
    if (!running || !running_names.contains(prog_id)) return {nullptr, Failure::kNotRunning};
    return {running, Failure::kNone};
  }
  // Only the bus name decides: ":1.7" is found whatever the path, and another name gives null.
  std::shared_ptr<CTrivaneDispatch> AttachTo(const DispatchRef& object) override {
    return object.bus_name == ":1.7" ? running : nullptr;
  }
  // Replaces running, so companion() means the new program from here on. The set of running names
  // is left alone, so a launched program missing from it must be launched again the next time.
  std::shared_ptr<CTrivaneDispatch> Launch(const std::string& prog_id) override {
    launched.push_back(prog_id);
    if (!can_launch) return nullptr;
    running = std::make_shared<FakeCompanion>();
    return running;
  }
  DispatchRef DocumentReference() const override { return {":1.2", "/Dravex/Document"}; }

  std::shared_ptr<FakeCompanion> running = std::make_shared<FakeCompanion>();
  std::set<std::string> running_names = {kTrivane, "Other.Program"};
  Failure failure = Failure::kNone;
  bool can_launch = true;
  std::vector<std::string> attached;
  std::vector<std::string> launched;
};

class Companion : public testing::Test, public TestDocument {
 protected:
  Companion() { Link(); }

  void Link() { doc().companion().SetLauncher(&launcher); }
  CompanionLink& link() { return doc().companion(); }
  FakeCompanion& companion() { return *launcher.running; }
  CTrivaneDragObject* Object(int number) { return link().agent().GetItem(number); }
  std::int16_t Register() { return link().RegisterTrivane(kTrivane, 0); }

  // Link has to come between Restart and OpenReport, because opening the report is what reconnects
  // the stored companions and needs the launcher by then. A failed assertion leaves only this
  // helper, and the calling test goes on.
  void SaveAndReopen() {
    ASSERT_TRUE(command().SaveReport("r.dvx"));
    Restart();
    Link();
    ASSERT_TRUE(command().OpenReport(host.folder / "r.dvx"));
  }

  FakeLauncher launcher;
};

TEST_F(Companion, RegistersAnObjectNamedByItsProgramAndReusesFreedNumbers) {
  ASSERT_EQ(Register(), 1);
  const CTrivaneDragObject* object = Object(1);
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(page().objects().Contains(*object));
  // Half an inch below the visible top, which unscrolled is the grey border above the page.
  EXPECT_EQ(object->GetRect(), (Rect{500, 0, 2500, 2000}));
  EXPECT_EQ(object->text(), kTrivane);
  EXPECT_EQ(object->sub_id(), kTrivaneSubId);
  // The number is kept in the type id, and the sub id is what marks the object as a companion's.
  EXPECT_EQ(object->type_id(), static_cast<DragObjectType>(1));
  EXPECT_EQ(link().GetXSizeTrivane(1), 2000);
  EXPECT_EQ(link().GetYSizeTrivane(1), 2000);
  // A running program that registers is told its number and nothing else; the longer exchange with
  // IsBusy and Register belongs to reopening a report.
  EXPECT_THAT(companion().TakeCalls(), ElementsAre(Told(Event::kYourNumber, 1)));

  ASSERT_EQ(Register(), 2);
  companion().TakeCalls();
  EXPECT_TRUE(link().UnregisterTrivane(1));
  EXPECT_EQ(Object(1), nullptr);
  EXPECT_THAT(companion().TakeCalls(), ElementsAre(Told(Event::kDestroyed), Call{"Disconnect"}));
  // The freed 1 is given out again although 2 is still in use, and object 2 keeps its number.
  EXPECT_EQ(Register(), 1);
  EXPECT_NE(Object(2), nullptr);

  // Numbers without an object: 0, the next free one, a negative one, and 40000, which is above the
  // 32767 a 16-bit number can hold. They are refused quietly, with no prompt.
  for (int number : {0, 3, -1, 40000}) {
    EXPECT_FALSE(link().UnregisterTrivane(number));
    EXPECT_FALSE(link().UpdateTextTrivane(number, "x"));
    EXPECT_FALSE(link().UpdateDataTrivane(number, 0, {}));
    EXPECT_EQ(link().GetXSizeTrivane(number), 0);
  }
  EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());
}

TEST_F(Companion, RegistrationTellsWhyItFailed) {
  const std::vector<std::pair<CompanionLauncher::Failure, const char*>> cases = {
      {CompanionLauncher::Failure::kUnknownProgram, "Could not get class ID from program ID"},
      {CompanionLauncher::Failure::kNotRunning, "Trivane not currently active"},
      {CompanionLauncher::Failure::kNoInterface, "Could not obtain Trivane IDispatch"}};
  // Counted before the failures, so an object left behind by a refused registration would show up.
  const std::size_t objects = page().objects().Objects().size();
  for (const auto& [failure, message] : cases) {
    launcher.failure = failure;
    EXPECT_EQ(Register(), 0);
    EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(message));
  }
  EXPECT_EQ(page().objects().Objects().size(), objects);

  launcher.failure = CompanionLauncher::Failure::kNone;
  // A reference that cannot be attached also gives 0, but without a message, as the check for
  // prompts at the end confirms.
  EXPECT_EQ(link().RegisterTrivane2({":1.9", "/Elsewhere"}), 0);
  ASSERT_EQ(link().RegisterTrivane2({":1.7", "/Elsewhere"}), 1);
  // A reference carries no program name, so the object gets the usual prog id, and its text stays
  // that of a new CDragText instead of becoming the name.
  EXPECT_EQ(Object(1)->prog_id(), kTrivane);
  EXPECT_EQ(Object(1)->text(), CDragText().text());
  EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());
}

TEST_F(Companion, PlacesTextAndAPictureOfBlueGreenRedBytes) {
  ASSERT_EQ(Register(), 1);
  EXPECT_TRUE(link().UpdateTextTrivane(1, "S-phase 12.5%"));
  EXPECT_EQ(Object(1)->text(), "S-phase 12.5%");
  EXPECT_TRUE(link().UpdateDataTrivane(1, 7, std::vector<std::uint8_t>{1, 2, 3}));

  // Two by three pixels: the first row red and green, then a row of blue and white, and so on.
  std::vector<std::uint8_t> pixels = {0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9, 255, 255, 255, 9};
  // Four bytes make a pixel and the fourth is ignored: 0, 0, 255, 9 reads as pure red. The 16
  // bytes given fill two rows of two pixels, and the resize to 24 adds a third row of grey.
  pixels.resize(2 * 3 * 4, 0x40);
  // The object takes the picture's size in thousandths of an inch, rounded down: 2 pixels give 2 *
  // 1000 / 96 = 20 and 3 give 31, while the top left corner stays at 500, 0.
  ASSERT_TRUE(link().UpdateBitmapTrivane(1, 2, 3, pixels));
  const std::optional<Bitmap>& picture = Object(1)->picture();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->size(), (Size{2, 3}));
  EXPECT_EQ(picture->Pixel(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(picture->Pixel(1, 0), Rgb(0, 255, 0));
  EXPECT_EQ(picture->Pixel(0, 1), Rgb(0, 0, 255));
  EXPECT_EQ(picture->Pixel(1, 1), Rgb(255, 255, 255));
  EXPECT_EQ(picture->Pixel(1, 2), Rgb(0x40, 0x40, 0x40));
  // At 96 pixels an inch.
  EXPECT_EQ(Object(1)->GetRect(), (Rect{500, 0, 520, 31}));

  RecordingSurface surface;
  page().Draw(surface);  // Draws nothing without data; the object draws itself alike.
  window.Paint(*Object(1), surface);
  // Contains wants a whole string equal to "S-phase", so the text has to reach the surface split
  // at its space.
  EXPECT_THAT(surface.Strings(), testing::Contains("S-phase"));

  // The data must fit the size exactly as stated: 2 by 3 needs 24 bytes, so 23 are refused, as are
  // none at all, a zero or negative side, and a width of 40000. A refusal leaves the earlier
  // picture and rectangle untouched.
  const std::vector<std::uint8_t> short_by_one(pixels.begin(), pixels.end() - 1);
  for (const auto& [width, height, data] :
       std::vector<std::tuple<int, int, std::vector<std::uint8_t>>>{
           {0, 3, pixels}, {2, -3, pixels}, {2, 3, short_by_one}, {2, 3, {}}, {40000, 1, pixels}}) {
    EXPECT_FALSE(link().UpdateBitmapTrivane(1, width, height, data));
    EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre("Illegal bitmap data."));
  }
  EXPECT_EQ(Object(1)->picture()->size(), (Size{2, 3}));
  EXPECT_EQ(Object(1)->GetRect(), (Rect{500, 0, 520, 31}));
}

TEST_F(Companion, HearsTheAnalysisAndTheMouseInOrder) {
  ASSERT_EQ(Register(), 1);
  companion().TakeCalls();
  ASSERT_TRUE(OpenAndAnalyze());
  EXPECT_THAT(companion().Events(),
              ElementsAre(Told(Event::kDataOpened), Told(Event::kAnalysisComplete),
                          Told(Event::kAnalysisAccepted)));
  companion().TakeCalls();

  CTrivaneDragObject& object = *Object(1);
  // The drag moves by 1000 both ways, taking the corner from 500, 0 to 1500, 1000. The event
  // carries the place within the object: 1000 - 500 = 500 and 700 - 0 = 700.
  ASSERT_TRUE(window.Drag(object, {1000, 700}, {2000, 1700}));
  EXPECT_EQ(object.GetRect().TopLeft(), (Point{1500, 1000}));
  // The count is compared around the double click, which must go to the companion and open no
  // dialog of the program itself.
  const std::size_t dialogs = window.dialogs.times_opened;
  EXPECT_TRUE(object.DoubleClickAt({{1600, 1100}}));
  EXPECT_EQ(window.dialogs.times_opened, dialogs);
  // The double click comes with the drag's 500, 700 again, although 1600, 1100 lies only 100, 100
  // inside the moved object.
  EXPECT_THAT(companion().TakeCalls(), ElementsAre(Told(Event::kDragEnded, 500, 700),
                                                   Told(Event::kDoubleClicked, 500, 700)));
}

// A press and release on a range marker is a drop, whether or not it moved the range.
TEST_F(Companion, HearsOfARangeThatWasPressedAndReleased) {
  ASSERT_EQ(Register(), 1);
  ASSERT_EQ(Open("s1.asc", {{50, 2, 10000}, {100, 4, 1000}}), OpenResult::kOk);
  doc().SetCurrentCommand(CommandId::kPositionRanges);
  // The marker is dereferenced below without a check, so the range is marked as used and the views
  // are updated first.
  CModRange& range = *doc().model().definition().GetRange(0);
  range.used = true;
  doc().UpdateAllViews();
  companion().TakeCalls();

  CRange& marker = *RangeMarkers::MarkerOf(range);
  const Rect place = marker.GetRange();
  ASSERT_TRUE(marker.BeginTrack({{place.left + 10, place.top + place.Height() / 2 + 20}}));
  window.EndDrag();
  EXPECT_THAT(companion().Events(), ElementsAre(Told(Event::kRangeMoved, 0)));
}

TEST_F(Companion, OneThatAnswersFalseKeepsTheOthersUntold) {
  const auto first = launcher.running;
  ASSERT_EQ(Register(), 1);
  // A second companion takes the place of the first in the launcher, so object 2 gets its own call
  // list while object 1 stays with the first.
  const auto second = launcher.running = std::make_shared<FakeCompanion>();
  ASSERT_EQ(Register(), 2);
  first->TakeCalls();
  second->TakeCalls();

  first->answer = false;
  // The first refusal ends the round: NotifyAll returns false and does not reach the second
  // companion.
  EXPECT_FALSE(link().agent().NotifyAll(Event::kDataOpened));
  EXPECT_THAT(second->TakeCalls(), IsEmpty());

  // One that does not answer is dropped, which the user is told once, and counts as agreeing.
  first->gone = true;
  // The stored answer is still false, but Notify now returns nullopt, which neither stops the
  // round nor makes the result false.
  EXPECT_TRUE(link().agent().NotifyAll(Event::kDataOpened));
  EXPECT_FALSE(Object(1)->IsConnected());
  EXPECT_THAT(second->TakeCalls(), ElementsAre(Told(Event::kDataOpened)));
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre("Trivane did not answer, and is no longer told what happens to its "
                          "object on the page."));
  // Clears the attempt that was logged while the companion was gone, so an empty list after the
  // next event proves it is no longer called.
  first->TakeCalls();
  EXPECT_TRUE(link().agent().NotifyAll(Event::kReportOpened));
  EXPECT_THAT(first->TakeCalls(), IsEmpty());
  EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());
  // Losing the connection does not take the object off the page, and its number still works.
  EXPECT_TRUE(link().UpdateTextTrivane(1, "still here"));
}

TEST_F(Companion, MayChangeThePageWhileItIsTold) {
  ASSERT_EQ(Register(), 1);
  ASSERT_EQ(Register(), 2);
  ASSERT_EQ(Register(), 3);
  // The first takes itself and the second off the page, and puts up a new one.
  companion().while_told[Event::kDataOpened] = [&] {
    EXPECT_TRUE(link().UnregisterTrivane(1));
    EXPECT_TRUE(link().UnregisterTrivane(2));
    EXPECT_EQ(Register(), 1);
    EXPECT_TRUE(link().UpdateTextTrivane(3, "told"));
  };
  companion().TakeCalls();
  // The three objects share one companion and the reaction runs once, on the first telling. The
  // walk must therefore survive losing the object it is at and the next one, and gaining another.
  // Objects 3 and the new 1 remain.
  EXPECT_TRUE(link().agent().NotifyAll(Event::kDataOpened));
  EXPECT_EQ(Object(2), nullptr);
  EXPECT_EQ(Object(3)->text(), "told");
  EXPECT_EQ(page().objects().FindAll<CTrivaneDragObject>().size(), 2);

  // Deleting through the page instead of UnregisterTrivane must free the numbers as well, so that
  // GetItem does not return a deleted object.
  page().objects().DeleteObjects(CDragDocMaster::Scope::kUserDeletable);
  EXPECT_EQ(Object(1), nullptr);
  EXPECT_EQ(Object(3), nullptr);
}

TEST_F(Companion, AReportKeepsThePictureSizeAndConnectsAgain) {
  ASSERT_EQ(Register(), 1);
  ASSERT_TRUE(link().UpdateBitmapTrivane(1, 2, 1, std::vector<std::uint8_t>(8, 0x80)));
  ASSERT_TRUE(link().UpdateTextTrivane(1, "saved"));
  // The byte 10 is hexadecimal for the 16 characters of the name, and the last two integers, low
  // byte first, are the picture's width of 2 and height of 1.
  const Bytes tail = Hex("01000000 10 'Trivane.Document' 02000000 01000000");
  const Bytes report = doc().WriteReport();
  EXPECT_NE(std::search(report.begin(), report.end(), tail.begin(), tail.end()), report.end());

  // A fresh companion starts with an empty list, so the calls checked below all come from
  // reopening the report.
  launcher.running = std::make_shared<FakeCompanion>();
  SaveAndReopen();
  CTrivaneDragObject* object = Object(1);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->text(), "saved");
  EXPECT_EQ(object->picture_size(), (Size{2, 1}));
  // Only the size of the picture is kept in the report; its pixels are gone until the companion
  // sends them again.
  EXPECT_FALSE(object->picture());
  EXPECT_TRUE(object->IsConnected());
  // The order matters: the companion is asked whether it is free and which version it is before it
  // is given the document, and it learns its number before it hears that the report is open.
  EXPECT_THAT(
      companion().TakeCalls(),
      ElementsAre(Call{"IsBusy"}, Call{"Prepare", 1}, Call{"GetVersion"}, Call{"Register", 1},
                  Told(Event::kYourNumber, 1), Told(Event::kReportOpened)));
  EXPECT_EQ(companion().registered_with, launcher.DocumentReference());
  EXPECT_THAT(launcher.launched, IsEmpty());
  EXPECT_THAT(host.prompts.TakeTexts(), IsEmpty());
}

TEST_F(Companion, StartsOnlyListedProgramsForAReport) {
  ASSERT_EQ(Register(), 1);
  ASSERT_EQ(link().RegisterTrivane("Other.Program", 0), 2);
  launcher.running->busy = true;  // Busy with other work: another is started.
  // No longer running, this program would have to be launched, which the default list does not
  // allow, so its object stays unconnected and the user is told.
  launcher.running_names.erase("Other.Program");
  SaveAndReopen();
  EXPECT_THAT(launcher.launched, ElementsAre(kTrivane));
  EXPECT_TRUE(Object(1)->IsConnected());
  EXPECT_FALSE(Object(2)->IsConnected());
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre("Error launching Trivane.  "));

  host.profile.WriteString(kCompanionSection, kLaunchableKey, "Other.Program, Trivane.Document");
  // With nothing running, both programs have to be launched. They start in the order of their
  // objects, not in that of the list, which names Other.Program first.
  launcher.running.reset();
  launcher.launched.clear();
  SaveAndReopen();
  EXPECT_THAT(launcher.launched, ElementsAre(kTrivane, "Other.Program"));
  EXPECT_TRUE(Object(2)->IsConnected());
}

TEST_F(Companion, RefusesOldVersionsAndFailedRegistrations) {
  ASSERT_EQ(Register(), 1);
  const std::vector<std::pair<std::function<void(FakeCompanion&)>, const char*>> cases = {
      {[](FakeCompanion& c) { c.version = 99; },
       "Old version of Trivane client.  Take old versions off of disk and try again."},
      {[](FakeCompanion& c) { c.accepts_registration = false; },
       "Error Trivane registering with Dravex.  Close Dravex and Trivane and try again."}};
  for (const auto& [change, message] : cases) {
    // A new companion for each case keeps the fault set in one from carrying over to the next.
    launcher.running = std::make_shared<FakeCompanion>();
    change(*launcher.running);
    SaveAndReopen();
    EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre(message));
    ASSERT_NE(Object(1), nullptr);
    // Comparing pointers is enough, as message is the one held in cases. Version 99 leaves the
    // object unconnected, while a failed registration leaves it connected; in neither case is the
    // companion told its number.
    EXPECT_EQ(Object(1)->IsConnected(), message == cases[1].second);
    EXPECT_THAT(companion().Events(), testing::Not(testing::Contains(Told(Event::kYourNumber, 1))));
  }
}

// A companion's type id is only its number, and the page's own objects must never be taken for one.
TEST_F(Companion, IsNeverTakenForAnObjectOfTheTypeWithItsNumber) {
  for (int number = 1; number <= 8; ++number) ASSERT_EQ(Register(), number);
  // With these two moved in the page's order, a search by type alone must still return the page's
  // own objects. Object 8 shares its number with kEquations and is found only when the companion's
  // sub id is asked for.
  page().objects().SendToBack(*Object(1));
  page().objects().SendToBack(*Object(8));
  EXPECT_EQ(page().objects().FindFirst(DragObjectType::kEquations), &page().results());
  EXPECT_EQ(page().objects().FindFirst(DragObjectType::kGraph), &page().graph_object());
  EXPECT_EQ(page().objects().FindFirst(DragObjectType::kEquations, kTrivaneSubId), Object(8));

  SaveAndReopen();
  EXPECT_NE(dynamic_cast<CDragEquations*>(&page().results()), nullptr);
  // A stored companion with the number of kEquations must come back as a companion, leaving one
  // equations object and eight companions.
  EXPECT_EQ(page().objects().FindAll<CDragEquations>().size(), 1);
  EXPECT_EQ(page().objects().FindAll<CTrivaneDragObject>().size(), 8);

  // Pasting text while a companion's object is selected must not overwrite what that companion put
  // there.
  Object(2)->Select(true);
  clipboard.contents = {.text = "pasted"};
  command().Paste();
  EXPECT_EQ(Object(2)->text(), kTrivane);
}

TEST_F(Companion, AnObjectWhoseStoredNumberIsTakenGetsAFreeOne) {
  ASSERT_EQ(Register(), 1);
  ASSERT_EQ(Register(), 2);
  // Forces the type ids to 1 and 0 before saving. As 0 is what a failed registration returns, it
  // cannot serve as a number, and reopening has to leave the objects under 1 and 2.
  Object(2)->set_type_id(static_cast<DragObjectType>(1));
  Object(1)->set_type_id(static_cast<DragObjectType>(0));
  SaveAndReopen();
  ASSERT_NE(Object(1), nullptr);
  ASSERT_NE(Object(2), nullptr);
  EXPECT_NE(Object(1), Object(2));
  EXPECT_EQ(Object(2)->number(), 2);
  EXPECT_THAT(companion().Events(),
              testing::IsSupersetOf({Told(Event::kYourNumber, 1), Told(Event::kYourNumber, 2)}));
}

}  // namespace
}  // namespace dravex
