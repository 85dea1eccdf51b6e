/*
 * Checks the proliferation and synchronisation wizards, which turn their settings into components,
 * ranges, report equations and keyword lines of a model. The fixture bundles a fresh model,
 * keyword recorder, peak finder and 256-channel histogram into the work that a wizard runs on, and
 * the tests read the results back from that model and recorder. Other tests type into the page
 * sheets, whose values reach the wizard's settings when a page is left, or take a wizard through
 * its stored form. Messages, questions and file prompts go to the shared host. Its scripted
 * answers have to be queued before the step that asks, and TakeTexts empties the record for the
 * next step.
 */
#include <gmock/gmock.h>

#include "analysis/peaks/find_peaks.h"
#include "analysis/wizards/synch_wizard.h"
#include "equations/language/compiler.h"
#include "model/definition/model.h"
#include "platform/storage/word_array.h"
#include "platform/text/numbers.h"
#include "support/scripted_wizard_dialogs.h"
#include "support/stored_form.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;

// Stands in for the real keyword list and keeps what a wizard writes as plain text, in the order
// written. The component and user blocks become markers in parentheses, so a test can see where
// they come and can tell them from lines that hold an expression.
struct RecordedKeywords final : KeywordLineSink {
  // A test that builds the lines several times looks them up by index. If the old lines stayed,
  // index 2 would go on showing the first build.
  void ClearKeywordLines() override { lines.clear(); }
  void AddKeyword(std::string_view name, std::string_view expression) override {
    // An unnamed line starts with the equals sign, as in "=T[6]=0". Since an expression may hold
    // further equals signs, a reader has to split at the first one.
    lines.push_back(Format("%s=%s", name, expression));
  }
  void AddComponentKeywords() override { lines.emplace_back("(components)"); }
  void AddUserKeywords() override { lines.emplace_back("(user)"); }

  std::vector<std::string> lines;
};

// The members are built in the order declared and destroyed in reverse, so the host is there
// before the model and outlives it.
class WizardTest : public testing::Test {
 protected:
  // The id must exist in the model, because the pointer is dereferenced unchecked. The component
  // is looked up on each call, so the helper stays right after a model has been rebuilt.
  const CComponent& Component(int id) const { return *model_.definition().FindComponent(id); }
  const CModRange& Range(int index) const { return *model_.definition().GetRange(index); }
  // This is the model's own list, not a copy. A test that wants to add to it has to copy it first.
  const std::vector<std::string>& Equations() const { return model_.definition().equations(); }

  TestHost host_;
  CModel model_;
  RecordedKeywords keywords_;
  CFindPeaks peaks_;
  CData histogram_{256};
  // Declared last because it is initialised from the members above, which have to be constructed
  // by then.
  WizardWork work_{
      .model = model_, .keywords = keywords_, .peaks = peaks_, .histogram = histogram_};
};

