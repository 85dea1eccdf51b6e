#include "datafiles/data.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "datafiles/rebin.h"
#include "datafiles/wide_vectors.h"

#if defined(DRAVEX_HAS_WIDE_VECTORS)
#include <immintrin.h>

#include <cstring>
#endif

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
// Without a shift, nothing is a tie: no bit is dropped to match `half`.
struct AxisReader {
  const std::uint32_t* values = nullptr;
  int shift = 0;
  std::uint32_t dropped = 0;  // The bits that the shift drops.
  std::uint32_t half = 1;     // What they hold for a tie.
  std::size_t last = 0;
  std::size_t stride = 0;

  // The channel of event `i` with the toggle's state `down` before it, which a tie turns over;
  // a tie sets `tied`.
  std::size_t Channel(std::size_t i, std::uint32_t& down, std::uint32_t& tied) const {
    const std::uint32_t value = values[i];
    const std::uint32_t low = value & dropped;
    const std::uint32_t tie = low == half ? 1 : 0;
    const std::size_t up = (value >> shift) + (low >= half ? 1U : 0U);
    const std::size_t channel = std::min<std::size_t>(up - (tie & down), last);
    down ^= tie;
    tied |= tie;
    return channel;
  }
};

// The cell of event `i` with the toggle's state `down` before it; `down` becomes its state after.
// The axes of an event are rounded in their order, for the toggle. A tie sets `tied`.
std::size_t CellOf(std::span<const AxisReader> axes, std::size_t i, std::uint32_t& down,
                   std::uint32_t& tied) {
  std::size_t cell = 0;
  for (const AxisReader& axis : axes) cell += axis.stride * axis.Channel(i, down, tied);
  return cell;
}

// One axis of CellsRoundedUp, in locals.
struct RoundedAxis {
  explicit RoundedAxis(const AxisReader& axis)
      : shift(axis.shift),
        half_shift(std::max(axis.shift - 1, 0)),
        rounds(axis.shift > 0 ? 1U : 0U),
        dropped(axis.dropped),
        half(axis.half),
        last(static_cast<std::int32_t>(axis.last)),
        stride(static_cast<std::uint32_t>(axis.stride)),
        stride_shift(std::countr_zero(stride)) {}

  bool StrideIsPowerOfTwo() const { return std::has_single_bit(stride); }

  // The channel of `value` with a tie rounded up: the highest of the dropped bits is the half
  // that rounds up, so no comparison is needed. Never past the last, compared as signed numbers,
  // which the processor does for several at once where it has no unsigned comparison: a value is
  // below its range, which the shift brings within the channels, so the channel before the limit
  // is far below 2^31 (the mask keeps any other from turning negative).
  std::uint32_t Channel(std::uint32_t value) const {
    const std::uint32_t up = (value >> shift) + (value >> half_shift & rounds);
    return static_cast<std::uint32_t>(std::min(static_cast<std::int32_t>(up & 0x7FFFFFFFU), last));
  }

  int shift;
  int half_shift;
  std::uint32_t rounds;  // 1 when a bit is dropped, so that the highest of them can round up.
  std::uint32_t dropped;
  std::uint32_t half;
  std::int32_t last;
  std::uint32_t stride;
  int stride_shift;
};

// How many events CellsRoundedUp takes at a time: a number that the compiler does in a few
// instructions for several events at once.
constexpr std::size_t kEventsAtATime = 16;

// How many copies a small histogram is counted in, and up to how many cells it has.
constexpr std::size_t kCopies = 4;
constexpr std::size_t kCellsCountedInCopies = 4096;

// Marks the cell of an event with a tie; no grid has that many cells.
constexpr std::uint32_t kTied = 1U << 31;

// The cells of `count` events, a multiple of kEventsAtATime, with every tie rounded up and marked,
// and for each group of kEventsAtATime events whether it has a tie. Kept to a few operations
// without branches; the ties, which are few, are settled afterwards in their order.
template <std::size_t kAxes, bool kRowsOfPowerOfTwo>
[[gnu::always_inline]] inline void CellsRoundedUpIn(RoundedAxis x, RoundedAxis y,
                                                    const std::uint32_t* __restrict xs,
                                                    const std::uint32_t* __restrict ys,
                                                    std::size_t count,
                                                    std::uint32_t* __restrict cells,
                                                    std::uint8_t* __restrict groups_with_ties) {
  for (std::size_t first = 0; first < count; first += kEventsAtATime) {
    std::uint32_t ties = 0;
    for (std::size_t k = 0; k < kEventsAtATime; ++k) {
      const std::size_t i = first + k;
      const std::uint32_t x_value = xs[i];
      std::uint32_t cell = x.Channel(x_value);
      std::uint32_t tie = (x_value & x.dropped) == x.half ? kTied : 0U;
      if constexpr (kAxes == 2) {
        const std::uint32_t y_value = ys[i];
        const std::uint32_t row = y.Channel(y_value);
        // The processor has no multiplication of several 32-bit numbers at once, but a plot's
        // rows are a power of two long.
        cell += kRowsOfPowerOfTwo ? row << y.stride_shift : row * y.stride;
        tie |= (y_value & y.dropped) == y.half ? kTied : 0U;
      }
      cells[i] = cell | tie;
      ties |= tie;
    }
    groups_with_ties[first / kEventsAtATime] = ties != 0 ? 1 : 0;
  }
}

