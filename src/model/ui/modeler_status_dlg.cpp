#include "model/ui/modeler_status_dlg.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStaticText>
#include <QStyleOption>

#include "platform/host/host.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr std::chrono::milliseconds kFrameInterval{34};
constexpr QSize kChartSize(300, 80);
constexpr int kGaugeWidth = 24;

// A framed white box that draws a part of the progress.
class ProgressBox final : public QWidget {
 public:
  using Draw = void (*)(QPainter&, const QRect&, const FitProgress&);

  ProgressBox(const FitProgress& progress, Draw draw) : progress_(progress), draw_(draw) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    draw_(painter, rect(), progress_);
    // The frame, filled as four lines: stroking it cost three times the rest of the box.
    const int w = width();
    const int h = height();
    for (const QRect& side :
         {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h)}) {
      painter.fillRect(side, Qt::black);
    }
  }

 private:
  const FitProgress& progress_;
  Draw draw_;
};

// A label that lays its text out once, for most texts are the same from one fit to the next; a
// plain label lays it out at every paint. It draws it where a plain label would: at the left, and
// centred in its height.
class StatusLabel final : public QLabel {
 public:
  explicit StatusLabel(const QString& text = {}) : QLabel(text) {}

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) laid_out_ = {};
    QLabel::changeEvent(event);
  }

  void paintEvent(QPaintEvent*) override {
    if (laid_out_.text() != text()) {
      laid_out_.setText(text());
      laid_out_.setTextFormat(Qt::PlainText);
      laid_out_.prepare(QTransform(), font());
    }
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setPen(option.palette.color(foregroundRole()));
    const QRectF box = contentsRect();
    painter.drawStaticText(
        QPointF(box.left(), box.top() + (box.height() - laid_out_.size().height()) / 2), laid_out_);
  }

 private:
  QStaticText laid_out_;
};

// The bars come down towards a black band, the RCS of 1 to 2 that a good fit reaches.
void DrawChart(QPainter& painter, const QRect& box, const FitProgress& progress) {
  if (progress.chart.empty() || progress.chart_scale == 0.0) return;
  const double slot = box.width() / (std::max(progress.maximum_iterations, 0) + 1.0);
  const auto x = [&](int iteration) { return TruncateToInt(iteration * slot); };
  const auto y = [&](double rcs) {
    return std::clamp(TruncateToInt(box.height() - box.height() / progress.chart_scale * rcs), 0,
                      box.height());
  };

  painter.fillRect(0, y(2.0), box.width(), std::max(y(1.0) - y(2.0), 1), Qt::black);
  painter.setBrush(Qt::blue);
  for (int i = 0; i < SizeOf(progress.chart); ++i) {
    painter.drawRect(QRect(QPoint(x(i), y(progress.chart[i])), QPoint(x(i + 1) - 1, box.height())));
  }
}

void DrawGauge(QPainter& painter, const QRect& box, const FitProgress& progress) {
  if (progress.channels_done == FitProgress::Channels::kNone) return;
  const bool half = progress.channels_done == FitProgress::Channels::kHalf;
  painter.fillRect(box.adjusted(0, half ? box.height() / 2 : 0, 0, 0), Qt::blue);
}

}  // namespace

class CModelerStatusDlg::Window final : public QDialog {
 public:
  explicit Window(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Modeler Status");
    setWindowModality(Qt::ApplicationModal);

    chart_->setMinimumSize(kChartSize);
    gauge_->setFixedWidth(kGaugeWidth);
    auto* cancel = new QPushButton("Cancel");
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* figures = new QHBoxLayout;
    figures->addWidget(new StatusLabel("Iteration:"));
    figures->addWidget(iteration_, 1);
    figures->addWidget(new StatusLabel("RCS:"));
    figures->addWidget(rcs_, 2);
    figures->addWidget(cancel);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new StatusLabel("Fit"), 0, 0);
    layout->addWidget(chart_, 0, 1);
    layout->addWidget(gauge_, 0, 2);
    layout->addWidget(new StatusLabel("Iteration"), 1, 1, Qt::AlignHCenter);
    layout->addLayout(figures, 2, 0, 1, 3);
    layout->addWidget(line1_, 3, 0, 1, 3);
    layout->addWidget(line2_, 4, 0, 1, 3);
    setFixedSize(sizeHint());
    // The window keeps its size, and so may the texts that change: else each new text would have
    // the whole window measured and laid out again.
    layout->activate();
    for (QLabel* label : {iteration_, rcs_, line1_, line2_}) label->setFixedSize(label->size());
  }

  void Display(const FitProgress& progress) {
    progress_ = progress;
    iteration_->setNum(progress.iteration);
    if (!progress.chart.empty()) rcs_->setText(ToQt(progress.RcsText()));
    line1_->setText(ToQt(progress.line1));
    line2_->setText(ToQt(progress.line2));
    // The labels repaint themselves when their text changes.
    chart_->update();
    gauge_->update();
  }

  // What a new window shows, and where: a dialog that has not been moved by the program centres
  // itself over its parent when it is shown.
  void Clear() {
    Display({});
    rcs_->setText("0");
    setAttribute(Qt::WA_Moved, false);
  }

  // A fit that is over within a moment hides the window before the window manager has shown it;
  // the late news of its showing would then give this hidden window the keyboard, and the
  // program's keys would go nowhere. A window that is hidden with its native window gone hears
  // no such news; the next show makes a new native window for the kept widgets.
  void Release() {
    hide();
    destroy();
  }

 private:
  FitProgress progress_;
  ProgressBox* chart_ = new ProgressBox(progress_, DrawChart);
  ProgressBox* gauge_ = new ProgressBox(progress_, DrawGauge);
  QLabel* iteration_ = new StatusLabel("0");
  QLabel* rcs_ = new StatusLabel("0");
  QLabel* line1_ = new StatusLabel;
  QLabel* line2_ = new StatusLabel;
};

CModelerStatusDlg::CModelerStatusDlg() = default;
CModelerStatusDlg::~CModelerStatusDlg() { delete window_; }

// Building the window and laying it out cost as much as painting it, so one window is kept, hidden
// between fits. It belongs to the window it was opened over, which may delete it.
void CModelerStatusDlg::Open() {
  QWidget* parent = DialogParent();
  if (!window_) {
    window_ = new Window(parent);
  } else {
    if (window_->parentWidget() != parent) window_->setParent(parent, window_->windowFlags());
    window_->Clear();
  }
  window_->show();
  next_frame_ = Host().clock.Elapsed();
  frame_pending_ = false;
}

void CModelerStatusDlg::Close() {
  if (window_) window_->Release();
}

void CModelerStatusDlg::Show(const FitProgress& progress) {
  if (!window_ || Host().clock.Elapsed() < next_frame_) return;
  window_->Display(progress);
  frame_pending_ = true;
}

bool CModelerStatusDlg::PumpMessages() {
  if (frame_pending_) {
    QCoreApplication::processEvents();
    frame_pending_ = false;
    next_frame_ = Host().clock.Elapsed() + kFrameInterval;
  }
  // Cancel, Esc and the close box all reject the dialog, which hides it.
  return !window_ || window_->isHidden();
}

}  // namespace dravex
