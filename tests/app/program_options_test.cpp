/*
 * Drives the configuration's property page with a scripted user and checks the options it leaves
 * in memory, in the stored profile and in a file. A script is queued before the page opens and
 * runs while it is open, so its own expectations are checked inside the edit. Restart separates
 * what was stored from what was only held by the running program.
 */
#include <gmock/gmock.h>

#include "equations/user_equations.h"
#include "support/faults.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using testing::ElementsAre;

class ProgramOptionsPage : public testing::Test, public TestDocument {
 protected:
  // The group is set before the page opens, because what the page offers and accepts depends on
  // it. A script that ends without Ok or Cancel still has its entries taken.
  bool EditAs(UserGroup group, std::function<void(PageUser&)> script) {
    doc().set_user_group(group);
    editor.OnPage(std::move(script));
    return doc().config().EditProperties(editor);
  }
  ProgramOptions Options() { return doc().config().GetOptions(); }
};

TEST_F(ProgramOptionsPage, CorrectsValuesOutOfRangeAndStaysOpen) {
  // A decimal comma in the locale must change neither how "1.5" is read nor how 1.85 is written.
  const GermanLocale german;
  EXPECT_TRUE(EditAs(UserGroup::kAdvanced, [](PageUser& page) {
    page.Type("Low linearity", "1.5");
    page.Type("First cut number", "5");
    // Ok is refused once, but the fields now hold the corrected values, so the page is accepted
    // when the script ends and EditAs returns true.
    EXPECT_FALSE(page.Ok());
  }));
  EXPECT_THAT(editor.titles, ElementsAre("Edit Properties for Configuration"));
  EXPECT_THAT(
      editor.errors,
      ElementsAre(
          "Low linearity: The value must be between 1.85 and 1.94.  It has been set to 1.85.",
          "First cut number: The value must be between 1 and 2.  It has been set to 2."));

  EXPECT_TRUE(EditAs(UserGroup::kAdvanced, [](PageUser& page) {
    page.Type("Increment", "0");
    EXPECT_FALSE(page.Ok());
  }));
  EXPECT_EQ(Options().fit.linearity_increment, 0.005);
}

TEST_F(ProgramOptionsPage, SavedDefaultsComeBackAtTheNextStart) {
  EditAs(UserGroup::kAdministrator, [](PageUser& page) {
    page.Type("Increment", "0.005");
    page.Type("First cut number", "2");
    page.Type("Second cut number", "1");
    page.Type("X Low Scale", "7");
    page.Choose("Generate debris for standards", "No");
  });
  EXPECT_EQ(doc().config().GetModelOptions().standards_generate_debris, false);
  ASSERT_TRUE(doc().config().SaveSettings());
  EXPECT_EQ(host.profile.GetString("Configuration", "XLowZoomScale"), "7");

  Restart();
  EXPECT_EQ(Options().fit.linearity_increment, 0.005);
  EXPECT_EQ(Options().auto_debris, (AutoDebrisSettings{100, 2, 0, 0}));
  // "No" governed the model options of the running program only; the next start is back at no
  // override.
  EXPECT_EQ(Options().standards_generate_debris, OverRide::kNone);

  // Written past the page, bad values are not moved to the nearest limit: zero gives 0.01 here,
  // where the page made it 0.005.
  host.profile.WriteString("Configuration", "LinearityIncrement", "0.00");
  host.profile.WriteString("Configuration", "LowLinearity", "-1e300");
  Restart();
  EXPECT_EQ(Options().fit.linearity_increment, 0.01);
  EXPECT_EQ(Options().fit.low_linearity, 1.9);
}

TEST_F(ProgramOptionsPage, AFileBringsOptionsAndEquationsButNotThePasswordSwitch) {
  const Path file = host.folder / "x.dcf";
  CDVAllUserEquations& equations = *doc().config().GetUserEquations();
  while (equations.GetChildCount() < 3) equations.AddChildCopy(*equations.GetChildAt(0));
  // The same path answers two prompts, Save now and Open after the restart.
  host.prompts.files = {file, file};
  EditAs(UserGroup::kAdministrator, [](PageUser& page) {
    page.Choose("Desired resolution", "1024");
    page.Check("Password required", false);
    page.Press("Save");
  });
  ASSERT_FALSE(Options().password_required);

  Restart();
  EditAs(UserGroup::kStandard, [](PageUser& page) {
    EXPECT_EQ(page.Captions().size(), 7U);
    page.Press("Open");
  });
  EXPECT_EQ(Options().desired_resolution, 1024);
  EXPECT_EQ(doc().config().GetUserEquations()->GetChildCount(), 3);
  EditAs(UserGroup::kAdvanced, [](PageUser& page) { page.Check("Password required", false); });
  // Covers two refusals at once: neither the file, saved with the switch off, nor an advanced user
  // can turn it off.
  EXPECT_TRUE(Options().password_required);

  const Path other = host.folder / "x.pf";
  ASSERT_TRUE(doc().peak_settings().WriteToFile(other));
  EXPECT_FALSE(doc().config().ReadFromFile(other));
  EXPECT_THAT(host.prompts.TakeTexts(),
              ElementsAre("Reading has been cancelled because '" + other.native() +
                          "' is not a 'Configuration' object."));
}

}  // namespace
}  // namespace dravex
