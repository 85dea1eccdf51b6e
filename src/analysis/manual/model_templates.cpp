/*
 * Holds the fixed table of cell cycle combinations and searches it by cycle count, by ploidy
 * classes or by name. A template is known by its number, which is its position in the table.
 * Number 0 has no cycles and also serves as the answer when no classes match, so the searches by
 * count and by class start at 1.
 */
#include "analysis/manual/model_templates.h"

#include <algorithm>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

using enum G2MState;
using enum PloidyClass;
using enum SPhaseDependency;

constexpr CyclePattern kDip{kDiploid, kIndistinct, kOnG2M};
constexpr CyclePattern kDipWithoutS{kDiploid, kIndistinct, kSwitchedOff};
// Used for the diploid cycle wherever a template has a tetraploid cycle but no hypodiploid one.
constexpr CyclePattern kDipUnderTet{kDiploid, kDisabled, kOnG1};
constexpr CyclePattern kDipBetweenHypAndTet{kDiploid, kDisabled, kSwitchedOff};
constexpr CyclePattern kHyp{kHypodiploid, kIndistinct, kOnG2M};
constexpr CyclePattern kHypUnderTet{kHypodiploid, kIndistinct, kOnG1};
constexpr CyclePattern kAne{kAneuploid, kIndistinct, kOnG2M};
constexpr CyclePattern kTet{kTetraploid, kIndistinct, kOnG2M};
// Only the G2-M of the highest cycle stands clear of the other peaks.
constexpr CyclePattern kLastAne{kAneuploid, kVisible, kOnG2M};
constexpr CyclePattern kLastTet{kTetraploid, kVisible, kOnG2M};

// The classes of the cycles beside the diploid one.
std::vector<PloidyClass> OtherClasses(const ModelTemplate& model_template) {
  std::vector<PloidyClass> classes;
  for (const CyclePattern& cycle : model_template.cycles) {
    if (cycle.ploidy != kDiploid) classes.push_back(cycle.ploidy);
  }
  return classes;
}

}  // namespace

// Files store the positions in this table.
std::span<const ModelTemplate> ModelTemplates() {
  // Built on the first call and kept until the program ends, so the returned span stays valid. An
  // entry inserted in the middle would renumber those after it, and stored positions would then
  // mean other templates.
  static const std::vector<ModelTemplate> kTemplates = {
      {"Custom", {}},
      {"Diploid", {{kDiploid, kVisible, kOnG2M}}},
      {"Dip Ane", {kDip, kLastAne}},
      {"Dip NearDip", {kDipWithoutS, kAne}},
      {"Dip Tet", {kDipUnderTet, kLastTet}},
      {"Hyp Dip", {kHyp, {kDiploid, kVisible, kSwitchedOff}}},
      {"Dip Ane Ane", {kDip, kAne, kLastAne}},
      {"Dip NearDip Ane", {kDipWithoutS, kAne, kLastAne}},
      {"Dip Ane Tet", {kDipUnderTet, kAne, kLastTet}},
      {"Dip Tet Ane", {kDipUnderTet, kTet, kLastAne}},
      {"Hyp Dip Ane", {kHyp, kDipWithoutS, kLastAne}},
      {"Hyp Dip Tet", {kHypUnderTet, kDipBetweenHypAndTet, kLastTet}},
      {"Dip Ane Ane Ane", {kDip, kAne, kAne, kLastAne}},
      {"Dip NearDip Ane Ane", {kDipWithoutS, kAne, kAne, kLastAne}},
      {"Dip Ane Tet Ane", {kDipUnderTet, kAne, kTet, kLastAne}},
      {"Dip Tet Ane Ane", {kDipUnderTet, kTet, kAne, kLastAne}},
      {"Hyp Dip Ane Ane", {kHyp, kDipWithoutS, kAne, kLastAne}},
      {"Hyp Dip Tet Ane", {kHypUnderTet, kDipBetweenHypAndTet, kTet, kLastAne}},
  };
  return kTemplates;
}

// Custom leads whatever the count, and the matches follow in table order: a count of 2 gives 0, 2,
// 3, 4 and 5, a count of 5 only 0.
std::vector<int> TemplatesOfferedFor(int cycle_count) {
  std::vector<int> numbers = {kCustomTemplate};
  for (int number = 1; number < SizeOf(ModelTemplates()); ++number) {
    if (SizeOf(ModelTemplates()[number].cycles) == cycle_count) numbers.push_back(number);
  }
  return numbers;
}

// Classes do not tell a near-diploid cycle from an aneuploid one; the first match is the latter.
int DetectTemplate(std::span<const PloidyClass> ploidies) {
  // The first class is skipped unread below, which needs at least one element.
  if (ploidies.empty()) return kCustomTemplate;
  for (int number = 1; number < SizeOf(ModelTemplates()); ++number) {
    // A lone diploid leaves nothing to compare and matches number 1. Diploid followed by
    // hypodiploid matches number 5, because the template's own diploid is left out wherever it
    // stands.
    if (std::ranges::equal(OtherClasses(ModelTemplates()[number]), ploidies.subspan(1))) {
      return number;
    }
  }
  return kCustomTemplate;
}

// The name must be in the table. For another one the search stops at the end, and the result is
// the table size, which is no template's number.
int TemplateNamed(std::string_view name) {
  const auto templates = ModelTemplates();
  return static_cast<int>(std::ranges::find(templates, name, &ModelTemplate::name) -
                          templates.begin());
}

}  // namespace dravex