// Both wizards take these steps alike, each with its own texts and model.
TEST_F(WizardTest, BuildOrAdjustTheirOwnModelAndAskBeforeTheyAreLeft) {
  using enum ModelWizard::Outcome;
  CProlifWizard prolif;
  CSynchWizard sync;
  // The table holds references, so the state that a wizard carries from one Run to the next is
  // that of the two objects above.
  const struct {
    ModelWizard& wizard;
    const char* name;
    const char* model;
  } cases[] = {{prolif, "Proliferation Wizard", "Proliferation Wizard Model"},
               {sync, "Sync Wizard", "Sync Wizard Model"}};
  // The model is shared by both passes: the second wizard's first real Run finds the model that
  // the first one built, and still builds its own without a message.
  for (const auto& [wizard, name, model] : cases) {
    ScriptedWizardDialogs dialogs;
    // Without dialogs there are no pages to run. The wizard does not become active by this, so
    // ConfirmQuit answers false and asks nothing; a question here would show up in the list of
    // texts below.
    EXPECT_EQ(wizard.Run(nullptr, work_), kNoPages) << name;
    EXPECT_FALSE(wizard.ConfirmQuit()) << name;
    EXPECT_EQ(wizard.Run(&dialogs, work_), kNewModel) << name;
    EXPECT_EQ(model_.GetName(), model) << name;
    EXPECT_EQ(wizard.Run(&dialogs, work_), kAdjustedModel) << name;

    // The wizard knows its own model by the name. Under another name the same model is foreign to
    // it: it says so and builds a new one instead of adjusting.
    model_.SetName("1DA0n_DSD");
    EXPECT_EQ(wizard.Run(&dialogs, work_), kNewModel) << name;
    EXPECT_EQ(model_.GetName(), model) << name;

    // Leaving the pages without analysing leads to the question whether the user is finished. The
    // answers are used up in order: No gives kCancelled and keeps the wizard active, Yes gives
    // kQuit.
    dialogs.analyze = false;
    host_.prompts.answers = {Answer::kNo, Answer::kYes};
    EXPECT_EQ(wizard.Run(&dialogs, work_), kCancelled) << name;
    EXPECT_TRUE(wizard.active()) << name;
    EXPECT_EQ(wizard.Run(&dialogs, work_), kQuit) << name;
    EXPECT_FALSE(wizard.active()) << name;
    EXPECT_FALSE(wizard.ConfirmQuit()) << name;

    // back() on an empty list is undefined, so the test has to stop here if nothing was shown.
    ASSERT_FALSE(host_.prompts.shown.empty()) << name;
    EXPECT_EQ(host_.prompts.shown.back().title, "Quitting Wizard") << name;
    const std::string question = Format("Are you finished using the %s?", name);
    // The exact list also proves what was silent: one message for the renamed model and two
    // questions for the two cancelled runs. Taking the texts empties the record, without which the
    // second wizard would find those of the first.
    EXPECT_THAT(
        host_.prompts.TakeTexts(),
        ElementsAre(Format("The %s can't edit this model. It was not created by the wizard", name),
                    question, question))
        << name;
  }
}

using ProlifWizardTest = WizardTest;

TEST_F(ProlifWizardTest, BuildsAGenerationForEachComponentAndRangesForFloatingOnes) {
  CProlifWizard wizard;
  // With the default settings the last generation in use is component 10. Components 11 to 16
  // exist all the same, without compartments, so the count stays 17 including the background at id
  // 0.
  wizard.BuildNewModel(model_, keywords_, 256);
  EXPECT_EQ(model_.definition().GetComponentCount(), 17);
  EXPECT_EQ(Component(10).num_compartments, 1);
  EXPECT_EQ(Component(11).num_compartments, 0);
  // The means form a chain: each of these is tied to the component before it by a fixed step, here
  // component 9 less 19.19 channels.
  EXPECT_EQ(Component(10).GetDetail(kMeanDetail)->depend_code, DependCode::kDependent);
  EXPECT_EQ(Component(10).GetDetail(kMeanDetail)->depend_component_id, 9);
  EXPECT_EQ(Component(10).GetDetail(kMeanDetail)->add, -19.19);
  EXPECT_EQ(Component(10).color, CProlifWizard::DefaultColor(10));
  EXPECT_EQ(Component(0).active, false);
  // The range is centred on the parent position: 200 less half of the width 18 is 191. One step of
  // 19.19 lower, 180.81 less 9 gives 171.81, and the second range starts at 171.
  EXPECT_EQ(Range(0).x_pos, 191);
  EXPECT_EQ(Range(0).size, 18);
  EXPECT_EQ(Range(1).name, "Gen2");
  EXPECT_EQ(Range(1).x_pos, 171);
  EXPECT_EQ(model_.definition().GetRangeCount(), 16);
  // The ranges of the later generations are named and placed even when they are not in use, as the
  // checks of range 1 show.
  for (int i = 1; i < 16; ++i) EXPECT_FALSE(Range(i).used);
  EXPECT_THAT(Equations(), Not(Contains(testing::StartsWith("\"Background: "))));
  EXPECT_THAT(Equations(), Contains("\"Number of Cells Analyzed: \";p[0];s[0,256]"));

  // The same wizard builds over its earlier model. With floating means a generation needs a range
  // of its own, and component n uses range n - 1: four generations end at component 5 with range
  // 4, so range 5 stays unused.
  wizard.settings().option = ProlifOption::kFloating;
  wizard.settings().generations = 4;
  wizard.settings().background = true;
  wizard.settings().cytokinesis = true;
  wizard.BuildNewModel(model_, keywords_, 256);
  EXPECT_TRUE(Range(4).used);
  EXPECT_FALSE(Range(5).used);
  EXPECT_EQ(Component(5).range_id, 4);
  EXPECT_EQ(Component(5).GetDetail(kMeanDetail)->depend_code, DependCode::kFloating);
  EXPECT_EQ(Component(5).GetDetail(kSdDetail)->depend_code, DependCode::kInterpolate);
  // The interpolated deviation refers to component 0, the background. That is why cytokinesis
  // depends on the background being switched on.
  EXPECT_EQ(Component(5).GetDetail(kSdDetail)->depend_component_id, 0);
  EXPECT_EQ(Equations().front(), "\"Proliferation Wizard Cytokinesis Model\"");
  EXPECT_THAT(Equations(), Contains("\"Background: \";A[0,0]*100/A[*,*];\" %\""));
  EXPECT_THAT(keywords_.lines, Contains("PROLIF_CYTOKINESIS=\"On\""));
}

