/*
 * Clicks through the proliferation and synchronization wizards and the G0G1 adjustment as a user
 * would, page by page. The fixture prepares a histogram and its peaks, from which the wizards take
 * their first suggestions, and hands them over in one work object together with the model to be
 * built. Each script is queued before the wizard runs and has to end in Analyze, OK or a
 * rejection. Afterwards the outcome, the wizard's settings and the model are compared with what
 * was typed. Refused input is part of the path: the page stays in front and a message waits in the
 * host's prompts.
 */
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "analysis/peaks/find_peaks.h"
#include "analysis/ui/wizards/qt_wizard_dialogs.h"
#include "analysis/wizards/synch_wizard.h"
#include "model/definition/model.h"
#include "platform/qt/convert.h"
#include "support/curves.h"
#include "support/test_host.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// Key by key, as the user types: each text on the way is offered to the page.
void Type(QLineEdit& field, const QString& text) {
  // Selecting the old text first makes the keys replace it; otherwise "4" would be added to what
  // is already there.
  field.selectAll();
  QTest::keyClicks(&field, text);
}

QTabWidget& Tabs(const QDialog& dialog) { return *dialog.findChild<QTabWidget*>(); }

// Brings each tab to the front in turn and saves a picture of it.
void VisitAndShoot(QDialog& dialog, const std::string& name) {
  QTabWidget& tabs = Tabs(dialog);
  for (int i = 0; i < tabs.count(); ++i) {
    tabs.setCurrentIndex(i);
    // A page with bad input refuses to be left, and the tab then jumps back. Without this check
    // the picture would show the wrong page under the new name.
    ASSERT_EQ(tabs.currentIndex(), i) << FromQt(tabs.tabText(i));
    // Lets the new page be laid out and painted before its picture is taken.
    QApplication::processEvents();
    SaveScreenshot(dialog, name + "_" + FromQt(tabs.tabText(i)).substr(0, 6));
  }
}

class WizardDialogsTest : public testing::Test {
 protected:
  WizardDialogsTest() {
    // The peaks at 200, 180.81 and 161.62 are 19.19 channels apart and double in height, like a
    // parent and two generations. The one at 80 and the smaller one at 160, twice as far up, serve
    // as G0-G1 and G2-M for the synchronization wizard.
    const std::vector<int> counts = RoundedGaussians(
        {{200, 4, 1000}, {180.81, 4, 2000}, {161.62, 4, 4000}, {80, 3, 8000}, {160, 6, 2000}});
    histogram_.SetCounts(std::vector<CData::Count>(counts.begin(), counts.end()));
    peaks_.SetData(&histogram_);
    peaks_.SetChannelRange(0, 255);
    // The peaks must be found before a wizard runs, and the search needs its data and channel
    // range first.
    peaks_.FindPeaks();
  }

  TestHost host_;
  CModel model_;
  // The wizards need somewhere to send keyword lines, but these tests look only at the model and
  // the settings, so the lines are dropped.
  struct : KeywordLineSink {
    void ClearKeywordLines() override {}
    void AddKeyword(std::string_view, std::string_view) override {}
    void AddComponentKeywords() override {}
    void AddUserKeywords() override {}
  } keywords_;
  CFindPeaks peaks_;
  CData histogram_{256};
  int opened_ = 0;
  // Stands after the members it is built from, because members are initialized in the order of
  // their declaration. The callback just counts, which shows that the Open button reached it.
  WizardWork work_{.model = model_,
                   .keywords = keywords_,
                   .peaks = peaks_,
                   .histogram = histogram_,
                   .choose_data_file = [this] { ++opened_; }};
  QtWizardDialogs dialogs_;
};

