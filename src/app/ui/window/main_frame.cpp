/*
 * Ties the document, the report view and the commands together in the main window. Use of the
 * view, the action set and the document's idle work all lead to UpdateControls, which reads the
 * current state afresh and brings toolbars, palette, title and status panes into line with it. The
 * window also lends its report view for in-place editing, keeps its place in the profile, and
 * opens dropped reports. Closing waits for running work and ends the event loop itself.
 */
#include "app/ui/window/main_frame.h"

#include <array>
#include <climits>

#include <QApplication>
#include <QCloseEvent>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QTimer>
#include <QWhatsThis>

#include "app/ui/window/about.h"
#include "app/view/program_commands.h"
#include "app/view/status_panes.h"
#include "platform/host/host.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr std::string_view kWindowSection = "APPLICATION";
constexpr std::array kEdgeKeys = {"WindowLeft", "WindowTop", "WindowRight", "WindowBottom"};
constexpr QSize kDefaultSize(1200, 900);

// The first local file of a drag, or the empty path.
Path DraggedFile(const QDropEvent& event) {
  const QList<QUrl> urls = event.mimeData()->urls();
  return urls.isEmpty() ? Path() : Path(FromQt(urls.front().toLocalFile()));
}

}  // namespace

CMainFrame::CMainFrame(CDravexApp& app)
    : app_(app),
      document_(app.document()),
      report_view_(document_),
      commands_(MakeCommandTable(app, report_view_.view(),
                                 {.close = [this] { close(); },
                                  .show_about = ShowAboutDialog,
                                  .context_help = [] { QWhatsThis::enterWhatsThisMode(); }})),
      actions_(commands_, *this, [this] { UpdateControls(); }),
      tools_(new CToolPalette(*this, actions_)) {
  setWindowIcon(LoadIcon("dravex"));
  setCentralWidget(&report_view_);
  setStatusBar(status_bar_);
  setAcceptDrops(true);
  CreateMenus();
  CreateToolbar();
  CreateBatchBars();
  RestoreWindowRect();
  report_view_.setFocus();
  report_view_.WhenUsed([this] { UpdateControls(); });

  SetMainWindow(this);
  document_.SetWindow(this);
  document_.AddObserver(*this);
  document_.root().SetIdleWork([this] { UpdateControls(); });
  UpdateControls();
}

CMainFrame::~CMainFrame() {
  // The idle work captures this window, and the document outlives it, so every link made in the
  // constructor is cut here.
  document_.root().SetIdleWork({});
  document_.RemoveObserver(*this);
  document_.SetWindow(nullptr);
}

void CMainFrame::UpdateControls() {
  report_view_.view().SettleModes();
  actions_.Update();
  file_batch_bar_->Update();
  report_batch_bar_->Update();
  // Until a batch bar has been shown, the keys scroll the page.
  for (QShortcut* key : batch_keys_) key->setEnabled(document_.batch_bars().active() != nullptr);
  // The palette can float as a window of its own, so it has to be hidden explicitly while the main
  // window is.
  tools_->Follow(report_view_.view().ShowsTools() && isVisible());
  ShowWizardBar(*sync_bar_, document_.sync_wizard().active());
  ShowWizardBar(*prolif_bar_, document_.prolif_wizard().active());
  UpdateComboBoxes();
  // Qt replaces [*] with its mark for unsaved changes, as setWindowModified tells it.
  setWindowTitle(ToQt(Format("%s[*] - %s", document_.title(), kProgramName)));
  setWindowModified(document_.modified());

  int pane = StatusTexts::kMessagePane;
  for (const std::string& text : GetStatusPaneTexts(document_)) {
    // The increment comes first, so the texts begin at the pane after the message pane. During a
    // fit the progress pane is skipped, so that its progress is not overwritten.
    const bool shows_progress =
        ++pane == StatusTexts::kProgressPane && document_.fitter().IsFitting();
    if (!shows_progress) status_bar_->SetPaneText(pane, text);
  }
}

ReportView& CMainFrame::LendReportView() {
  // Releases the view without deleting it.
  takeCentralWidget();
  return report_view_;
}

