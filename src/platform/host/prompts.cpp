/*
 * Answers requests at once from the defaults that they carry, and prints them so that the output
 * shows what was asked. Requests for an item or a text also print the value taken, in square
 * brackets.
 */
#include "platform/host/prompts.h"

#include <algorithm>
#include <iostream>

#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

void Print(const std::string& title, const std::string& text) {
  std::cerr << (title.empty() ? kProgramName : title) << ": " << text << '\n';
}

}  // namespace

void UnattendedPrompts::Tell(const Message& message) { Print(message.title, message.text); }

Answer UnattendedPrompts::Ask(const Question& question) {
  Print(question.title, question.text);
  return question.preselected;
}

void UnattendedPrompts::ShowText(const std::string& text) { Print({}, text); }

std::optional<int> UnattendedPrompts::ChooseItem(const Choice& choice) {
  if (choice.items.empty()) return std::nullopt;
  // An index out of range moves to the nearest item: 7 among 3 items becomes 2. The empty list has
  // to be gone by now, as std::clamp needs bounds in order.
  const int index = std::clamp(choice.preselected, 0, SizeOf(choice.items) - 1);
  Print(choice.title, Format("%s [%s]", choice.prompt, choice.items[index]));
  return index;
}

std::optional<int> UnattendedPrompts::ChooseOption(const Choice& choice) {
  return ChooseItem(choice);
}

std::optional<std::string> UnattendedPrompts::EnterText(const TextRequest& request) {
  Print(request.title, Format("%s [%s]", request.prompt, request.text));
  // An empty text is still an answer, unlike the nullopt of a cancelled request.
  return request.text;
}

std::optional<Path> UnattendedPrompts::ChooseFile(const FileRequest& request) {
  Print(request.title, "A file cannot be chosen without a display.");
  return std::nullopt;
}

}  // namespace dravex
