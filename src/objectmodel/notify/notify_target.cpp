#include "objectmodel/notify/notify_target.h"

#include <algorithm>
#include <utility>

namespace dravex {

CNotifyTarget::~CNotifyTarget() {
  LeaveNotifyOwner();
  for (CNotifyTarget* child : children_) child->owner_ = nullptr;
  while (!links_.empty()) Disconnect(*links_.back().other);
}

bool CNotifyTarget::Notify(int message, int mode, const std::any& data, int code,
                           const CNotifyTarget* only) {
  const WeakRef<CNotifyTarget> self(this);
  bool handled = false;
  if (std::ranges::find(messages_in_flight_, message) == messages_in_flight_.end()) {
    messages_in_flight_.push_back(message);
    const Notification notification{*this, message, mode, data, code};
    if (mode == kModeDownTree) {
      DeliverToChildren(notification);
    } else {
      handled = DeliverToListeners(notification, only);
    }
  }
  // Any call that returns, a refused one too, lets every message through again.
  if (self) messages_in_flight_.clear();
  return handled;
}

// Handlers may delete any target and any link, so both deliveries work from a copy and look again
// before each call.
void CNotifyTarget::DeliverToChildren(const Notification& notification) {
  const WeakRef<CNotifyTarget> self(this);
  const std::vector<WeakRef<CNotifyTarget>> children(children_.begin(), children_.end());
  for (const WeakRef<CNotifyTarget>& child : children) {
    if (!self) return;
    if (!child || child->owner_ != this || child->OnNotify(notification) || !child) continue;
    child->Notify(notification.message, notification.mode, notification.data, notification.code);
  }
}

bool CNotifyTarget::DeliverToListeners(const Notification& notification,
                                       const CNotifyTarget* only) {
  const WeakRef<CNotifyTarget> self(this);
  bool handled = false;
  for (const Link& link : std::vector(links_)) {
    if (link.is_listening || link.sent != notification.message) continue;
    if (only && link.other != only) continue;
    if (!self) break;
    if (std::ranges::find(links_, link) == links_.end()) continue;
    Notification received = notification;
    received.message = link.received;
    handled |= link.other->OnNotify(received);
  }
  return handled;
}

std::any CNotifyTarget::GetData(int query) const {
  return owner_ ? owner_->GetData(query) : std::any();
}

UserGroup CNotifyTarget::QueryUserGroup() const {
  return Query<UserGroup>(QUERY_USER_GROUP).value_or(UserGroup::kStandard);
}

void CNotifyTarget::AddChild(CNotifyTarget& child) {
  if (child.owner_) return;
  child.owner_ = this;
  children_.push_back(&child);
}

void CNotifyTarget::LeaveNotifyOwner() {
  if (!owner_) return;
  // Containers delete their children last first, so searching from the end finds each at once.
  std::vector<CNotifyTarget*>& siblings = std::exchange(owner_, nullptr)->children_;
  siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
}

bool CNotifyTarget::Connect(CNotifyTarget& source, int sent, int received, int priority) {
  if (source.IsLinked(*this, sent, received)) return false;
  InsertLink({&source, true, sent, received, priority});
  source.InsertLink({this, false, sent, received, priority});
  return true;
}

void CNotifyTarget::InsertLink(const Link& link) {
  links_.insert(std::ranges::upper_bound(links_, link.priority, {}, &Link::priority), link);
}

bool CNotifyTarget::IsLinked(const CNotifyTarget& listener, int sent, int received) const {
  return std::ranges::any_of(links_, [&](const Link& link) {
    return link.other == &listener && !link.is_listening && link.sent == sent &&
           link.received == received;
  });
}

bool CNotifyTarget::Disconnect(CNotifyTarget& other) {
  const auto removed =
      std::erase_if(links_, [&](const Link& link) { return link.other == &other; });
  std::erase_if(other.links_, [&](const Link& link) { return link.other == this; });
  return removed > 0;
}

std::vector<CNotifyTarget*> CNotifyTarget::GetListeners(int message) const {
  std::vector<CNotifyTarget*> listeners;
  for (const Link& link : links_) {
    if (!link.is_listening && link.sent == message) listeners.push_back(link.other);
  }
  return listeners;
}

int CNotifyTarget::CountLinks(int message) const {
  return static_cast<int>(std::ranges::count(links_, message, &Link::sent));
}

}  // namespace dravex
