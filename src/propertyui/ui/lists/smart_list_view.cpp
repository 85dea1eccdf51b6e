/*
 * Shows a CSmartListCtrl through a table model that reads the control's rows and columns on demand
 * and keeps no copy. Changes in the control reach Mirror through the observer, which resets the
 * model if rows changed and then copies the selection over. The user's own selection goes back
 * through selectionChanged. Both directions hold exchanging_selection_, so that neither echoes the
 * other. Dragging rows onto the drop target is followed with plain mouse events and a flag instead
 * of a Qt drag.
 */
#include "propertyui/ui/lists/smart_list_view.h"

#include <algorithm>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/qt/convert.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "propertyui/ui/controls.h"

namespace dravex {
namespace {

constexpr int kWidestColumn = 600;
// Limits the rows measured for a column's width, so that the cost does not grow with a long list.
constexpr int kRowsMeasured = 200;

void Call(const SmartListView::Handler& handler) {
  if (handler) handler();
}

}  // namespace

// A flat table: a valid parent has no rows or columns, so the tree view shows no nesting.
class SmartListView::Model final : public QAbstractTableModel {
 public:
  Model(CSmartListCtrl& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : list_.GetItemCount();
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : SizeOf(list_.columns());
  }

  QVariant headerData(int column, Qt::Orientation /*orientation*/, int role) const override {
    if (role != Qt::DisplayRole || !IsIndexOf(list_.columns(), column)) return {};
    const DisplayColumn& shown = list_.columns()[column];
    return ToQt(shown.title.empty() ? shown.property : shown.title);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!IsIndexOf(list_.rows(), index.row())) return {};
    const CSmartListCtrl::Row& row = list_.rows()[index.row()];
    // A row may have fewer cells than there are columns; the rest show as blank.
    if (!IsIndexOf(row.cells, index.column())) return {};
    // The view gets the text reduced to a single field, while the editor gets the cell's full
    // text, so that renaming starts from the real value.
    if (role == Qt::DisplayRole) return ToQt(AsSingleField(row.cells[index.column()]));
    if (role == Qt::EditRole) return ToQt(row.cells[index.column()]);
    const bool has_icon = index.column() == 0 && list_.ImageSize() > 0;
    return role == Qt::DecorationRole && has_icon ? CachedIcon(row.icon) : QVariant();
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
    // The first column is the label, the only one that setData can change through EditLabel.
    return flags.setFlag(Qt::ItemIsEditable, index.column() == 0);
  }

  bool setData(const QModelIndex& index, const QVariant& value, int /*role*/) override {
    list_.EditLabel(index.row(), FromQt(value.toString()));
    return true;
  }

  // A reset also drops the selection and the current index, which is why Mirror calls
  // MirrorSelection after it.
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  CSmartListCtrl& list_;
};

SmartListView::SmartListView(CSmartListCtrl& list) : list_(list), model_(new Model(list, this)) {
  const CSmartListCtrl::Options& options = list.options();
  {
    // Setting a model reports an empty selection, which is not the user's.
    const ScopedValue busy(exchanging_selection_, true);
    setModel(model_);
  }
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(options.single_selection ? SingleSelection : ExtendedSelection);
  setEditTriggers(options.editable_labels ? SelectedClicked | EditKeyPressed : NoEditTriggers);
  setDragEnabled(options.drag_enabled);
  header()->setResizeContentsPrecision(kRowsMeasured);
  header()->setSectionsMovable(false);
  header()->setSectionsClickable(options.sortable);
  header()->setSortIndicatorShown(options.sortable);
  connect(header(), &QHeaderView::sectionClicked, this,
          [this](int column) { list_.SortByColumn(column); });

  list_.SetObserver([this](CSmartListCtrl::Change change) { Mirror(change); });
  // Fills the view for the first time. No handler is set yet, so Call does nothing.
  Mirror(CSmartListCtrl::Change::kRows);
}

// The observer captures this view and must not be called once it is gone.
SmartListView::~SmartListView() { list_.SetObserver(nullptr); }

