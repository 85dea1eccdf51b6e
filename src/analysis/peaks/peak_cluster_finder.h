#pragma once

#include <vector>

namespace dravex {

// A run of neighbouring channels that belong to one peak.
struct ClusterRecord {
  int label = 0;    // In order of height: 1 holds the highest count of the range.
  int channel = 0;  // The first channel with the cluster's highest count.
  int start = 0;
  int end = 0;
  int max_count = 0;
  int min_count = 0;
  int half_left = 0;  // The nearest channels at or below half the maximum.
  int half_right = 0;
  double relative_height = 0.0;   // Percent of the highest peak, weighted by position.
  double position_percent = 0.0;  // Percent of the channel axis.
  double rise = 0.0;              // As the height, but measured from the cluster's lowest count.
};

// Divides a histogram into clusters, one for each peak.
//
// The channels are visited from the highest count downwards. Each joins the cluster of its nearest
// labelled channel, unless the counts between the two scatter about a straight line far more than
// counting noise explains: then a valley lies between them, and the channel starts a new cluster.
// Testing against the noise is what lets the search do without smoothing.
class CPeakClusterFinder {
 public:
  void SetData(std::vector<double> counts);

  // The clusters of the channels `start` to `end`, in channel order.
  std::vector<ClusterRecord> Run(int start, int end);

 private:
  // With x the channel, y its count and s its counting noise.
  struct Sums {
    double n = 0.0;
    double x = 0.0;
    double y = 0.0;
    double xx = 0.0;
    double xy = 0.0;
    double yy = 0.0;
    double s2 = 0.0;
    double s4 = 0.0;
  };
  struct Line {
    double slope = 0.0;
    double intercept = 0.0;
  };

  std::vector<double> ComputeSigmas() const;
  void BuildSums();
  Sums SumsOver(int lo, int hi) const;
  static Line FitLine(const Sums& sums);
  static double ResidualVariance(const Sums& sums, const Line& line);
  bool HasValley(int lo, int hi) const;

  std::vector<int> SortChannels() const;
  int NearestLabelled(int channel) const;
  void Cluster();
  ClusterRecord MakeCluster(int first, int last) const;
  void ComputeRelativeValues(std::vector<ClusterRecord>& clusters) const;

  std::vector<double> counts_;
  std::vector<Sums> sums_;   // Entry i covers the channels below i, so any span costs one step.
  std::vector<int> labels_;  // 0 until the channel is labelled.
  int start_ = 0;
  int end_ = 0;
};

}  // namespace dravex