TEST_F(WizardDialogsTest, TheProliferationWizardIsClickedThroughPageByPage) {
  CProlifWizard wizard;
  WhenDialogOpens([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Proliferation Wizard");
    // No model has come from this wizard yet, so there is nothing to edit.
    EXPECT_FALSE(FindButton(dialog, "Edit the current cell proliferation model.").isEnabled());
    FindButton(dialog, "Open...").click();
    VisitAndShoot(dialog, "prolif");

    QTabWidget& tabs = Tabs(dialog);
    tabs.setCurrentIndex(1);
    // The suggestion is the histogram's rightmost peak.
    EXPECT_EQ(FindNamed<QLineEdit>(dialog, "Parent position").text(), "200");
    // A zero does not stick: the settings checked at the end still have the position 200.
    Type(FindNamed<QLineEdit>(dialog, "Parent position"), "0");
    FindButton(dialog, "Lock SD").click();
    // Above the upper limit of 25, so the step to the next tab is refused and the index stays at
    // 1.
    Type(FindNamed<QLineEdit>(dialog, "Parent SD"), "30");
    tabs.setCurrentIndex(2);
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_THAT(host_.prompts.TakeTexts(),
                ElementsAre("Please enter a number between 0.5 and 25."));
    Type(FindNamed<QLineEdit>(dialog, "Parent SD"), "3.5");
    tabs.setCurrentIndex(2);

    Type(FindNamed<QLineEdit>(dialog, "How many log decades in the sample?"), "4");
    // With channels 0 to 255 over 4 decades, halving the signal moves a peak by 255 / 4 * log10(2)
    // = 19.19 channels.
    EXPECT_EQ(
        FindNamed<QLineEdit>(dialog, "Edit the spacing between generations, if needed.").text(),
        "19.19");
    Type(FindNamed<QLineEdit>(dialog, "How many generations do you want to model?"), "12");
    FindNamed<QComboBox>(dialog, "Model option").setCurrentIndex(1);
    SaveScreenshot(dialog, "prolif_generations_typed");

    tabs.setCurrentIndex(3);
    // Found by its place among the dialog's check boxes, so a new box in front of it would shift
    // the index. It can be used only once the background is switched on.
    auto* cytokinesis = dialog.findChildren<QCheckBox*>().at(2);
    EXPECT_FALSE(cytokinesis->isEnabled());
    FindButton(dialog, "Background ").click();
    EXPECT_TRUE(cytokinesis->isEnabled());
    // Within the 12 generations typed before, but above the fixed limit of 10, so Analyze leaves
    // the dialog open.
    Type(FindNamed<QLineEdit>(dialog, "Start of true proliferation"), "11");
    FindButton(dialog, "Analyze").click();
    EXPECT_THAT(host_.prompts.TakeTexts(),
                ElementsAre(StartsWith("Please enter an integer between 2 and 10.")));
    Type(FindNamed<QLineEdit>(dialog, "Start of true proliferation"), "4");
    FindButton(dialog, "Analyze").click();
  });
  EXPECT_EQ(wizard.Run(&dialogs_, work_), CProlifWizard::Outcome::kNewModel);
  EXPECT_EQ(opened_, 1);
  const ProlifSettings& settings = wizard.settings();
  EXPECT_EQ(settings.parent_position, 200.0);
  EXPECT_TRUE(settings.lock_sd);
  EXPECT_EQ(settings.parent_sd, 3.5);
  EXPECT_EQ(settings.generations, 12);
  EXPECT_EQ(settings.option, ProlifOption::kFloating);
  EXPECT_TRUE(settings.background);
  EXPECT_EQ(settings.start_generation, 4);
  EXPECT_EQ(model_.GetName(), kProlifModelName);

  // Back to a new model from an adjusted one, after a question.
  host_.prompts.answers = {Answer::kCancel, Answer::kOk};
  // The same wizard object runs again and now has a model to edit. The queued answers are used in
  // turn: the first click on starting from scratch is cancelled and changes nothing, the second is
  // confirmed.
  WhenDialogOpens([&](QDialog& dialog) {
    QAbstractButton& edit = FindButton(dialog, "Edit the current cell proliferation model.");
    EXPECT_TRUE(edit.isChecked());
    FindButton(dialog, "Start from scratch.  Create a new cell proliferation model.").click();
    EXPECT_TRUE(edit.isChecked());
    FindButton(dialog, "Start from scratch.  Create a new cell proliferation model.").click();
    Tabs(dialog).setCurrentIndex(2);
    // Starting from scratch also puts back the default of 9 generations in place of the 12 from
    // the first run.
    EXPECT_EQ(FindNamed<QLineEdit>(dialog, "How many generations do you want to model?").text(),
              "9");
    dialog.reject();
  });
  // Comes third in the queue, after the answers for the two clicks. The run counts as cancelled,
  // yet the wizard stays active with the model it made before.
  host_.prompts.answers.push_back(Answer::kNo);
  EXPECT_EQ(wizard.Run(&dialogs_, work_), CProlifWizard::Outcome::kCancelled);
  EXPECT_TRUE(wizard.active());
}