template <std::size_t kAxes, bool kRowsOfPowerOfTwo>
void CellsRoundedUpNarrow(RoundedAxis x, RoundedAxis y, const std::uint32_t* xs,
                          const std::uint32_t* ys, std::size_t count, std::uint32_t* cells,
                          std::uint8_t* groups_with_ties) {
  CellsRoundedUpIn<kAxes, kRowsOfPowerOfTwo>(x, y, xs, ys, count, cells, groups_with_ties);
}

template <std::size_t kAxes, bool kRowsOfPowerOfTwo>
DRAVEX_WIDE_VECTORS void CellsRoundedUpWide(RoundedAxis x, RoundedAxis y, const std::uint32_t* xs,
                                            const std::uint32_t* ys, std::size_t count,
                                            std::uint32_t* cells, std::uint8_t* groups_with_ties) {
  CellsRoundedUpIn<kAxes, kRowsOfPowerOfTwo>(x, y, xs, ys, count, cells, groups_with_ties);
}

template <std::size_t kAxes, bool kRowsOfPowerOfTwo = false>
void CellsRoundedUp(RoundedAxis x, RoundedAxis y, const std::uint32_t* xs, const std::uint32_t* ys,
                    std::size_t count, std::uint32_t* cells, std::uint8_t* groups_with_ties) {
  if (HasWideVectors()) {
    CellsRoundedUpWide<kAxes, kRowsOfPowerOfTwo>(x, y, xs, ys, count, cells, groups_with_ties);
  } else {
    CellsRoundedUpNarrow<kAxes, kRowsOfPowerOfTwo>(x, y, xs, ys, count, cells, groups_with_ties);
  }
}

#if defined(DRAVEX_HAS_WIDE_VECTORS)
// For each way that eight events can pass or not (bit k for event k), the places of those that
// pass, in their order, and how many they are.
struct PassingPlaces {
  std::array<std::array<std::uint8_t, 8>, 256> places{};
  std::array<std::uint8_t, 256> counts{};
};

constexpr PassingPlaces MakePassingPlaces() {
  PassingPlaces table;
  for (std::size_t pattern = 0; pattern < 256; ++pattern) {
    std::uint8_t passed = 0;
    for (std::uint8_t k = 0; k < 8; ++k) {
      if ((pattern >> k & 1U) != 0) table.places[pattern][passed++] = k;
    }
    table.counts[pattern] = passed;
  }
  return table;
}

constexpr PassingPlaces kPassingPlaces = MakePassingPlaces();

