/*
 * Runs the real peak finder window over made-up peaks and moves its sliders and the mouse by
 * script. The first test opens the window directly on a dialog state, the second from the settings
 * page, where a page script presses the button and a window script then takes over. Both scripts
 * are queued before the call that opens anything. The checks compare what the labels show with
 * what the finder and the settings hold.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>

#include "analysis/ui/peaks/qt_peak_finder_dialogs.h"
#include "support/analysis_rig.h"
#include "support/scripted_editor.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

// The whole text has to match, so looking for the verdict "High" does not find a label such as
// "High %CV".
bool ShowsText(const QDialog& dialog, const QString& text) {
  return std::ranges::any_of(dialog.findChildren<QLabel*>(),
                             [&](const QLabel* label) { return label->text() == text; });
}

TEST(PeakFindWindow, TheSlidersFilterThePeaksWhileTheyMove) {
  AnalysisRig rig;
  rig.SetPeaks({{50, 2, 10000}, {100, 4, 2000}, {180, 3, 250}});
  const int before = rig.finder.valid_count();
  CPeakFindDlg state(rig.finder, {});
  QtPeakFinderDialogs dialogs;

  // No count can be negative, so a script that never ran fails the comparison at the end.
  int while_open = -1;
  WhenDialogOpens([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Peak Finder");
    EXPECT_TRUE(ShowsText(dialog, "Default"));
    QSlider& rise = FindNamed<QSlider>(dialog, "Rise:");
    // The slider counts tenths of a percent: 30 stands for 3.0 %, 40 shows as "4.0 %" and 45 ends
    // up as a limit of 4.5.
    EXPECT_EQ(rise.value(), 30);
    rise.setValue(40);
    while_open = rig.finder.valid_count();
    EXPECT_TRUE(ShowsText(dialog, "4.0 %"));
    EXPECT_TRUE(ShowsText(dialog, "User-defined"));
    SaveScreenshot(dialog, "peak_finder");
    FindButton(dialog, "Reset").click();
    EXPECT_EQ(rise.value(), 30);
    rise.setValue(45);
    dialog.accept();
  });
  EXPECT_TRUE(dialogs.Run(state));
  EXPECT_EQ(while_open, before - 1);
  EXPECT_EQ(rig.finder.settings().rel_height, 4.5);
}

// Cancel from the settings page: the verdicts judge the peak under the mouse by the sliders, and
// the settings stay as they were.
TEST(PeakFindWindow, CancelLeavesTheSettingsAsTheyWere) {
  AnalysisRig rig;
  rig.SetPeaks({{50, 2, 10000}, {100, 7.2, 2000}, {180, 3, 250}});
  QtPeakFinderDialogs dialogs;
  rig.peak_settings.Attach(rig.finder, &dialogs);
  // Both values lie between two steps of their sliders, so settings taken over from the sliders
  // would not compare equal to these.
  const PeakSettings own{.high_cv = 7.5, .rel_height = 3.25};
  rig.peak_settings.SetPeakSettings(own);

  WhenDialogOpens([&](QDialog& dialog) {
    FindNamed<QSlider>(dialog, "Correlation:").setValue(90);
    // Over the middle peak, whose CV of about 7.2 % is above the High %CV slider's 7 but below the
    // setting of 7.5 behind it.
    QWidget& preview = FindNamed(dialog, "Peak preview");
    preview.grab();  // The preview places its graph as it paints.
    // Where the peak lies in the preview is not known here, so the mouse sweeps across until the
    // verdict appears or the width runs out.
    for (int x = 0; x < preview.width() && !ShowsText(dialog, "High"); x += 2) {
      // Sent without a pressed button, as the verdict follows a mouse that merely hovers.
      QMouseEvent move(QEvent::MouseMove, QPointF(x, preview.height() / 2.0),
                       preview.mapToGlobal(QPointF(x, preview.height() / 2.0)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(&preview, &move);
    }
    EXPECT_TRUE(ShowsText(dialog, "High"));
    SaveScreenshot(dialog, "peak_finder_cancel");
    FindButton(dialog, "Cancel").click();
  });
  ScriptedEditor editor;
  editor.OnPage([](PageUser& page) {
    page.Press("Peak Finder");
    page.Cancel();
  });
  EXPECT_FALSE(rig.peak_settings.EditProperties(editor));
  EXPECT_EQ(rig.peak_settings.GetPeakSettings(), own);
  // The finder itself still has the slider's 90, as 0.9, although the settings were left alone.
  EXPECT_EQ(rig.finder.settings().cc_threshold, 0.9);
}

}  // namespace
}  // namespace dravex
