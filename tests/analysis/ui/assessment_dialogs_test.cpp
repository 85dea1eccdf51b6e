/*
 * Clicks through the real Qt dialogs for the S-phase cut-offs, their reminder and the fit
 * diagnostics. Each test hands WhenDialogOpens a script before the call that opens the dialog; the
 * script works the widgets and has to close the dialog, or that call would not return. What was
 * confirmed is then checked in the stored profile or in the rig's own objects. Messages to the
 * user collect in the host's prompts, and TakeTexts empties them, so each check sees only what
 * came since the last one.
 */
#include <gmock/gmock.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include "analysis/ui/assessment/qt_assessment_dialogs.h"
#include "platform/qt/convert.h"
#include "support/assessment_rig.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Takes in labels at any depth of the dialog, so the tests look for one text among them and do not
// compare the whole list.
std::vector<std::string> Labels(const QDialog& dialog) {
  std::vector<std::string> texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) texts.push_back(FromQt(label->text()));
  return texts;
}

// The events go to the viewport, since that is where an item view receives its mouse events and
// what visualItemRect measures from. A single click comes first, as it does when a user
// double-clicks. The list needs a current line.
void DoubleClickSelectedLine(const QDialog& dialog) {
  const auto* list = dialog.findChild<QTreeWidget*>();
  const QPoint line = list->visualItemRect(list->currentItem()).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line);
}

class AssessmentDialogsTest : public testing::Test {
 protected:
  // Reads the profile itself, so a value that was changed only in memory does not pass for a saved
  // one.
  std::string Stored(std::string_view key) { return rig_.host.profile.GetString("SCUTOFFS", key); }

  AssessmentRig rig_;
  QtAssessmentDialogs dialogs_;
};

TEST_F(AssessmentDialogsTest, ActivatingSavesTheSortedTable) {
  WhenDialogOpens([](QDialog& dialog) {
    EXPECT_EQ(FindNamed<QLineEdit>(dialog, "Tissue").text(), "Breast");
    FindButton(dialog, "Activate Assessment System").click();
    FindButton(dialog, "OK").click();
  });
  ASSERT_TRUE(rig_.cut_offs.Edit(dialogs_));
  EXPECT_EQ(Stored("CURTISSUE"), "Breast");
  EXPECT_EQ(Stored("ASSESSMENT"), "1");
  EXPECT_EQ(Stored("NUMBOUNDARIES"), "4");
  // A row holds the tissue, a flag and three pairs of limits, each in brackets. "All" sorts first,
  // although "Breast" is the current tissue.
  EXPECT_EQ(Stored("SCutOff1"), "[All][0][5.0][10.0][10.0][20.0][10.0][20.0]");
}

TEST_F(AssessmentDialogsTest, TissuesAreAddedReplacedDeletedAndMadeCurrent) {
  rig_.ActivateAssessment();
  WhenDialogOpens([&](QDialog& dialog) {
    // A blank name and one with brackets, the characters that separate the fields of a stored row.
    // Two names, each tried with Add and with Replace, make the four messages expected below.
    for (const char* refused : {" ", "Lung [left]"}) {
      FindNamed<QLineEdit>(dialog, "Tissue").setText(refused);
      FindButton(dialog, "Add").click();
      FindButton(dialog, "Replace").click();
    }
    EXPECT_EQ(rig_.host.prompts.TakeTexts().size(), 4U);

    // "Breast" is then only a part of another name, which does not make it a tissue.
    FindNamed<QLineEdit>(dialog, "Tissue").setText("Breast, male");
    FindButton(dialog, "Replace").click();
    // The refused OK leaves the dialog open, so the script can go on with it.
    FindButton(dialog, "OK").click();
    EXPECT_THAT(rig_.host.prompts.TakeTexts(), ElementsAre(StartsWith("Please choose a current")));

    FindNamed<QLineEdit>(dialog, "Tissue").setText("Lung");
    // Limits are kept to one decimal: 7.46 comes back as 7.5 at the end. The other five are those
    // already in the fields.
    FindNamed<QLineEdit>(dialog, "Diploid Lo->Int").setText("7.46");
    FindButton(dialog, "Add").click();
    // Makes the line just added the current tissue, which the next OK requires.
    DoubleClickSelectedLine(dialog);
    SaveScreenshot(dialog, "s_phase_cutoffs");
    auto* list = dialog.findChild<QTreeWidget*>();
    // Index 4 is the fifth line, which sorts after "Lung". Deleting it leaves the four names
    // checked below and does not touch the current tissue.
    list->setCurrentItem(list->topLevelItem(4));
    FindButton(dialog, "Delete").click();
    EXPECT_EQ(FindNamed<QLineEdit>(dialog, "Tissue").text(), "Lung");
    FindButton(dialog, "OK").click();
    // If OK was refused after all, this closes the dialog, so that the test fails at Edit instead
    // of waiting forever.
    if (dialog.isVisible()) dialog.reject();
  });
  ASSERT_TRUE(rig_.cut_offs.Edit(dialogs_));
  EXPECT_THAT(rig_.cut_offs.TissueNames(), ElementsAre("All", "Breast, male", "Colon", "Lung"));
  EXPECT_EQ(*rig_.cut_offs.GetCurrentCutOffs(),
            (CSCutOffs{"Lung", true, {{{{7.5, 10}, {10, 20}, {10, 20}}}}}));
}

