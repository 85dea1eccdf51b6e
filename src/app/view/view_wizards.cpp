// The menu commands of the two wizards.

#include "app/view/dravex_view.h"
#include "platform/host/host.h"

namespace dravex {

// At most one wizard is active; the menus say so, and so do these.
void CDravexView::RunSyncWizard() {
  if (document_.prolif_wizard().active() || !document_.HasData()) return;
  document_.LeaveScaleMode();
  const WizardWork work = document_.GetWizardWork();
  FitWizardModel(document_.sync_wizard().Run(document_.services().wizard_dialogs, work));
}

void CDravexView::RunProlifWizard() {
  if (document_.sync_wizard().active() || !document_.HasData()) return;
  document_.LeaveScaleMode();
  const WizardWork work = document_.GetWizardWork();
  const CProlifWizard::Outcome outcome =
      document_.prolif_wizard().Run(document_.services().wizard_dialogs, work);
  // The generations fill the left of the graph, the parent its right.
  if (outcome == CProlifWizard::Outcome::kNewModel) document_.page().PlaceLegend(true);
  if (outcome == CProlifWizard::Outcome::kQuit) document_.page().PlaceLegend(false);
  FitWizardModel(outcome);
}

void CDravexView::FitWizardModel(CProlifWizard::Outcome outcome) {
  using enum CProlifWizard::Outcome;
  if (outcome != kNewModel && outcome != kAdjustedModel) {
    document_.UpdateAllViews();
    return;
  }
  document_.ClearFitResults();
  document_.TakeNewModel();
  OnModelEdited();
  FitData();
}

void CDravexView::OpenDataForWizard() {
  document_.SetCurrentCommand(CommandId::kGetNextFile);
  // A cancelled dialog keeps its last choice, which may have been a batch.
  if (document_.ChooseDataFiles() != OpenResult::kOk) return;
  if (document_.data_dialog().GetFileCount() > 1) {
    Host().prompts.Tell(
        {"Since you have selected more than one file, use the File Batch toolbar "
         "to process them."});
    return;
  }
  FitData();
}

void CDravexView::QuitSyncWizard() {
  document_.sync_wizard().ConfirmQuit();
  document_.UpdateAllViews();
}

void CDravexView::QuitProlifWizard() {
  if (document_.prolif_wizard().ConfirmQuit()) document_.page().PlaceLegend(false);
  document_.UpdateAllViews();
}

}  // namespace dravex