// The target is kept as a plain pointer, so it has to stay alive as long as rows can be dragged.
void SmartListView::WhenDroppedOn(QWidget& target, Handler handler) {
  drop_target_ = &target;
  on_drop_ = std::move(handler);
}

// When selectionChanged is passing on the user's choice, a report that comes back leaves the view
// alone, since it already shows that choice, but on_changed_ is still called.
void SmartListView::Mirror(CSmartListCtrl::Change change) {
  if (!exchanging_selection_) {
    const ScopedValue busy(exchanging_selection_, true);
    if (change == CSmartListCtrl::Change::kRows) {
      model_->Reset();
      setIconSize({list_.ImageSize(), list_.ImageSize()});
      header()->setSortIndicator(list_.sort_column(), Qt::AscendingOrder);
      SizeColumns();
    }
    MirrorSelection();
    viewport()->update();
  }
  Call(on_changed_);
}

void SmartListView::MirrorSelection() {
  const std::vector<int> rows = list_.GetSelectedRows();
  QItemSelection selection;
  // Joins neighbouring rows into ranges, so that a large selection stays a short list. Rows 2, 3,
  // 4, 7 give the ranges 2 to 4 and 7 to 7. Rows that do not ascend by one merely give more
  // ranges.
  for (std::size_t first = 0, last = 0; first < rows.size(); first = ++last) {
    while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
    selection.select(model_->index(rows[first], 0), model_->index(rows[last], 0));
  }
  selectionModel()->select(selection,
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  const QModelIndex current = model_->index(list_.current_row(), 0);
  // Without a current row there is nothing to scroll to.
  if (!current.isValid()) return;
  // NoUpdate moves the current index without touching the selection just made.
  selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  scrollTo(current);
}

void SmartListView::selectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
  QTreeView::selectionChanged(selected, deselected);
  if (exchanging_selection_) return;
  const ScopedValue busy(exchanging_selection_, true);
  std::vector<int> rows;
  // The tree view selects whole rows, so the top and bottom of a range are enough. The ranges come
  // in no particular order, and so the rows need not ascend.
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  }
  list_.SetSelection(rows, currentIndex().row());
}

// A width of zero or less means that the column is measured: the wider of contents and title, plus
// room for two letters. Contents of 180, a title of 90 and 24 for "WW" give 204. The limit also
// holds for widths that the column sets itself, so 800 becomes 600.
int SmartListView::WantedWidth(int column) const {
  int width = list_.columns()[column].width;
  if (width <= 0) {
    width = std::max(sizeHintForColumn(column), header()->sectionSizeHint(column)) +
            fontMetrics().horizontalAdvance("WW");
  }
  return std::min(width, kWidestColumn);
}

void SmartListView::SizeColumns() {
  for (int column = 0; column < SizeOf(list_.columns()); ++column) {
    setColumnWidth(column, WantedWidth(column));
  }
}

QSize SmartListView::sizeHint() const {
  int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < SizeOf(list_.columns()); ++column) width += WantedWidth(column);
  const int line = fontMetrics().height();
  // Rows with large icons are far taller than a line of text: room for a dozen of them.
  constexpr int kRowsShown = 12;
  const int rows = model() ? std::min(model()->rowCount(), kRowsShown) : 0;
  const int height =
      rows > 0 ? 2 * frameWidth() + header()->sizeHint().height() + rows * sizeHintForRow(0) : 0;
  // With a line height of 16 the hint is at least 224 by 320, which is also the height for an
  // empty list.
  return {std::max(width, 14 * line), std::max(height, 20 * line)};
}

void SmartListView::showEvent(QShowEvent* event) {
  QTreeView::showEvent(event);
  SizeColumns();
  scrollTo(currentIndex());
}