// Moves the cells of the events that passed to the front of `cells`, in their order, and returns
// how many they are, so that only they are counted: an event that did not pass costs a count of
// nothing in a plot far larger than the processor's first-level cache. Eight events at a time,
// whose cells are moved in one step and written over those already read.
DRAVEX_WIDE_VECTORS std::size_t KeepCellsThatPassed(std::uint32_t* cells,
                                                    const std::uint8_t* passing,
                                                    std::size_t count) {
  std::size_t kept = 0;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, passing + i, sizeof(eight));
    // Each entry is 0 or 1, which the shift moves to the top bit of its byte.
    const auto pattern = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_slli_epi16(_mm_cvtsi64_si128(static_cast<long long>(eight)), 7)));
    const __m256i places = _mm256_cvtepu8_epi32(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPassingPlaces.places[pattern].data())));
    const __m256i eight_cells = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(cells + kept),
                        _mm256_permutevar8x32_epi32(eight_cells, places));
    kept += kPassingPlaces.counts[pattern];
  }
  for (; i < count; ++i) {
    cells[kept] = cells[i];
    kept += passing[i];
  }
  return kept;
}
#endif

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
  std::size_t stride = 1;
  for (std::size_t i = 0; i < AxisCount(); ++i) {
    const AxisLayout& axis = axes_[i];
    if (!IsIndexOf(columns, axis.event_parameter)) return;
    const auto channels = static_cast<std::size_t>(axis.channels);
    readers[i].values = columns[static_cast<std::size_t>(axis.event_parameter)];
    readers[i].shift = axis.shift;
    if (axis.shift > 0) {
      readers[i].dropped = (1U << axis.shift) - 1;
      readers[i].half = 1U << (axis.shift - 1);
    }
    readers[i].last = channels - 1;
    readers[i].stride = stride;
    stride *= channels;
  }
  const std::span<const AxisReader> axes = std::span(readers).first(AxisCount());
  const std::size_t cells = counts_.size();
  std::uint32_t down = ties.round_down_ ? 1 : 0;
  // The cell of a passing event with the toggle as it is now. For one with a tie, keeps what it
  // would have done with the toggle the other way round.
  const auto settle = [&](std::size_t i) {
    const std::uint32_t before = down;
    std::uint32_t tied = 0;
    const std::size_t cell = CellOf(axes, i, down, tied);
    if (tied != 0) {
      ties.moves_.resize(cells);
      std::uint32_t other_way = before ^ 1;
      const std::size_t other = CellOf(axes, i, other_way, tied);
      if (cell < cells) --ties.moves_[cell];
      if (other < cells) ++ties.moves_[other];
    }
    return cell;
  };

  // Three parameters come only from a stored record, and a record that holds fewer counts than
  // cells only from a damaged one: no pass over a file fills them, and each event takes its turn.
  const std::int64_t grid = CellCount();
  if (AxisCount() > 2 || grid <= 0 || static_cast<std::int64_t>(cells) < grid) {
    for (std::size_t i = 0; i < count; ++i) {
      if (passing != nullptr && passing[i] == 0) continue;
      const std::size_t cell = settle(i);
      if (cell < cells) ++counts_[cell];
    }
    ties.round_down_ = down != 0;
    return;
  }

  // The events beyond the last whole group take their turn one by one, after the others.
  const std::size_t grouped = count - count % kEventsAtATime;
  ties.cells_.resize(count);
  ties.groups_.resize(grouped / kEventsAtATime);
  std::uint32_t* const block_cells = ties.cells_.data();
  const RoundedAxis x(readers[0]);
  const RoundedAxis y(readers[1]);
  if (AxisCount() == 1) {
    CellsRoundedUp<1>(x, y, readers[0].values, readers[0].values, grouped, block_cells,
                      ties.groups_.data());
  } else if (y.StrideIsPowerOfTwo()) {
    CellsRoundedUp<2, true>(x, y, readers[0].values, readers[1].values, grouped, block_cells,
                            ties.groups_.data());
  } else {
    CellsRoundedUp<2>(x, y, readers[0].values, readers[1].values, grouped, block_cells,
                      ties.groups_.data());
  }
  for (std::size_t group = 0; group < ties.groups_.size(); ++group) {
    if (ties.groups_[group] == 0) continue;
    for (std::size_t i = group * kEventsAtATime; i < (group + 1) * kEventsAtATime; ++i) {
      if ((block_cells[i] & kTied) == 0) continue;
      const bool passes = passing == nullptr || passing[i] != 0;
      block_cells[i] = passes ? static_cast<std::uint32_t>(settle(i)) : block_cells[i] & ~kTied;
    }
  }
  for (std::size_t i = grouped; i < count; ++i) {
    block_cells[i] =
        passing == nullptr || passing[i] != 0 ? static_cast<std::uint32_t>(settle(i)) : 0;
  }
  // A small histogram is counted in four copies, an event to each in turn, which SettleTies adds
  // up: one cell counted again before its last count is stored would wait for it.
  const bool small = cells <= kCellsCountedInCopies;
  if (small) ties.copies_.resize(kCopies * cells);
  Count* const counts = small ? ties.copies_.data() : counts_.data();
  const std::size_t copy = small ? cells : 0;
  std::size_t i = 0;
  std::size_t counted = count;
#if defined(DRAVEX_HAS_WIDE_VECTORS)
  if (passing != nullptr && HasWideVectors()) {
    counted = KeepCellsThatPassed(block_cells, passing, count);
    passing = nullptr;
  }
#endif
  if (passing != nullptr) {
    for (; i + kCopies <= count; i += kCopies) {
      counts[block_cells[i]] += passing[i];
      counts[copy + block_cells[i + 1]] += passing[i + 1];
      counts[2 * copy + block_cells[i + 2]] += passing[i + 2];
      counts[3 * copy + block_cells[i + 3]] += passing[i + 3];
    }
    for (; i < count; ++i) counts[block_cells[i]] += passing[i];
  } else {
    for (; i + kCopies <= counted; i += kCopies) {
      ++counts[block_cells[i]];
      ++counts[copy + block_cells[i + 1]];
      ++counts[2 * copy + block_cells[i + 2]];
      ++counts[3 * copy + block_cells[i + 3]];
    }
    for (; i < counted; ++i) ++counts[block_cells[i]];
  }
  ties.round_down_ = down != 0;
}

void CData::SettleTies(PendingTies& ties, TieToggle& toggle) {
  const std::size_t cells = counts_.size();
  if (ties.copies_.size() == kCopies * cells) {
    for (std::size_t copy = 0; copy < kCopies; ++copy) {
      for (std::size_t i = 0; i < cells; ++i) counts_[i] += ties.copies_[copy * cells + i];
    }
  }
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
