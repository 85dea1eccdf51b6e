#include "datafiles/data.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "datafiles/rebin.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kMaxShift = 31;

std::uint64_t Sum(std::span<const CData::Count> counts) {
  return std::accumulate(counts.begin(), counts.end(), std::uint64_t{0});
}

// How the values of one axis become its channels while a block is counted: without their `shift`
// low bits, rounded to the nearest channel, a tie up or down by the toggle, never past the last.
//
// With `half` added, the value's channel rounded up is what is left above the shift, and a tie
// leaves none of the bits below it: the value and half fit 64 bits. Without a shift, `tie` can
// never be matched, for no bit is left to compare.
struct AxisReader {
  const std::uint32_t* values = nullptr;
  int shift = 0;
  std::uint64_t half = 0;
  std::uint64_t dropped = 0;  // The bits that the shift drops.
  std::uint64_t tie = 1;      // What they hold for a tie, once half is added.
  std::size_t last = 0;

  // The channel of event `i`, rounding a tie down when `down` is 1; sets `is_tie`.
  std::size_t Channel(std::size_t i, std::uint32_t down, std::uint32_t& is_tie) const {
    const std::uint64_t value = std::uint64_t{values[i]} + half;
    is_tie = (value & dropped) == tie ? 1 : 0;
    return std::min<std::size_t>((value >> shift) - (is_tie & down), last);
  }
};

// Counts the events of a block into `counts`, each in the cell that the toggle gives it, and
// writes the events with a tie into `ties`, as twice their index plus the toggle's state before
// them; returns how many there are. Without branches: which way an event goes is as good as
// random. The axes are copied into locals, for a count is an int too, and every store to one
// would make them be read again.
template <std::size_t kAxes, bool kMasked>
std::size_t CountBlock(const std::array<AxisReader, 3>& readers, std::size_t y_stride,
                       std::size_t count, const std::uint8_t* passing, CData::Count* counts,
                       std::size_t cells, bool& round_down, std::size_t* ties) {
  const AxisReader x = readers[0];
  const AxisReader y = readers[1];
  std::uint32_t down = round_down ? 1 : 0;
  std::size_t found = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t pass = kMasked ? passing[i] : 1;
    const std::size_t record = 2 * i + down;
    // The axes of an event are rounded in their order, for the tie toggle.
    std::uint32_t x_tie = 0;
    std::size_t cell = x.Channel(i, down, x_tie);
    down ^= x_tie & pass;
    std::uint32_t any = x_tie;
    if constexpr (kAxes == 2) {
      std::uint32_t y_tie = 0;
      cell += y_stride * y.Channel(i, down, y_tie);
      down ^= y_tie & pass;
      any |= y_tie;
    }
    if (cell < cells) counts[cell] += pass;
    ties[found] = record;
    found += any & pass;
  }
  round_down = down != 0;
  return found;
}

// The cell of event `i` with the toggle's state `down` before it, for any number of axes; false
// when the event has no tie.
bool CellOf(std::span<const AxisReader> axes, std::span<const std::size_t> strides, std::size_t i,
            std::uint32_t down, std::size_t& cell, std::uint32_t* toggle_after = nullptr) {
  cell = 0;
  std::uint32_t any = 0;
  for (std::size_t a = 0; a < axes.size(); ++a) {
    std::uint32_t tie = 0;
    cell += strides[a] * axes[a].Channel(i, down, tie);
    down ^= tie;
    any |= tie;
  }
  if (toggle_after != nullptr) *toggle_after = down;
  return any != 0;
}

void SerializeCounts(Archive& archive, std::vector<CData::Count>& counts) {
  archive.Collection(counts, sizeof(CData::Count), [&](CData::Count& c) { archive.UInt32(c); });
}

}  // namespace

void CParamInformation::Serialize(Archive& archive) {
  archive.Version(0);
  archive.Flag(calibrated);
  archive.Text(units);
  for (double& coefficient : coefficients) archive.Double(coefficient);
  archive.Text(note);
}

CData::CData(int x_channels, int y_channels, int z_channels) {
  SetSize(x_channels, y_channels, z_channels);
}

CData::CData(std::span<const Count> counts) { SetCounts(counts); }

