/*
 * Tests the work that runs on timer ticks and the saving of settings to a profile. The host's
 * events are ticked by hand, so the steps of processes and interval timers come in a fixed order
 * that can be compared with a log. The settings tests save a tree of named objects, read the
 * resulting file as text and load it again.
 */
#include <gmock/gmock.h>

#include "objectmodel/tree/brilliant_object.h"
#include "objectmodel/tree/configuration_base.h"
#include "support/faults.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Process final : CSmartObject {
  Process(std::string& log, char name) : log(log), name(name) {}
  bool RunProcessStep(int step) override {
    log += name + std::to_string(step);
    // The action runs inside the step, which is how the test asks for a tick while one is still
    // being handled.
    if (action) action();
    return true;
  }
  std::string& log;
  char name;
  std::function<void()> action;
};

// With priority 7, quick gets steps 0, 1 and 2 before slow gets step 0. The tick from inside
// slow's step adds nothing, nor does the one while paused. With quick gone, slow gets step 0
// again.
TEST(Scheduler, GivesStepsByPriorityAndNeverNests) {
  TestHost host;
  CRootBrilliant root;
  std::string log;
  Process slow(log, 's');
  auto quick = std::make_unique<Process>(log, 'q');
  root.AddProcess(slow);
  // Adding a process twice must not give it extra turns.
  root.AddProcess(slow);
  root.AddProcess(*quick, 7);
  slow.action = [&] { host.events.Tick(); };
  root.Start();
  EXPECT_EQ(host.events.last_interval.count(), 100);

  host.events.Tick();
  root.SetPaused(true);
  host.events.Tick();
  root.SetPaused(false);
  quick.reset();
  host.events.Tick();
  EXPECT_EQ(log, "q0q1q2s0s0");
}

TEST(Scheduler, TellsALinkedDisplayItsPanes) {
  struct Display final : CNotifyTarget {
    bool OnNotify(const Notification& n) override {
      int panes = 6;
      // Answers the question for the number of panes by sending the same message back, with a
      // pointer to the count as its data.
      if (n.message == NOTIFY_STATUS_MAX_PANES) Notify(n.message, kModeWithData, &panes);
      if (const auto* text = n.DataAs<std::string>()) heard.push_back(*text);
      if (const auto* width = n.DataAs<int>()) heard.push_back(std::to_string(*width));
      return true;
    }
    std::vector<std::string> heard;
  } display;
  CRootBrilliant root;
  for (int message = NOTIFY_STATUS_TEXT; message <= NOTIFY_STATUS_MAX_PANES; ++message) {
    display.Connect(root, message);
  }
  // The display needs this link in the other direction for its answer to reach the root.
  root.Connect(display, NOTIFY_STATUS_MAX_PANES);
  root.OnProcessTimer();
  root.SetPaused(true);
  root.OnProcessTimer();
  // After the text come six widths, 10 to 4, one for each of the 6 panes in the answer; then the
  // state, which changes with the pause.
  EXPECT_THAT(display.heard, ElementsAre("Ready", "10", "8", "8", "8", "8", "4", "Run", "Pause"));
}

TEST(IntervalTimer, EndsWithALastTick) {
  struct Recorder final : CIntervalTimer {
    void OnTick(bool last) override { ticks.push_back(last); }
    std::vector<bool> ticks;
  } timer;
  TestHost host;
  timer.Start();
  // Five ticks are offered but OnTick runs twice, the second time with last set, after which the
  // timer is silent.
  host.events.Tick(5);
  EXPECT_THAT(timer.ticks, ElementsAre(false, true));

  // A rate of 0 must not lead to a division by zero; the interval becomes 2 less than 2^32.
  timer.SetRate(0, TimeUnit::kSecond);
  timer.Start();
  EXPECT_EQ(host.events.last_interval.count(), 4294967294);
}

struct Settings final : CConfigurationBase {
  explicit Settings(const char* name, double ratio = 0.0) : CConfigurationBase(name) {
    SetDouble("Ratio", ratio);
  }
  bool SaveOwnSettings(Profile& profile, const std::string& section) override {
    SaveProperty(profile, section, "Ratio");
    // The property is saved before the failure is returned, so the section of "stop" is in the
    // file although the walk ends there.
    return GetName() != "stop";
  }
  bool LoadOwnSettings(Profile& profile, const std::string& section) override {
    LoadProperty(profile, section, "Ratio");
    return true;
  }
};

TEST(SettingsBase, WalksSettingsChildrenUntilOneFails) {
  TestHost host;
  // German writes a decimal comma; the file must have a point whatever the locale.
  const GermanLocale german;
  Settings top("top", 1.239);
  // "plain" has no settings of its own, and the walk does not look below it, so "hidden" gets no
  // section.
  top.AddChild(std::make_unique<CSmartObject>("plain"))
      ->AddChild(std::make_unique<Settings>("hidden"));
  top.AddChild(std::make_unique<Settings>("stop", 2.0));
  top.AddChild(std::make_unique<Settings>("late", 3.0));
  EXPECT_FALSE(top.SaveSettings());
  // 1.239 is cut to 1.23, not rounded to 1.24. "late" is missing because "stop" came first.
  EXPECT_EQ(host.folder.Read("config/Dravex.INI"), "[top]\nRatio=1.23\n\n[stop]\nRatio=2.00\n");

  EXPECT_TRUE(top.LoadSettings());
  EXPECT_EQ(top.GetDoubleProperty("Ratio"), 1.23);
  // The file has no section for "late", so loading leaves its 3.0 alone.
  EXPECT_EQ(top.GetChildAt(2)->GetDoubleProperty("Ratio"), 3.0);
}

TEST(SettingsBase, ReportsAProfileThatCannotBeWritten) {
  TestHost host;
  // Two bytes are too few for even the section name, so the write fails as on a full disk.
  const FileSizeLimit full_disk(2);
  EXPECT_FALSE(Settings("top").SaveSettings());
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre(HasSubstr("could not be created, opened, or written to.")));
}

}  // namespace
}  // namespace dravex
