// The document's part in an analysis: handing new data round, and what follows a fit.

#include "app/document/dravex_doc.h"
#include "equations/keywords/results_tree.h"
#include "platform/host/log.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// Also the test for a title that may be replaced. With list mode data the title becomes "Channels
// (name)", which still starts with this word, so the next file can rename it.
constexpr std::string_view kChannelsTitle = "Channels";

// A title of the user's own is left alone.
void NameXAxis(CGraph& graph, const CFM1P& file) {
  if (!graph.x_title().starts_with(kChannelsTitle)) return;
  const CFMListMode& events = file.list_mode();
  graph.SetXTitle(file.IsListMode() ? Format("%s (%s)", kChannelsTitle,
                                             events.GetParameterName(events.analysis_parameter()))
                                    : std::string(kChannelsTitle));
}

}  // namespace

void CDravexDoc::AnnounceNewData() { TellObservers(&DocumentObserver::OnContentsLeaving); }

void CDravexDoc::AnnounceDataOpened() { TellObservers(&DocumentObserver::OnDataOpened); }

// Must run before FindPeaks whenever the data changes, as it does here and in Load, or the peak
// finder would search the histogram it was given earlier.
void CDravexDoc::HandOutHistogram() {
  CData& histogram = data_file_.histogram();
  page_.graph().SetData(histogram);
  estimates_.SetData(&histogram);
  peak_finder_.SetData(&histogram);
  fitter_.SetData(&histogram);
}

// Searches only the displayed channels, so display_range_ must be current: FileOpenInitialization
// sets it first, and Load has read it from the report header.
void CDravexDoc::FindPeaks() {
  peak_finder_.SetChannelRange(display_range_.channels.first, display_range_.channels.last);
  peak_finder_.FindPeaks();
}

void CDravexDoc::FileOpenInitialization() {
  LogText("FileOpenInitialization");
  analysis_state_ = AnalysisState::kNotAnalyzed;
  HandOutHistogram();
  estimates_.ClearResults();

  CGraph& graph = page_.graph();
  NameXAxis(graph, data_file_);
  LeaveScaleMode();
  ApplyAutoScaleOptions();
  // A histogram of 256 channels under an axis that shows up to 1024 enters this branch; with 1024
  // channels the present zoom stays.
  if (data_file_.histogram().channels() < graph.x_scale().shown_maximum) {
    graph.ZoomToPixelRect(std::nullopt);
  }
  graph.UpdateScales();
  // Taken from the graph only after UpdateScales, since the range read here also becomes the
  // histogram's channel range and the bounds of the peak search below.
  SetDisplayRange(DisplayRange::Of(graph));
  FindPeaks();

  ClearFitResults();
  RefreshKeywordObjects();
  SetModified();
}

void CDravexDoc::CloseData() {
  data_file_.Close(true);
  analysis_state_ = AnalysisState::kNotAnalyzed;
  ClearFitResults();
  RefreshKeywordObjects();
}

// Regated events are treated like a newly opened file, so an earlier fit is dropped. Observers do
// not get OnDataOpened for it.
void CDravexDoc::OnRegated() {
  FileOpenInitialization();
  UpdateAllViews();
}

// Leaves the analysis keywords in the data file; DropResultKeywords removes those.
void CDravexDoc::ClearFitResults() {
  equations_.ClearEquationObjects();
  fitter_.ClearModelChannels();
  model_.definition().DeleteComponentData();
  diagnostics_.ResetResults();
}

void CDravexDoc::DropResultKeywords() {
  data_file_.RemoveAnalysisKeywords();
  RefreshKeywordObjects();
}

// Result keywords of the previous model go first, and old estimates are cleared before the ranges
// are estimated again, so nothing computed for that model carries over.
void CDravexDoc::TakeNewModel() {
  DropResultKeywords();
  page_.PlaceRangeObjects();
  equations_.LoadReportEquations();
  estimates_.ClearResults();
  model_.EstimateAllRanges(estimates_);
}

WizardWork CDravexDoc::GetWizardWork() {
  return {.model = model_,
          .keywords = equations_,
          .peaks = peak_finder_,
          .histogram = data_file_.histogram(),
          .choose_data_file = [this] { ChooseDataFiles(); }};
}

ReportSetup CDravexDoc::GetReportSetup() const {
  return {auto_settings_.GetSettings().ploidy_mode, peak_finder_.SearchedChannels()};
}

void CDravexDoc::RefreshKeywordObjects() {
  page_.RefreshKeywordObjects();
  RefreshResultsTree();
}

// The qualifier is needed: inside the class the plain name finds this method, not the free
// function.
void CDravexDoc::RefreshResultsTree() { dravex::RefreshResultsTree(results_, data_file_); }

void CDravexDoc::EditCutOffs() {
  if (cut_offs_.Edit(services_.assessment_dialogs)) OnCutOffsEdited();
}

void CDravexDoc::RemindSPhaseAssessment() {
  if (services_.launch_mode == LaunchMode::kEmbedded) return;
  const bool may_edit = user_group_ == UserGroup::kAdministrator;
  if (cut_offs_.Remind(services_.assessment_dialogs, may_edit)) OnCutOffsEdited();
}

void CDravexDoc::OnCutOffsEdited() {
  TellObservers(&DocumentObserver::OnCutOffsEdited);
  UpdateAllViews();
}

std::optional<ChannelSpan> CDravexDoc::PeakBoundsAt(int channel) const {
  return peak_finder_.PeakBoundsAt(channel);
}

void CDravexDoc::EstimateStartingValues() {
  model_.EstimateAllRanges(estimates_);
  model_.SetInitialEstimates(estimates_);
}

void CDravexDoc::DiagnoseFit(CNonLin& fitter, FitPurpose purpose) {
  diagnostics_.ComputeDiagnostics(model_, equations_);
  diagnostics_.BuildSPhaseDistribution(fitter, purpose, equations_, cut_offs_, data_file_);
}

// Recalculating comes first because the refresh passes the values on to the page and the results
// tree.
void CDravexDoc::UpdateEquationsAndKeywords() {
  equations_.Recalculate();
  RefreshKeywordObjects();
}

// False means only that the databases asked to stop. Without a fit the result is true, yet
// analysis_accepted_ stays false, so callers cannot read acceptance from the return value.
bool CDravexDoc::NotifyAnalysisComplete(bool fitted) {
  UpdateAllViews();
  // Reset before the early returns, so that a stopped or unfitted run does not keep the acceptance
  // of the run before.
  analysis_accepted_ = false;
  if (!fitted) return true;
  TellObservers(&DocumentObserver::OnAnalysisComplete);
  if (!SaveToDatabases()) return false;
  analysis_accepted_ = true;
  TellObservers(&DocumentObserver::OnAnalysisAccepted);
  return true;
}

}  // namespace dravex