// A copy starts without links.
CData::CData(const CData& source) : CData() { Copy(source); }

void CData::Copy(const CData& source) {
  std::vector<Count> counts = source.Counts();
  reserved_texts_ = source.reserved_texts_;
  source_path_ = source.source_path_;
  holds_counts_ = source.holds_counts_;
  axes_ = source.axes_;
  map_in_use_ = false;
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    parameters_[i].units = source.parameters_[i].units;
    parameters_[i].coefficients = source.parameters_[i].coefficients;
    parameters_[i].calibrated = parameters_[i].coefficients[0] != 0.0;
  }
  counts_ = std::move(counts);
  SetSize(channels(Axis::kX), channels(Axis::kY), channels(Axis::kZ));
  NotifyDataReplaced();
}

void CData::Serialize(Archive& archive) {
  const int version = archive.Version(3, 0);
  archive.Flag(holds_counts_);
  SerializeGrid(archive);
  archive.Flag(map_in_use_);
  channel_map_.resize(archive.Count32(channel_map_.size(), sizeof(MapPoint)));
  for (MapPoint& point : channel_map_) {
    archive.Int32(point.source);
    archive.Int32(point.target);
  }
  if (version >= 3) {
    archive.Text(reserved_texts_[1]);
    for (CParamInformation& parameter : parameters_) parameter.Serialize(archive);
  }
  SerializeCounts(archive, counts_);
  SerializeCounts(archive, remapped_counts_);
  if (archive.IsReading()) NotifyDataReplaced();
}

// The values go through a second record, so that a damaged archive leaves none of them here.
void CData::SerializeGrid(Archive& archive) {
  CData grid;
  grid.dimensions_ = dimensions_;
  grid.axes_ = axes_;
  int first = first_channel_;
  int last = last_channel_;
  int resolution = resolution_;
  archive.Int32(first);
  archive.Int32(last);
  archive.Int32(resolution);
  archive.Text(reserved_texts_[0]);
  archive.Text(source_path_);
  archive.Enum(grid.dimensions_);
  for (AxisLayout& axis : grid.axes_) archive.Int32(axis.channels);
  for (AxisLayout& axis : grid.axes_) archive.Int32(axis.event_parameter);
  for (AxisLayout& axis : grid.axes_) archive.Int32(axis.shift);
  if (!archive.IsReading()) return;

  archive.Require(grid.dimensions_ >= Dimensions::kOne && grid.dimensions_ <= Dimensions::kThree);
  archive.Require(grid.GridIsWithinLimits() && resolution >= 0 && resolution <= grid.channels());
  for (const AxisLayout& axis : grid.axes_) {
    archive.Require(axis.shift >= 0 && axis.shift <= kMaxShift);
  }
  dimensions_ = grid.dimensions_;
  axes_ = grid.axes_;
  resolution_ = resolution;
  const int last_cell = static_cast<int>(CellCount()) - 1;
  first_channel_ = std::clamp(first, 0, std::max(last_cell, 0));
  last_channel_ = std::clamp(last, std::min(last_cell, 0), std::max(last_cell, 0));
}

void CData::SetSize(int x_channels, int y_channels, int z_channels) {
  axes_[0].channels = x_channels;
  axes_[1].channels = y_channels;
  axes_[2].channels = z_channels;
  dimensions_ = y_channels == 0   ? Dimensions::kOne
                : z_channels == 0 ? Dimensions::kTwo
                                  : Dimensions::kThree;
  const bool fits = GridIsWithinLimits();
  if (!fits) {
    for (AxisLayout& axis : axes_) axis.channels = 0;
    dimensions_ = Dimensions::kOne;
  }
  counts_.resize(static_cast<std::size_t>(CellCount()));
  resolution_ = channels();
  SetChannelRange(0, size() - 1);
  if (!fits) Host().prompts.Tell({.text = "Array size exceeded.  May crash."});
}

std::int64_t CData::CellCount() const {
  std::int64_t cells = 1;
  for (std::size_t i = 0; i < AxisCount(); ++i) cells *= axes_[i].channels;
  return cells;
}

