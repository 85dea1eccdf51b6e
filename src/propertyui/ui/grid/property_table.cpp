/*
 * Shows the rows of a property grid in a table and keeps the keyboard focus, the tinted line and
 * the grid's current row together. The constructor registers the table as the grid's view and
 * fills it; later the grid reports through RowsReplaced, which rebuilds the lines, and RowChanged,
 * which refreshes one. editors_ runs parallel to the grid's rows, so one line number indexes both.
 * Focus and key events of the editors pass through eventFilter, which marks the line and handles
 * Tab, while FocusLine looks for the next editor that can take the focus.
 */
#include "propertyui/ui/grid/property_table.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "platform/qt/convert.h"
#include "platform/text/numbers.h"
#include "propertyui/ui/controls.h"
#include "propertyui/ui/window_size.h"

namespace dravex {
namespace {

enum Column { kNameColumn, kValueColumn, kDescriptionColumn, kColumnCount };

constexpr QMargins kCellMargins(6, 2, 6, 2);
// Out of 255, so the tint is about 14 percent opaque and the text on it stays readable.
constexpr int kCurrentLineAlpha = 36;

// Column widths, in widths of a "W".
constexpr int kWidestName = 26;
constexpr int kNarrowestValue = 9;
constexpr int kWidestValue = 22;
constexpr int kNarrowestDescription = 14;
constexpr int kWidestDescription = 44;
// Width that sizeHint leaves free for what stands beside the table in its window.
constexpr int kRestOfDialog = 10;

// Draws a cell's whole text, wrapped, where the stock delegate would cut it off.
class WrappingDelegate final : public QStyledItemDelegate {
 public:
  explicit WrappingDelegate(QTableView& table) : QStyledItemDelegate(&table), table_(table) {}

  // Lays the text out in the width less the margins, then adds the margins back: a width of 200
  // leaves 188 for the text. The height is as good as unlimited, so only the width makes the text
  // wrap. Painting must use the same margins and flags, or the text would not fit the measured
  // height.
  static QSize Measure(const QFontMetrics& metrics, const QString& text, int width) {
    const QRect room = QRect(0, 0, width, QWIDGETSIZE_MAX).marginsRemoved(kCellMargins);
    return metrics.boundingRect(room, Flags(metrics, text, room), text)
        .size()
        .grownBy(kCellMargins);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = index.data().toString();
    // An empty cell adds nothing to the height of its line, not even the margins.
    if (text.isEmpty()) return {0, 0};
    return Measure(option.fontMetrics, text, table_.columnWidth(index.column()));
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // A cell without a background gives a default QBrush, which paints nothing.
    painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
    const QString text = index.data().toString();
    const QRect room = option.rect.marginsRemoved(kCellMargins);
    const bool enabled = index.flags().testFlag(Qt::ItemIsEnabled);
    painter->setPen(
        option.palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter->drawText(room, Qt::AlignVCenter | Flags(option.fontMetrics, text, room), text);
  }

 private:
  // A path has few places to break at.
  static int Flags(const QFontMetrics& metrics, const QString& text, const QRect& room) {
    // With word wrap the bounds come out wider than the room when a single word does not fit. Such
    // a text is broken at any character instead.
    const bool fits = metrics.boundingRect(room, Qt::TextWordWrap, text).width() <= room.width();
    return fits ? Qt::TextWordWrap : Qt::TextWrapAnywhere;
  }

  QTableView& table_;
};

QWidget* MakeCell(QWidget* content) {
  auto* cell = new QWidget;
  auto* layout = new QHBoxLayout(cell);
  layout->setContentsMargins(kCellMargins);
  layout->addWidget(content);
  return cell;
}

// An empty caption leaves just the rule. Otherwise the label goes in front of it, and the rule
// stretches over the width that remains.
QWidget* MakeHeading(const std::string& caption) {
  auto* rule = new QFrame;
  rule->setFrameShape(QFrame::HLine);
  rule->setForegroundRole(QPalette::Mid);
  QWidget* cell = MakeCell(rule);
  cell->setContentsMargins(0, kCellMargins.left(), 0, 0);
  if (caption.empty()) return cell;

  QLabel* label = MakePlainLabel(caption);
  label->setWordWrap(false);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  auto* layout = static_cast<QHBoxLayout*>(cell->layout());
  layout->insertWidget(0, label);
  layout->setStretchFactor(rule, 1);
  return cell;
}

}  // namespace

PropertyTable::PropertyTable(CPropertyGridCtrl& grid) : QTableWidget(0, kColumnCount), grid_(grid) {
  setHorizontalHeaderLabels({"Name", "Current Value", "Description"});
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(kDescriptionColumn, QHeaderView::Stretch);
  verticalHeader()->hide();
  // The header's own minimum height would keep short lines taller than their content.
  verticalHeader()->setMinimumSectionSize(0);
  setItemDelegate(new WrappingDelegate(*this));
  setShowGrid(false);
  setSelectionMode(NoSelection);
  setEditTriggers(NoEditTriggers);
  setTabKeyNavigation(false);
  setVerticalScrollMode(ScrollPerPixel);
  // Queued, because the other columns follow a dragged divider only after the signal.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &QTableView::resizeRowsToContents,
          Qt::QueuedConnection);

