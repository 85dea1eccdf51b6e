/*
 * Turns a histogram into peak records and answers questions about them. FindPeaks takes over the
 * settings, has the searched channels split into clusters, describes each with a Gaussian estimate
 * and lets FilterPeaks choose the valid ones. All clusters stay in records_, while valid_ holds
 * positions in it, so valid_ must be rebuilt or cleared whenever records_ changes. Queries by peak
 * number go through valid_; PeakAt and PeakBoundsAt consider every cluster. Pointers to records
 * last only until the next search or load.
 */
#include "analysis/peaks/find_peaks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "analysis/peaks/simple_analysis.h"
#include "datafiles/data.h"
#include "model/definition/model.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// The lowest channels collect what the instrument could not measure.
constexpr int kLowestSearchedChannel = 2;
// The top of a cluster must exceed this whatever the settings: 10 is rejected, 11 can pass.
constexpr int kHighestNoiseCount = 10;
constexpr int kNarrowestWidth = 4;
// Debris starts where this many filled channels end lower than they begin.
constexpr int kDebrisProbeChannels = 4;

// The CV is the deviation in percent of the mean, so a deviation of 6 at a mean of 200 gives 3. A
// mean that is not positive leaves it at 0.
PeakRecord DescribeCluster(const ClusterRecord& cluster, CSimpleAnalysis& analysis) {
  const GaussianEstimate estimate = analysis.AnalyzePeak(cluster.half_left, cluster.half_right);
  PeakRecord record{cluster};
  record.area = estimate.area;
  record.correlation = estimate.correlation;
  if (estimate.mean > 0.0) record.cv = estimate.sd * 100.0 / estimate.mean;
  return record;
}

std::optional<int> FirstGapInProbe(const CData& data, int start) {
  for (int channel = start; channel < start + kDebrisProbeChannels; ++channel) {
    if (data.GetAt(channel) == 0) return channel;
  }
  return std::nullopt;
}

// Looks for four filled channels of which the last is lower than the first. With counts 0, 5, 9,
// 0, 8, 7, 6, 4 from channel 1 and a limit of 10, the gap at channel 4 sends the search on to 5,
// where 4 is below 8, so the answer is 5.
int FindDebrisStart(const CData& data, int first, int limit) {
  int channel = first;
  while (channel < limit) {
    while (channel < limit && data.GetAt(channel) == 0) ++channel;
    if (const std::optional<int> gap = FirstGapInProbe(data, channel)) {
      // Each start up to the gap would run into it again, so the search resumes behind it.
      channel = *gap + 1;
    } else if (data.GetAt(channel + kDebrisProbeChannels - 1) < data.GetAt(channel)) {
      break;
    } else {
      ++channel;
    }
  }
  // A gap can carry the channel past the limit, which counts as not found. Ending exactly on the
  // limit is accepted.
  return channel > limit ? first : channel;
}

}  // namespace

void CFindPeaks::FindPeaks() {
  // Comes before everything else because FilterPeaks judges by settings_.
  if (settings_source_) settings_ = settings_source_->GetPeakSettings();
  records_.clear();
  if (data_) {
    std::vector<double> counts = ChannelCounts(*data_);
    // The bounds are worked out before the counts are moved away. Holding the start to the end
    // means that a reversed range, or one below channel 2, still searches one channel. Without
    // channels both bounds are -1 and the cluster finder returns nothing.
    const int end = std::min(range_.last, SizeOf(counts) - 1);
    const int start = std::min(end, std::max(range_.first, kLowestSearchedChannel));
    CPeakClusterFinder cluster_finder;
    cluster_finder.SetData(std::move(counts));

    CSimpleAnalysis analysis;
    analysis.SetData(data_);
    for (const ClusterRecord& cluster : cluster_finder.Run(start, end)) {
      records_.push_back(DescribeCluster(cluster, analysis));
    }
    capacity_ = std::max(capacity_, SizeOf(records_));
  }
  FilterPeaks();
}

// Needs no new search, since rejected clusters keep their estimates too. Filtering can renumber
// the valid peaks but leaves the assigned flags and aggregate fractions alone.
void CFindPeaks::FilterPeaks() {
  valid_.clear();
  for (int i = 0; i < SizeOf(records_); ++i) {
    records_[i].valid = IsAcceptable(records_[i]);
    if (records_[i].valid) valid_.push_back(i);
  }
}

// The CV range is half-open: with limits 1 and 8, a CV of 1 passes and one of 8 does not. The
// other settings accept a value equal to the limit.
bool CFindPeaks::IsAcceptable(const PeakRecord& record) const {
  return record.correlation >= settings_.cc_threshold && record.cv >= settings_.low_cv &&
         record.cv < settings_.high_cv && record.position_percent >= settings_.pcnt_start_channel &&
         record.rise >= settings_.rel_height && record.max_count > kHighestNoiseCount;
}

// With a settings source attached, the next search replaces these defaults.
void CFindPeaks::ResetDefaults() {
  settings_ = {};
  reserved_ratio_ = kDefaultReservedRatio;
}

bool CFindPeaks::IsDefault() const {
  return settings_ == PeakSettings{} && reserved_ratio_ == kDefaultReservedRatio;
}

PeakFinderValues CFindPeaks::GetKeywordValues() const {
  // The flag also covers values that are not passed on here, so it can be false while the five
  // limits have their defaults.
  return {.is_default = IsDefault(),
          .low_cv = settings_.low_cv,
          .high_cv = settings_.high_cv,
          .rel_height = settings_.rel_height,
          .pcnt_start_channel = settings_.pcnt_start_channel,
          .cc_threshold = settings_.cc_threshold};
}