TEST_F(ProlifWizardTest, CytokinesisNeedsTheBackground) {
  CProlifWizard wizard;
  // The background is left off, so the setting has no effect: the deviation hangs on component 1,
  // the keyword says Off and the report calls the model Basic.
  wizard.settings().cytokinesis = true;
  wizard.BuildNewModel(model_, keywords_, 256);
  EXPECT_EQ(Component(2).GetDetail(kSdDetail)->depend_code, DependCode::kDependent);
  EXPECT_EQ(Component(2).GetDetail(kSdDetail)->depend_component_id, 1);
  EXPECT_THAT(keywords_.lines, Contains("PROLIF_CYTOKINESIS=\"Off\""));
  EXPECT_EQ(Equations().front(), "\"Proliferation Wizard Basic Model\"");
}

TEST_F(ProlifWizardTest, CountsThePrecursorsOfEveryGeneration) {
  CProlifWizard wizard;
  wizard.BuildKeywordLines(keywords_);
  // Component n has divided n - 1 times, so its events are divided by 2 to the power n - 1 to
  // count precursors: 640 cells in component 7 come from 640 / 64 = 10. T[5] adds up the cells
  // from the start generation on, and T[6] their precursors.
  EXPECT_THAT(keywords_.lines,
              IsSupersetOf({"=T[2]=A[7,*]/64+A[8,*]/128+A[9,*]/256+A[10,*]/512;T[3]=T[1]+T[2]",
                            "=T[5]=A[3,*]+A[4,*]+A[5,*]+A[6,*]+A[7,*]+A[8,*]+A[9,*]+A[10,*]",
                            "=T[6]=A[3,*]/4+A[4,*]/8+A[5,*]/16+A[6,*]/32+A[7,*]/64+A[8,*]/128+"
                            "A[9,*]/256+A[10,*]/512",
                            "START_TRUE_PROLIFERATION=\"3\"", "PROLIF_GEN10_MEAN=M[10,0]"}));
  EXPECT_THAT(keywords_.lines, Not(Contains("PROLIF_GEN11=A[11,0]*100/T[0]")));
  EXPECT_EQ(keywords_.lines.back(), "(user)");

  // The precursors are counted up to the tenth generation, however many are modelled.
  constexpr const char* kPrecursors =
      "T[2]=A[7,*]/64+A[8,*]/128+A[9,*]/256+A[10,*]/512;T[3]=T[1]+T[2]";
  // The counts lie below, at and above the tenth generation, where a sum that followed the setting
  // would change its length.
  for (const int generations : {1, 9, 10, 15}) {
    wizard.settings().generations = generations;
    wizard.BuildKeywordLines(keywords_);
    EXPECT_EQ(keywords_.lines[2], std::string("=") + kPrecursors) << generations;
    // Emptied first, so that a match can come from this pass alone and not from equations left by
    // the one before.
    model_.definition().RemoveAllEquations();
    wizard.BuildReportEquations(model_.definition(), 256);
    EXPECT_THAT(Equations(), Contains(kPrecursors)) << generations;
  }

  // One generation ends at component 2, before the start generation 5. Nothing is left to add up,
  // and the sums are written as a plain 0.
  wizard.settings().generations = 1;
  wizard.settings().start_generation = 5;
  wizard.BuildKeywordLines(keywords_);
  EXPECT_THAT(keywords_.lines, IsSupersetOf({"=T[5]=0", "=T[6]=0"}));
}

