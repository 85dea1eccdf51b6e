/*
 * Shows the distribution of one S-phase fraction as a graph, with the fitted percentage and its SD
 * below. The constructor does all the work: it fills the graph from the diagnostics, then wraps it
 * in a window and lays it out. MakePercentField is shared with the Fit Diagnostics dialog.
 */
#include "analysis/ui/assessment/s_phase_error_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"
#include "report/ui/graph_wnd.h"

namespace dravex {
namespace {

constexpr PerSPhase<const char*> kLabels{{"%Diploid S", "%Aneuploid S", "%Total S"}};
constexpr QSize kGraphSize(440, 300);
constexpr int kFieldDigits = 10;
constexpr int kXPoints = 8;
constexpr int kYPoints = 6;

}  // namespace

QLineEdit* MakePercentField(double percent, int decimals, const QString& accessible_name) {
  // The precision comes from `decimals`: 12.34 with 1 decimal reads "12.3".
  auto* field = new QLineEdit(ToQt(Format("%.*f", decimals, percent)));
  field->setReadOnly(true);
  field->setAlignment(Qt::AlignRight);
  field->setAccessibleName(accessible_name);
  field->setFixedWidth(kFieldDigits * field->fontMetrics().horizontalAdvance('0'));
  return field;
}

CSPhaseErrorDlg::CSPhaseErrorDlg(const CFitDX& diagnostics, SPhase phase, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle("S-Phase Error Analysis");
  graph_.SetXTitle(kLabels[phase]);
  // The counts are plotted undivided, so the title names the factor: with 1000 draws a height of
  // 50 stands for 0.05.
  graph_.SetYTitle(Format("Prob x %d", diagnostics.planned_draws()));
  graph_.SetXTitleFontSize(kXPoints);
  graph_.SetXNumberFontSize(kXPoints);
  graph_.SetYTitleFontSize(kYPoints);
  graph_.SetYNumberFontSize(kYPoints);
  graph_.SetData(CData(diagnostics.distribution(phase).counts()));
  graph_.UpdateScales();
  graph_window_ = std::make_unique<CGraphWnd>(graph_);
  graph_window_->setMinimumSize(kGraphSize);

  auto* figures = new QHBoxLayout;
  figures->addWidget(new QLabel(kLabels[phase]));
  figures->addWidget(MakePercentField(diagnostics.fitted_percent(phase), 1, kLabels[phase]));
  figures->addWidget(new QLabel("SD"));
  figures->addWidget(MakePercentField(diagnostics.standard_deviation(phase), 1, "SD"));
  figures->addWidget(MakeButtonBox(*this, QDialogButtonBox::Ok), 1);

  auto* layout = new QVBoxLayout(this);
  // The layout makes the window a child of the dialog, though graph_window_ owns it. Members are
  // destroyed before the QDialog base, and the window then leaves its parent, so it is not deleted
  // twice.
  layout->addWidget(graph_window_.get(), 1);
  layout->addLayout(figures);
}

}  // namespace dravex
