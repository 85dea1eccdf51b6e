// The steps of an analysis, and the dialogs that change the model and the settings.

#include "analysis/assessment/assessment_dialogs.h"
#include "app/batch/file_processor.h"
#include "app/view/dravex_view.h"
#include "model/editing/model_editors.h"
#include "platform/host/host.h"

namespace dravex {
namespace {

constexpr const char* kSaveDefaultsQuestion =
    "Do you want to save these settings as program defaults?";

}  // namespace

void CDravexView::OpenData() {
  document_.SetCurrentCommand(CommandId::kGetNextFile);
  document_.ChooseDataFiles();
}

// Moves on to the item after the current one, from index 2 to 3 for example. When that item can't
// be processed, the user chooses files instead.
void CDravexView::GetNextFile() {
  CDVFileProcessor& batch = document_.file_processor();
  if (!batch.ProcessBatchItem(batch.batch_index() + 1, -1)) OpenData();
}

void CDravexView::AutoAnalysis() {
  // A scale rectangle that is still showing is what the user means to have analysed.
  document_.LeaveScaleMode();
  document_.SetCurrentCommand(CommandId::kAutoAnalysis);
  document_.command().AutoAnalysis();
  ShowReport();
}

void CDravexView::ChooseModel() {
  document_.LeaveScaleMode();
  document_.SetCurrentCommand(CommandId::kChooseModel);
  CDVManualAnalysis& manual = document_.manual_analysis();
  // The dialog starts from the model in use, and BuildModel runs only once the dialog was
  // confirmed. If either step returns false, the fit results are left alone.
  manual.InitFromModel(document_.model());
  if (!manual.EditProperties(editor()) ||
      !manual.BuildModel(document_.model(), document_.peak_finder(), document_.equations())) {
    return;
  }
  // Results of the old model go before the new one is taken over. FitWizardModel keeps the same
  // order but ends with a fit, where this ends by placing the ranges.
  document_.ClearFitResults();
  document_.TakeNewModel();
  OnModelEdited();
  PositionRanges();
}

void CDravexView::PositionRanges() {
  document_.LeaveScaleMode();
  document_.SetCurrentCommand(CommandId::kPositionRanges);
  // Estimates that already exist are kept; only an empty set makes the model estimate its ranges.
  if (document_.estimates().GetResultCount() == 0) {
    document_.model().EstimateAllRanges(document_.estimates());
  }
  document_.UpdateAllViews();
}

void CDravexView::FitData() {
  document_.LeaveScaleMode();
  document_.SetCurrentCommand(CommandId::kFitData);
  document_.command().ExecuteModel();
  ShowReport();
}

void CDravexView::ShowFitDiagnostics() {
  document_.SetCurrentCommand(CommandId::kShowFitDiagnostics);
  // Loaded anew at each showing, so that the diagnostics use the document's present cut-offs.
  document_.diagnostics().LoadCutOffs(document_.cut_offs());
  document_.services().assessment_dialogs.ShowFitDiagnostics(document_.diagnostics());
}

void CDravexView::ShowReport() {
  document_.LeaveScaleMode();
  shows_tools_ = true;
}

void CDravexView::AutoSaveReport() {
  document_.LeaveScaleMode();
  document_.SetCurrentCommand(CommandId::kAutoSaveReport);
  document_.command().SaveReport();
}

void CDravexView::PrintDirectly() {
  // Printing comes before the command is noted, so PrintReport runs while the previous command is
  // still current.
  document_.command().PrintReport();
  document_.SetCurrentCommand(CommandId::kPrintDirectly);
}

void CDravexView::SetNumberOfStandards(int count) {
  document_.model().SetNumberOfStandards(count, ApplySwitch::kYes);
  document_.NotePageEdited();
}

// Marks the analysis as out of date but doesn't clear the fit results; a caller that replaces the
// whole model does that first.
void CDravexView::OnModelEdited() {
  document_.SetAnalysisState(AnalysisState::kNotAnalyzed);
  document_.NotePageEdited();
}

void CDravexView::EditQuickModel() {
  // The qualifier is needed: inside the class, the member of the same name hides the free
  // function.
  if (dravex::EditQuickModel(document_.model(), editor(), document_.user_group())) OnModelEdited();
}

void CDravexView::EditFullModel() {
  const FullModelEdit outcome = dravex::EditFullModel(
      document_.model(), editor(), document_.equations(), document_.GetReportSetup());
  if (outcome == FullModelEdit::kCancelled) return;
  // Result keywords are dropped only when the edit brought new ones, while the report equations
  // are reloaded after either kind of confirmation.
  if (outcome == FullModelEdit::kConfirmedWithNewKeywords) document_.DropResultKeywords();
  document_.equations().LoadReportEquations();
  OnModelEdited();
}

// Unlike a model edit, this leaves the analysis state as it is and only notes the page as edited.
void CDravexView::EditEquations() {
  if (!EditModelEquations(document_.model(), editor())) return;
  document_.equations().LoadReportEquations();
  document_.NotePageEdited();
}

void CDravexView::OfferAsDefaults(CConfigurationBase& settings, const std::string& question) const {
  // The group is tested first, so other users are never asked. Declining skips the saving only;
  // the edited settings stay in effect.
  if (document_.user_group() == UserGroup::kAdministrator && Host().prompts.Confirm(question)) {
    settings.SaveSettings();
  }
}

void CDravexView::EditAutoAnalysisSettings() {
  CDVAutoSettings& settings = document_.auto_settings();
  if (settings.EditProperties(editor())) OfferAsDefaults(settings, kSaveDefaultsQuestion);
}

void CDravexView::EditPeakFinderSettings() {
  CDVPeakFinder& settings = document_.peak_settings();
  if (!settings.EditProperties(editor())) return;
  // Peaks are searched again and the redraw is requested before the question about defaults, so
  // neither depends on its answer.
  if (document_.HasData()) document_.peak_finder().FindPeaks();
  window_.Invalidate();
  OfferAsDefaults(settings, kSaveDefaultsQuestion);
}

void CDravexView::EditOptions() {
  if (!document_.config().EditProperties(editor())) return;
  OfferAsDefaults(document_.config(),
                  "Do you want to save these settings as program defaults (over-rides not saved)?");
}

}  // namespace dravex
