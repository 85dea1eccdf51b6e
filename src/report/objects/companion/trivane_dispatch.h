#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace dravex {

// Where another program reaches an object of ours or of its own: a bus name and an object path.
struct DispatchRef {
  std::string bus_name;
  std::string object;

  bool empty() const { return bus_name.empty(); }
  bool operator==(const DispatchRef&) const = default;
};

// What the companion program is told about its objects on our page.
enum class CompanionEvent : std::int16_t {
  kDragEnded = 0,      // a, b: the grab offset.
  kDoubleClicked = 2,  // a, b: the grab offset.
  kDataOpened = 3,
  kReportOpened = 4,
  kRangeMoved = 5,      // a: the range's index.
  kChannelsMarked = 6,  // a, b: the first and the last channel.
  kAnalysisComplete = 7,
  kYourNumber = 8,  // a: the object's number.
  kDestroyed = 9,
  kAnalysisAccepted = 10,
};

// The companion program's object behind one of our report objects. Each call waits for the answer,
// and serves calls that the companion makes meanwhile; so the caller may find that the call has
// removed what it was working on. No value means that the companion did not answer: it has gone,
// or took too long.
class CTrivaneDispatch {
 public:
  virtual ~CTrivaneDispatch() = default;

  virtual std::optional<std::int16_t> GetVersion() = 0;
  virtual std::optional<bool> IsBusy() = 0;
  virtual std::optional<bool> Register(const DispatchRef& document, std::int16_t number) = 0;
  virtual std::optional<bool> Prepare(std::int16_t mode) = 0;
  virtual std::optional<bool> Notify(CompanionEvent event, std::int32_t a, std::int32_t b) = 0;
  // Event 9 and Disconnect. Nothing else runs meanwhile, since the object is being destroyed.
  virtual void SayGoodbye() = 0;
};

// Finds or starts companion programs. A program is named by its ProgID.
class CompanionLauncher {
 public:
  enum class Failure { kNone, kUnknownProgram, kNotRunning, kNoInterface };
  struct Attachment {
    std::shared_ptr<CTrivaneDispatch> dispatch;
    Failure failure = Failure::kNone;
  };

  virtual ~CompanionLauncher() = default;

  // The instance that runs under that name, at its standard object.
  virtual Attachment AttachRunning(const std::string& prog_id) = 0;
  // An object that a companion gave us itself.
  virtual std::shared_ptr<CTrivaneDispatch> AttachTo(const DispatchRef& object) = 0;
  // Starts the program and attaches to it. Null when it cannot be started, or may not be.
  virtual std::shared_ptr<CTrivaneDispatch> Launch(const std::string& prog_id) = 0;
  // What companions are given to reach our document.
  virtual DispatchRef DocumentReference() const = 0;
};

}  // namespace dravex
