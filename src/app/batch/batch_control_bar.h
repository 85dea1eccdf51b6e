#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/commands/command_id.h"
#include "objectmodel/notify/notify_target.h"

namespace dravex {

// What a batch bar asks of its processor. The numbers are the messages that the bar sends.
enum class BatchCommand {
  kFirst = 0,
  kNext = 1,
  kPrevious = 2,
  kLast = 3,
  kAutoAdvance = 4,
  kStop = 5,
  kRedo = 6,
  kEditProperties = 7,
  kResetProperties = 8,
  kChoose = 9,
};
inline constexpr int kBatchCommandCount = 10;

// Where a batch stands. A processor sends the number, and its bar receives it plus
// kBatchStateMessage.
enum class BatchState {
  kNoBatch = 0,
  kOneItem = 1,
  kAtFirst = 2,
  kInside = 3,
  kAtLast = 4,
  kRunning = 5,
};
inline constexpr int kBatchStateMessage = 10;
// What a bar hears when its processor goes.
inline constexpr int kBatchProcessorGone = 16;

CommandId CommandIdOf(BatchCommand command);

class BatchBars;

// The buttons with which the user steps through a batch. The bar knows nothing of files or
// reports: a button sends its message to the processor, and the processor's state comes back to
// say which buttons are offered.
class CBatchControlBar final : public CNotifyTarget {
 public:
  CBatchControlBar(BatchBars& bars, std::string_view title);

  const std::string& title() const { return title_; }
  bool IsEnabled(BatchCommand command) const { return (enabled_ & Bit(command)) != 0; }

  bool visible() const { return visible_; }
  // Showing makes it the active bar.
  void ShowBar(bool show);
  bool IsActive() const;
  void MakeActive();

  // Sends the command's message, but only from the active bar, so that a key steers one batch.
  // The processor decides what it does; the buttons offered do not.
  void OnCommand(BatchCommand command);

  // Called when the bar is shown or hidden, or offers other buttons.
  void WhenChanged(std::function<void()> handler) { changed_ = std::move(handler); }

  bool OnNotify(const Notification& notification) override;

 private:
  static constexpr unsigned Bit(BatchCommand command) { return 1U << static_cast<int>(command); }
  void NoteChange() const;

  BatchBars& bars_;
  std::string title_;
  unsigned enabled_ = Bit(BatchCommand::kEditProperties) | Bit(BatchCommand::kResetProperties);
  bool visible_ = false;
  std::function<void()> changed_;
};

// The two batch bars, and the one that the keyboard steers: the bar last shown or touched.
class BatchBars {
 public:
  CBatchControlBar& file_bar() { return file_bar_; }
  CBatchControlBar& report_bar() { return report_bar_; }
  CBatchControlBar* active() const { return active_; }

  // Shows this bar and hides the other.
  void ShowOnly(CBatchControlBar& bar);
  // To the active bar, if any.
  void Send(BatchCommand command) const;

 private:
  friend class CBatchControlBar;

  CBatchControlBar file_bar_{*this, "File Batch"};
  CBatchControlBar report_bar_{*this, "Report Batch"};
  CBatchControlBar* active_ = nullptr;
};

}  // namespace dravex
