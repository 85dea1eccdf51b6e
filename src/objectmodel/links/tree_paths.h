#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "objectmodel/tree/smart_object.h"

// Naming tree objects by text. A path is names or "ChildID=<position>" joined by "/"; a command
// path is a list of steps such as "[GET_PARENT][GET_LINK][GET_CHILD,2]".
namespace dravex {

std::string GetChildIdText(const CSmartObject& owner, const CDumbObject& child);

// The owner's "Path" and the child's position.
std::string GetIdPath(const CSmartObject& owner, const CDumbObject& child);
// From the top of the tree: by position among siblings of one class, else by name.
std::string GetFullIdPath(const CDumbObject& object);

// A path that meets a leaf before its end gives that leaf. A name may itself hold "/".
CDumbObject* FindPath(CSmartObject& start, std::string_view path, bool recursive = false,
                      const std::optional<PropertyTest>& test = {});
// FindPath from the root of the object tree.
CDumbObject* ResolvePath(std::string_view path);

CDumbObject* ResolveCommandPath(CDumbObject& start, std::string_view commands);

}  // namespace dravex
