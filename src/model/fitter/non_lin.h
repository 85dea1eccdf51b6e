#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "model/definition/parts/channel_span.h"
#include "model/fitter/curves/debris_cut_table.h"
#include "model/fitter/fit_context.h"
#include "model/fitter/fit_solution.h"
#include "model/fitter/modeler_status.h"
#include "platform/host/prompts.h"

namespace dravex {

class Archive;
class CData;
class CModel;
class FitProblem;

// Fits a model to a histogram by separable non-linear least squares.
//
// Every shape is linear in its coefficients (heights) and non-linear in its details (means, SDs,
// bounds). For any values of the details the coefficients are solved exactly (FitProblem), so that
// only the floating details are left to Marquardt's iteration (MarquardtIteration). The fitted
// details, the areas and the curves are left in the model's components.
class CNonLin {
 public:
  // Both must outlive the fitter. The context is not used during construction.
  CNonLin(CModel& model, FitContext& context);
  CNonLin(const CNonLin&) = delete;
  CNonLin& operator=(const CNonLin&) = delete;
  ~CNonLin();

  // The histogram is not owned; null for none.
  void SetData(CData* data) { data_ = data; }
  // Tells the user when there are too few events to fit.
  bool CheckDataSufficient() const;

  // Fits once, or searches the linearity when the model asks for that, and reports the analysis as
  // complete. Returns false, having told the user, when the model could not be fitted at all.
  bool CalculateModel();
  // True while that runs. Events are handled meanwhile and must not change model or histogram.
  bool IsFitting() const { return fitting_; }

  void ClearCoefficients();
  void ClearModelChannels() { model_channels_.clear(); }

  // Brings the model's details and areas to the given state, whose sizes are those of solution().
  // Only for FitContext::DiagnoseFit, which must end by going back to the solution.
  void EvaluateAt(std::span<const double> parameters, std::span<const double> coefficients);

  void Serialize(Archive& archive);

  CModel& model() const { return model_; }
  const CData* data() const { return data_; }
  CModelerStatus& status() { return status_; }
  // Whether progress goes to the status's observer rather than to the status bar.
  bool show_status() const { return show_status_; }
  void set_show_status(bool show) { show_status_ = show; }

  // The results of the last fit.
  double rcs() const { return rcs_; }
  int iterations() const { return iterations_; }
  const FitSolution& solution() const { return solution_; }
  // The mean channel of each component's curve, by component id.
  const std::vector<double>& centroids() const { return centroids_; }
  // The fitted curve in whole counts, by channel.
  const std::vector<std::uint32_t>& model_channels() const { return model_channels_; }
  // The fitted channels, as far as the present histogram has them: none when last < first.
  ChannelSpan FittedChannels() const;

 private:
  bool SearchLinearity();
  bool ApplyLinearity(double linearity);

  bool Fit(FitPurpose purpose);
  std::optional<Message> InitializeData();
  void ClearResults();
  void PrepareModel();
  void Iterate();

  void FinishUp(FitPurpose purpose);
  void CalculateComponentStatistics();
  void RoundModelCurve();

  CModel& model_;
  FitContext& context_;
  CData* data_ = nullptr;
  CModelerStatus status_;
  bool show_status_ = true;
  bool fitting_ = false;

  CDebrisCutTable debris_table_;         // Keeps its integrals from fit to fit.
  std::unique_ptr<FitProblem> problem_;  // Exists only during a fit.

  ChannelSpan window_;
  double rcs_ = 0.0;
  int iterations_ = 0;
  FitSolution solution_;
  std::vector<double> centroids_;
  std::vector<std::uint32_t> model_channels_;
};

}  // namespace dravex
