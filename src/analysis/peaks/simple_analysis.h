#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "model/definition/model_services.h"
#include "platform/storage/archive.h"
#include "report/graph/drag_zoom_graph.h"

namespace dravex {

class CData;
class CGraph;
class Surface;

// The stored estimate of one range.
class CResults final : public Serializable {
 public:
  enum class Kind { kGaussian = 0, kExponential = 1 };

  CResults() = default;
  CResults(int index, const GaussianEstimate& estimate, Color color);
  CResults(int index, const ExponentialEstimate& estimate, Color color);

  Kind kind() const { return kind_; }
  Color color() const { return color_; }
  // The values in their order, whichever the kind.
  GaussianEstimate AsGaussian() const;
  ExponentialEstimate AsExponential() const;

  void Serialize(Archive& archive) override;

 private:
  int index_ = 0;
  std::array<double, 6> values_{};
  Color color_ = kBlack;
  Kind kind_ = Kind::kGaussian;
};

// Estimates a peak or a debris tail straight from the histogram, without the fitter, and keeps the
// estimates of the model's ranges for the graphs to show.
class CSimpleAnalysis final : public RangeEstimator, public RangeEstimatesLayer {
 public:
  // The error of an estimate that could not be made.
  static constexpr double kFailedError = 1000.0;

  // The histogram must outlive its use here. Returns whether there is one.
  bool SetData(const CData* data);
  ChannelSpan ShownChannels() const override;

  // The best of three Gaussians for the peak in the channels `first` to `last`: a parabola through
  // the logarithms of its top, another through its core, and its moments. When none will do, all
  // values are 0 and the error is kFailedError.
  GaussianEstimate AnalyzePeak(int first, int last) override;

  // Fits an exponential to two windows, again and again leaving out the channels that lie more than
  // `tolerance` standard deviations above it, as long as `minimum_fraction` of them remain. An
  // empty second window stands for the rest of the shown channels.
  ExponentialEstimate FitExponential(int first1, int last1, int first2, int last2, double tolerance,
                                     double minimum_fraction) override;

  void StoreResult(int index, const GaussianEstimate& estimate, Color color) override;
  void StoreResult(int index, const ExponentialEstimate& estimate, Color color) override;
  std::optional<GaussianEstimate> StoredEstimate(int index) const override;
  // Null where nothing is stored.
  const CResults* GetResult(int index) const;
  int GetResultCount() const;
  void ClearResults() { results_.clear(); }

  // Whether the page shows the estimates.
  bool displayed() const override { return displayed_; }
  void set_displayed(bool displayed) { displayed_ = displayed; }
  void DrawResults(Surface& surface, const CGraph& graph) const override;

  void Serialize(Archive& archive);

 private:
  void Store(int index, std::unique_ptr<CResults> result);

  const CData* data_ = nullptr;
  std::vector<std::unique_ptr<CResults>> results_;  // By range; gaps are null.
  int mask_length_ = 0;  // The channels that the last exponential fit could use. Only stored.
  bool displayed_ = false;
};

}  // namespace dravex
