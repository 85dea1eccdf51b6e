#include "database/ui/db_viewer_window.h"

#include <chrono>

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QEnterEvent>
#include <QHeaderView>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kToolbarIconSize = 22;
constexpr QSize kFallbackSize(640, 400);
// As often as the main window runs its rules at the default process rate.
constexpr std::chrono::milliseconds kRulesInterval(100);

// The viewer belongs to the main window, even when a dialog in front of it opened the viewer.
QWidget* MainWindow() {
  QWidget* window = DialogParent();
  while (window && window->parentWidget()) window = window->parentWidget();
  return window;
}

}  // namespace

int ViewerRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : SizeOf(viewer_.rows());
}

int ViewerRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : SizeOf(viewer_.columns());
}

// A value that may have been cut off is marked in its text and its colour, and says why.
QVariant ViewerRowsModel::data(const QModelIndex& index, int role) const {
  if (!IsIndexOf(viewer_.rows(), index.row())) return {};
  const CKmrDbViewer::Row& row = viewer_.rows()[index.row()];
  const int cell = index.column() - 1;
  const bool cut = cell >= 0 && cell == row.cut;
  switch (role) {
    case Qt::DisplayRole:
      if (index.column() == 0) return ToQt(row.id);
      return IsIndexOf(row.cells, cell) ? ToQt(viewer_.CellText(index.row(), cell)) : QVariant();
    case Qt::ForegroundRole:
      return cut ? QVariant(QColor(Qt::darkRed)) : QVariant();
    case Qt::ToolTipRole:
      return cut ? QVariant(QStringLiteral(
                       "This value may have been cut short when a store was stopped."))
                 : QVariant();
    default:
      return {};
  }
}

QVariant ViewerRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal ||
      !IsIndexOf(viewer_.columns(), section)) {
    return {};
  }
  return ToQt(viewer_.columns()[section].title);
}

void ViewerRowsModel::Reset() {
  beginResetModel();
  endResetModel();
}

void ViewerRowsModel::Inserted(int row) {
  beginInsertRows({}, row, row);
  endInsertRows();
}

void ViewerRowsModel::Removed(int row) {
  beginRemoveRows({}, row, row);
  endRemoveRows();
}

DbViewerWindow::DbViewerWindow(CKmrDbViewer& viewer)
    : QMainWindow(MainWindow()), viewer_(viewer), rows_(viewer), table_(new QTableView) {
  // A window of its own, which the window manager keeps above the main window.
  setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowIcon(LoadIcon("database"));

  QToolBar& toolbar = *addToolBar("Database");
  toolbar.setMovable(false);
  toolbar.setIconSize({kToolbarIconSize, kToolbarIconSize});
  for (const std::vector<ViewerCommandInfo>& group : ViewerToolbar()) {
    if (!actions_.empty()) toolbar.addSeparator();
    for (const ViewerCommandInfo& command : group) {
      QAction* action = toolbar.addAction(LoadIcon(command.icon), ToQt(command.tip));
      action->setStatusTip(ToQt(command.prompt));
      action->setCheckable(command.id == ViewerCommand::kActivation);
      connect(action, &QAction::triggered, this, [this, id = command.id] { Run(id); });
      actions_.emplace_back(command.id, action);
    }
  }

  QFont font("Liberation Sans");
  font.setPointSize(viewer_.FontSize());
  font.setWeight(QFont::Light);
  table_->setFont(font);
  table_->setModel(&rows_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSortingEnabled(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setSectionsClickable(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setAccessibleName("Records");
  setCentralWidget(table_);
  statusBar();
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateCommands(); });
  // What the rules read also changes in the main window, a new login for one, so they run again
  // with each tick, as the main window's do.
  auto* rules = new QTimer(this);
  connect(rules, &QTimer::timeout, this, [this] {
    if (viewer_.owner() && isVisible()) UpdateCommands();
  });
  rules->start(kRulesInterval);
  Rebuild();
}

QAction* DbViewerWindow::ActionFor(ViewerCommand command) const {
  for (const auto& [id, action] : actions_) {
    if (id == command) return action;
  }
  return nullptr;
}

std::vector<int> DbViewerWindow::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
    rows.push_back(index.row());
  }
  std::ranges::sort(rows);
  return rows;
}

void DbViewerWindow::UpdateCommands() {
  setWindowTitle(ToQt(viewer_.Title()));
  const std::vector<int> selection = SelectedRows();
  for (const auto& [id, action] : actions_) {
    action->setEnabled(viewer_.IsEnabled(id, selection));
    if (action->isCheckable()) action->setChecked(viewer_.IsChecked(id));
  }
}

// A command may replace the viewer; the window then only waits to be destroyed.
void DbViewerWindow::Run(ViewerCommand command) {
  viewer_.Execute(command, SelectedRows());
  if (viewer_.owner()) UpdateCommands();
}

void DbViewerWindow::Show(bool show) {
  if (!show) return hide();
  if (!std::exchange(placed_, true)) PlaceBesideParent();
  UpdateCommands();
  QMainWindow::show();
  // The main window keeps the focus, as it had it before the viewer came up.
  if (QWidget* parent = parentWidget()) parent->activateWindow();
}

// The lower right quarter of the main window.
void DbViewerWindow::PlaceBesideParent() {
  const QWidget* parent = parentWidget();
  if (!parent || !parent->isVisible()) return resize(kFallbackSize);
  const QRect area = parent->geometry();
  setGeometry(QRect(area.center(), area.bottomRight()));
}

// The "Id" column also fits the highest row number, which a large database would clip.
void DbViewerWindow::SizeColumns() {
  const QFontMetrics metrics(table_->font());
  const int margins = table_->horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin) * 2;
  for (int column = 0; column < SizeOf(viewer_.columns()); ++column) {
    const CKmrDbViewer::Column& shown = viewer_.columns()[column];
    int width = shown.width >= 0 ? shown.width
                                 : metrics.horizontalAdvance(ToQt(shown.title) + "WW") + margins;
    if (column == 0 && !viewer_.rows().empty()) {
      width = std::max(width,
                       metrics.horizontalAdvance(ToQt(viewer_.rows().back().id) + "W") + margins);
    }
    table_->setColumnWidth(column, width);
  }
}

void DbViewerWindow::Rebuild() {
  rows_.Reset();
  SizeColumns();
  UpdateCommands();
}

void DbViewerWindow::RowInserted(int index) {
  rows_.Inserted(index);
  UpdateCommands();
}

void DbViewerWindow::RowRemoved(int index) {
  rows_.Removed(index);
  UpdateCommands();
}

void DbViewerWindow::RowsRemoved() { Rebuild(); }

// After new rows the view lays itself out only later, and would lose a scroll made before that.
void DbViewerWindow::ScrollToRow(int index) {
  table_->doItemsLayout();
  table_->scrollTo(rows_.index(index, 0));
}

void DbViewerWindow::ShowProgress(const std::string& text) {
  if (text.empty()) return status_.Close();
  status_.Show(text);
}

// What the commands allow may have changed elsewhere meanwhile: another user logged in, or the
// database was switched on in its properties.
void DbViewerWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && viewer_.owner()) UpdateCommands();
}

void DbViewerWindow::enterEvent(QEnterEvent* event) {
  QMainWindow::enterEvent(event);
  if (viewer_.owner()) UpdateCommands();
}

void DbViewerWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  viewer_.OnWindowClosed();
}

}  // namespace dravex
