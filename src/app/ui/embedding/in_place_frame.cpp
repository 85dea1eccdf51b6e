#include "app/ui/embedding/in_place_frame.h"

#include <array>
#include <utility>

#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/ui/window/main_frame.h"

namespace dravex {
namespace {

using enum CommandId;

constexpr int kBorder = 7;  // Pixels of hatching around the report.
constexpr int kIconSize = 30;
// Where the main toolbar has its two boxes.
constexpr int kZoomGap = 68;
constexpr int kTissueGap = 84;
constexpr QSize kDefaultSize(640, 800);

QWidget* Gap(int width) {
  auto* gap = new QWidget;
  gap->setFixedWidth(width);
  return gap;
}

QRect Scaled(const QRect& rect, qreal factor) {
  return QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor)
      .toRect();
}

}  // namespace

// The hatched border. Its eight handles resize the frame inside the container's window; the frame
// follows the pointer, and the container hears of the new place when the handle is let go.
class ResizeBar final : public QWidget {
 public:
  explicit ResizeBar(CInPlaceFrame& frame) : QWidget(&frame), frame_(frame) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    setMouseTracking(true);
    setWhatsThis("Drag a handle to change the size of the report in the document.");
  }

  void SetContent(QWidget* content) { layout()->addWidget(content); }

 private:
  // Each handle, as the fractions of the width and height at which it lies.
  static constexpr std::array<QPointF, 8> kHandles = {
      QPointF(0, 0), QPointF(0.5, 0), QPointF(1, 0), QPointF(1, 0.5),
      QPointF(1, 1), QPointF(0.5, 1), QPointF(0, 1), QPointF(0, 0.5)};

  QRect HandleRect(QPointF place) const {
    const QPoint centre(static_cast<int>(place.x() * (width() - kBorder)),
                        static_cast<int>(place.y() * (height() - kBorder)));
    return {centre, QSize(kBorder, kBorder)};
  }

  int HandleAt(QPoint at) const {
    for (std::size_t i = 0; i < kHandles.size(); ++i) {
      if (HandleRect(kHandles[i]).contains(at)) return static_cast<int>(i);
    }
    return -1;
  }

  static Qt::CursorShape CursorFor(int handle) {
    constexpr std::array kShapes = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                    Qt::SizeHorCursor};
    return handle < 0 ? Qt::ArrowCursor : kShapes[handle % 4];
  }

  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const QRegion border =
        QRegion(rect()).subtracted(rect().adjusted(kBorder, kBorder, -kBorder, -kBorder));
    painter.setClipRegion(border);
    painter.fillRect(rect(), palette().window());
    painter.fillRect(rect(), QBrush(palette().windowText().color(), Qt::BDiagPattern));
    for (const QPointF& place : kHandles) {
      painter.fillRect(HandleRect(place), palette().windowText());
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    grabbed_ = HandleAt(event->position().toPoint());
    start_ = event->globalPosition().toPoint();
    start_geometry_ = frame_.geometry();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (grabbed_ < 0) return setCursor(CursorFor(HandleAt(event->position().toPoint())));
    const QPoint moved = event->globalPosition().toPoint() - start_;
    const QPointF place = kHandles[grabbed_];
    QRect geometry = start_geometry_;
    if (place.x() == 0) geometry.setLeft(geometry.left() + moved.x());
    if (place.x() == 1) geometry.setRight(geometry.right() + moved.x());
    if (place.y() == 0) geometry.setTop(geometry.top() + moved.y());
    if (place.y() == 1) geometry.setBottom(geometry.bottom() + moved.y());
    if (geometry.width() >= frame_.minimumWidth() && geometry.height() >= frame_.minimumHeight()) {
      frame_.setGeometry(geometry);
    }
  }

  void mouseReleaseEvent(QMouseEvent* /*event*/) override {
    if (std::exchange(grabbed_, -1) >= 0 && frame_.geometry() != start_geometry_) {
      frame_.OnResized();
    }
  }

  CInPlaceFrame& frame_;
  int grabbed_ = -1;
  QPoint start_;
  QRect start_geometry_;
};

CInPlaceFrame::CInPlaceFrame(CMainFrame& frame, std::function<void(const QRect&)> on_resized)
    : frame_(frame), on_resized_(std::move(on_resized)), resize_bar_(new ResizeBar(*this)) {
  setWindowTitle(frame.windowTitle());
  setMinimumSize(200, 150);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CreateToolbar();
  AddKeys();
  layout->addWidget(resize_bar_, 1);
  ReportView& view = frame_.LendReportView();
  resize_bar_->SetContent(&view);
  view.setFocus();
}

CInPlaceFrame::~CInPlaceFrame() {
  frame_.ReturnReportView();
  if (container_ && windowHandle()) windowHandle()->setParent(nullptr);
}

// The main toolbar's positions, with context help in place of the manual and no boxes.
void CInPlaceFrame::CreateToolbar() {
  auto* toolbar = new QToolBar("Report", this);
  toolbar->setIconSize({kIconSize, kIconSize});
  const CommandActions& actions = frame_.command_actions();
  actions.AddTo(*toolbar,
                {kOpenData, kSeparator, kAutoAnalysis, kSeparator, kSetScaling, kChooseModel,
                 kPositionRanges, kFitData, kSeparator, kShowFitDiagnostics, kReport,
                 kAutoSaveReport, kPrintDirectly, kSeparator, kContextHelp, kSeparator});
  toolbar->addWidget(Gap(kZoomGap));
  toolbar->addSeparator();
  toolbar->addWidget(Gap(kTissueGap));
  layout()->addWidget(toolbar);
}

// The keys of the commands that the report brings into the container: those of its toolbar, of
// editing the page and of the analysis, and the manual. The report's own file is the
// container's, so opening, saving and printing it are not offered here.
void CInPlaceFrame::AddKeys() {
  frame_.command_actions().AddTo(*this, {kOpenData, kAutoAnalysis, kGetNextFile, kCopy, kPaste,
                                         kSendToBack, kBringToFront, kHelpIndex});
}

bool CInPlaceFrame::Activate(WId container) {
  if (container != 0 && !container_) {
    std::unique_ptr<QWindow> window(QWindow::fromWinId(container));
    if (!window) return false;
    container_ = std::move(window);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    winId();
    windowHandle()->setParent(container_.get());
    // Until the container gives the report its place.
    const QSize size = container_->geometry().size();
    setGeometry(QRect(QPoint(0, 0), size.isEmpty() ? kDefaultSize : size));
  }
  show();
  raise();
  activateWindow();
  return true;
}

// Qt places windows in pixels that it scales for the screen; the container counts those of its
// X11 window.
void CInPlaceFrame::SetItemRect(const QRect& rect) {
  if (rect.isValid()) setGeometry(Scaled(rect, 1 / devicePixelRatioF()));
}

QRect CInPlaceFrame::ItemRect() const { return Scaled(geometry(), devicePixelRatioF()); }

void CInPlaceFrame::OnResized() {
  if (on_resized_) on_resized_(ItemRect());
}

}  // namespace dravex
