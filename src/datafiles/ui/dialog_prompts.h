#pragma once

#include "platform/host/prompts.h"

namespace dravex {

// Asks with message boxes, the stock dialogs and the program's file dialog.
class DialogPrompts final : public Prompts {
 public:
  void Tell(const Message& message) override;
  Answer Ask(const Question& question) override;
  void ShowText(const std::string& text) override;
  std::optional<int> ChooseItem(const Choice& choice) override;
  std::optional<int> ChooseOption(const Choice& choice) override;
  std::optional<std::string> EnterText(const TextRequest& request) override;
  std::optional<Path> ChooseFile(const FileRequest& request) override;
};

}  // namespace dravex