bool CData::GridIsWithinLimits() const {
  const auto fits = [](const AxisLayout& a) {
    return a.channels >= 0 && a.channels <= kMaxChannels;
  };
  return std::ranges::all_of(axes_, fits) && CellCount() <= kMaxCells;
}

bool CData::IsValid() const { return CellCount() > 0 && size() >= CellCount(); }

void CData::SetAt(int cell, Count count) {
  if (IsIndexOf(counts_, cell)) counts_[static_cast<std::size_t>(cell)] = count;
}

std::vector<CData::Count> CData::Counts() const {
  std::vector<Count> counts;
  counts.reserve(counts_.size());
  for (int cell = 0; cell < size(); ++cell) counts.push_back(GetAt(cell));
  return counts;
}

std::uint64_t CData::Total() const { return Sum(Counts()); }

void CData::SetCounts(std::span<const Count> counts) {
  counts_.assign(counts.begin(), counts.end());
  holds_counts_ = true;
  ClearShifts();
  SetSize(size());
  ApplyChannelMap();
}

void CData::ZeroCounts() {
  counts_.assign(static_cast<std::size_t>(CellCount()), 0);
  remapped_counts_.clear();
  holds_counts_ = true;
  NotifyDataReplaced();
}

void CData::RemoveCounts() {
  counts_.clear();
  remapped_counts_.clear();
  ClearShifts();
  NotifyDataReplaced();
}

void CData::NotifyDataReplaced() { Notify(kDataReplaced, kModeWithData, this); }

void CData::ReduceTo(int channels) {
  if (channels < 1 || channels > size()) return;
  const auto block = static_cast<unsigned>(size() / channels);
  RebinChannels(RebinMode::kCentred, counts_, channels);
  ClearShifts();
  set_shift(Axis::kX, static_cast<int>(std::bit_width(block)) - 1);
  SetSize(channels);
  ApplyChannelMap();
}

void CData::SetChannelRange(int first, int last) {
  first_channel_ = first;
  last_channel_ = last;
}

void CData::ClampChannelRange() {
  SetChannelRange(std::max(first_channel_, 0), std::min(last_channel_, resolution_ - 1));
}

void CData::set_shift(Axis axis, int shift) {
  axes_[static_cast<std::size_t>(axis)].shift = std::clamp(shift, 0, kMaxShift);
}

void CData::ClearShifts() {
  for (AxisLayout& axis : axes_) axis.shift = 0;
}

std::int64_t CData::OriginalChannels(Axis axis) const {
  return std::int64_t{channels(axis)} << shift(axis);
}

void CData::SetEventParameters(int x, int y, int z) {
  axes_[0].event_parameter = x;
  axes_[1].event_parameter = y;
  axes_[2].event_parameter = z;
}

void CData::ComputeEventShifts(std::span<const std::uint32_t> ranges) {
  ClearShifts();
  for (std::size_t i = 0; i < AxisCount(); ++i) {
    AxisLayout& axis = axes_[i];
    if (!IsIndexOf(ranges, axis.event_parameter)) continue;
    const std::int64_t range = ranges[static_cast<std::size_t>(axis.event_parameter)];
    while (axis.shift < kMaxShift && (range >> axis.shift) > axis.channels) ++axis.shift;
  }
}

