#include <gmock/gmock.h>

#include <QLabel>
#include <QSlider>

#include "analysis/ui/peaks/qt_peak_finder_dialogs.h"
#include "platform/qt/convert.h"
#include "support/analysis_rig.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

QSlider& SliderNamed(const QDialog& dialog, const QString& name) {
  for (QSlider* slider : dialog.findChildren<QSlider*>()) {
    if (slider->accessibleName() == name) return *slider;
  }
  throw std::logic_error("No slider " + FromQt(name));
}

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

  int while_open = -1;
  WhenDialogOpens([&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Peak Finder");
    EXPECT_TRUE(ShowsText(dialog, "Default"));
    QSlider& rise = SliderNamed(dialog, "Rise:");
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

}  // namespace
}  // namespace dravex
