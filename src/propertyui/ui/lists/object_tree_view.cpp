/*
 * Keeps a QTreeWidget in step with a CObjectTreeCtrl. The control's observer runs Mirror, which
 * walks the control's items recursively and adds, deletes or updates widget items, matching the
 * two sides by id. What the user selects or expands goes the other way, by looking the id up in
 * the control. While a mirror pass runs, mirroring_ stops the expansions it makes from being
 * reported back.
 */
#include "propertyui/ui/lists/object_tree_view.h"

#include <algorithm>
#include <unordered_set>

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

#include "platform/qt/convert.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"
#include "propertyui/ui/controls.h"

namespace dravex {
namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kIconPixels = 18;
constexpr int kIndentation = 16;

std::uint64_t IdOf(const QTreeWidgetItem& shown) { return shown.data(0, kIdRole).toULongLong(); }

}  // namespace

// Expansion is reported at once, unlike selection. The observer is set before the first Mirror,
// which fills the empty widget.
ObjectTreeView::ObjectTreeView(CObjectTreeCtrl& tree) : tree_(tree) {
  setHeaderHidden(true);
  setUniformRowHeights(true);
  setIconSize({kIconPixels, kIconPixels});
  setIndentation(kIndentation);
  // The column is as wide as its widest item, and at least as wide as the view.
  header()->setStretchLastSection(false);
  setHorizontalScrollMode(ScrollPerPixel);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);

  // Selecting can remove items, which has to wait until the view is done with the change.
  connect(this, &QTreeWidget::currentItemChanged, this, &ObjectTreeView::ReportSelection,
          Qt::QueuedConnection);
  connect(this, &QTreeWidget::itemExpanded, this,
          [this](const QTreeWidgetItem* shown) { ReportExpansion(*shown, true); });
  connect(this, &QTreeWidget::itemCollapsed, this,
          [this](const QTreeWidgetItem* shown) { ReportExpansion(*shown, false); });
  tree_.SetObserver([this] { Mirror(); });
  Mirror();
}

// The observer captures this view, so it has to be removed before the view is gone.
ObjectTreeView::~ObjectTreeView() { tree_.SetObserver(nullptr); }

// Three letter widths are added to the widest item, within limits. With an em of 10 and items 150
// wide, 180 lies between 140 and 240 and is taken.
QSize ObjectTreeView::sizeHint() const {
  const int em = fontMetrics().horizontalAdvance('W');
  return {std::clamp(sizeHintForColumn(0) + 3 * em, 14 * em, 24 * em),
          QTreeWidget::sizeHint().height()};
}

QSize ObjectTreeView::minimumSizeHint() const {
  return {12 * fontMetrics().horizontalAdvance('W'), QTreeWidget::minimumSizeHint().height()};
}

// The stock view scrolls sideways by the widest item, and so hides the start of the others.
void ObjectTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTreeWidget::scrollTo(index, hint);
  ShowStartOf(index);
}

// visualRect is relative to the viewport, so adding the scroll value gives the place in the whole
// column. In a viewport 200 wide, an item starting at 260 scrolls the view to 160, which puts its
// start in the middle; one starting at 60 gives -40, raised to 0.
void ObjectTreeView::ShowStartOf(const QModelIndex& index) {
  if (!index.isValid()) return;
  QScrollBar& bar = *horizontalScrollBar();
  const int start = visualRect(index).left() + bar.value();
  bar.setValue(std::max(start - viewport()->width() / 2, 0));
}

void ObjectTreeView::mousePressEvent(QMouseEvent* event) {
  QTreeWidget::mousePressEvent(event);
  // A press on the item that is already current emits no currentItemChanged, so the selection is
  // reported here as well. The base class has finished with the event by then.
  ReportSelection();
}

void ObjectTreeView::keyPressEvent(QKeyEvent* event) {
  QTreeWidget::keyPressEvent(event);
  ReportSelection();
}

void ObjectTreeView::resizeEvent(QResizeEvent* event) {
  header()->setMinimumSectionSize(viewport()->width());
  QTreeWidget::resizeEvent(event);
  ShowStartOf(currentIndex());
}

void ObjectTreeView::showEvent(QShowEvent* event) {
  QTreeWidget::showEvent(event);
  // Queued, because the dialog has yet to give the view its final size.
  QTimer::singleShot(0, this, [this] { scrollTo(currentIndex(), PositionAtCenter); });
}

void ObjectTreeView::ReportSelection() {
  // The queued report can arrive after the tree has changed, so the item is looked up by id and
  // skipped if there is none.
  TreeItem* item = currentItem() ? tree_.FindItem(IdOf(*currentItem())) : nullptr;
  if (item) tree_.Select(*item);
}

void ObjectTreeView::ReportExpansion(const QTreeWidgetItem& shown, bool expanded) {
  // setExpanded in MirrorItem emits the same signals as the user's click. Without this check they
  // would call into the control in the middle of the walk.
  if (mirroring_) return;
  if (TreeItem* item = tree_.FindItem(IdOf(shown))) tree_.SetExpanded(*item, expanded);
}

void ObjectTreeView::Mirror() {
  const ScopedValue busy(mirroring_, true);
  // Forgotten before each pass, because the widget item it points to may be deleted in this one.
  selected_ = nullptr;
  MirrorChildren(tree_.top(), *invisibleRootItem());
  // Done last, when the whole tree is in place. If the pass met no selected item, the current one
  // stays.
  if (selected_ && selected_ != currentItem()) setCurrentItem(selected_);
}

// Makes the children of `shown` match those of `item` in number and order. If A B C is shown and C
// A is wanted, B is deleted first, a new C is inserted before A, A is kept, and the old C at the
// end is deleted. So an item that moves up is built anew, with its subtree.
void ObjectTreeView::MirrorChildren(const TreeItem& item, QTreeWidgetItem& shown) {
  std::unordered_set<std::uint64_t> wanted;
  for (const auto& child : item.children) wanted.insert(child->id);
  // Runs backwards, so that taking a child out does not shift those still to be checked.
  for (int i = shown.childCount() - 1; i >= 0; --i) {
    if (!wanted.contains(IdOf(*shown.child(i)))) delete shown.takeChild(i);
  }

  for (int i = 0; i < SizeOf(item.children); ++i) {
    const TreeItem& child = *item.children[i];
    if (i == shown.childCount() || IdOf(*shown.child(i)) != child.id) {
      auto* added = new QTreeWidgetItem;
      added->setData(0, kIdRole, QVariant::fromValue<qulonglong>(child.id));
      shown.insertChild(i, added);
    }
    MirrorItem(child, *shown.child(i));
  }
  // What is left over are the old places of items that moved up.
  while (shown.childCount() > SizeOf(item.children)) delete shown.takeChild(shown.childCount() - 1);
}

void ObjectTreeView::MirrorItem(const TreeItem& item, QTreeWidgetItem& shown) {
  const bool is_selected = &item == tree_.selected();
  if (is_selected) selected_ = &shown;
  shown.setText(0, ToQt(item.text));
  const QIcon icon = CachedIcon(is_selected ? item.selected_icon : item.icon);
  // Copies of one icon share a cache key, so an icon already shown is not set again and causes no
  // data change.
  if (icon.cacheKey() != shown.icon(0).cacheKey()) shown.setIcon(0, icon);
  shown.setChildIndicatorPolicy(item.loaded ? QTreeWidgetItem::DontShowIndicatorWhenChildless
                                            : QTreeWidgetItem::ShowIndicator);
  MirrorChildren(item, shown);
  if (shown.isExpanded() != item.expanded) shown.setExpanded(item.expanded);
}

}  // namespace dravex