TEST_F(WizardDialogsTest, TheSyncWizardIsClickedThroughPageByPage) {
  CSynchWizard wizard;
  WhenDialogOpens([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Synchronization Wizard");
    VisitAndShoot(dialog, "sync");
    QTabWidget& tabs = Tabs(dialog);
    tabs.setCurrentIndex(1);
    EXPECT_EQ(FindNamed<QLineEdit>(dialog, "G0-G1 channel").text(), "80");
    // The SD can be typed only after the position and SD are locked, which the button below does.
    EXPECT_FALSE(FindNamed<QLineEdit>(dialog, "G0-G1 SD").isEnabled());
    Type(FindNamed<QLineEdit>(dialog, "G0-G1 channel"), "0");
    FindButton(dialog, "Lock position and SD.").click();
    // A width of zero is refused with one message, and the wizard stays on this page until 2.5 is
    // typed.
    Type(FindNamed<QLineEdit>(dialog, "G0-G1 SD"), "0");
    tabs.setCurrentIndex(2);
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(host_.prompts.TakeTexts().size(), 1U);
    Type(FindNamed<QLineEdit>(dialog, "G0-G1 SD"), "2.5");
    tabs.setCurrentIndex(2);

    Type(FindNamed<QLineEdit>(dialog, "G2/G1 ratio"), "2.5");
    // The G2-M channel follows from the ratio at once: 80 * 2.5 = 200.
    EXPECT_EQ(FindNamed<QLineEdit>(dialog, "G2-M channel").text(), "200.00");
    tabs.setCurrentIndex(3);
    // The list starts at one compartment, so index 9 means ten.
    FindNamed<QComboBox>(dialog, "Number of Compartments").setCurrentIndex(9);
    FindButton(dialog, "Trapezoid(s)").click();
    tabs.setCurrentIndex(4);
    FindButton(dialog, "Debris").click();
    FindButton(dialog, "Analyze").click();
  });
  EXPECT_EQ(wizard.Run(&dialogs_, work_), CSynchWizard::Outcome::kNewModel);
  const SyncSettings& settings = wizard.settings();
  EXPECT_EQ(settings.g1_channel, 80.0);
  EXPECT_EQ(settings.g1_sd, 2.5);
  EXPECT_EQ(settings.mode, G0G1Mode::kLock);
  EXPECT_EQ(settings.ratio, 2.5);
  EXPECT_EQ(settings.compartments, 10);
  EXPECT_EQ(settings.shape, SyncShape::kTrapezoids);
  EXPECT_TRUE(settings.debris);
  // The number chosen on the page has to arrive in the S-phase component of the model as well as
  // in the settings.
  EXPECT_EQ(model_.definition().FindComponent(CSynchWizard::kSPhaseId)->num_compartments, 10);
}

TEST_F(WizardDialogsTest, TheAdjustmentOffersOnlyWhatCanBeDone) {
  WhenDialogOpens([&](QDialog& dialog) {
    SaveScreenshot(dialog, "sync_adjustment");
    EXPECT_EQ(FindNamed<QLineEdit>(dialog, "Move the range over the peak at channel:").text(),
              "95");
    EXPECT_EQ(FindNamed<QLineEdit>(dialog, "Lock G0G1 in its last position at channel:").text(),
              "75");
    FindButton(dialog, "Stop the analysis.").click();
    FindButton(dialog, "OK").click();
  });
  // The first argument is the channel of the peak that the range could move to, the second the
  // last position of G0G1.
  EXPECT_EQ(dialogs_.AdjustG0G1Range(95, 75), SyncAdjustment::kStop);

  WhenDialogOpens([&](QDialog& dialog) {
    EXPECT_FALSE(FindButton(dialog, "Move the range over the peak at channel:").isEnabled());
    FindButton(dialog, "OK").click();
  });
  // Without a peak to move to, that choice is disabled, and OK without any click gives the lock.
  EXPECT_EQ(dialogs_.AdjustG0G1Range(std::nullopt, 75), SyncAdjustment::kLockG0G1);
}

}  // namespace
}  // namespace dravex