  // Disabled rows show values that are there to be read.
  QPalette colors = palette();
  colors.setColor(QPalette::Disabled, QPalette::Text, Qt::darkGray);
  setPalette(colors);

  // From here on the grid can call this object, so it must be withdrawn again in the destructor.
  // The grid has to outlive the table, because the destructor still calls it.
  grid_.SetView(this);
  RowsReplaced();
}

PropertyTable::~PropertyTable() { grid_.SetView(nullptr); }

int PropertyTable::Ems(int count) const { return count * fontMetrics().horizontalAdvance('W'); }

void PropertyTable::RowsReplaced() {
  // After a row's own button has refilled the page, the user goes on from the same place.
  const bool had_focus = isAncestorOf(window()->focusWidget());
  const int line = had_focus ? marked_line_ : -1;
  const int scrolled = had_focus ? verticalScrollBar()->value() : 0;

  // The old editors leave the list before their widgets go, so eventFilter no longer matches late
  // events to a line. The marked line is reset with them, since MarkCurrent would otherwise reach
  // for an item that is gone.
  editors_.clear();
  marked_line_ = -1;
  // Takes the focus off the editor that is about to be deleted, so that it does not wander out of
  // the table. focusInEvent then calls FocusLine, which does nothing while editors_ is empty.
  if (had_focus) setFocus();
  setRowCount(0);
  clearSpans();
  setRowCount(SizeOf(grid_.rows()));
  for (int i = 0; i < rowCount(); ++i) InsertLine(i, *grid_.rows()[i]);
  // The order matters: line heights depend on how text wraps in the final column widths, and the
  // scroll bar needs its new range before the old position is set, because it cuts a value to its
  // range.
  SizeColumns();
  resizeRowsToContents();
  updateGeometries();
  verticalScrollBar()->setValue(scrolled);
  if (had_focus) FocusLine(std::clamp(line, 0, std::max(rowCount() - 1, 0)), 1);
  updateGeometry();
  if (on_replaced_) on_replaced_();
}

void PropertyTable::InsertLine(int line, CPropertyItem& row) {
  // Made for headings too, because RefreshLine, MarkCurrent and the size hints use the items
  // without testing for null.
  for (int column = 0; column < kColumnCount; ++column) setItem(line, column, new QTableWidgetItem);
  // A heading also gets an entry, with a null widget, which keeps editors_ in step with the lines.
  QWidget* editor = editors_.emplace_back(MakeRowEditor(row)).widget;
  if (!editor) {
    setSpan(line, kNameColumn, 1, kColumnCount);
    setCellWidget(line, kNameColumn, MakeHeading(row.caption()));
    return;
  }
  editor->setAccessibleName(ToQt(row.caption()));
  // An explicit minimum replaces the editor's own minimum size hint, so a wide editor can shrink
  // to the width of the column.
  editor->setMinimumWidth(1);
  editor->installEventFilter(this);
  RefreshLine(line);
  setCellWidget(line, kValueColumn, MakeCell(editor));
}

void PropertyTable::RefreshLine(int line) {
  const CPropertyItem& row = *grid_.rows()[line];
  const RowEditor& editor = editors_[line];
  if (!editor.widget) return;
  // Refreshing sets the widget's value, which emits the same signals as input does. Unblocked,
  // they would send the value back to the row as if the user had entered it.
  const QSignalBlocker not_by_the_user(editor.widget);
  editor.refresh();
  editor.widget->setEnabled(row.IsEnabled());
  editor.widget->setAccessibleDescription(ToQt(row.description()));
  item(line, kNameColumn)->setText(ToQt(row.caption()));
  item(line, kDescriptionColumn)->setText(ToQt(row.description()));
  // WrappingDelegate reads this flag to draw the name in the disabled colour.
  item(line, kNameColumn)->setFlags(row.IsEnabled() ? Qt::ItemIsEnabled : Qt::NoItemFlags);
}

void PropertyTable::RowChanged(const CPropertyItem& row) {
  // The smaller length keeps both indexes valid if the grid's rows and the editors differ in
  // number.
  for (int line = 0; line < std::min(SizeOf(editors_), SizeOf(grid_.rows())); ++line) {
    if (grid_.rows()[line].get() != &row) continue;
    RefreshLine(line);
    resizeRowToContents(line);
  }
}

// Names are measured wrapped at 26 Ws, with one W added as a gap, and the column is never narrower
// than its heading. With a W of 12 pixels, names wrap at 312, and the value column ends up between
// 108 and 264 pixels wide. Headings are skipped because they span the whole line.
void PropertyTable::SizeColumns() {
  int name_width = horizontalHeader()->sectionSizeHint(kNameColumn);
  int value_width = Ems(kNarrowestValue);
  for (int line = 0; line < rowCount(); ++line) {
    if (!editors_[line].widget) continue;
    const QString name = item(line, kNameColumn)->text();
    const QSize size = WrappingDelegate::Measure(fontMetrics(), name, Ems(kWidestName));
    name_width = std::max(name_width, size.width() + Ems(1));
    value_width = std::max(value_width, cellWidget(line, kValueColumn)->sizeHint().width());
  }
  setColumnWidth(kNameColumn, name_width);
  setColumnWidth(kValueColumn, std::min(value_width, Ems(kWidestValue)));
}

QSize PropertyTable::sizeHint() const {
  // minimumSizeHint includes the narrowest description, so taking that off leaves the width of
  // everything beside the description column.
  const int beside = minimumSizeHint().width() - Ems(kNarrowestDescription);
  // With a W of 12 pixels, descriptions get between 168 and 528 pixels, depending on how large the
  // window may first be.
  const int room = std::clamp(LargestFirstSize(*this).width() - beside - Ems(kRestOfDialog),
                              Ems(kNarrowestDescription), Ems(kWidestDescription));
  int description_width = Ems(kNarrowestDescription);
  int height = horizontalHeader()->sizeHint().height() + 2 * frameWidth();
  for (int line = 0; line < rowCount(); ++line) {
    const QString text = item(line, kDescriptionColumn)->text();
    const QSize size = WrappingDelegate::Measure(fontMetrics(), text, room);
    const QWidget* cell = cellWidget(line, editors_[line].widget ? kValueColumn : kNameColumn);
    description_width = std::max(description_width, size.width());
    // The line must hold the taller of the wrapped description and the cell's widget.
    height += std::max(size.height(), cell->sizeHint().height());
  }
  return {beside + description_width, height};
}

QSize PropertyTable::minimumSizeHint() const {
  return {columnWidth(kNameColumn) + columnWidth(kValueColumn) + Ems(kNarrowestDescription) +
              verticalScrollBar()->sizeHint().width() + 2 * frameWidth(),
          QTableWidget::minimumSizeHint().height()};
}

// A FocusIn marks the line and still goes on to the editor. A key press is held back only if
// HandleKey used it. Headings cannot match, since their widget is null and the watched object is
// not.
bool PropertyTable::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress) {
    const auto editor = std::ranges::find(editors_, watched, &RowEditor::widget);
    if (editor != editors_.end()) {
      MarkCurrent(static_cast<int>(editor - editors_.begin()));
      return event->type() == QEvent::KeyPress && HandleKey(*static_cast<QKeyEvent*>(event));
    }
  }
  return QTableWidget::eventFilter(watched, event);
}