void CData::AddEvents(std::span<const std::uint32_t* const> columns, std::size_t count,
                      const std::uint8_t* passing, PendingTies& ties) {
  std::array<AxisReader, 3> readers{};
  std::array<std::size_t, 3> strides{};
  std::size_t stride = 1;
  for (std::size_t i = 0; i < AxisCount(); ++i) {
    const AxisLayout& axis = axes_[i];
    if (!IsIndexOf(columns, axis.event_parameter)) return;
    const auto channels = static_cast<std::size_t>(axis.channels);
    readers[i].values = columns[static_cast<std::size_t>(axis.event_parameter)];
    readers[i].shift = axis.shift;
    if (axis.shift > 0) {
      readers[i].half = std::uint64_t{1} << (axis.shift - 1);
      readers[i].dropped = (std::uint64_t{1} << axis.shift) - 1;
      readers[i].tie = 0;
    }
    readers[i].last = channels - 1;
    strides[i] = stride;
    stride *= channels;
  }
  const std::span<const AxisReader> axes = std::span(readers).first(AxisCount());
  ties.block_.resize(count);
  Count* const counts = counts_.data();
  const std::size_t cells = counts_.size();
  bool& down = ties.round_down_;
  std::size_t* const found = ties.block_.data();
  std::size_t with_ties = 0;
  if (AxisCount() == 1) {
    with_ties = passing != nullptr
                    ? CountBlock<1, true>(readers, 0, count, passing, counts, cells, down, found)
                    : CountBlock<1, false>(readers, 0, count, passing, counts, cells, down, found);
  } else if (AxisCount() == 2) {
    with_ties =
        passing != nullptr
            ? CountBlock<2, true>(readers, strides[1], count, passing, counts, cells, down, found)
            : CountBlock<2, false>(readers, strides[1], count, passing, counts, cells, down, found);
  } else {
    // Three parameters come only from a stored record; no pass over a file fills one.
    for (std::size_t i = 0; i < count; ++i) {
      if (passing != nullptr && passing[i] == 0) continue;
      std::size_t cell = 0;
      std::uint32_t after = 0;
      const std::uint32_t before = down ? 1 : 0;
      if (CellOf(axes, strides, i, before, cell, &after)) found[with_ties++] = 2 * i + before;
      down = after != 0;
      if (cell < cells) ++counts[cell];
    }
  }
  if (with_ties == 0) return;
  // What each of them would have done with the toggle the other way round.
  ties.moves_.resize(cells);
  for (const std::size_t record : std::span(found, with_ties)) {
    const std::size_t event = record / 2;
    const auto before = static_cast<std::uint32_t>(record % 2);
    std::size_t cell = 0;
    std::size_t other = 0;
    CellOf(axes, strides, event, before, cell);
    CellOf(axes, strides, event, before ^ 1, other);
    if (cell < cells) --ties.moves_[cell];
    if (other < cells) ++ties.moves_[other];
  }
}

void CData::SettleTies(PendingTies& ties, TieToggle& toggle) {
  if (toggle.round_down) {
    const std::size_t cells = std::min(counts_.size(), ties.moves_.size());
    for (std::size_t i = 0; i < cells; ++i) counts_[i] += ties.moves_[i];
  }
  toggle.round_down = toggle.round_down != ties.round_down_;
  ties = {};
}

void CData::ApplyChannelMap() {
  remapped_counts_.clear();
  if (channel_map_.empty()) {
    map_in_use_ = false;
  } else if (channel_map_.size() == 1 || !IsValid()) {
    remapped_counts_ = counts_;
  } else {
    MapChannels();
  }
}

void CData::MapChannels() {
  remapped_counts_.assign(counts_.size(), 0);
  for (std::size_t i = 1; i < channel_map_.size(); ++i) {
    MapSegment(channel_map_[i - 1], channel_map_[i]);
  }
  // Stretching a histogram must not change its number of events.
  const std::uint64_t mapped_total = Sum(remapped_counts_);
  if (mapped_total == 0) return;
  const double factor = static_cast<double>(Sum(counts_)) / static_cast<double>(mapped_total);
  for (Count& count : remapped_counts_) count = static_cast<Count>(TruncateToInt(count * factor));
}

void CData::MapSegment(MapPoint from, MapPoint to) {
  const int last = channels() - 1;
  const int begin = std::min(from.target, last);
  const int end = std::min(to.target, last);
  if (end <= begin) return;
  const double rise = static_cast<double>(to.source) - from.source;
  const double run = static_cast<double>(end) - begin;
  const auto count_at = [&](int channel) -> double {
    return counts_[static_cast<std::size_t>(std::min(channel, last))];
  };
  for (int channel = std::max(begin, 0); channel <= end; ++channel) {
    const double source = std::clamp<double>(
        (static_cast<double>(channel) - begin) * rise / run + from.source, 0.0, last);
    const int below = TruncateToInt(source);
    const double count =
        count_at(below) + (count_at(below + 1) - count_at(below)) * (source - below);
    remapped_counts_[static_cast<std::size_t>(channel)] = static_cast<Count>(RoundHalfAway(count));
  }
}

}  // namespace dravex