void CMainFrame::ReturnReportView() {
  // Has to happen before the borrower's widgets are destroyed: Qt deletes children with their
  // parent, but the view is a member of this window. A change of parent hides a widget, hence the
  // show.
  setCentralWidget(&report_view_);
  report_view_.show();
}

void CMainFrame::RestoreWindowRect() {
  std::array<int, kEdgeKeys.size()> edges{};
  for (std::size_t i = 0; i < edges.size(); ++i) {
    // A missing edge becomes INT_MIN, which lies on no desktop, so an incomplete entry leads to
    // the default size.
    edges[i] = Host().profile.GetInt(kWindowSection, kEdgeKeys[i], INT_MIN);
  }
  const QPoint top_left(edges[0], edges[1]);
  const QPoint past_bottom_right(edges[2], edges[3]);
  const QRect desktop = screen()->virtualGeometry();
  if (desktop.contains(top_left) && desktop.contains(past_bottom_right) && edges[0] < edges[2] &&
      edges[1] < edges[3]) {
    // The stored right and bottom lie one past the window, while QRect counts its last pixel:
    // edges 100, 50, 1300, 950 give a corner at 1299, 949 and a size of 1200 by 900.
    setGeometry(QRect(top_left, past_bottom_right - QPoint(1, 1)));
  } else {
    // Each dimension is limited by itself: with 1280 by 800 available, the window gets 1152 by
    // 720.
    resize(kDefaultSize.boundedTo(screen()->availableSize() * 0.9));
  }
}

void CMainFrame::SaveWindowRect() const {
  const QRect rect = geometry();
  const std::array edges = {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
  const Profile::Batch batch(Host().profile);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    Host().profile.WriteInt(kWindowSection, kEdgeKeys[i], edges[i]);
  }
}

bool CMainFrame::event(QEvent* event) {
  // Tips of actions and widgets go to the message pane instead of Qt's own status bar handling.
  if (event->type() != QEvent::StatusTip) return QMainWindow::event(event);
  status_bar_->SetPaneText(StatusTexts::kMessagePane,
                           FromQt(static_cast<QStatusTipEvent*>(event)->tip()));
  return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Refused from the start, so that each early return leaves the window open; only the end
  // accepts.
  event->ignore();
  if (document_.command().IsBusy()) {
    // What is running uses the document, so it has to end first.
    document_.fitter().status().RequestStop();
    // Comes back here every 50 milliseconds until the work has stopped, without blocking the event
    // loop that it may need.
    QTimer::singleShot(std::chrono::milliseconds(50), this, &QWidget::close);
    return;
  }
  if (!app_.CanCloseFrame()) return;
  LogTextText("CanCloseFrame", "Saving App Settings");
  // A window that is hidden, as when the program serves another one, does not overwrite the user's
  // saved place.
  if (isVisible()) SaveWindowRect();
  LogTextText("CanCloseFrame", "Finished");
  event->accept();
  // Needed because main turns off quitting with the last window.
  QApplication::exit();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // A URL that is not a local file gives an empty path, so such a drag is not accepted.
  if (commands_.IsEnabled(CommandId::kOpenReport) && !DraggedFile(*event).empty()) {
    event->acceptProposedAction();
  }
}

// Opening may ask a question, which must not keep the other program waiting in its drag.
void CMainFrame::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  // The path is taken now, since the event is gone when the timer fires; the command is checked
  // again because its state may have changed by then.
  QTimer::singleShot(0, this, [this, path = DraggedFile(*event)] {
    if (commands_.IsEnabled(CommandId::kOpenReport)) document_.command().OpenReport(path);
  });
}

void CMainFrame::Activate(WindowState state) {
  switch (state) {
    case WindowState::kHidden:
      // Hidden and minimized return at once, so that the window is not raised or given the focus
      // below.
      return hide();
    case WindowState::kMinimized:
      return showMinimized();
    case WindowState::kRestored:
      showNormal();
      break;
    case WindowState::kMaximized:
      showMaximized();
      break;
    case WindowState::kShown:
      show();
      break;
  }
  raise();
  activateWindow();
}

}  // namespace dravex
