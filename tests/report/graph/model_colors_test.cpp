// "Edit Colors": the components take the chosen colours, and only an administrator changes the
// program-wide defaults.
#include "report/graph/model_colors.h"

#include <gmock/gmock.h>

#include "support/test_fit.h"
#include "support/test_host.h"
#include "support/test_report_window.h"

namespace dravex {
namespace {

class ModelColorsTest : public testing::Test {
 protected:
  ModelColorsTest() { fit_.BuildModel({CycleAt(75)}); }

  CModelDefinition& model() { return fit_.model.definition(); }
  std::string StoredDebrisColor() const {
    return host_.profile.GetString(kColorsSection, "Debris", "none");
  }

  TestHost host_;
  TestFit fit_;
  ScriptedReportDialogs dialogs_;
};

TEST_F(ModelColorsTest, OnlyAnAdministratorIsAskedToChangeTheDefaults) {
  struct Case {
    UserGroup user;
    bool asked;
  };
  dialogs_.change_colors = [](ModelColors& colors) {
    for (CColorListItem& item : colors.items) item.color = 0x123456;
    colors.opaque = true;
  };
  for (const Case& c : {Case{UserGroup::kStandard, false}, Case{UserGroup::kAdvanced, false},
                        Case{UserGroup::kAdministrator, true}}) {
    SCOPED_TRACE(static_cast<int>(c.user));
    host_.profile.RemoveKey(kColorsSection, "Debris");
    ASSERT_TRUE(EditModelColors(model(), c.user, dialogs_));
    EXPECT_EQ(fit_.Component(kDebrisId).color, 0x123456U);
    EXPECT_EQ(model().drawing().draw_mode, ModelDrawing::kOpaque);
    const std::vector<std::string> asked = host_.prompts.TakeTexts();
    const std::vector<std::string> question = {
        "Do you want to apply these color settings to all models?"};
    EXPECT_EQ(asked, c.asked ? question : std::vector<std::string>{});
    EXPECT_EQ(StoredDebrisColor() != "none", c.asked);
  }
}

TEST_F(ModelColorsTest, ResetAllTouchesTheProfileOnlyForAnAdministrator) {
  dialogs_.change_colors = [](ModelColors& colors) { colors.reset_all = true; };
  for (const UserGroup user : {UserGroup::kAdvanced, UserGroup::kAdministrator}) {
    CModelDefinition::SaveComponentColor("Debris", 0x654321, -1);
    const Color before = fit_.Component(kDebrisId).color;
    ASSERT_TRUE(EditModelColors(model(), user, dialogs_));
    EXPECT_EQ(fit_.Component(kDebrisId).color, before) << "the current colours stay";
    EXPECT_EQ(StoredDebrisColor() == "none", user == UserGroup::kAdministrator);
  }
  EXPECT_TRUE(host_.prompts.TakeTexts().empty());
}

TEST_F(ModelColorsTest, CancelChangesNothing) {
  const Color before = fit_.Component(kDebrisId).color;
  EXPECT_FALSE(EditModelColors(model(), UserGroup::kAdministrator, dialogs_));
  EXPECT_EQ(fit_.Component(kDebrisId).color, before);
}

}  // namespace
}  // namespace dravex
