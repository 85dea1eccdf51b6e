#include "propertyui/lists/object_display.h"

#include <array>

#include "objectmodel/utilities/number_formatter.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr int kContainerImage = 0;
constexpr int kLeafImage = 1;

constexpr std::array<std::string_view, 10> kObjectIcons = {
    "object_container", "object_item",  "object_settings", "object_table", "object_cycle",
    "object_peak",      "object_group", "object_list",     "object_link",  "object_root",
};

bool& ShowAllSwitch() {
  static bool show_all = false;
  return show_all;
}

}  // namespace

std::string_view ObjectIcon(const CDumbObject& object, int index) {
  const IconStrip strip = object.Query<IconStrip>(DATA_ICONS).value_or(IconStrip(kObjectIcons));
  if (!IsIndexOf(strip, index)) index = object.AsContainer() ? kContainerImage : kLeafImage;
  return strip[index];
}

std::string_view ObjectIcon(const CDumbObject& object) {
  return ObjectIcon(object, object.GetIntProperty(property::kImageIndex, kLeafImage));
}

bool IsShowingAll() { return ShowAllSwitch(); }
void SetShowAll(bool show_all) { ShowAllSwitch() = show_all; }

std::vector<CDumbObject*> VisibleChildren(const CSmartObject& container) {
  std::vector<CDumbObject*> children = container.GetChildren();
  if (IsShowingAll()) return children;
  std::erase_if(children, [](const CDumbObject* child) {
    return !child->FindLinkRoot().GetFlagProperty(property::kSearchMode, true);
  });
  return children;
}

int CompareNames(std::string_view a, std::string_view b) {
  const std::optional<int> first = CNumberFormatter::ParseLeadingNumber(a);
  const std::optional<int> second = CNumberFormatter::ParseLeadingNumber(b);
  if (first && second) return (*first > *second) - (*first < *second);
  if (first || second) return first ? -1 : 1;
  return CompareNoCase(a, b);
}

}  // namespace dravex