bool PropertyTable::HandleKey(const QKeyEvent& key) {
  if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) return false;
  // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier, and both go
  // backward.
  const bool forward = key.key() == Qt::Key_Tab && !key.modifiers().testFlag(Qt::ShiftModifier);
  const int step = forward ? 1 : -1;
  if (key.modifiers().testFlag(Qt::ControlModifier)) {
    LeaveTable(forward);
  } else {
    FocusLine(marked_line_ + step, step);
  }
  return true;
}

// Only keys that the editor had no use for arrive here. Enter and Esc go on to the dialog.
void PropertyTable::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Down) return FocusLine(marked_line_ + 1, 1);
  if (event->key() == Qt::Key_Up) return FocusLine(marked_line_ - 1, -1);
  event->ignore();
}

void PropertyTable::mousePressEvent(QMouseEvent* event) {
  const int line = rowAt(event->pos().y());
  // rowAt gives -1 for a click below the last line, which is then ignored.
  if (line >= 0) FocusLine(line, 1);
}

void PropertyTable::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  // A new width wraps the descriptions differently, so the heights are worked out again once the
  // base class has laid out the columns.
  resizeRowsToContents();
}

void PropertyTable::showEvent(QShowEvent* event) {
  QTableWidget::showEvent(event);
  resizeRowsToContents();
}

