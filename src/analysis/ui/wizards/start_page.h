#pragma once

#include <functional>

#include "analysis/ui/wizards/wizard_sheet.h"
#include "analysis/wizards/prolif_wizard.h"

class QRadioButton;

namespace dravex {

struct StartPageTexts {
  QString welcome;
  QString new_model;
  QString edit_model;
};

// The first tab of both wizards: a new model or the current one, and a way to open data first.
class StartPage final : public WizardPage {
 public:
  struct Hooks {
    std::function<bool()> adjusting;  // The wizard is adjusting its own model.
    std::function<void()> leave;      // After the choice was stored.
    std::function<void()> open_data;
  };

  StartPage(const StartPageTexts& texts, WizardStart& choice, bool can_edit, Hooks hooks);

  void Enter() override;
  bool Leave() override;

 private:
  void OnNewModelClicked();

  WizardStart& choice_;
  Hooks hooks_;
  QRadioButton* new_model_;
  QRadioButton* edit_model_;
};

}  // namespace dravex
