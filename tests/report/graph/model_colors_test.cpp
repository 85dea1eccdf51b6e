// "Edit Colors": the components take the chosen colours; only an administrator stores them as the
// defaults, and "Reset All" removes those for anyone.
#include "report/graph/model_colors.h"

#include <gmock/gmock.h>

#include "support/test_fit.h"
#include "support/test_host.h"
#include "support/test_report_window.h"

namespace dravex {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

// Drives EditModelColors with a scripted dialog in place of the user. host_ supplies the profile
// that holds the stored defaults and records the questions asked; fit_ owns the model whose
// components are recoloured.
class ModelColorsTest : public testing::Test {
 protected:
  ModelColorsTest() { fit_.BuildModel({CycleAt(75)}); }

  CModelDefinition& model() { return fit_.model.definition(); }
  std::string StoredDebrisColor() const {
    // A missing key reads as "none", which lets a test tell "nothing stored" from any stored
    // colour.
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
  // Stands for a user who gives every component the same colour, chooses opaque drawing and
  // confirms.
  dialogs_.change_colors = [](ModelColors& colors) {
    for (CColorListItem& item : colors.items) item.color = 0x123456;
    colors.opaque = true;
  };
  for (const Case& c : {Case{UserGroup::kStandard, false}, Case{UserGroup::kAdvanced, false},
                        Case{UserGroup::kAdministrator, true}}) {
    SCOPED_TRACE(static_cast<int>(c.user));
    // The key must be gone before each user, or a default stored in an earlier round would count
    // as this one's.
    host_.profile.RemoveKey(kColorsSection, "Debris");
    ASSERT_TRUE(EditModelColors(model(), c.user, dialogs_));
    EXPECT_EQ(fit_.Component(kDebrisId).color, 0x123456U);
    EXPECT_EQ(model().drawing().draw_mode, ModelDrawing::kOpaque);
    const std::vector<std::string> asked = host_.prompts.TakeTexts();
    const std::vector<std::string> question = {
        "Do you want to apply these color settings to all models?"};
    // The colours reach the model for all three users; what differs is the question. Only the
    // administrator gets it, and only then is a default found in the profile afterwards.
    EXPECT_EQ(asked, c.asked ? question : std::vector<std::string>{});
    EXPECT_EQ(StoredDebrisColor() != "none", c.asked);
  }
}

// The profile is the user's own: whoever is logged in clears every stored default in it.
TEST_F(ModelColorsTest, ResetAllRemovesTheDefaultsForAnyUser) {
  // The items are given a colour too, to show that with reset_all set it does not reach the
  // components, whereas the opaque choice still does.
  dialogs_.change_colors = [](ModelColors& colors) {
    for (CColorListItem& item : colors.items) item.color = 0x0000FF;
    colors.opaque = true;
    colors.reset_all = true;
  };
  CModelDefinition no_components;
  for (const UserGroup user :
       {UserGroup::kStandard, UserGroup::kAdvanced, UserGroup::kAdministrator}) {
    SCOPED_TRACE(static_cast<int>(user));
    for (CModelDefinition* reset : {&model(), &no_components}) {
      // The previous round cleared the profile, so there must be new defaults for this one to
      // remove.
      for (const auto& component : model().components()) {
        CModelDefinition::SaveComponentColor(component->name, 0x654321, 2);
      }
      host_.profile.WriteInt(kColorsSection, kDrawModeKey, ModelDrawing::kTransparent);
      // Starts from the opposite of the dialog's choice, so that kOpaque below can only come from
      // this call.
      reset->drawing().draw_mode = ModelDrawing::kTransparent;
      const Color before = fit_.Component(kDebrisId).color;

      ASSERT_TRUE(EditModelColors(*reset, user, dialogs_));
      EXPECT_EQ(fit_.Component(kDebrisId).color, before) << "the current colours stay";
      EXPECT_EQ(reset->drawing().draw_mode, ModelDrawing::kOpaque);
      const std::vector<std::string> left = host_.profile.Keys(kColorsSection);
      // Component defaults have to be gone when the fitted model is edited. For the other
      // definition the test requires only that the stored draw mode is removed.
      if (reset == &model()) {
        EXPECT_THAT(left, IsEmpty());
      }
      EXPECT_THAT(left, Not(Contains(std::string(kDrawModeKey))));
    }
  }
  // Covers all six rounds: a reset asks nothing, not even an administrator.
  EXPECT_TRUE(host_.prompts.TakeTexts().empty());
}

// No change_colors script is set here, which the dialog treats as a cancel. The administrator is
// used because that user could otherwise change the defaults as well.
TEST_F(ModelColorsTest, CancelChangesNothing) {
  const Color before = fit_.Component(kDebrisId).color;
  EXPECT_FALSE(EditModelColors(model(), UserGroup::kAdministrator, dialogs_));
  EXPECT_EQ(fit_.Component(kDebrisId).color, before);
}

}  // namespace
}  // namespace dravex
