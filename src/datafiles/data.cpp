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

// `value` without its `shift` low bits, rounded to the nearest.
std::uint32_t NearestChannel(std::uint32_t value, int shift, TieToggle& ties) {
  if (shift == 0) return value;
  const std::uint32_t half = 1U << (shift - 1);
  const std::uint32_t remainder = value & (2 * half - 1);
  // Without branches: which way an event goes is as good as random.
  const auto tie = static_cast<std::uint32_t>(remainder == half);
  const auto down = static_cast<std::uint32_t>(ties.round_down);
  ties.round_down = (down ^ tie) != 0;
  return (value >> shift) + static_cast<std::uint32_t>(remainder >= half) - (tie & down);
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

void CData::AddEvents(std::span<const std::uint32_t* const> columns,
                      std::span<const std::size_t> events, TieToggle& ties) {
  std::array<const std::uint32_t*, std::tuple_size_v<decltype(axes_)>> values{};
  for (std::size_t i = 0; i < AxisCount(); ++i) {
    if (!IsIndexOf(columns, axes_[i].event_parameter)) return;
    values[i] = columns[static_cast<std::size_t>(axes_[i].event_parameter)];
  }
  // Kept apart from the record while the block is counted, so that it can stay in a register. So
  // are the axes: a count is an int too, and every store to one would make them be read again.
  TieToggle toggle = ties;
  struct AxisReader {
    const std::uint32_t* values = nullptr;
    int shift = 0;
    std::size_t last = 0;
    std::size_t stride = 0;
  };
  std::array<AxisReader, std::tuple_size_v<decltype(axes_)>> readers{};
  std::size_t stride = 1;
  for (std::size_t i = 0; i < AxisCount(); ++i) {
    const auto channels = static_cast<std::size_t>(axes_[i].channels);
    readers[i] = {values[i], axes_[i].shift, channels - 1, stride};
    stride *= channels;
  }
  Count* const counts = counts_.data();
  const std::size_t cells = counts_.size();
  const auto cell_of = [&toggle](const AxisReader& axis, std::size_t event) {
    return std::min<std::size_t>(NearestChannel(axis.values[event], axis.shift, toggle), axis.last);
  };
  const auto count = [&](std::size_t cell) {
    if (cell < cells) ++counts[cell];
  };
  // The axes of an event are rounded in their order, for the tie toggle.
  if (AxisCount() == 1) {
    for (const std::size_t event : events) count(cell_of(readers[0], event));
  } else if (AxisCount() == 2) {
    for (const std::size_t event : events) {
      const std::size_t x = cell_of(readers[0], event);
      const std::size_t y = cell_of(readers[1], event);
      count(x + readers[1].stride * y);
    }
  } else {
    for (const std::size_t event : events) {
      std::size_t cell = 0;
      for (std::size_t axis = 0; axis < AxisCount(); ++axis) {
        cell += readers[axis].stride * cell_of(readers[axis], event);
      }
      count(cell);
    }
  }
  ties = toggle;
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
