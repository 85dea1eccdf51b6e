/*
 * Builds a modal summary of one fit from a CFitDX that it only reads. The constructor lays out
 * three groups: graded measures whose buttons explain them, S-phase fractions whose buttons open
 * CSPhaseErrorDlg, and the lines of the assessment. Widgets are made without a parent and get one
 * when their layout is attached, so the dialog deletes them. The diagnostics are held by reference
 * and must outlive the dialog, since the buttons use them later.
 */
#include "analysis/ui/assessment/fit_diagnostics_dlg.h"

#include <array>
#include <utility>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "analysis/ui/assessment/s_phase_error_dlg.h"
#include "platform/host/host.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"

namespace dravex {
namespace {

// Both widths are multiples of the digit 0 in the dialog's font, so they follow the font size.
constexpr int kCellDigits = 12;
constexpr int kAssessmentLetters = 46;

struct Explanation {
  const char* button;
  const char* text;
};

// The order is that of CFitDX::GetDiagnosticRow, since one index picks both the value and its
// explanation. A row added there needs an entry here at the same place. The ampersands mark
// shortcut letters, which differ from one another and from those of kSPhaseButtons.
constexpr std::array<Explanation, CFitDX::kRowCount> kExplanations = {{
    {"%C&V",
     "The CV significantly affects the accuracy of S-Phase calculations. "
     "The CV of normal diploid cells in a histogram should be <8%.  The "
     "CV of a tumor may be higher due to the presence of multiple tumor "
     "subpopulations. However, tumor CVs of <8% are recommended for useful "
     "S-Phase determinations.  Cytometry.  Vol. 14.  Number 5, page 474, 1993."},
    {"&Cell #",
     "The number of events necessary for DNA content measurements is "
     "controversial.  Theoretical considerations and empirical observations "
     "suggest that a minimum of 10,000 events (not including debris and "
     "aggregates) is necessary for reproducible determination of S-Phase. "
     "Cytometry.  Vol. 14.  Number 5, page 474, 1993."},
    {"Av&g Cell #",
     "Simulation studies indicate that for accurate S-Phase estimates, "
     "there should be an average of approximately 100 events per channel "
     "between the lowest G1 and highest G2 of the histogram.  If a histogram "
     "has its diploid G0G1 on channel 50 and the last G2 of an aneuploid population "
     "is at 200, there should at least 15,000  events between channels 50 and 200. "
     "Kelmora Software Dadiz."},
    {"% A&neuploid",
     "Accurate calculation of S-Phase generally requires that the proportion of tumor "
     "cells is > 15-20 % of the total cells in univariate analysis.  "
     "Samples containing < 15% tumor cells may be useful for DNA ploidy "
     "determinations but are rarely acceptable for S-Phase estimates. "
     "Cytometry.  Vol. 14.  Number 5, page 475, 1993."},
    {"%&B.A.D.",
     "The percentage fraction aggregates and debris should be evaluated for "
     "each histogram, and criteria for histogram rejection based on high debris "
     "or aggregates should be utilized.  It is recommended that >20% histogram "
     "background (aggregates and debris) are unsatisfactory for S-Phase analysis. "
     "Percent histogram background aggregates and debris (%BAD) is defined as the "
     "ratio of model estimated aggregates and debris to total cellular (or nuclei) "
     "events in the histogram, over the region from the lowest G0G1 mean to the "
     "highest G2M mean. Cytometry.  Vol. 14.  Number 5, page 475, 1993."},
    {"&RCS",
     "The reduced chi-square value is a measure of how well the model describes "
     "the observed data.  Values less than 3.0 represent good fits.  Values of "
     "3.0 to 5.0 are considered to be fair. RCS values greater than 5.0 are poor, "
     "and may indicate the model is not a good match for the histogram.  Kelmora "
     "Software Dadiz. unpublished data. "},
}};

constexpr PerSPhase<const char*> kSPhaseButtons{{"% &Diploid S", "% &Aneuploid S", "% &Total S"}};

QPushButton* MakeButton(const char* text) {
  auto* button = new QPushButton(text);
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then open an
  // explanation instead of pressing OK.
  button->setAutoDefault(false);
  return button;
}

QLabel* MakeCell() {
  auto* cell = new QLabel;
  cell->setFrameShape(QFrame::Box);
  cell->setAlignment(Qt::AlignCenter);
  return cell;
}

// A label does not paint its own background, hence the auto-fill. The text is forced to black
// because a dark theme's light text would be hard to read on yellow or green.
void Fill(QLabel& cell, const QColor& color) {
  QPalette palette = cell.palette();
  palette.setColor(QPalette::Window, color);
  palette.setColor(QPalette::WindowText, Qt::black);
  cell.setPalette(palette);
  cell.setAutoFillBackground(true);
}

QLayout* MakeKey() {
  const std::pair<const char*, Qt::GlobalColor> grades[] = {
      {"Good", Qt::green}, {"Fair", Qt::yellow}, {"Poor", Qt::red}};
  auto* key = new QHBoxLayout;
  for (const auto& [name, color] : grades) {
    QLabel* swatch = MakeCell();
    // The font's height serves for both sides, which makes the swatch a square as tall as a line
    // of text.
    swatch->setFixedSize(swatch->fontMetrics().height(), swatch->fontMetrics().height());
    Fill(*swatch, color);
    key->addWidget(swatch);
    key->addWidget(new QLabel(name), 1);
  }
  return key;
}

}  // namespace

// The grades and the S-phases stand one above the other in column 0; the assessment spans both
// rows beside them and takes the extra width when the dialog grows.
FitDiagnosticsDlg::FitDiagnosticsDlg(const CFitDX& diagnostics, QWidget* parent)
    : QDialog(parent), diagnostics_(diagnostics) {
  setWindowTitle("Fit Diagnostics");
  auto* layout = new QGridLayout(this);
  layout->addWidget(MakeGrades(), 0, 0);
  layout->addWidget(MakeSPhases(), 1, 0);
  layout->addWidget(MakeAssessment(), 0, 1, 2, 1);
  layout->addWidget(MakeButtonBox(*this, QDialogButtonBox::Ok), 2, 0, 1, 2);
  layout->setColumnStretch(1, 1);
}

QWidget* FitDiagnosticsDlg::MakeGrades() {
  auto* group = new QGroupBox("Histogram and Fit");
  auto* grid = new QGridLayout(group);
  // The loop ends at the first index for which there is no row. kExplanations is read without a
  // bounds check, so there must be no more than kRowCount rows.
  for (int index = 0; const auto row = diagnostics_.GetDiagnosticRow(index); ++index) {
    QPushButton* button = MakeButton(kExplanations[index].button);
    connect(button, &QPushButton::clicked,
            [index] { Host().prompts.ShowText(kExplanations[index].text); });
    QLabel* cell = MakeCell();
    cell->setMinimumWidth(kCellDigits * fontMetrics().horizontalAdvance('0'));
    cell->setToolTip(ToQt(row->name));
    // Without an aneuploid fraction the cell stays blank and uncoloured, so that no grade is shown
    // for it; its button and tooltip remain.
    if (index != CFitDX::kAneuploidFraction || diagnostics_.HasAneuploidFraction()) {
      cell->setText(ToQt(row->value));
      Fill(*cell, ToQColor(row->color));
    }
    grid->addWidget(button, index, 0);
    grid->addWidget(cell, index, 1);
  }
  // The measures fill rows 0 to kRowCount - 1, which leaves this row for the key.
  grid->addLayout(MakeKey(), CFitDX::kRowCount, 0, 1, 2);
  return group;
}

QWidget* FitDiagnosticsDlg::MakeSPhases() {
  auto* group = new QGroupBox("S-Phase Error Analysis");
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel("Value"), 0, 1, Qt::AlignHCenter);
  grid->addWidget(new QLabel("SD"), 0, 2, Qt::AlignHCenter);
  int row = 1;
  for (const SPhase phase : kSPhases) {
    QPushButton* button = MakeButton(kSPhaseButtons[phase]);
    // A diploid histogram enables only the Diploid button (false != true). An aneuploid one
    // disables it (true != true is false) and enables Aneuploid and Total (true != false).
    button->setEnabled(diagnostics_.is_aneuploid() != (phase == SPhase::kDiploid));
    // `phase` is captured by value because the click comes long after the loop variable is gone.
    connect(button, &QPushButton::clicked, [this, phase] {
      CSPhaseErrorDlg dialog(diagnostics_, phase, this);
      RunDialog(dialog);
    });
    // Screen readers should not get the shortcut mark: "% &Diploid S" becomes "% Diploid S".
    const QString name = button->text().remove('&');
    grid->addWidget(button, row, 0);
    grid->addWidget(MakePercentField(diagnostics_.fitted_percent(phase), 2, name), row, 1);
    // `row` moves on only in this last call, after the button and the value have used it.
    grid->addWidget(MakePercentField(diagnostics_.standard_deviation(phase), 2, name + " SD"),
                    row++, 2);
  }
  return group;
}

QWidget* FitDiagnosticsDlg::MakeAssessment() {
  auto* list = new QListWidget;
  list->setAccessibleName("S-Phase Assessment");
  for (const std::string& line : diagnostics_.assessment_lines()) list->addItem(ToQt(line));
  list->setMinimumWidth(kAssessmentLetters * fontMetrics().horizontalAdvance('0'));
  auto* group = new QGroupBox("S-Phase Assessment");
  (new QVBoxLayout(group))->addWidget(list);
  return group;
}

}  // namespace dravex
