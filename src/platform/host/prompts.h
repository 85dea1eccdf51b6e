#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/storage/files.h"

namespace dravex {

enum class MessageIcon { kNone, kInformation, kQuestion, kWarning, kError };
enum class Buttons { kOkCancel, kYesNo, kYesNoCancel };
enum class Answer { kOk, kCancel, kYes, kNo };

struct Message {
  std::string text;
  std::string title;  // Empty for the program's name.
  MessageIcon icon = MessageIcon::kWarning;
};

struct Question {
  std::string text;
  std::string title;  // Empty for the program's name.
  Buttons buttons = Buttons::kYesNo;
  Answer preselected = Answer::kYes;
  MessageIcon icon = MessageIcon::kQuestion;
};

// In these requests an empty title or prompt stands for the dialog's own.
struct Choice {
  std::string title;
  std::string prompt;
  std::vector<std::string> items;
  int preselected = 0;
};

struct TextRequest {
  std::string title;
  std::string prompt;
  std::string text;
  bool single_line = false;
};

struct FileRequest {
  enum class Mode { kOpen, kSave, kFolder };

  Mode mode = Mode::kOpen;
  std::string title;
  Path folder;
  std::string file_name;
  std::string filter = "All Files (*.*)|*.*||";
  std::string default_extension;  // Without the dot.
  bool confirm_overwrite = true;
};

// Messages and questions in the middle of an operation. A cancelled request gives nothing.
class Prompts {
 public:
  virtual ~Prompts() = default;

  virtual void Tell(const Message& message) = 0;
  virtual Answer Ask(const Question& question) = 0;
  // A longer text, in a window that scrolls.
  virtual void ShowText(const std::string& text) = 0;
  // The index of one of many items, shown as a list.
  virtual std::optional<int> ChooseItem(const Choice& choice) = 0;
  // The index of one of a few items, shown as radio buttons.
  virtual std::optional<int> ChooseOption(const Choice& choice) = 0;
  virtual std::optional<std::string> EnterText(const TextRequest& request) = 0;
  virtual std::optional<Path> ChooseFile(const FileRequest& request) = 0;

  bool Confirm(const std::string& text, const std::string& title = {}) {
    return Ask({.text = text, .title = title}) == Answer::kYes;
  }
};

// For runs without a display, which must never wait for anyone: texts go to standard error, the
// preselected answer is taken, and a request for a file is cancelled.
class UnattendedPrompts : public Prompts {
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