// An empty sum would not compile, and T[5] and T[6] would keep the values of the last sample.
TEST_F(ProlifWizardTest, WritesOnlyEquationsThatCompile) {
  CProlifWizard wizard;
  // Pairs of generations and start generation. The last component is generations + 1, so {1, 2}
  // leaves one term, while {1, 5} and {8, 10} start beyond the last component and leave none.
  const std::pair<int, int> cases[] = {{9, 3}, {1, 2}, {1, 5}, {8, 10}, {15, 10}};
  for (const auto& [generations, start] : cases) {
    wizard.settings().generations = generations;
    wizard.settings().start_generation = start;
    wizard.settings().background = true;
    model_.definition().RemoveAllEquations();
    wizard.BuildReportEquations(model_.definition(), 256);
    wizard.BuildKeywordLines(keywords_);
    std::vector<std::string> texts = Equations();
    for (const std::string& line : keywords_.lines) {
      // Markers hold no expression and are skipped. Looking at front() is defined because a
      // recorded line has at least its equals sign. What follows the first one is the text to
      // compile, so "=T[5]=0" gives "T[5]=0".
      if (line.front() != '(') texts.push_back(line.substr(line.find('=') + 1));
    }
    for (const std::string& text : texts) {
      EXPECT_FALSE(Compile(text).error) << generations << ", " << start << ": " << text;
    }
  }
}

TEST_F(ProlifWizardTest, ComesBackFromItsStoredForms) {
  CProlifWizard wizard;
  // These values differ from the defaults, so a field that was not stored would show up as a
  // difference after loading.
  wizard.settings() = {.parent_position = 150.5,
                       .generations = 12,
                       .start_generation = 4,
                       .export_partitions = true};
  wizard.ResetColors();
  CProlifWizard read;
  EXPECT_EQ(Load(read, Store(wizard)), 0U);
  EXPECT_EQ(read.settings(), wizard.settings());
  EXPECT_EQ(read.colors(), wizard.colors());

  // Version 1 stops after the cytokinesis, and a short colour table gets the defaults.
  Archive old = Archive::ForWriting();
  // The old form is written by hand, value by value. The fields carry no names, so their order and
  // width have to be those that the reader expects for version 1.
  old.ReservedInt32(1);
  for (int value : {1, 0}) old.ReservedInt32(value);
  double position = 120.0, decades = 4.0, spacing = 10.0;
  old.Double(position);
  old.Double(decades);
  old.ReservedInt32(40);
  old.Double(spacing);
  std::vector<std::uint32_t> colors = {Rgb(1, 2, 3)};
  SerializeWordArrayObject(old, colors);
  for (int value : {1, 1}) old.ReservedInt32(value);
  CProlifWizard from_old;
  EXPECT_EQ(Load(from_old, old.Written()), 0U);
  EXPECT_TRUE(from_old.active());
  // Version 1 has no generation count. Such a wizard gets 15 generations, not the 9 that a new one
  // starts with.
  EXPECT_EQ(from_old.settings().generations, 15);
  EXPECT_EQ(from_old.settings().start_generation, 3);
  EXPECT_EQ(from_old.colors()[0], Rgb(1, 2, 3));
  EXPECT_EQ(from_old.colors()[16], CProlifWizard::DefaultColor(16));

  Bytes bad = Store(wizard);
  // The version comes first in the stored form, so this byte turns it into one that the reader
  // refuses with an exception.
  bad[0] = 5;
  EXPECT_THROW(Load(read, bad), ArchiveError);
}

TEST_F(ProlifWizardTest, ThePagesTakeOnlyWhatTheirRulesAllow) {
  CProlifWizard wizard;
  wizard.settings().decades = 6.0;
  ProlifSheet sheet(wizard, work_, false);
  // Six decades is no choice of the page, which therefore starts at 0 instead of showing the
  // stored value.
  EXPECT_EQ(sheet.pages().decades, 0.0);
  for (const char* refused : {"0", "256", "x"}) EXPECT_FALSE(sheet.TypeParentPosition(refused));
  EXPECT_TRUE(sheet.TypeParentPosition("255.5"));

  EXPECT_TRUE(sheet.TypeDecades("4"));
  EXPECT_EQ(sheet.pages().spacing, 19.19);
  // The entry is accepted, but 6 is no choice, so the decades and the spacing derived from them
  // stay as they were.
  EXPECT_TRUE(sheet.TypeDecades("6"));
  EXPECT_EQ(sheet.pages().decades, 4.0);
  EXPECT_EQ(sheet.pages().spacing, 19.19);
  EXPECT_FALSE(sheet.TypeGenerations("16"));
  EXPECT_TRUE(sheet.TypeGenerations("15"));
  // Leaving a page stores that page's values alone. The parent position typed above waits until
  // its own page is left.
  sheet.LeaveGenerations();
  EXPECT_EQ(wizard.settings().generations, 15);
  EXPECT_EQ(wizard.settings().parent_position, 200.0);
  sheet.LeaveParent();
  EXPECT_EQ(wizard.settings().parent_position, 255.5);
}

