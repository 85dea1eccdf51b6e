/*
 * Asks what to do about cut-offs that are not set yet, and supplies the same question as plain
 * data for use without a window. Question is the one source of title, prompt and options; the
 * constructor turns its items into radio buttons whose ids are their positions, and choice() turns
 * the checked id back into a ReminderChoice.
 */
#include "analysis/ui/assessment/s_phase_assessment_dlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kTextLetters = 62;

QLabel* MakeParagraph(const QString& text) {
  auto* label = new QLabel(text);
  // The prompt contains the tissue's name, which must appear as typed even if it looks like
  // markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setMinimumWidth(kTextLetters * label->fontMetrics().horizontalAdvance('0'));
  return label;
}

}  // namespace

// "Breast" gives "Your S-Phase cutoff values for Breast have not yet been set."; an empty name
// drops " for " as well. The items must keep the order of ReminderChoice, because their positions
// are cast to it.
Choice CSPhaseAssessmentDlg::Question(const std::string& tissue) {
  return {.title = "S-Phase Assessment Options",
          .prompt = "Your S-Phase cutoff values" + (tissue.empty() ? "" : " for " + tissue) +
                    " have not yet been set.",
          .items = {"I want to set cutoffs for my lab now.", "Remind me to set them later.",
                    "Disable the S-Phase Assessment feature."}};
}

CSPhaseAssessmentDlg::CSPhaseAssessmentDlg(const std::string& tissue, QWidget* parent)
    : QDialog(parent), options_(new QButtonGroup(this)) {
  const Choice question = Question(tissue);
  setWindowTitle(ToQt(question.title));

  auto* group = new QGroupBox("Please choose an option:");
  auto* options = new QVBoxLayout(group);
  for (int i = 0; i < SizeOf(question.items); ++i) {
    // The first letter becomes the shortcut, which works as long as the options start with
    // different letters: I, R and D.
    auto* option = new QRadioButton("&" + ToQt(question.items[i]));
    option->setChecked(i == question.preselected);
    options_->addButton(option, i);
    options->addWidget(option);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setSpacing(fontMetrics().height());
  layout->addWidget(MakeParagraph(ToQt(question.prompt)));
  layout->addWidget(MakeParagraph(
      "You need to enter your own cutoff values in order for this feature to have meaning for your "
      "lab.\n\nIf you disable this feature now, you can re-activate it later using the Edit menu's "
      "S-Phase Cutoffs option."));
  layout->addWidget(group);
  layout->addWidget(MakeButtonBox(*this, QDialogButtonBox::Ok));
}

ReminderChoice CSPhaseAssessmentDlg::choice() const {
  return static_cast<ReminderChoice>(options_->checkedId());
}

}  // namespace dravex
