#pragma once

#include <optional>
#include <vector>

#include "analysis/peaks/peak_cluster_finder.h"
#include "analysis/peaks/peak_settings.h"
#include "equations/program_values.h"
#include "model/definition/model_services.h"
#include "platform/storage/archive.h"

namespace dravex {

class CData;
class CGraph;
class CModel;
class Surface;

// A cluster, with the Gaussian that describes it best.
struct PeakRecord : ClusterRecord {
  double cv = 0.0;  // Percent.
  double area = 0.0;
  double correlation = 0.0;
  bool valid = false;
  // These two are the model builders' notes, until the next search.
  bool assigned = false;  // Given to a standard, the apoptosis peak or a cell cycle.
  double aggregate_fraction = 0.0;

  // Whether the channel lies between the half-maximum bounds; the right one is outside.
  bool Covers(int position) const { return half_left <= position && position < half_right; }
};

// Finds the peaks of the histogram: splits the searched channels into clusters, estimates a
// Gaussian for each, and accepts as valid peaks those that pass the limits of the settings.
//
// Valid peaks are numbered from 0 in channel order. For a number outside, the queries answer -1
// or null, and the setters do nothing.
class CFindPeaks final : public PeakList {
 public:
  // The histogram must outlive its use here.
  void SetData(const CData* data) { data_ = data; }
  const CData* data() const { return data_; }
  void SetChannelRange(int first, int last);
  ChannelSpan SearchedChannels() const override { return range_; }

  // Without data there are no peaks.
  void FindPeaks();
  // Judges the clusters of the last search again, by the present settings.
  void FilterPeaks();

  // Setting them neither searches nor filters.
  const PeakSettings& settings() const { return settings_; }
  void SetSettings(const PeakSettings& settings) { settings_ = settings; }
  void ResetDefaults();
  bool IsDefault() const;
  PeakFinderValues GetKeywordValues() const;
  // With a source, every search starts by taking over its settings.
  void SyncSettingsWith(const PeakSettingsSource* source) { settings_source_ = source; }

  const std::vector<PeakRecord>& records() const { return records_; }
  int valid_count() const;
  const PeakRecord* GetValidPeak(int index) const;
  int GetValidPeakChannel(int index) const override;
  // The channels between the half-maximum bounds, but at least 4.
  int GetValidPeakWidth(int index) const override;
  void SetValidPeakAggregateFraction(int index, double fraction);
  void SetValidPeakAssigned(int index, bool assigned);
  void ClearAssignedFlags();

  std::optional<int> NextUnassignedValidPeak(int after = -1) const;
  std::optional<int> FindNearestUnassignedValidPeak(int channel) const;
  // The nearest cluster, valid or not, whether or not it covers the channel. Null without any.
  const PeakRecord* PeakAt(int channel) const;
  // The half-maximum bounds of that cluster, when it does cover the channel.
  std::optional<ChannelSpan> PeakBoundsAt(int channel) const;

  // Starts the model's debris range where the counts begin to fall, or at the first shown channel
  // when the search for that passes `limit`. Returns whether there was a range to place.
  bool PlaceDebrisRange(CModel& model, int limit) const;

  // A triangle below the baseline at each valid peak.
  void DrawPeakMarkers(Surface& surface, const CGraph& graph) const;

  // The settings and the channel range; the peaks are searched again.
  void Serialize(Archive& archive);

 private:
  static constexpr int kDefaultCapacity = 30;
  static constexpr double kDefaultReservedRatio = 0.05;

  bool IsAcceptable(const PeakRecord& record) const;
  bool IsNearer(const PeakRecord& record, int channel, const PeakRecord* rival) const;

  const CData* data_ = nullptr;
  ChannelSpan range_{0, 100};
  PeakSettings settings_;
  const PeakSettingsSource* settings_source_ = nullptr;
  std::vector<PeakRecord> records_;
  std::vector<int> valid_;  // The positions of the valid peaks in records_.
  // Both are only stored. The capacity is the most clusters that any search has found.
  int capacity_ = kDefaultCapacity;
  double reserved_ratio_ = kDefaultReservedRatio;
};

// The count of each channel of the first parameter.
std::vector<double> ChannelCounts(const CData& data);

}  // namespace dravex