TEST_F(ProlifWizardTest, ThePartitionTableGoesWhereTheUserChoseOrTheyAreTold) {
  CProlifWizard wizard;
  wizard.BuildNewModel(model_, keywords_, 256);
  wizard.ExportPartitions(model_, "a.fcs", 256, host_.folder.path());
  EXPECT_EQ(host_.folder.Read("ProlifWizardPartitions.txt"), "");

  wizard.settings().export_partitions = true;
  wizard.settings().prompt_for_file = true;
  // One answer is queued for two exports, so the second prompt counts as cancelled.
  host_.prompts.files = {host_.folder / "mine.txt"};
  wizard.ExportPartitions(model_, "a.fcs", 256, host_.folder.path());
  ASSERT_EQ(host_.prompts.file_requests.size(), 1U);
  EXPECT_EQ(host_.prompts.file_requests[0].file_name, "ProlifWizardPartitions.txt");
  EXPECT_THAT(host_.folder.Read("mine.txt"), testing::StartsWith("Prolif Wizard Partitions\r\n"));

  // The name chosen is offered again; a cancel writes nothing.
  wizard.ExportPartitions(model_, "b.fcs", 256, host_.folder.path());
  EXPECT_EQ(host_.prompts.file_requests.at(1).file_name, "mine.txt");
  // The file still names a.fcs, which shows that the cancelled export of b.fcs did not touch it.
  EXPECT_THAT(host_.folder.Read("mine.txt"), testing::HasSubstr("File\ta.fcs\r\n"));

  // A second wizard, because the first one has prompting switched on. Without a prompt the folder
  // passed in is used, and as it does not exist the user is told.
  CProlifWizard unprompted;
  unprompted.settings().export_partitions = true;
  unprompted.ExportPartitions(model_, "a.fcs", 256, host_.folder / "missing" / "folder");
  EXPECT_THAT(host_.prompts.TakeTexts(), ElementsAre(testing::HasSubstr("could not be created")));
}

using SyncWizardTest = WizardTest;

TEST_F(SyncWizardTest, BuildsOneCycleWithItsCompartments) {
  CSynchWizard wizard;
  wizard.ResetToDefaults(work_);
  wizard.BuildNewModel(work_);
  EXPECT_EQ(model_.GetName(), "Sync Wizard Model");
  EXPECT_FALSE(model_.HasStandardLayout());
  EXPECT_EQ(Range(CSynchWizard::kG1Range).x_pos, 67);
  EXPECT_EQ(Component(CSynchWizard::kG0G1Id).range_id, CSynchWizard::kG1Range);
  EXPECT_FALSE(Component(CSynchWizard::kDebrisId).active);
  EXPECT_FALSE(Range(CSynchWizard::kDebrisRange).used);
  // The debris range has its place and size even while debris is off, though it is not marked as
  // used.
  EXPECT_EQ(Range(CSynchWizard::kDebrisRange).x_pos, 5);
  EXPECT_EQ(Range(CSynchWizard::kDebrisRange).size, 50);
  EXPECT_EQ(Component(CSynchWizard::kSPhaseId).num_compartments, 3);
  EXPECT_EQ(Component(CSynchWizard::kG2MId).GetDetail(kMeanDetail)->final_value, 150.0);
  // Compartments are counted from 1 in the names and from 0 in the expressions, so DIPS_C3 reads
  // a[7,2], and with three compartments there is no DIPS_C4.
  EXPECT_THAT(keywords_.lines, IsSupersetOf({"DIPS_C1=a[7,0]*100/T[0]", "DIPS_C3=a[7,2]*100/T[0]",
                                             "=T[0]=(a[5,0]+a[6,0]+a[7,*]);T[1]=T[0]"}));
  EXPECT_THAT(keywords_.lines, Not(Contains(testing::StartsWith("DIPS_C4"))));
  EXPECT_THAT(Equations(), IsSupersetOf({"\"  Compartment 1:  \";a[7,0]*100/T[0];\" %\"",
                                         "\"  Compartment 3:  \";a[7,2]*100/T[0];\" %\"",
                                         "\"  \";a[5,0]*100/T[0];\" %\";\"     Mean: \";m[5,0]",
                                         "\"  CV: \";m[5,1]*100/m[5,0];\" %\""}));

  wizard.settings().means = MeanReport::kOmit;
  wizard.settings().percents = PercentReport::kComponentsOnly;
  wizard.settings().mode = G0G1Mode::kLock;
  wizard.settings().start = WizardStart::kAdjustModel;
  // Adjusting writes the report anew from the changed settings, and so the lines for means and
  // compartments disappear. Locking takes the G0G1 component off its range and fixes its mean.
  wizard.UpdateExistingModel(work_);
  EXPECT_THAT(Equations(), Not(Contains(testing::HasSubstr("Mean:"))));
  EXPECT_THAT(Equations(), Not(Contains(testing::HasSubstr("Compartment"))));
  EXPECT_EQ(Component(CSynchWizard::kG0G1Id).range_id, kNoRange);
  EXPECT_EQ(Component(CSynchWizard::kG0G1Id).GetDetail(kMeanDetail)->depend_code,
            DependCode::kFixed);
}

