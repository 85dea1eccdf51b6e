// The colours of components: the user's choices in the profile, and the built-in ones by name.
#include <algorithm>
#include <string>
#include <vector>

#include "model/definition/model_definition.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr ComponentColor kDebrisColor{Rgb(192, 192, 250)};
constexpr ComponentColor kAggregatesColor{Rgb(192, 250, 192)};
constexpr ComponentColor kApoptosisColor{Rgb(0, 250, 250)};
constexpr ComponentColor kPeakColor{Rgb(250, 0, 0)};
constexpr ComponentColor kSPhaseColor{Rgb(0, 0, 255), 2};
constexpr ComponentColor kOtherColor{Rgb(64, 64, 64)};

// The digit that numbers a standard or a cycle in its name; 1 when there is none.
int OrdinalAt(std::string_view name, std::size_t position) {
  if (position >= name.size() || !IsDigit(name[position])) return 1;
  return std::max(name[position] - '0', 1);
}

// Each further standard is a lighter grey.
ComponentColor StandardColor(std::string_view name) {
  const int grey = 128 + std::min((OrdinalAt(name, name.size() - 1) - 1) * 64, 127);
  return {Rgb(grey, grey, grey)};
}

// Each further cycle is a little darker, and its S phase has the next hatch.
ComponentColor AneuploidColor(std::string_view name) {
  const int ordinal = OrdinalAt(name, 2);
  const int level = 255 - std::min((ordinal - 1) * 32, 255);
  if (Contains(name, "S")) return {Rgb(0, 0, level), std::max(4 - ordinal, 0)};
  return {Rgb(250, level, 0)};
}

ComponentColor BuiltInColor(std::string_view name) {
  if (EqualsNoCase(name, "Debris")) return kDebrisColor;
  if (EqualsNoCase(name, "Aggregates")) return kAggregatesColor;
  if (Contains(name, "Standard")) return StandardColor(name);
  if (EqualsNoCase(name, "Apoptosis")) return kApoptosisColor;
  if (Contains(name, "Dip")) return Contains(name, "S") ? kSPhaseColor : kPeakColor;
  if (Contains(name, "An")) return AneuploidColor(name);
  if (Contains(name, "G0G1") || Contains(name, "G2M")) return kPeakColor;
  return Contains(name, "S-Phase") ? kSPhaseColor : kOtherColor;
}

}  // namespace

ComponentColor CModelDefinition::GetDefaultComponentColor(std::string_view name) {
  const std::string entry = Host().profile.GetString(kColorsSection, name);
  if (entry.empty()) return BuiltInColor(name);

  std::vector<std::string> numbers = Split(entry, ',');
  std::erase(numbers, "");
  numbers.resize(2);
  return {.color = static_cast<Color>(StrToInt64(numbers[0])),
          .hatch = StrToInt(numbers[1]),
          .from_profile = true};
}

void CModelDefinition::SaveComponentColor(std::string_view name, Color color, int hatch) {
  Host().profile.WriteString(kColorsSection, name, Format("%u,%d", color, hatch));
}

void CModelDefinition::RemoveComponentColor(std::string_view name) {
  Host().profile.RemoveKey(kColorsSection, name);
}

}  // namespace dravex