int CFindPeaks::valid_count() const { return SizeOf(valid_); }

const PeakRecord* CFindPeaks::GetValidPeak(int index) const {
  return IsIndexOf(valid_, index) ? &records_[valid_[index]] : nullptr;
}

int CFindPeaks::GetValidPeakChannel(int index) const {
  const PeakRecord* peak = GetValidPeak(index);
  return peak ? peak->channel : -1;
}

int CFindPeaks::GetValidPeakWidth(int index) const {
  const PeakRecord* peak = GetValidPeak(index);
  // Both bounds count: 50 to 58 is 9 wide, while 50 to 51 is raised from 2 to 4.
  return peak ? std::max(peak->half_right - peak->half_left + 1, kNarrowestWidth) : -1;
}

void CFindPeaks::SetValidPeakAggregateFraction(int index, double fraction) {
  if (IsIndexOf(valid_, index)) records_[valid_[index]].aggregate_fraction = fraction;
}

void CFindPeaks::SetValidPeakAssigned(int index, bool assigned) {
  if (IsIndexOf(valid_, index)) records_[valid_[index]].assigned = assigned;
}

void CFindPeaks::ClearAssignedFlags() {
  for (PeakRecord& record : records_) record.assigned = false;
}

std::optional<int> CFindPeaks::NextUnassignedValidPeak(int after) const {
  for (int index = 0; index < valid_count(); ++index) {
    if (index > after && !GetValidPeak(index)->assigned) return index;
  }
  return std::nullopt;
}

// Without a rival, the distance to beat is the last searched channel.
bool CFindPeaks::IsNearer(const PeakRecord& record, int channel, const PeakRecord* rival) const {
  const auto distance = [channel](const PeakRecord& peak) {
    // The 64-bit subtraction cannot overflow, however extreme the channel.
    return std::abs(std::int64_t{peak.channel} - channel);
  };
  // The strict comparison keeps the earlier peak on a tie, so the lower channel wins: from 50,
  // peaks at 40 and 60 give 40.
  return distance(record) < (rival ? distance(*rival) : range_.last);
}

std::optional<int> CFindPeaks::FindNearestUnassignedValidPeak(int channel) const {
  std::optional<int> nearest;
  for (int index = 0; index < valid_count(); ++index) {
    const PeakRecord& peak = *GetValidPeak(index);
    // Number -1 yields a null rival, which is how the first candidate is judged.
    if (!peak.assigned && IsNearer(peak, channel, GetValidPeak(nearest.value_or(-1)))) {
      nearest = index;
    }
  }
  return nearest;
}

const PeakRecord* CFindPeaks::PeakAt(int channel) const {
  const PeakRecord* nearest = nullptr;
  for (const PeakRecord& record : records_) {
    if (IsNearer(record, channel, nearest)) nearest = &record;
  }
  return nearest;
}

std::optional<ChannelSpan> CFindPeaks::PeakBoundsAt(int channel) const {
  const PeakRecord* peak = PeakAt(channel);
  if (!peak || !peak->Covers(channel)) return std::nullopt;
  return ChannelSpan{peak->half_left, peak->half_right};
}

bool CFindPeaks::PlaceDebrisRange(CModel& model, int limit) const {
  CModRange* range = model.definition().FindRangeByEstimateType(TypeOfEstimate::kDebris, 0);
  if (!data_ || !range) return false;
  const int first = std::max(1, data_->first_channel());
  const int last = data_->last_channel();
  if (last < first) return false;
  range->x_pos = FindDebrisStart(*data_, first, limit);
  // Covers two thirds of the way to the last channel: a start of 10 and a last channel of 1000
  // give 660.
  range->size = (last - range->x_pos) * 2 / 3;
  return true;
}

void CFindPeaks::Serialize(Archive& archive) {
  // Reading and writing share this sequence, so its order is the stored layout.
  const int version = archive.Version(3, 1);
  archive.Int32(capacity_);
  archive.Double(settings_.min_peak_separation);
  archive.Double(settings_.rel_height);
  archive.Double(settings_.cc_threshold);
  archive.ReservedInt32();
  // Keeps the places of four stored values; whatever is read lands in the loop variable and is
  // dropped.
  for (double reserved : {0.0, 0.0, 0.0, 0.0}) archive.Double(reserved);
  archive.Double(settings_.pcnt_start_channel);
  archive.Double(settings_.low_cv);
  archive.Double(settings_.high_cv);
  archive.Double(reserved_ratio_);
  // Earlier versions lack these fields, and reading them leaves the present values in place.
  if (version >= 2) {
    archive.Int32(range_.first);
    archive.Int32(range_.last);
  }
  if (version >= 3) {
    archive.Int32(settings_.span);
    archive.Int32(settings_.poly);
  }
  if (!archive.IsReading()) return;
  // Bounds from the archive get the usual clamping. The peaks came from the former settings and
  // range, so they are dropped.
  SetChannelRange(range_.first, range_.last);
  records_.clear();
  valid_.clear();
}

// Each bound is clamped on its own and their order is not checked; FindPeaks copes with a reversed
// range.
void CFindPeaks::SetChannelRange(int first, int last) {
  range_ = {std::clamp(first, 0, CData::kMaxChannels), std::clamp(last, 0, CData::kMaxChannels)};
}

// The position in the result is the channel number, which the cluster finder relies on.
std::vector<double> ChannelCounts(const CData& data) {
  std::vector<double> counts;
  for (int channel = 0; channel < data.channels(); ++channel) counts.push_back(data.GetAt(channel));
  return counts;
}

}  // namespace dravex
