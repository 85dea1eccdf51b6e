#include "propertyui/object_diagnostics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "objectmodel/tree/smart_object.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

std::string WithAddress(const std::string& text, const void* address) {
  return Format("%s [%016X]", text, reinterpret_cast<std::uintptr_t>(address));
}

std::string LinkTypeText(const CDumbObject& object) {
  switch (static_cast<LinkType>(object.GetIntProperty(property::kLinkType))) {
    case LinkType::kNone:
      return "INDEPENDENT";
    case LinkType::kStandIn:
      return "LINK";
    case LinkType::kReference:
      return "SIMILAR";
  }
  return "UNKNOWN";
}

const CDumbObject* LinkTarget(const CDumbObject& object) {
  return object.GetLinkType() == LinkType::kStandIn ? &object.FindLinkRoot() : object.GetLink();
}

void AddMapLines(const CDumbObject& object, std::vector<std::string>& lines) {
  lines.insert(lines.end(),
               {object.GetName(), object.GetDescription(), std::string(object.GetClassName())});
  const CDumbObject* target = LinkTarget(object);
  if (target && object.GetLinkType() != LinkType::kNone) {
    const bool stands_in = object.GetLinkType() == LinkType::kStandIn;
    lines.insert(lines.end(), {stands_in ? "Link" : "SimilarLink", target->GetPath()});
  } else {
    lines.emplace_back("None");
  }
  for (const LinkRecord& record : GetLinkRecords(object)) {
    lines.insert(lines.end(), {"Notification", Format("%d", record.message),
                               Format("%d", record.code), record.target});
  }

  const auto* container = dynamic_cast<const CSmartObject*>(&object);
  const auto children = container ? container->GetChildren() : std::vector<CDumbObject*>();
  lines.push_back(Format("%d", children.size()));
  if (children.empty()) return;
  const int first_class = children.front()->GetIntProperty(property::kClassId);
  const bool homogeneous = std::ranges::all_of(children, [first_class](const CDumbObject* child) {
    return child->GetIntProperty(property::kClassId) == first_class;
  });
  lines.emplace_back(homogeneous ? "Homogeneous" : "Heterogeneous");
  for (const CDumbObject* child : children) AddMapLines(*child, lines);
}

}  // namespace

ObjectSummary Summarize(const CDumbObject& object) {
  const CSmartObject* owner = object.GetOwner();
  const CSmartObject* container = object.AsContainer();
  const CDumbObject* target = LinkTarget(object);
  return {
      .title = Format("Properties for %s[Name=%s,ID=%d]", object.GetName(), object.GetClassName(),
                      object.GetIntProperty(property::kClassId)),
      .name = WithAddress(object.GetName(), &object),
      .path = object.GetPath(),
      .parent = WithAddress(owner ? owner->GetPath() : "None", owner),
      .link_type = LinkTypeText(object),
      .link = target ? target->GetName() + ": " + target->GetPath() : "None",
      .size = object.GetMemorySize(false),
      .tree_size = object.GetMemorySize(true),
      .descendants = container ? container->CountDescendants() : 0,
  };
}

void SetPropertyFromText(CDumbObject& object, std::string_view name, std::string_view text) {
  using Type = CKmrVariant::Type;
  const CKmrVariant* value = object.Find(name);
  if (!value) return;
  switch (value->GetType()) {
    case Type::kEmpty:
    case Type::kText:
      return object.SetString(name, text);
    case Type::kInt:
      return object.SetInt(name, StrToInt(text));
    case Type::kColor:
      return object.SetColor(name, static_cast<Color>(StrToInt64(text)));
    case Type::kDouble:
      return object.SetDouble(name, StrToDouble(text));
    default:
      return;
  }
}

std::vector<LinkRecord> GetLinkRecords(const CNotifyTarget& target) {
  std::vector<LinkRecord> records;
  for (const CNotifyTarget::Link& link : target.GetLinks()) {
    const auto* other = dynamic_cast<const CDumbObject*>(link.other);
    records.push_back({.target = other ? other->GetPath() : "Unknown",
                       .message = link.is_listening ? -link.received : link.sent,
                       .code = link.is_listening ? link.sent : link.received});
  }
  return records;
}

std::string DescribeMessage(int message) {
  const std::int64_t number = std::abs(std::int64_t{message});
  std::string_view name;
  if (number == NOTIFY_LINK) name = "DUMB_SYSTEM_IS_DELETING";
  if (number == NOTIFY_CHANGED) name = "UPDATE";
  if (number == NOTIFY_CHILDREN_CHANGED) name = "SAME_NUMBER_OF_CHILDREN";
  return Format("%d [%s]", message, name);
}

std::string FormatMap(const CDumbObject& object) {
  std::vector<std::string> lines;
  AddMapLines(object, lines);
  std::string map;
  for (const std::string& line : lines) map += AsSingleField(line) + "\r\n";
  return map;
}

void MakeMapFile(const CDumbObject& object) {
  // A name may come from a file, and must not lead out of the folder.
  std::string name = AsSingleField(object.GetName());
  std::ranges::replace_if(
      name, [](char c) { return c == '/' || c == '\\' || c == '\0'; }, '_');
  try {
    ReplaceFile(name + ".smp", AsBytes(EncodeStoredText(FormatMap(object))));
    Host().prompts.Tell({.text = "Done", .icon = MessageIcon::kInformation});
  } catch (const FileError& error) {
    Host().prompts.Tell({.text = error.what()});
  }
}

}  // namespace dravex
