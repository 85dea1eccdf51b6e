/*
 * Checks how notifications travel along links and down the tree, using listeners that write their
 * name and the message number to one shared log. The log shows both who was reached and in which
 * order. A listener can also claim a message or run an action while it is being notified, which is
 * how the tests send again or delete objects in the middle of a delivery.
 */
#include "objectmodel/notify/notify_target.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace dravex {
namespace {

struct Listener final : CNotifyTarget {
  Listener(std::string& log, char name) : log(log), name(name) {}

  bool OnNotify(const Notification& notification) override {
    log += name + std::to_string(notification.message) + ' ';
    // The result and the action are copied first, because the action may delete this listener, and
    // then no member may be touched.
    const bool result = handles;
    if (const auto copy = action) copy();
    return result;
  }

  std::string& log;
  char name;
  bool handles = false;
  std::function<void()> action;
};

class NotifyTargetTest : public testing::Test {
 protected:
  // Declared before the listeners, which hold a reference to it.
  std::string log_;
  Listener source_{log_, 's'};
  Listener a_{log_, 'a'};
  Listener b_{log_, 'b'};
  Listener c_{log_, 'c'};
};

TEST_F(NotifyTargetTest, LinksAreOneWayOrderedAndRenumbered) {
  a_.Connect(source_, 0, 10);
  // The extra 5 puts b ahead of a, although a was linked first. Each link also gives its own
  // number for message 0, here 20.
  b_.Connect(source_, 0, 20, 5);
  c_.Connect(source_, 0, 30);
  EXPECT_FALSE(a_.Connect(source_, 0, 10));
  EXPECT_EQ(a_.CountLinks(0), 1);
  b_.handles = true;

  EXPECT_TRUE(source_.Notify(0));
  // Adds nothing to the log: a listens to the source, not the other way round.
  a_.Notify(0);
  // Naming c as the target leaves a and b out, which accounts for the second "c30".
  source_.Notify(0, kModePlain, {}, 0, &c_);
  EXPECT_EQ(log_, "b20 a10 c30 c30 ");
}

TEST_F(NotifyTargetTest, AHandledMessageGoesNoFurtherDown) {
  source_.AddChild(a_);
  a_.AddChild(b_);
  source_.AddChild(c_);
  source_.Notify(1, kModeDownTree);
  // Once a handles the message its child b is skipped, but a's sibling c still gets it.
  a_.handles = true;
  EXPECT_FALSE(source_.Notify(2, kModeDownTree));
  EXPECT_EQ(log_, "a1 b1 c1 a2 c2 ");
}

TEST_F(NotifyTargetTest, AMessageIsNotSentInsideItself) {
  a_.Connect(source_, 1);
  // Sending message 1 again from inside its own delivery reaches nobody, so the log has one entry
  // and there is no endless recursion.
  a_.action = [&] { source_.Notify(1); };
  source_.Notify(1);
  EXPECT_EQ(log_, "a1 ");
}

TEST_F(NotifyTargetTest, HandlersMayDeleteAnyone) {
  for (const int mode : {kModePlain, kModeDownTree}) {
    log_.clear();
    auto sender = std::make_unique<Listener>(log_, 's');
    std::unique_ptr<Listener> listeners[4];
    for (int i = 0; i < 4; ++i) {
      listeners[i] = std::make_unique<Listener>(log_, 'a' + i);
      listeners[i]->Connect(*sender, 1);
      // Being both linked and a child lets the same listeners serve the plain and the down-tree
      // round.
      sender->AddChild(*listeners[i]);
    }
    // a deletes b and then itself, so b is never reached. c then deletes the sender, which ends
    // the delivery before the fourth listener.
    listeners[0]->action = [&] { listeners[1] = nullptr, listeners[0] = nullptr; };
    listeners[2]->action = [&] { sender = nullptr; };
    sender->Notify(1, mode);
    EXPECT_EQ(log_, "a1 c1 ");
    EXPECT_EQ(listeners[3]->CountLinks(1), 0);
  }
}

}  // namespace
}  // namespace dravex