TEST_F(AssessmentDialogsTest, TheReminderNamesTheTissueAndCanSwitchTheAssessmentOff) {
  rig_.ActivateAssessment();
  WhenDialogOpens([](QDialog& dialog) {
    EXPECT_THAT(Labels(dialog),
                Contains("Your S-Phase cutoff values for Breast have not yet been set."));
    SaveScreenshot(dialog, "s_phase_reminder");
    FindButton(dialog, "Disable the S-Phase Assessment feature.").click();
    FindButton(dialog, "OK").click();
  });
  rig_.cut_offs.Remind(dialogs_, true);
  // The choice made in the reminder reaches the profile, not just the running session.
  EXPECT_EQ(Stored("ASSESSMENT"), "0");
}

TEST_F(AssessmentDialogsTest, TheDiagnosticsExplainTheirRowsAndShowTheDistributions) {
  rig_.ActivateAssessment();
  // The dialog shows the results of a fit, so there has to be one before it opens.
  ASSERT_TRUE(rig_.AnalyzeAneuploid());
  const CFitDX& diagnostics = rig_.diagnostics;
  std::string shown_percent;
  WhenDialogOpens([&](QDialog& dialog) {
    SaveScreenshot(dialog, "fit_diagnostics");
    EXPECT_THAT(Labels(dialog),
                Contains(diagnostics.GetDiagnosticRow(CFitDX::kAneuploidFraction)->value));
    EXPECT_EQ(dialog.findChild<QListWidget*>()->count(), SizeOf(diagnostics.assessment_lines()));
    FindButton(dialog, "%B.A.D.").click();
    // This sample was analyzed as aneuploid, and only the button of the S phase that has errors to
    // show can be used.
    EXPECT_FALSE(FindButton(dialog, "% Diploid S").isEnabled());

    // Has to be in place before the button is clicked, because the click opens the second dialog
    // and returns only when that one is closed.
    WhenDialogOpens([&](QDialog& errors) {
      SaveScreenshot(errors, "s_phase_errors");
      // Copied out because the field is gone with its dialog by the time the values are compared.
      shown_percent = FromQt(FindNamed<QLineEdit>(errors, "%Aneuploid S").text());
      errors.accept();
    });
    FindButton(dialog, "% Aneuploid S").click();
    dialog.accept();
  });
  dialogs_.ShowFitDiagnostics(diagnostics);
  EXPECT_THAT(rig_.host.prompts.TakeTexts(), ElementsAre(HasSubstr("(%BAD) is defined")));
  // The field shows one decimal, so the fitted value is formatted the same way: 12.34 would have
  // to read "12.3".
  EXPECT_EQ(shown_percent, Format("%.1f", diagnostics.fitted_percent(SPhase::kAneuploid)));
}

}  // namespace
}  // namespace dravex
