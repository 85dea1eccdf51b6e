#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "objectmodel/notify/notify_target.h"
#include "platform/storage/archive.h"
#include "platform/text/numbers.h"

namespace dravex {

enum class Axis { kX, kY, kZ };

// The calibration of one axis. It travels with a histogram; nothing interprets it.
struct CParamInformation {
  void Serialize(Archive& archive);

  bool calibrated = false;
  std::string units = "Molecules Per Cell";
  std::array<double, 3> coefficients = {0.0, 0.0, 4.0};
  std::string note;
};

// A value exactly between two channels goes up and down by turns, so that rounding moves no mean.
// All the histograms made from one file share one toggle.
struct TieToggle {
  bool round_down = false;
};

// The ties of one histogram while it is filled in the same pass as others that come before it in
// the toggle's order, so that the toggle's state at its first tie is known only at the end. Each
// tie is rounded as if the toggle had been clear then; the cells that its event would have had
// otherwise are kept aside, and CData::SettleTies takes them when it was set.
class PendingTies {
 private:
  friend class CData;

  bool round_down_ = false;           // From the histogram's first tie on, as if it started clear.
  std::vector<std::uint32_t> moves_;  // Added to each cell if the toggle was set; modulo 2^32.
  // Of the block being counted: its cells, and which of its groups of events hold a tie.
  std::vector<std::uint32_t> cells_;
  std::vector<std::uint8_t> groups_;
  std::vector<std::uint32_t> copies_;  // Counts of a small histogram, which SettleTies adds up.
};

// A histogram of one to three parameters: the counts, the channel window that is shown and
// fitted, and how list-mode values were reduced to channels.
//
// Cell (x, y, z) has the index x + nX * (y + nY * z). Whenever the counts are replaced, the targets
// linked for kDataReplaced are notified, with the record as the data.
class CData final : public CNotifyTarget, public Serializable {
 public:
  using Count = std::uint32_t;

  // The values are stored.
  enum class Dimensions { kOne, kTwo, kThree };

  // Consecutive points are the segments of a piecewise-linear map between channels.
  struct MapPoint {
    int source = 0;
    int target = 0;
  };

  static constexpr int kDataReplaced = 0;
  static constexpr int kMaxChannels = 1 << 16;  // Of one axis.
  static constexpr int kMaxCells = 1 << 24;

  CData() = default;
  explicit CData(int x_channels, int y_channels = 0, int z_channels = 0);
  // One parameter with these counts.
  explicit CData(std::span<const Count> counts);
  CData(const CData& source);
  CData& operator=(const CData&) = delete;

  // Takes over `source` as it reads through its channel map, with the window opened to all cells.
  void Copy(const CData& source);
  void Serialize(Archive& archive) override;

  // Sets the grid (0 channels: axis not used) and opens the window to all cells. Counts that are
  // there stay, new cells are 0. A grid beyond the limits is reported and leaves the record empty.
  void SetSize(int x_channels, int y_channels = 0, int z_channels = 0);
  Dimensions dimensions() const { return dimensions_; }
  int channels(Axis axis = Axis::kX) const { return AxisOf(axis).channels; }
  int resolution() const { return resolution_; }
  // Whether there is a count for every cell.
  bool IsValid() const;

  // 0 outside the histogram, and everywhere while it holds no counts.
  Count GetAt(int cell) const {
    const std::vector<Count>& current = map_in_use_ ? remapped_counts_ : counts_;
    const auto index = static_cast<std::size_t>(cell);
    return holds_counts_ && index < current.size() ? current[index] : 0;
  }
  // A cell outside the histogram is ignored.
  void SetAt(int cell, Count count);
  // The number of counts that there are: all cells when valid, else fewer.
  int size() const { return SizeOf(counts_); }
  // GetAt for each of them, and their sum.
  std::vector<Count> Counts() const;
  std::uint64_t Total() const;

  // Becomes a one-parameter histogram of these counts, with no shifts. Nobody is notified.
  void SetCounts(std::span<const Count> counts);
  // Sets every cell to 0, and notifies.
  void ZeroCounts();
  // Drops the counts and the shifts, so that the record is no longer valid, and notifies.
  void RemoveCounts();
  void NotifyDataReplaced();
  // Reduces a one-parameter histogram to a whole fraction of its channels, with centred blocks.
  void ReduceTo(int channels);

  // The window that is shown and fitted; both ends belong to it.
  int first_channel() const { return first_channel_; }
  int last_channel() const { return last_channel_; }
  void SetChannelRange(int first, int last);
  void ClampChannelRange();

  // The data file that the counts came from.
  const std::string& source_path() const { return source_path_; }
  void set_source_path(std::string path) { source_path_ = std::move(path); }

  // How many low bits were dropped on the way to this axis, and the channels before that.
  int shift(Axis axis = Axis::kX) const { return AxisOf(axis).shift; }
  void set_shift(Axis axis, int shift);
  std::int64_t OriginalChannels(Axis axis = Axis::kX) const;

  // Which values of a list-mode event feed the axes.
  int event_parameter(Axis axis) const { return AxisOf(axis).event_parameter; }
  void SetEventParameters(int x, int y = 0, int z = 0);
  // Chooses the shifts at which each parameter's range fits its axis.
  void ComputeEventShifts(std::span<const std::uint32_t> ranges);
  // Counts the `count` events of a block, in their order, whose values are given a parameter at a
  // time; with `passing`, only those whose entry is 1 (the others are 0). The counts reach the
  // record, all of them, at SettleTies.
  void AddEvents(std::span<const std::uint32_t* const> columns, std::size_t count,
                 const std::uint8_t* passing, PendingTies& ties);
  // Once the toggle's state before the histogram's first tie is known: takes the ties' cells, and
  // leaves the toggle as it is after the last of them.
  void SettleTies(PendingTies& ties, TieToggle& toggle);

  // Redistributes the counts along the channel map. Only a stored record can bring one.
  void ApplyChannelMap();

 private:
  struct AxisLayout {
    int channels = 0;
    int event_parameter = 0;
    int shift = 0;
  };

  const AxisLayout& AxisOf(Axis axis) const { return axes_[static_cast<std::size_t>(axis)]; }
  std::size_t AxisCount() const { return static_cast<std::size_t>(dimensions_) + 1; }
  std::int64_t CellCount() const;
  bool GridIsWithinLimits() const;
  void MapChannels();
  void MapSegment(MapPoint from, MapPoint to);
  void SerializeGrid(Archive& archive);
  void ClearShifts();

  std::array<std::string, 2> reserved_texts_;
  std::string source_path_;
  std::vector<Count> counts_;
  std::vector<Count> remapped_counts_;
  bool holds_counts_ = true;
  int first_channel_ = 0;
  int last_channel_ = 0;
  int resolution_ = 0;
  Dimensions dimensions_ = Dimensions::kOne;
  std::array<AxisLayout, 3> axes_;
  bool map_in_use_ = false;
  std::vector<MapPoint> channel_map_;
  std::array<CParamInformation, 3> parameters_;
};

}  // namespace dravex
