/*
 * Turns the state that a batch processor reports into a set of offered buttons, and passes button
 * presses back as messages. Both bars share one pointer to the active bar, and a bar that is not
 * active sends nothing. Showing a bar makes it active, while hiding it leaves that pointer alone.
 */
#include "app/batch/batch_control_bar.h"

#include <algorithm>
#include <array>
#include <utility>

namespace dravex {
namespace {

using enum BatchCommand;

// CommandIdOf uses the command's number as the row index and does not look at the first member, so
// the rows must stay in the order of the enum's numbers.
constexpr std::array<std::pair<BatchCommand, CommandId>, kBatchCommandCount> kCommandIds = {{
    {kFirst, CommandId::kBatchFirst},
    {kNext, CommandId::kBatchNext},
    {kPrevious, CommandId::kBatchPrevious},
    {kLast, CommandId::kBatchLast},
    {kAutoAdvance, CommandId::kBatchAutoAdvance},
    {kStop, CommandId::kBatchStop},
    {kRedo, CommandId::kBatchRedo},
    {kEditProperties, CommandId::kBatchEditProperties},
    {kResetProperties, CommandId::kBatchResetProperties},
    {kChoose, CommandId::kBatchChoose},
}};

// One bit for each command, at its number: kStop is 5, so the running state offers 1 << 5 = 32.
constexpr unsigned Offered(std::initializer_list<BatchCommand> commands) {
  unsigned bits = 0;
  for (const BatchCommand command : commands) bits |= 1U << static_cast<int>(command);
  return bits;
}

// By state. The properties can always be edited, except while the batch runs.
constexpr std::array kOfferedInState = {
    Offered({kEditProperties, kResetProperties}),
    Offered({kRedo, kEditProperties, kResetProperties}),
    Offered({kNext, kLast, kAutoAdvance, kRedo, kEditProperties, kResetProperties, kChoose}),
    Offered({kFirst, kNext, kPrevious, kLast, kAutoAdvance, kRedo, kEditProperties,
             kResetProperties, kChoose}),
    Offered({kFirst, kPrevious, kRedo, kEditProperties, kResetProperties, kChoose}),
    Offered({kStop}),
};

}  // namespace

CommandId CommandIdOf(BatchCommand command) {
  return kCommandIds.at(static_cast<std::size_t>(command)).second;
}

CBatchControlBar::CBatchControlBar(BatchBars& bars, std::string_view title)
    : bars_(bars), title_(title) {}

void CBatchControlBar::ShowBar(bool show) {
  if (show) MakeActive();
  // The handler runs only on a real change, so showing a visible bar again is silent.
  if (std::exchange(visible_, show) != show) NoteChange();
}

bool CBatchControlBar::IsActive() const { return bars_.active_ == this; }

void CBatchControlBar::MakeActive() { bars_.active_ = this; }

void CBatchControlBar::OnCommand(BatchCommand command) {
  if (IsActive()) Notify(static_cast<int>(command));
}

bool CBatchControlBar::OnNotify(const Notification& notification) {
  // Message 12 gives state 2, the first item. Message 16, sent when the processor goes, gives 6,
  // which is past the table and is not taken.
  const int state = notification.message - kBatchStateMessage;
  if (state < 0 || state >= static_cast<int>(kOfferedInState.size())) return false;
  const unsigned offered = kOfferedInState.at(static_cast<std::size_t>(state));
  if (std::exchange(enabled_, offered) != offered) NoteChange();
  return true;
}

void CBatchControlBar::NoteChange() const {
  if (changed_) changed_();
}

void BatchBars::ShowOnly(CBatchControlBar& bar) {
  CBatchControlBar& other = &bar == &file_bar_ ? report_bar_ : file_bar_;
  other.ShowBar(false);
  bar.ShowBar(true);
}

void BatchBars::Send(BatchCommand command) const {
  if (active_) active_->OnCommand(command);
}

}  // namespace dravex
