/*
 * Checks how a model definition groups named components into cell cycles, labels and colours them,
 * and copies itself from another definition. The tests fill a fresh definition by name, then ask
 * it for counts, labels or components. Colours saved through static functions land in the test
 * host's profile, from where later additions pick them up. The copy test takes its source from a
 * default model and empties that source before looking at the result.
 */
#include "model/definition/model_definition.h"

#include <gtest/gtest.h>

#include "model/definition/model.h"
#include "support/test_host.h"

namespace dravex {
namespace {

class ModelDefinitionTest : public testing::Test {
 protected:
  // Each id is the count before the addition, so in an empty definition it equals the name's place
  // in the list, from zero.
  void AddNamed(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      definition_.AddComponent({.id = definition_.GetComponentCount(), .name = name});
    }
  }

  TestHost host_;
  CModelDefinition definition_;
};

TEST_F(ModelDefinitionTest, CyclesAreCountedUpToTheFirstIncompleteOne) {
  // The ids run from 0 to 11. Debris belongs to no cycle, An1 takes 1 to 3, Dip 4 to 6 and Tet 7
  // to 9. An3 has no S, so the count stops at three and cycle 3 yields no component.
  AddNamed({"Debris", "An1 G1", "An1 G2", "An1 S", "Dip G0-G1", "Dip G2-M", "Dip S", "Tet G0-G1",
            "Tet G2-M", "Tet S", "An3 G1", "An3 G2"});

  EXPECT_EQ(definition_.CountCellCycles(), 3);
  EXPECT_EQ(definition_.FindDiploidCycle(), 1);
  EXPECT_EQ(definition_.GetCycleComponent(1, CyclePhase::kS)->id, 6);
  EXPECT_EQ(definition_.GetCycleComponent(3, CyclePhase::kS), nullptr);
  EXPECT_EQ(definition_.GetPloidyLabel(0, LabelForm::kLong), "Aneuploid 0");
  EXPECT_EQ(definition_.GetPloidyLabel(1, LabelForm::kShort), "Dip");
  EXPECT_EQ(definition_.GetPloidyLabel(2, LabelForm::kLong), "Hypo-diploid");
  EXPECT_EQ(definition_.GetPloidyLabel(3, LabelForm::kShort), "Unknown");
}

TEST_F(ModelDefinitionTest, StoredPloidyClassesOutliveCounting) {
  // The class is set before there are any components. Counting must leave it alone, so the long
  // label of cycle 1 says Tetraploid while its short one still follows the name An1.
  definition_.SetPloidyClass(1, PloidyClass::kTetraploid);
  AddNamed({"Dip G1", "Dip G2", "Dip S", "An1 G1", "An1 G2", "An1 S"});
  definition_.CountCellCycles();

  EXPECT_EQ(definition_.GetPloidyLabel(0, LabelForm::kShort), "");
  EXPECT_EQ(definition_.GetPloidyLabel(1, LabelForm::kShort), "An1");
  EXPECT_EQ(definition_.GetPloidyLabel(1, LabelForm::kLong), "Tetraploid");
}

TEST_F(ModelDefinitionTest, BuiltInColorsGoByName) {
  // Names match whatever their case, and a number or suffix can change the colour: Standard,
  // Standard 2 and Standard 3 all differ.
  const struct {
    const char* name;
    Color color;
    int hatch;
  } cases[] = {
      {"DEBRIS", 0xFAC0C0, -1},    {"debris tail", 0x404040, -1}, {"Aggregates", 0xC0FAC0, -1},
      {"Standard", 0x808080, -1},  {"Standard 2", 0xC0C0C0, -1},  {"Standard 3", 0xFFFFFF, -1},
      {"Apoptosis", 0xFAFA00, -1}, {"Dip G1", 0x0000FA, -1},      {"Dip S", 0xFF0000, 2},
      {"An", 0x00FFFA, -1},        {"An2 G1", 0x00DFFA, -1},      {"An2 S", 0xDF0000, 2},
      {"An9 S", 0x000000, 0},      {"G2M", 0x0000FA, -1},         {"S-Phase", 0xFF0000, 2},
  };
  for (const auto& c : cases) {
    const ComponentColor found = CModelDefinition::GetDefaultComponentColor(c.name);
    EXPECT_EQ(found.color, c.color) << c.name;
    EXPECT_EQ(found.hatch, c.hatch) << c.name;
  }
}

TEST_F(ModelDefinitionTest, ColorInTheProfileWinsUntilItIsRemoved) {
  const ComponentFields s_phase{.name = "Dip S", .color = 1, .hatch = 5};
  CModelDefinition::SaveComponentColor("Dip S", 255, -1);
  EXPECT_EQ(host_.profile.GetString("COLORS", "Dip S"), "255,-1");
  EXPECT_EQ(definition_.AddComponent(s_phase).color, 255);

  // If empty fields counted, the second would be 7. The expected hatch of 3 shows that they are
  // skipped.
  host_.profile.WriteString("COLORS", "Dip S", ",7,,3");
  EXPECT_EQ(definition_.AddComponent(s_phase).hatch, 3);

  // With the entry gone, the colour passed in the fields, 1, applies again.
  CModelDefinition::RemoveComponentColor("Dip S");
  EXPECT_EQ(definition_.AddComponent(s_phase).color, 1);
}

TEST_F(ModelDefinitionTest, CopyIsDeepAndRenumbersTheRanges) {
  CModel model;
  CModelDefinition& source = model.definition();
  // An id that differs from the range's place shows the renumbering: the copy must have 1 here,
  // not 40.
  source.GetRange(1)->id = 40;
  source.FindComponent(2)->coefficients() = {1.0, 2.0};
  // The curve starts at channel 10, so its first value is what ValueAt(10) reads below.
  source.FindComponent(2)->CreateModData(10, 20).values()[0] = 5;

  // Copying must replace what was there: the count below is 3, not 4.
  AddNamed({"Old"});
  definition_.Copy(source);
  // Emptying the source first proves that the copy owns its details and curves.
  source.RemoveAllComponents();

  const CComponent& s = *definition_.FindComponentByName("dip s", NameMatch::kEqualsNoCase);
  EXPECT_EQ(definition_.GetComponentCount(), 3);
  EXPECT_EQ(s.GetCoefficient(1), 2.0);
  EXPECT_EQ(s.GetModData()->ValueAt(10), 5);
  EXPECT_EQ(s.GetDetail(3)->name, "Upper SD");
  EXPECT_EQ(definition_.GetRange(1)->id, 1);
  EXPECT_EQ(definition_.FindRangeByEstimateType(TypeOfEstimate::kDebris, 1)->name, "E2");
  EXPECT_EQ(definition_.equations(), source.equations());
  EXPECT_EQ(definition_.GetFitSetting(FitSetting::kMaxIterations), 0.0);
}

}  // namespace
}  // namespace dravex
