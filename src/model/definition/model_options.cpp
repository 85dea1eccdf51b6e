/*
 * Corrects AutoDebris settings on copies, so the settings it is called on stay as they were.
 */
#include "model/definition/model_options.h"

#include <algorithm>

namespace dravex {

AutoDebrisSettings AutoDebrisSettings::Limited() const {
  return {.resolution = std::clamp(resolution, kMinResolution, kMaxResolution),
          .first_cut = std::clamp(first_cut, 1, kMaxFirstCut),
          .second_cut = std::clamp(second_cut, 0, kMaxSecondCut),
          .third_cut = std::clamp(third_cut, 0, kMaxThirdCut)};
}

AutoDebrisSettings AutoDebrisSettings::WithOrderedCuts() const {
  AutoDebrisSettings ordered = *this;
  if (second_cut < first_cut) ordered.second_cut = 0;
  // Cuts of 2, 1 and 12 become 2, 0 and 0, since losing the second also drops the third. Equal
  // neighbours stay on.
  if (ordered.second_cut == 0 || third_cut < second_cut) ordered.third_cut = 0;
  return ordered;
}

}  // namespace dravex
