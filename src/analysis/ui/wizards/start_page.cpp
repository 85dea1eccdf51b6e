/*
 * Lets the user start a new model or edit the current one, and open a data file first. Enter shows
 * the caller's stored choice, a click on the new-model button may ask for confirmation, and Leave
 * writes the choice back through the reference before it calls the leave hook. That reference must
 * outlive the page. The adjusting and leave hooks must be set, while open_data may be empty.
 */
#include "analysis/ui/wizards/start_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/host/host.h"

namespace dravex {

StartPage::StartPage(const StartPageTexts& texts, WizardStart& choice, bool can_edit, Hooks hooks)
    : choice_(choice),
      hooks_(std::move(hooks)),
      new_model_(new QRadioButton(texts.new_model)),
      edit_model_(new QRadioButton(texts.edit_model)) {
  auto* layout = new QVBoxLayout(this);
  AddParagraph(*layout, texts.welcome);

  auto* what = new QGroupBox("What would you like to do?");
  auto* choices = new QVBoxLayout(what);
  choices->addWidget(new_model_);
  choices->addWidget(edit_model_);
  edit_model_->setEnabled(can_edit);
  layout->addWidget(what);

  auto* data = new QGroupBox("Data file");
  auto* data_row = new QHBoxLayout(data);
  auto* open = new QPushButton("&Open...");
  open->setAutoDefault(false);
  auto* hint =
      new QLabel("If you need to select a data file, you can click the Open button to do so now.");
  hint->setWordWrap(true);
  data_row->addWidget(open);
  data_row->addWidget(hint, 1);
  layout->addWidget(data);
  layout->addStretch(1);

  // clicked comes only from the user, so the setChecked calls in Enter and after a refusal never
  // raise the question.
  connect(new_model_, &QRadioButton::clicked, this, &StartPage::OnNewModelClicked);
  connect(open, &QPushButton::clicked, this, [this] {
    if (hooks_.open_data) hooks_.open_data();
  });
}

void StartPage::Enter() {
  (choice_ == WizardStart::kAdjustModel && edit_model_->isEnabled() ? edit_model_ : new_model_)
      ->setChecked(true);
}

void StartPage::OnNewModelClicked() {
  if (!hooks_.adjusting() || !edit_model_->isEnabled()) return;
  const Answer answer = Host().prompts.Ask(
      {.text = "Continuing will erase the model you've already created. Is that okay?",
       .title = "Create New Model",
       .buttons = Buttons::kOkCancel,
       .preselected = Answer::kOk});
  // The click has already checked the new-model button. Checking the other one undoes that, since
  // radio buttons with the same parent exclude each other.
  if (answer != Answer::kOk) edit_model_->setChecked(true);
}

bool StartPage::Leave() {
  // Stored before the hook runs, so that the hook can act on the new choice.
  choice_ = edit_model_->isChecked() ? WizardStart::kAdjustModel : WizardStart::kNewModel;
  hooks_.leave();
  return true;
}

}  // namespace dravex
