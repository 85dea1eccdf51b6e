/*
 * Puts the surroundings of a program under a test's control: a temporary folder, prompts answered
 * from queues, a clock set by hand, timers that fire when told to, and a shell that only records.
 * A test fills the queues beforehand, calls Tick to let timers and deferred work run, and then
 * reads what was recorded. TestHost joins these over one folder.
 */
#include "support/test_host.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <utility>

namespace dravex {
namespace {

// Each queued entry is used once, in order. It leaves the queue before the caller acts on it,
// which lets deferred work queue more work while it runs.
template <class T>
T TakeOr(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T first = std::move(queue.front());
  queue.pop_front();
  return first;
}

// Owns the callback, while the event loop keeps only a weak reference, so destroying the timer
// stops it.
struct ManualTimer final : Timer {
  std::shared_ptr<std::function<void()>> tick;
};

Folders MakeFolders(const Path& parent) {
  Folders folders{parent / "config", parent / "data", parent / "help"};
  for (const Path& folder : {folders.config, folders.data, folders.help}) {
    std::filesystem::create_directories(folder);
  }
  return folders;
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
  std::string name = std::filesystem::temp_directory_path() / "dravex-test-XXXXXX";
  if (!mkdtemp(name.data())) throw FileError(FileError::Step::kOpen, name, errno);
  path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

Path TemporaryFolder::Write(const Path& name, std::string_view contents) const {
  Path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << contents;
  return file;
}

std::string TemporaryFolder::Read(const Path& name) const {
  return std::string(AsChars(TryReadFile(path_ / name).value_or(Bytes())));
}

void ScriptedPrompts::Tell(const Message& message) { shown.push_back(message); }

Answer ScriptedPrompts::Ask(const Question& question) {
  shown.push_back({question.text, question.title, question.icon});
  return TakeOr(answers, question.preselected);
}

void ScriptedPrompts::ShowText(const std::string& text) { shown.push_back({text}); }

std::optional<int> ScriptedPrompts::ChooseItem(const Choice& choice) {
  choices_shown.push_back(choice);
  return TakeOr(choices, {choice.preselected});
}

std::optional<std::string> ScriptedPrompts::EnterText(const TextRequest& request) {
  return TakeOr(texts, {request.text});
}

std::optional<Path> ScriptedPrompts::ChooseFile(const FileRequest& request) {
  file_requests.push_back(request);
  return TakeOr(files, {});
}

std::vector<std::string> ScriptedPrompts::TakeTexts() {
  std::vector<std::string> result;
  // The exchange empties the list, so the next call returns only messages shown after this one.
  for (const Message& message : std::exchange(shown, {})) result.push_back(message.text);
  return result;
}

void ManualClock::SetLocalTime(const LocalTime& time) {
  // std::tm counts months from 0 and years from 1900, so September 2005 becomes 8 and 105. The -1
  // leaves mktime to work out daylight saving.
  std::tm fields{.tm_sec = time.second,
                 .tm_min = time.minute,
                 .tm_hour = time.hour,
                 .tm_mday = time.day,
                 .tm_mon = time.month - 1,
                 .tm_year = time.year - 1900,
                 .tm_isdst = -1};
  now = std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

std::unique_ptr<Timer> ManualEventLoop::StartTimer(std::chrono::milliseconds interval,
                                                   std::function<void()> tick) {
  auto timer = std::make_unique<ManualTimer>();
  timer->tick = std::make_shared<std::function<void()>>(std::move(tick));
  std::erase_if(timers_, [](const auto& stopped) { return stopped.expired(); });
  timers_.push_back(timer->tick);
  last_interval = interval;
  return timer;
}

void ManualEventLoop::Tick(int times) {
  for (int i = 0; i < times; ++i) {
    // Walks a copy, because a callback may start a timer and so change timers_; the new one first
    // fires in the next round. The lock skips timers that an earlier callback destroyed.
    for (const auto& timer : std::vector(timers_)) {
      if (const auto tick = timer.lock()) (*tick)();
    }
    RunDeferred();
  }
}

void ManualEventLoop::RunDeferred() {
  while (!deferred_.empty()) TakeOr(deferred_, {})();
}

bool RecordedShell::Open(const std::string& path_or_address) {
  opened.push_back(path_or_address);
  // An address that is no existing file is recorded too, but gives false.
  return FileExists(path_or_address);
}

bool RecordedShell::SendMail(const Path& attachment) {
  mailed.push_back(attachment);
  return true;
}

// MakeFolders runs twice without conflict: both calls give the same paths, and directories that
// exist already are left as they are.
TestHost::TestHost()
    : profile(MakeFolders(folder.path()).ProfileFile()),
      scope({prompts, profile, clock, events, status, shell, MakeFolders(folder.path())}) {
  clock.SetLocalTime({2005, 9, 7, 9, 5, 7});
  profile.SetFailureReporter([this](const std::string& text) { prompts.Tell({.text = text}); });
}

}  // namespace dravex