TEST_F(SyncWizardTest, ThePagesTieTheG2MPeakToTheG0G1Peak) {
  // The channel is the G0G1 channel times the ratio, with 1023 as its limit: 600 * 2 = 1200 is cut
  // to 1023, while 500 * 2 = 1000 stays.
  EXPECT_EQ(CSynchWizard::G2MChannel(600, 2.0), 1023.0);
  EXPECT_EQ(CSynchWizard::G2MChannel(500, 2.0), 1000.0);
  CSynchWizard wizard;
  // Set before the sheet is made, which takes its starting values from the settings. Then 80 * 2.5
  // gives channel 200, and typing channel 100 gives back the ratio 100 / 80 = 1.25.
  wizard.settings().g1_channel = 80;
  SyncSheet sheet(wizard, work_, false);
  EXPECT_TRUE(sheet.TypeRatio("2.5"));
  EXPECT_EQ(sheet.g2m_channel(), 200.0);
  EXPECT_TRUE(sheet.TypeG2MChannel("100"));
  EXPECT_EQ(sheet.pages().ratio, 1.25);
  EXPECT_FALSE(sheet.TypeG1Channel("1024"));
  EXPECT_TRUE(sheet.TypeG1Channel("1023.5"));

  sheet.pages().mode = G0G1Mode::kLock;
  sheet.pages().g1_sd = 0;
  // A locked peak needs a deviation above zero. The page refuses to be left and says so once.
  EXPECT_FALSE(sheet.LeaveG0G1());
  EXPECT_EQ(host_.prompts.TakeTexts().size(), 1U);
  sheet.pages().g1_sd = 1.5;
  EXPECT_TRUE(sheet.LeaveG0G1());
  EXPECT_EQ(wizard.settings().g1_channel, 1023.5);
  // Leaving the page carries the new channel over to the other peak: 1023.5 * 1.25 lies above the
  // limit, so it becomes 1023.
  EXPECT_EQ(sheet.g2m_channel(), 1023.0);
  sheet.pages().compartments = 10;
  sheet.Finish();
  EXPECT_EQ(wizard.settings().compartments, 10);
}

TEST_F(SyncWizardTest, ComesBackFromItsStoredFormAndChecksNothingWhenLocked) {
  CSynchWizard wizard;
  wizard.settings() = {.g1_channel = 90.5,
                       .mode = G0G1Mode::kLock,
                       .compartments = 7,
                       .debris = true,
                       .report_cv = false};
  CSynchWizard read;
  EXPECT_EQ(Load(read, Store(wizard)), 0U);
  EXPECT_EQ(read.settings(), wizard.settings());
  // The stored bytes are compared as well, which covers whatever a wizard stores besides its
  // settings.
  EXPECT_EQ(Store(read), Store(wizard));

  read.BuildNewModel(work_);
  // A locked peak has no range to check, so the check succeeds without dialogs and without a
  // message.
  EXPECT_TRUE(read.CheckG0G1Range(model_, peaks_, 256, nullptr));
  EXPECT_EQ(Component(CSynchWizard::kG0G1Id).range_id, kNoRange);
  EXPECT_TRUE(host_.prompts.shown.empty());
}

}  // namespace
}  // namespace dravex
