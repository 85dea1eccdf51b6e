#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "objectmodel/tree/smart_object.h"

// What lists and trees have in common when they show tree objects.
namespace dravex {

// Whether a container wants to refresh its children before a tree shows them.
inline constexpr const char* kUpdateProperty = "Update";

// The names of the icons from which "ImageIndex" picks.
using IconStrip = std::span<const std::string_view>;

// A query for an IconStrip, which a container answers to give its descendants other icons.
inline constexpr int DATA_ICONS = 7;

// The icon at `index` of the object's strip; beyond the strip, that of a leaf or a container.
std::string_view ObjectIcon(const CDumbObject& object, int index);
std::string_view ObjectIcon(const CDumbObject& object);

// A developer's switch: lists and trees hide nothing, and child lists offer "Details...".
bool IsShowingAll();
void SetShowAll(bool show_all);

// The children to display, which may be stand-ins.
std::vector<CDumbObject*> VisibleChildren(const CSmartObject& container);

// Texts that start with a number come first, by that number; the others ignore case.
int CompareNames(std::string_view a, std::string_view b);

}  // namespace dravex
