#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host.h"

namespace dravex {

// A new folder that is removed, with its contents, at the end of the test.
class TemporaryFolder {
 public:
  TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const Path& path() const { return path_; }
  Path operator/(const Path& name) const { return path_ / name; }

  // Creates a file, and the folders that lead to it.
  Path Write(const Path& name, std::string_view contents) const;
  Path Write(const Path& name, ByteView contents) const { return Write(name, AsChars(contents)); }
  // A file's bytes as they are; empty when it is missing.
  std::string Read(const Path& name) const;

 private:
  Path path_;
};

// Records what is asked and gives the queued answers; with none queued, the preselected one.
class ScriptedPrompts final : public Prompts {
 public:
  void Tell(const Message& message) override;
  Answer Ask(const Question& question) override;
  void ShowText(const std::string& text) override;
  std::optional<int> ChooseItem(const Choice& choice) override;
  std::optional<int> ChooseOption(const Choice& choice) override { return ChooseItem(choice); }
  std::optional<std::string> EnterText(const TextRequest& request) override;
  std::optional<Path> ChooseFile(const FileRequest& request) override;

  // The texts of the messages and questions since the last call.
  std::vector<std::string> TakeTexts();

  std::vector<Message> shown;  // Messages, questions and longer texts, in order.
  std::vector<Choice> choices_shown;
  std::vector<FileRequest> file_requests;

  std::deque<Answer> answers;
  std::deque<std::optional<int>> choices;
  std::deque<std::optional<std::string>> texts;
  std::deque<std::optional<Path>> files;  // With none queued, the request is cancelled.
};

class ManualClock final : public Clock {
 public:
  TimePoint Now() const override { return now; }
  std::chrono::milliseconds Elapsed() const override { return elapsed; }
  int RandomSeed() const override { return seed; }

  void SetLocalTime(const LocalTime& time);

  TimePoint now;
  std::chrono::milliseconds elapsed{0};
  int seed = 12345;
};

// Time passes only when the test says so.
class ManualEventLoop final : public EventLoop {
 public:
  std::unique_ptr<Timer> StartTimer(std::chrono::milliseconds interval,
                                    std::function<void()> tick) override;
  void Defer(std::function<void()> task) override { deferred_.push_back(std::move(task)); }
  bool PumpKeyMessages() override { return std::exchange(escape_pressed, false); }

  // Fires every running timer, then the deferred tasks, `times` over.
  void Tick(int times = 1);
  void RunDeferred();

  bool escape_pressed = false;
  std::chrono::milliseconds last_interval{0};

 private:
  std::vector<std::weak_ptr<std::function<void()>>> timers_;
  std::deque<std::function<void()>> deferred_;
};

class RecordedStatus final : public StatusTexts {
 public:
  void SetPaneText(int pane, std::string_view text) override { panes[pane].emplace_back(text); }

  std::vector<std::string> panes[8];  // Every text that each pane was given.
};

class RecordedShell final : public Shell {
 public:
  bool Open(const std::string& path_or_address) override;
  bool SendMail(const Path& attachment) override;

  std::vector<std::string> opened;
  std::vector<Path> mailed;
};

// Hands in a complete outside world, under a temporary folder, for as long as it lives.
struct TestHost {
  TestHost();

  TemporaryFolder folder;
  ScriptedPrompts prompts;
  Profile profile;
  ManualClock clock;
  ManualEventLoop events;
  RecordedStatus status;
  RecordedShell shell;
  HostScope scope;
};

}  // namespace dravex
