#pragma once

#include <string_view>

namespace dravex {

class CModel;
class WizardDialogs;
struct WizardWork;

enum class WizardStart { kNewModel = 0, kAdjustModel = 1 };

// What the two model wizards do alike: show their sheet over a model that may be their own, build
// or adjust it on "Analyze", and ask before the user leaves them.
class ModelWizard {
 public:
  enum class Outcome { kCancelled, kNewModel, kAdjustedModel, kQuit, kNoPages };

  bool active() const { return active_; }

  // The sheet, and the model it asks for. Without dialogs there are no pages to show.
  Outcome Run(WizardDialogs* dialogs, const WizardWork& work);
  // True when the user is done with it.
  bool ConfirmQuit();

 protected:
  // Both texts must outlive the wizard.
  ModelWizard(std::string_view model_name, std::string_view quit_question)
      : model_name_(model_name), quit_question_(quit_question) {}
  ~ModelWizard() = default;

  bool active_ = false;  // A wizard model exists and the wizard's bar shows.

 private:
  virtual WizardStart& start() = 0;
  // Whether the model was built by this wizard; if not, the user is told.
  virtual bool CheckCurrentModel(const CModel& model) = 0;
  virtual void ResetToDefaults(const WizardWork& work) = 0;
  // True after "Analyze", once the wizard has taken back what the pages hold.
  virtual bool ShowSheet(WizardDialogs& dialogs, const WizardWork& work, bool can_edit) = 0;
  // Builds a new model, or adjusts the wizard's own, as the start mode says.
  virtual void MakeModel(const WizardWork& work) const = 0;

  std::string_view model_name_;
  std::string_view quit_question_;
};

}  // namespace dravex