void PropertyTable::focusInEvent(QFocusEvent* event) {
  // A click decides for itself, and the page must not scroll away under it first.
  if (event->reason() != Qt::MouseFocusReason) FocusLine(std::max(grid_.current_index(), 0), 1);
}

void PropertyTable::FocusLine(int line, int step) {
  const int count = SizeOf(editors_);
  // Tries a line at most once, so a page without a usable editor leaves the focus where it was
  // instead of looping forever.
  for (int tried = 0; tried < count; ++tried, line += step) {
    // Brings a line outside the table round to the other end. With five lines, -1 becomes 4 and 5
    // becomes 0. The added count is needed because % keeps the minus sign in C++.
    line = (line % count + count) % count;
    QWidget* editor = editors_[line].widget;
    if (!editor || !editor->isEnabled()) continue;
    // The heading above an editor comes into view with it.
    if (line > 0 && !editors_[line - 1].widget) scrollToItem(item(line - 1, kNameColumn));
    scrollToItem(item(line, kNameColumn));
    // Qt selects the text by itself only once the window is active.
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->selectAll();
    // In an active window this sends a FocusIn, through which eventFilter marks the line. The call
    // below covers the cases without that event, such as a window that is not active yet, and
    // otherwise returns early.
    editor->setFocus(Qt::TabFocusReason);
    return MarkCurrent(line);
  }
}

void PropertyTable::MarkCurrent(int line) {
  if (line == marked_line_) return;
  QColor tint = palette().color(QPalette::Highlight);
  tint.setAlpha(kCurrentLineAlpha);
  for (int column = 0; column < kColumnCount; ++column) {
    if (marked_line_ >= 0) item(marked_line_, column)->setBackground({});
    item(line, column)->setBackground(tint);
  }
  // Stored before the grid is told, so that a call coming back here for the same line returns at
  // once.
  marked_line_ = line;
  if (line != grid_.current_index()) grid_.SelectRow(line);
}

void PropertyTable::LeaveTable(bool forward) {
  const auto next = [forward](const QWidget* from) {
    return forward ? from->nextInFocusChain() : from->previousInFocusChain();
  };
  // The focus chain is a ring, so the walk ends back at the table if no other widget accepts Tab.
  // The table's own editors are in the chain too and must be passed over.
  for (QWidget* widget = next(this); widget != this; widget = next(widget)) {
    if (!isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
        (widget->focusPolicy() & Qt::TabFocus) != 0) {
      return widget->setFocus(Qt::TabFocusReason);
    }
  }
}

}  // namespace dravex
