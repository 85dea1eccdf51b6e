#pragma once

namespace dravex {

// What a cluster must show to count as a peak.
struct PeakSettings {
  double low_cv = 1.0;               // Percent.
  double high_cv = 10.0;             // Percent; the CV must stay below it.
  double rel_height = 3.0;           // The smallest rise, in percent of the highest peak.
  double pcnt_start_channel = 10.0;  // The lowest position, in percent of the channel axis.
  double cc_threshold = 0.65;        // The smallest correlation with a Gaussian.
  // The search reads none of these three; files and the profile carry them.
  double min_peak_separation = 1.5;
  int span = 6;
  int poly = 2;

  void ForEach(auto visit) {
    visit("LowCV", low_cv);
    visit("HighCV", high_cv);
    visit("RelHeight", rel_height);
    visit("MinPeakSeparation", min_peak_separation);
    visit("PcntStartChannel", pcnt_start_channel);
    visit("CCThreshold", cc_threshold);
    visit("Span", span);
    visit("Poly", poly);
  }

  bool operator==(const PeakSettings&) const = default;
};

// Where the peak finder takes its settings from before each search.
class PeakSettingsSource {
 public:
  virtual ~PeakSettingsSource() = default;
  virtual PeakSettings GetPeakSettings() const = 0;
};

}  // namespace dravex
