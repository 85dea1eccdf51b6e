/*
 * Takes a model wizard through one round: settle whether the current model may be adjusted, show
 * the sheet, then build or adjust. The derived wizard supplies those steps, while active_ carries
 * over from one run to the next and decides whether settings are kept or start from defaults.
 */
#include "analysis/wizards/model_wizard.h"

#include <string>

#include "analysis/wizards/wizard_dialogs.h"
#include "model/definition/model.h"
#include "platform/host/host.h"

namespace dravex {

ModelWizard::Outcome ModelWizard::Run(WizardDialogs* dialogs, const WizardWork& work) {
  if (!dialogs) return Outcome::kNoPages;
  bool can_edit = false;
  if (active_) {
    can_edit = CheckCurrentModel(work.model);
    // A model that someone else built is never adjusted.
    if (!can_edit) start() = WizardStart::kNewModel;
  } else {
    ResetToDefaults(work);
  }

  if (!ShowSheet(*dialogs, work, can_edit)) {
    // Cancelling a first run ends quietly; an active wizard asks, and stays active unless the
    // answer is yes.
    return active_ && ConfirmQuit() ? Outcome::kQuit : Outcome::kCancelled;
  }
  active_ = true;
  if (work.model.GetName() != model_name_) start() = WizardStart::kNewModel;
  MakeModel(work);
  return start() == WizardStart::kAdjustModel ? Outcome::kAdjustedModel : Outcome::kNewModel;
}

bool ModelWizard::ConfirmQuit() {
  if (!active_) return false;
  const Answer answer = Host().prompts.Ask({.text = std::string(quit_question_),
                                            .title = "Quitting Wizard",
                                            .buttons = Buttons::kYesNo});
  if (answer != Answer::kYes) return false;
  active_ = false;
  return true;
}

}  // namespace dravex
