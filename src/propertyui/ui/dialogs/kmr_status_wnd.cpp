#include "propertyui/ui/dialogs/kmr_status_wnd.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScreen>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"

namespace dravex {
namespace {

constexpr int kMinimumWidth = 230;
constexpr int kMargin = 14;

}  // namespace

void CKmrStatusWnd::Show(std::string_view text) {
  if (!window_) Create();
  window_->setText(ToQt(text));
  window_->resize(window_->sizeHint().expandedTo(window_->size()));

  const QWidget* owner = window_->parentWidget();
  const QRect area = owner && owner->isVisible() ? owner->window()->geometry()
                                                 : window_->screen()->availableGeometry();
  window_->move(area.center() - window_->rect().center());
  if (!window_->isVisible()) {
    window_->show();
    // A new window can be painted only once the display has said that it is there.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  window_->repaint();
}

void CKmrStatusWnd::Close() { delete window_.data(); }

void CKmrStatusWnd::Create() {
  window_ = new QLabel(owner_ ? owner_ : DialogParent(), Qt::ToolTip);
  window_->setTextFormat(Qt::PlainText);
  window_->setAlignment(Qt::AlignCenter);
  window_->setFrameShape(QFrame::Box);
  window_->setMargin(kMargin);
  window_->resize(kMinimumWidth, 0);
}

}  // namespace dravex
