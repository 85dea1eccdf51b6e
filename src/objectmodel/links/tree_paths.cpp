/*
 * Turns tree objects into text paths and finds objects from such text. FindPath descends from a
 * container one step at a time, while a command path can also go up to an owner or across a link,
 * and can start over from the root. A dead end gives null in both.
 */
#include "objectmodel/links/tree_paths.h"

#include <algorithm>
#include <array>

#include "objectmodel/tree/brilliant_object.h"
#include "objectmodel/utilities/number_formatter.h"
#include "objectmodel/utilities/string_tokenizer.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr std::string_view kChildIdPrefix = "ChildID=";

// Follows the steps of a command path. Each gives the next object, or null for a dead end.
class CommandWalk {
 public:
  explicit CommandWalk(std::string_view commands) : tokens_(commands, "[],") {}

  // An empty command text gives the start object itself. Null from the last step is simply
  // returned; null with steps still to go ends the walk.
  CDumbObject* From(CDumbObject& start) {
    CDumbObject* current = &start;
    for (std::string command; !(command = tokens_.NextToken()).empty();) {
      if (!current) return nullptr;
      current = Step(*current, command);
    }
    return current;
  }

 private:
  CDumbObject* Step(CDumbObject& current, std::string_view command) {
    if (command == "GET_PARENT") return current.GetOwner();
    if (command == "GET_LINK") return current.GetLink();

    // The two commands above take no argument and must come first, or this would swallow the
    // command after them.
    const std::string argument = tokens_.NextToken();
    if (argument.empty()) return nullptr;
    if (command == "FIND_PATH") return ResolvePath(argument);
    // Null for a plain number, which GET_CHILD then reads as the position itself.
    int* index = FindRegister(argument);
    if (command == "SET_CHILD_INDEX") {
      if (!index || !current.GetOwner()) return nullptr;
      *index = current.GetOwner()->IndexOfChild(current);
      // The walk stays where it is and only remembers the position.
      // "[SET_CHILD_INDEX,INDEX1][GET_PARENT][GET_LINK][GET_CHILD,INDEX1]" thus finds the child at
      // the same position under the parent's link target.
      return &current;
    }

    auto* container = dynamic_cast<CSmartObject*>(&current);
    if (!container) return nullptr;
    if (command == "GET_CHILD") return container->GetChildAt(index ? *index : StrToInt(argument));
    if (command == "GET_CHILD_WITH_ID") {
      return container->FindChildByClassID(ClassIdFromName(argument));
    }
    return command == "FIND" ? container->FindByName(argument) : nullptr;
  }

  int* FindRegister(std::string_view name) {
    for (int i = 0; i < SizeOf(registers_); ++i) {
      if (name == Format("INDEX%d", i + 1)) return &registers_[i];
    }
    return nullptr;
  }

  CStringTokenizer tokens_;
  std::array<int, 3> registers_ = {-1, -1, -1};
};

}  // namespace

std::string GetChildIdText(const CSmartObject& owner, const CDumbObject& child) {
  return Format("%s%d", kChildIdPrefix, owner.IndexOfChild(child));
}

std::string GetIdPath(const CSmartObject& owner, const CDumbObject& child) {
  return owner.GetPath() + '/' + GetChildIdText(owner, child);
}

std::string GetFullIdPath(const CDumbObject& object) {
  const CSmartObject* owner = object.GetOwner();
  // The root contributes no text, so the child at position 2 of "Files" under the root gives
  // "/Files/ChildID=2", which ResolvePath can follow from the root.
  if (!owner) return {};
  return GetFullIdPath(*owner) + '/' +
         (owner->HasChildrenOfOneClass() ? GetChildIdText(*owner, object) : object.GetName());
}

CDumbObject* FindPath(CSmartObject& start, std::string_view path, bool recursive,
                      const std::optional<PropertyTest>& test) {
  CDumbObject* found = nullptr;
  for (CSmartObject* container = &start; container; container = found->AsContainer()) {
    // The minimum covers a rest made only of separators, where the search gives npos: "A/" ends at
    // A. An empty path finds nothing.
    path.remove_prefix(std::min(path.find_first_not_of('/'), path.size()));
    if (path.empty()) break;

    const std::string_view step = path.substr(0, path.find('/'));
    // The whole rest is tried as one name before it is split, so such a child wins over a descent
    // through its first part.
    if (step.size() < path.size()) {
      // A keyword such as "USER_S/G2" has the separator in its own name.
      if (CDumbObject* whole = container->FindChildByName(path, test)) return whole;
    }
    // "ChildID=12" takes the child at position 12; the property test applies only to steps by
    // name.
    found = Contains(step, kChildIdPrefix)
                ? container->GetChildAt(CNumberFormatter::SplitTrailingNumber(step).number)
                : container->FindByName(step, recursive, test);
    // Must leave before the loop header asks the missing object for its container.
    if (!found) break;
    path.remove_prefix(step.size());
  }
  return found;
}

CDumbObject* ResolvePath(std::string_view path) {
  CRootBrilliant* root = CRootBrilliant::Current();
  return root ? FindPath(*root, path) : nullptr;
}

CDumbObject* ResolveCommandPath(CDumbObject& start, std::string_view commands) {
  return CommandWalk(commands).From(start);
}

}  // namespace dravex
