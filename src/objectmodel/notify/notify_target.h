#pragma once

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "objectmodel/notify/messages.h"

namespace dravex {

class CNotifyTarget;

struct Notification {
  CNotifyTarget& sender;
  int message;
  int mode;
  const std::any& data;
  int code;

  // The data when the sender gave a T* (exactly that type, not a derived one), else null.
  template <class T>
  T* DataAs() const {
    T* const* pointer = std::any_cast<T*>(&data);
    return pointer ? *pointer : nullptr;
  }
};

// Lets objects talk without knowing each other's classes.
//
// Targets form a tree: messages can be sent down it, and queries travel up to the first owner that
// answers. Targets can also be linked for a message. Nothing here owns anything; a target that is
// destroyed leaves its tree and its links, even in the middle of a delivery.
class CNotifyTarget {
 public:
  struct Link {
    CNotifyTarget* other;
    bool is_listening;  // This end receives; the other end holds the sending record.
    int sent;
    int received;
    int priority;

    bool operator==(const Link&) const = default;
  };

  CNotifyTarget() = default;
  CNotifyTarget(const CNotifyTarget&) = delete;
  CNotifyTarget& operator=(const CNotifyTarget&) = delete;
  virtual ~CNotifyTarget();

  // With kModeDownTree, tells the children, and the children of those that do not handle it, and
  // returns false. With any other mode, tells the targets linked for `message` (or just `only`) and
  // returns whether one handled it. A message that this target is already sending is not sent.
  bool Notify(int message, int mode = kModePlain, const std::any& data = {}, int code = 0,
              const CNotifyTarget* only = nullptr);

  // Returns whether the message was handled.
  virtual bool OnNotify(const Notification& /*notification*/) { return false; }

  // The answer to a query, or nothing. Overrides answer their own ids and pass the rest on.
  virtual std::any GetData(int query) const;

  template <class T>
  std::optional<T> Query(int query) const {
    const std::any answer = GetData(query);
    const T* value = std::any_cast<T>(&answer);
    return value ? std::optional<T>(*value) : std::nullopt;
  }

  // A standard user unless an owner says otherwise.
  UserGroup QueryUserGroup() const;

  // Adopts `child`, unless it has an owner already.
  void AddChild(CNotifyTarget& child);
  void LeaveNotifyOwner();

  // From now on, whenever `source` sends `sent`, this target receives it as `received`.
  // Lower priorities hear first. Returns false when that link existed.
  bool Connect(CNotifyTarget& source, int sent, int received, int priority = kLinkPriority);
  bool Connect(CNotifyTarget& source, int message) { return Connect(source, message, message); }

  // Whether `listener` receives this target's `sent` as `received`.
  bool IsLinked(const CNotifyTarget& listener, int sent, int received) const;
  // Removes every link between the two, in both directions. Returns whether there was one.
  bool Disconnect(CNotifyTarget& other);
  // The targets that hear `message` from this one, in order.
  std::vector<CNotifyTarget*> GetListeners(int message) const;
  // The links for `message` in which this target takes part, as source or as listener.
  int CountLinks(int message) const;
  const std::vector<Link>& GetLinks() const { return links_; }

 private:
  template <class T>
  friend class WeakRef;

  void InsertLink(const Link& link);
  void DeliverToChildren(const Notification& notification);
  bool DeliverToListeners(const Notification& notification, const CNotifyTarget* only);

  CNotifyTarget* owner_ = nullptr;
  std::vector<CNotifyTarget*> children_;
  std::vector<Link> links_;
  std::vector<int> messages_in_flight_;
  std::shared_ptr<const bool> lifetime_ = std::make_shared<const bool>();
};

// A pointer to a target that becomes null when the target is destroyed.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* target) : target_(target) {
    if (target) lifetime_ = static_cast<const CNotifyTarget*>(target)->lifetime_;
  }

  T* get() const { return lifetime_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const bool> lifetime_;
};

}  // namespace dravex
