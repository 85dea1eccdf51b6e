/*
 * Keeps links as path texts until the objects they name can be found, then connects them in
 * rounds. PostPendingLink adds a child for each link, and ResolveLinks tries every child once per
 * round and deletes those that are finished with. A link normally takes two rounds, one to attach
 * it and one to complete it.
 */
#include "objectmodel/links/smart_all_links.h"

#include "objectmodel/links/tree_paths.h"
#include "objectmodel/tree/object_editor.h"

namespace dravex {
namespace {

const TreeClassRegistration<CSmartLink> kLinkRegistration;
const TreeClassRegistration<CSmartAllLinks> kCollectorRegistration;

constexpr int kDefaultRetryThreshold = 10;

WeakRef<CSmartAllLinks>& ProgramCollector() {
  static WeakRef<CSmartAllLinks> collector;
  return collector;
}

}  // namespace

void CSmartLink::Serialize(Archive& archive) {
  CDumbObject::Serialize(archive);
  archive.Version(0);
}

CSmartAllLinks::CSmartAllLinks() { SetColumns(); }

// Only this constructor registers the object; the default one leaves the current collector in
// place.
CSmartAllLinks::CSmartAllLinks(std::string_view name) : TreeClass(name) {
  SetColumns();
  ProgramCollector() = this;
}

CSmartAllLinks* CSmartAllLinks::Collector() { return ProgramCollector().get(); }

void CSmartAllLinks::SetColumns() {
  ClearColumns();
  AddColumn(property::kName);
  AddColumn(property::kDescription, "Path");
  AddColumn(property::kValue, "Code");
}

void CSmartAllLinks::PostPendingLink(std::string_view source_path, std::string_view command) {
  AddChild(std::make_unique<CSmartLink>(source_path, command));
}

bool CSmartAllLinks::ResolveLinks() {
  const std::vector<CSmartLink*> pending_links = GetChildren<CSmartLink>();
  for (CSmartLink* pending : pending_links) {
    // Deletion waits until the loop is over, so the pointers in the list stay valid.
    if (Resolve(*pending)) pending->FlagForDeletion();
  }
  PurgeFlaggedChildren();
  // Still true for a round that finished the last link; only a round that starts with none returns
  // false.
  return !pending_links.empty();
}

bool CSmartAllLinks::Resolve(CSmartLink& pending) {
  const WeakRef<CDumbObject> source = ResolvePath(pending.GetName());
  CDumbObject* target =
      source ? ResolveCommandPath(*source.get(), pending.GetDescription()) : nullptr;
  if (!source || !target) {
    // The count is compared before it is raised: with a threshold of 10, eleven failures keep the
    // link and the twelfth drops it.
    return pending.retries_++ > GetIntProperty("RetryThreshold", kDefaultRetryThreshold);
  }

  // The link is completed in the next round, when every chain that it is part of has its links.
  if (!source->GetLink()) return !source->AttachLink(*target);

  if (source->GetLinkType() == LinkType::kStandIn) {
    source->Connect(target->FindLinkRoot(), NOTIFY_LINK);
  } else if (source->GetLinkType() == LinkType::kReference) {
    source->SetLink(*target, LinkType::kReference);
  } else {
    return false;
  }
  // Tested again in case making the link has destroyed the source.
  if (source) source->Remove(property::kChildIdPath);
  return true;
}

bool CSmartAllLinks::Edit(ObjectEditor& editor) {
  return editor.ShowChildren(*this, {.buttons = list_button::kEdit | list_button::kHelp});
}

}  // namespace dravex
