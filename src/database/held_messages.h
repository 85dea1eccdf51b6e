#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host.h"

namespace dravex {

// Passes every message and question on to other prompts; a class that derives from it answers
// some of them itself.
class PassedOnPrompts : public Prompts {
 public:
  explicit PassedOnPrompts(Prompts& outer) : outer_(outer) {}

  void Tell(const Message& message) override { outer_.Tell(message); }
  Answer Ask(const Question& question) override { return outer_.Ask(question); }
  void ShowText(const std::string& text) override { outer_.ShowText(text); }
  std::optional<int> ChooseItem(const Choice& choice) override { return outer_.ChooseItem(choice); }
  std::optional<int> ChooseOption(const Choice& choice) override {
    return outer_.ChooseOption(choice);
  }
  std::optional<std::string> EnterText(const TextRequest& request) override {
    return outer_.EnterText(request);
  }
  std::optional<Path> ChooseFile(const FileRequest& request) override {
    return outer_.ChooseFile(request);
  }

 private:
  Prompts& outer_;
};

// Holds back what is told and passes every question on. A message that stood while work is half
// done (files that disagree, a progress window over the list) would leave it so after a kill or a
// logout, and would say what is not yet true.
class HeldMessages final : public PassedOnPrompts {
 public:
  using PassedOnPrompts::PassedOnPrompts;

  void Tell(const Message& message) override { held_.push_back(message); }
  std::vector<Message> Take() { return std::exchange(held_, {}); }

 private:
  std::vector<Message> held_;
};

// For as long as it lives, what is told is held back, to be taken and said when the work is done.
class HoldingMessages {
 public:
  HoldingMessages() : held_(Host().prompts), scope_(Holding(held_)) {}
  HoldingMessages(const HoldingMessages&) = delete;
  HoldingMessages& operator=(const HoldingMessages&) = delete;

  std::vector<Message> Take() { return held_.Take(); }

 private:
  static HostServices Holding(Prompts& held) {
    const HostServices& outer = Host();
    return {held,         outer.profile, outer.clock,  outer.events,
            outer.status, outer.shell,   outer.folders};
  }

  HeldMessages held_;
  HostScope scope_;
};

}  // namespace dravex
