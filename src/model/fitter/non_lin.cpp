/*
 * Runs a whole fit: it checks and copies the histogram, prepares the model, iterates and leaves
 * the results in this object and the model. CalculateModel either fits once or tries a range of
 * linearities, fitting each as a candidate and then the best one as the result. The FitProblem is
 * created in InitializeData and destroyed at the end of Fit, so whatever must outlive it is copied
 * out before that. The stop flag in the status links the user's cancel, the search and the batch.
 */
#include "model/fitter/non_lin.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "datafiles/data.h"
#include "model/definition/model.h"
#include "model/fitter/fit_problem.h"
#include "model/fitter/solver/marquardt_iteration.h"
#include "platform/host/host.h"
#include "platform/host/log.h"
#include "platform/scoped_value.h"
#include "platform/storage/archive.h"
#include "platform/text/numbers.h"
#include "platform/vector_state.h"

namespace dravex {
namespace {

constexpr int kVersion = 3;
constexpr std::uint64_t kFewestEvents = 5;
// A candidate must come in below this RCS to be chosen; if none does, the search falls back on its
// lowest linearity.
constexpr double kWorstCandidateRcs = 9000.0;

Message UnableToModel() { return {.text = "The modeler is unable to model the current data."}; }

void ShowInStatusBar(std::string_view text) {
  Host().status.SetPaneText(StatusTexts::kMessagePane, text);
}

// An increment that does not advance would never reach the end of the search.
double UsableIncrement(const FitOptions& options) {
  const double increment = options.linearity_increment;
  // Comparing the sum, rather than the increment with 0, also rejects a step lost in rounding: 1 +
  // 1e-20 is still 1. An infinite step passes this test and is caught by the next one.
  const bool advances = options.low_linearity + increment > options.low_linearity;
  return advances && std::isfinite(increment) ? increment : FitOptions::kDefaultLinearityIncrement;
}

}  // namespace

CNonLin::CNonLin(CModel& model, FitContext& context) : model_(model), context_(context) {
  ClearResults();
}

// Defined here because FitProblem is only declared in the header, and unique_ptr needs the
// complete type to delete it.
CNonLin::~CNonLin() = default;

bool CNonLin::CheckDataSufficient() const {
  if (data_ && data_->Total() >= kFewestEvents) return true;
  Host().prompts.Tell(UnableToModel());
  return false;
}

bool CNonLin::CalculateModel() {
  LogText("CalculateModel");
  // The lambda limits the life of the ScopedValue, which ends before the context is notified.
  const bool fitted = [this] {
    const ScopedValue fitting(fitting_, true);
    return model_.auto_linearity() ? SearchLinearity() : Fit(FitPurpose::kResult);
  }();
  // The request stays in the status after the return, where whoever runs a batch can find it.
  if (!context_.NotifyAnalysisComplete(fitted)) status_.RequestStop();
  return fitted;
}

bool CNonLin::SearchLinearity() {
  const FitOptions options = context_.GetFitOptions();
  const double linearity_before = model_.linearity();
  double best_rcs = kWorstCandidateRcs;
  double best_linearity = options.low_linearity;
  bool applied = false;

  double linearity = options.low_linearity;
  // With limits 1.0 and 1.5 and an increment of 0.25, this tries 1.0, 1.25 and 1.5. If the low
  // limit is above the high one, nothing is tried and the model is fitted once at its former
  // linearity.
  while (!status_.stop_requested() && linearity <= options.high_linearity) {
    ShowInStatusBar(Format("Testing linearity factor: %.3f. Best: %.3f RCS: %0.2f", linearity,
                           best_linearity, best_rcs));
    if (ApplyLinearity(linearity)) {
      applied = true;
      // Fit's result must be tested first, since a failed fit can leave rcs_ at 0, which would
      // beat every real candidate. On a tie the lower linearity stays.
      if (Fit(FitPurpose::kCandidate) && rcs_ < best_rcs) {
        best_rcs = rcs_;
        best_linearity = linearity;
      }
    }
    linearity += UsableIncrement(options);
  }

  ShowInStatusBar(Format("Recalculate the model with the best linearity setting: %0.3f RCS: %0.2f",
                         best_linearity, best_rcs));
  if (applied) {
    // The model still holds the last linearity tried and the details fitted with it, so both are
    // set again for the best one.
    ApplyLinearity(best_linearity);
  } else {
    model_.SetLinearity(linearity_before);  // The model stores even a value that it refuses.
  }

  // A cancelled search still ends with a whole fit, and then stops the batch.
  const bool cancelled = status_.stop_requested();
  // Without this, the request that ended the search would still be pending when the final fit
  // starts.
  status_.ClearStop();
  const bool fitted = Fit(FitPurpose::kResult);
  if (cancelled) status_.RequestStop();
  ShowInStatusBar("Ready");
  return fitted;
}

bool CNonLin::ApplyLinearity(double linearity) {
  if (!model_.SetLinearity(linearity)) return false;
  context_.EstimateStartingValues();
  return true;
}

// The first failure skips the remaining steps of the fit, but the clean-up and the update of the
// equations below run in either case.
bool CNonLin::Fit(FitPurpose purpose) {
  ReleaseUpperVectorState();
  LogText("InitializeData");
  std::optional<Message> failure = InitializeData();
  if (!failure) {
    problem_->InitializeAggregateSystem();
    status_.SetLine1("Fit with Initial Estimates");
    LogText("NonLnInterface");
    if (!problem_->NonLnInterface()) failure = UnableToModel();
  }
  if (!failure) {
    Iterate();
    LogText("FinishUp");
    FinishUp(purpose);
  }

  // FinishUp still reads the problem, so it can go only now. From here on EvaluateAt throws.
  problem_.reset();
  // A search keeps its window from one candidate to the next, and complains only once.
  if (purpose == FitPurpose::kResult) {
    status_.Close();
    if (failure) Host().prompts.Tell(*failure);
  }
  LogText("Update equations and keywords");
  context_.UpdateEquationsAndKeywords();
  return !failure;
}

// Returns what to tell the user when the fit cannot go on.
std::optional<Message> CNonLin::InitializeData() {
  // Clearing comes before the checks, so that a refused fit does not leave the results of an
  // earlier one behind.
  ClearResults();
  model_.definition().DeleteComponentData();
  if (!data_) return UnableToModel();
  data_->ClampChannelRange();
  window_ = {data_->first_channel(), data_->last_channel()};
  if (window_.last < 1 || window_.first > window_.last) return UnableToModel();

  // The copy starts at channel 0, not at the window's first, so that indices are channel numbers.
  // A window from 20 to 200 gives 201 values.
  std::vector<double> values(window_.last + 1);
  for (int k = 0; k <= window_.last; ++k) values[k] = data_->GetAt(k);
  // The problem is built from the prepared model, so the order of these two steps matters.
  PrepareModel();
  problem_ = std::make_unique<FitProblem>(model_, std::move(values), window_, context_,
                                          debris_table_, status_);

  const ChannelSpan fit_window = problem_->fit_window();
  if (problem_->coefficient_count() == 0 || fit_window.first > fit_window.last) {
    return UnableToModel();
  }
  if (std::ranges::any_of(problem_->terms(), [](const FitProblem::Term& term) {
        return term.component->code == ComponentCode::kUnused;
      })) {
    return Message{.text = "Illegal Multicut Model Component Detected."};
  }
  if (!problem_->AllocateWorkArrays()) {
    return Message{.text = "Allocation failure in Matrix()", .title = "Matrix Error"};
  }

  LogText("Status bar initialization");
  // This comes after all the checks, so a refused fit does not open the observer. Show also clears
  // an earlier stop request.
  if (show_status_) {
    status_.Show();
  } else {
    Host().status.SetPaneText(StatusTexts::kProgressPane, "Initializing...");
  }
  return std::nullopt;
}

void CNonLin::ClearResults() {
  rcs_ = 0.0;
  iterations_ = 0;
  solution_ = {};
  ClearCoefficients();
  centroids_.assign(model_.definition().components().size(), 0.0);
  ClearModelChannels();
}

void CNonLin::ClearCoefficients() {
  for (const auto& component : model_.definition().components()) {
    std::ranges::fill(component->coefficients(), 0.0);
  }
}

// Needs window_ to be set already, as the model's fit range is taken from it.
void CNonLin::PrepareModel() {
  model_.UpdateActiveStates();
  model_.ResolveDependentDetails();
  model_.MirrorSingleCompartmentDetails();
  model_.SetFitRange(window_.first, window_.last);
  model_.FindAutoAggregate();
}

void CNonLin::Iterate() {
  MarquardtIteration marquardt(*problem_, model_.definition(), status_);
  marquardt.Run();
  rcs_ = marquardt.rcs();
  iterations_ = marquardt.iterations();
  // These are copies, because the problem is destroyed at the end of Fit. Their sizes are also
  // what EvaluateAt checks its arguments against.
  solution_ = {.parameters = problem_->parameters(),
               .parameter_errors = marquardt.CalculateParameterErrors(),
               .coefficients = problem_->coefficients(),
               .coefficient_errors = problem_->coefficient_errors()};
}

ChannelSpan CNonLin::FittedChannels() const {
  const int channels = data_ ? data_->channels() : 0;
  // The window dates from the last fit or an archive, and the histogram may have changed since.
  // With 128 channels, a window of 10 to 200 becomes 10 to 127, and one of 150 to 200 becomes 128
  // to 127, which is empty. Without a histogram the result is 0 to -1.
  return {std::clamp(window_.first, 0, channels), std::clamp(window_.last, -1, channels - 1)};
}

// The order of these calls is the stored format. The RCS, the solution and the centroids are not
// part of it.
void CNonLin::Serialize(Archive& archive) {
  const int version = archive.Version(kVersion, 1);
  archive.Int32(window_.first);
  archive.Int32(window_.last);
  archive.Collection(model_channels_, sizeof(std::uint32_t),
                     [&](std::uint32_t& count) { archive.UInt32(count); });
  if (version < 3) {
    // The components' curves were once kept here, by component id.
    std::vector<std::unique_ptr<CModData>> curves;
    // The whole collection is taken from the archive, even curves whose component no longer
    // exists, because the equations come after it.
    archive.Collection(curves, sizeof(std::uint16_t),
                       [&](std::unique_ptr<CModData>& curve) { archive.OptionalObject(curve); });
    for (int id = 0; id < SizeOf(curves); ++id) {
      CComponent* component = model_.definition().FindComponent(id);
      if (component && curves[id]) component->SetModData(*curves[id]);
    }
  }
  context_.SerializeEquations(archive);
}

}  // namespace dravex