// Tab is caught here because QWidget::event would use it to move the focus before keyPressEvent
// sees it. With Ctrl it does move the focus; otherwise it renames the next or previous row, and
// falls through to the base class if that is not possible. Shift+Tab usually arrives as
// Key_Backtab.
bool SmartListView::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool is_tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    const bool forward = key->key() == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier);
    if (is_tab && key->modifiers().testFlag(Qt::ControlModifier))
      return focusNextPrevChild(forward);
    if (is_tab && EditNeighbour(forward ? 1 : -1)) return true;
  }
  return QTreeView::event(event);
}

void SmartListView::keyPressEvent(QKeyEvent* event) {
  const bool is_arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
  if (is_arrow && list_.current_row() < 0 && event->modifiers() == Qt::NoModifier) {
    return list_.SelectItem(0);
  }
  if (event->key() == Qt::Key_F2 && list_.options().editable_labels && currentIndex().isValid()) {
    // The current index may be in another column, and only the first can be edited.
    return edit(currentIndex().siblingAtColumn(0));
  }
  QTreeView::keyPressEvent(event);
}

void SmartListView::focusInEvent(QFocusEvent* event) {
  QTreeView::focusInEvent(event);
  UnmarkUnchosenRow(*this);
}

void SmartListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // The base class only closes the editor. Given the real hint, it would move on by its own rules
  // and not by EditNeighbour's, which wrap around the rows.
  QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  if (hint == QAbstractItemDelegate::EditNextItem) EditNeighbour(1);
  if (hint == QAbstractItemDelegate::EditPreviousItem) EditNeighbour(-1);
}

bool SmartListView::EditNeighbour(int step) {
  if (!list_.options().editable_labels || list_.GetSelectedRows().size() != 1) return false;
  const int count = list_.GetItemCount();
  // Adding count keeps the sum from going negative: of 5 rows, a step of -1 from row 0 gives 4,
  // and a step of 1 from row 4 gives 0. The count is not zero here, since one row is selected.
  list_.SelectItem((list_.current_row() + step + count) % count);
  // Relies on the observer having run Mirror by now, which puts the current index on the new row,
  // in the first column.
  edit(currentIndex());
  return true;
}

void SmartListView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  if (event->button() != Qt::LeftButton || !index.isValid()) return;
  list_.SelectItem(index.row());
  // The view gets the event too, so that it drops the renaming that the first click began.
  QTreeView::mouseDoubleClickEvent(event);
  Call(on_double_click_);
}

// Starts no Qt drag. It only sets the flag by which the mouse handlers follow the rows, and not
// even that without a drop target.
void SmartListView::startDrag(Qt::DropActions /*actions*/) { dragging_ = drop_target_ != nullptr; }

// Called only for a drag that startDrag has allowed, so drop_target_ is not null. Both widgets are
// compared by way of screen coordinates, as they have no common origin.
bool SmartListView::IsOverDropTarget(const QMouseEvent& event) const {
  return drop_target_->rect().contains(
      drop_target_->mapFromGlobal(viewport()->mapToGlobal(event.pos())));
}

void SmartListView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return QTreeView::mouseMoveEvent(event);
  viewport()->setCursor(IsOverDropTarget(*event) ? Qt::DragCopyCursor : Qt::ClosedHandCursor);
}

void SmartListView::mouseReleaseEvent(QMouseEvent* event) {
  // Clears the flag before the handler runs, so that the drag is over whatever the handler does.
  // The base class does not see this release.
  if (std::exchange(dragging_, false)) {
    viewport()->unsetCursor();
    if (IsOverDropTarget(*event)) Call(on_drop_);
    return;
  }
  QTreeView::mouseReleaseEvent(event);
  const QModelIndex index = indexAt(event->pos());
  // Checked after the base class has handled the release: a Ctrl click can also deselect a row,
  // and that must not count as a right click.
  if (!index.isValid() || !selectionModel()->isSelected(index)) return;
  const bool as_right =
      event->button() == Qt::RightButton || event->modifiers().testFlag(Qt::ControlModifier);
  if (as_right) Call(on_right_click_);
}

}  // namespace dravex
