/*
 * Shows a keyword map for editing: groups and their keywords on one side, the map's fields on the
 * other, with buttons between that act on the chosen rows. The lists are only a view. Rows go to
 * the CKeywordMapDlg as plain indexes, it changes the map, and the field list is then rebuilt from
 * it, so row N of a list has to stay entry N in the dialog. Selecting a group refills the
 * keywords, and a drag of keywords onto the map takes the same path as the Add button. Update
 * comes after each change, once the lists are filled, because it asks the dialog what the current
 * selection allows.
 */
#include "database/ui/keyword_map_window.h"

#include <algorithm>

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "database/smart_database.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"
#include "propertyui/ui/controls.h"
#include "propertyui/ui/window_size.h"

namespace dravex {
namespace {

// The data role under which a group's item holds the address of its CSmartObject, as a void*.
// AddGroupItems writes it and the readers cast it back, so both sides must keep to the same type.
// The address does not keep the group alive.
constexpr int kPointerRole = Qt::UserRole;
constexpr int kInitialWidth = 1100;
constexpr int kInitialHeight = 540;
constexpr int kMargin = 24;
constexpr int kKeywordsWidth = 300;
constexpr int kFieldsWidth = 260;
constexpr int kWidestFields = 560;

// Marks only the rows that are chosen, since Add and Delete act on those.
class ChoiceList final : public QTreeWidget {
  void focusInEvent(QFocusEvent* event) override {
    // The base class goes first, since on gaining focus it may make a row current that nobody
    // selected.
    QTreeWidget::focusInEvent(event);
    UnmarkUnchosenRow(*this);
  }
};

// The list is made without a parent; it gets one, and with it an owner, when its layout is
// installed in the window.
QTreeWidget* MakeList(const QStringList& titles, const QString& name) {
  auto* list = new ChoiceList;
  list->setHeaderLabels(titles);
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setAllColumnsShowFocus(true);
  list->setAccessibleName(name);
  return list;
}

QVBoxLayout* Captioned(const QString& caption, QWidget* widget) {
  auto* column = new QVBoxLayout;
  column->addWidget(MakeCaption(caption, widget));
  column->addWidget(widget, 1);
  return column;
}

// As wide as its texts, and a little more, so that the next column's texts keep apart from them.
void FitColumn(QTreeWidget& list, int column) {
  list.resizeColumnToContents(column);
  list.setColumnWidth(column,
                      list.columnWidth(column) + list.fontMetrics().horizontalAdvance("WW"));
}

// The main window, over which the map is edited even when the database list's window opened it:
// the map window then takes the program's icon from it, as the other dialogs do, and not the
// list's own.
QWidget* MainWindowOf(QWidget* window) {
  while (window && window->parentWidget()) window = window->parentWidget();
  // Null when there was no window to start from, which leaves the dialog without a parent.
  return window;
}

// Walks the list from the top, so the rows come in ascending order however they were clicked:
// choosing row 4 and then row 1 gives {1, 4}. With nothing selected the result is empty.
std::vector<int> SelectedRowsOf(const QTreeWidget& list) {
  std::vector<int> rows;
  for (int row = 0; row < list.topLevelItemCount(); ++row) {
    if (list.topLevelItem(row)->isSelected()) rows.push_back(row);
  }
  return rows;
}

}  // namespace

KeywordMapWindow::KeywordMapWindow(CKeywordMapDlg& dialog)
    : QDialog(MainWindowOf(DialogParent())),
      dialog_(dialog),
      groups_(new QTreeWidget),
      keywords_(MakeList({"Keyword", "Value"}, "Keywords")),
      fields_(MakeList({"Field Name", "Keyword", "Keyword Path"}, "Keyword-Database Map")),
      name_(new QLabel),
      field_count_(new QLabel),
      limit_(new QLabel),
      record_count_(new QLabel) {
  setWindowTitle("Edit Keyword Map");
  setSizeGripEnabled(true);
  groups_->setHeaderHidden(true);
  groups_->setAccessibleName("Keyword Groups");
  keywords_->setMinimumWidth(kKeywordsWidth);
  fields_->setMinimumWidth(kFieldsWidth);
  keywords_->setDragEnabled(true);
  keywords_->setDragDropMode(QAbstractItemView::DragOnly);
  fields_->setAcceptDrops(true);
  // Drag events over a scrolling list arrive at its viewport, not at the list, so eventFilter has
  // to watch the viewport.
  fields_->viewport()->installEventFilter(this);
  fields_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);

  auto* lists = new QHBoxLayout;
  // The groups' names are short and known: the room goes to the keywords with their values, and
  // to the map.
  lists->addLayout(Captioned("Keyword &Groups", groups_), 0);
  lists->addLayout(Captioned("&Keywords", keywords_), 4);
  lists->addLayout(MakeButtons());
  lists->addLayout(Captioned("Keyword-Database &Map", fields_), 5);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(MakeInfoBox(), 1);
  bottom->addWidget(MakeButtonBox(*this), 0, Qt::AlignBottom);
  layout->addLayout(bottom);

  // With no group selected the dialog is given null. The keywords are refilled before Update,
  // which would otherwise judge the buttons by the previous group's rows.
  connect(groups_, &QTreeWidget::itemSelectionChanged, this, [this] {
    const QList<QTreeWidgetItem*> selected = groups_->selectedItems();
    dialog_.SelectGroup(
        selected.isEmpty()
            ? nullptr
            : static_cast<CSmartObject*>(selected.front()->data(0, kPointerRole).value<void*>()));
    FillKeywords();
    Update();
  });
  connect(keywords_, &QTreeWidget::itemSelectionChanged, this, [this] { Update(); });
  connect(fields_, &QTreeWidget::itemSelectionChanged, this, [this] { Update(); });
  connect(fields_, &QTreeWidget::itemChanged, this, &KeywordMapWindow::OnFieldRenamed);

  // FillGroups may select an item, which runs the handler above and through it Update. The buttons
  // and the connections must therefore be in place before this call.
  FillGroups();
  FillFields();
  Update();
  resize(QSize(kInitialWidth, kInitialHeight).boundedTo(LargestFirstSize(*this)));
}

// Each button acts on the selected keywords or fields, and then updates what the others allow.
QVBoxLayout* KeywordMapWindow::MakeButtons() {
  auto* buttons = new QVBoxLayout;
  buttons->addSpacing(MakeCaption("", nullptr)->sizeHint().height());
  // Wraps a button's action so that Update follows it. The action is copied into the returned
  // closure, which outlives this method.
  const auto act = [this](auto action) {
    return [this, action] {
      action();
      Update();
    };
  };
  add_ = AddButton(*buttons, "&Add", act([this] { AddSelectedKeywords(); }));
  replace_ = AddButton(*buttons, "&Replace", act([this] {
    // Read before the refill, which clears the list and its selection. Replacing keeps the field
    // rows in place, so the same rows are selected again.
    const std::vector<int> selected = SelectedFields();
    dialog_.Replace(selected, SelectedKeywords());
    FillFields(selected);
  }));
  delete_ = AddButton(*buttons, "D&elete", act([this] {
    // Nothing is selected afterwards, as the old indexes would now mean other fields: with row 2
    // gone, index 2 is the former row 3.
    dialog_.Delete(SelectedFields());
    FillFields();
  }));
  // The rows the dialog returns become the new selection, so the selection follows what it reports
  // after the move and the button can be pressed again.
  up_ = AddButton(*buttons, "&Up", act([this] { FillFields(dialog_.MoveUp(SelectedFields())); }));
  down_ =
      AddButton(*buttons, "&Down", act([this] { FillFields(dialog_.MoveDown(SelectedFields())); }));
  buttons->addStretch();
  AddButton(*buttons, "Help...", [this] { dialog_.OnHelp(); });
  return buttons;
}

QGroupBox* KeywordMapWindow::MakeInfoBox() {
  auto* info = new QGroupBox("Database Info");
  auto* info_rows = new QFormLayout(info);
  name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  name_->setWordWrap(true);
  info_rows->addRow("Name:", name_);
  auto* counts = new QHBoxLayout;
  for (auto [caption, label] : {std::pair("Fields:", field_count_), std::pair("Max:", limit_),
                                std::pair("Records:", record_count_)}) {
    counts->addWidget(new QLabel(caption));
    counts->addWidget(label);
    counts->addSpacing(16);
  }
  counts->addStretch();
  info_rows->addRow(counts);

  return info;
}

// Adds the containers below a group depth first and skips children that are not containers. A null
// parent puts the items at the top level, as for the first call.
void KeywordMapWindow::AddGroupItems(QTreeWidgetItem* parent, CSmartObject& group) {
  for (CDumbObject* child : group.GetChildren()) {
    CSmartObject* container = child->AsContainer();
    if (!container) continue;
    auto* item = new QTreeWidgetItem({ToQt(container->GetName())});
    item->setIcon(0, CachedIcon("keyword_group"));
    item->setData(0, kPointerRole, QVariant::fromValue(static_cast<void*>(container)));
    if (parent) {
      parent->addChild(item);
    } else {
      groups_->addTopLevelItem(item);
    }
    AddGroupItems(item, *container);
  }
}

void KeywordMapWindow::FillGroups() {
  const ScopedValue filling(filling_, true);
  groups_->clear();
  if (CSmartObject* results = dialog_.results()) AddGroupItems(nullptr, *results);
  for (int index = 0; index < groups_->topLevelItemCount(); ++index) {
    QTreeWidgetItem* item = groups_->topLevelItem(index);
    if (item->data(0, kPointerRole).value<void*>() == dialog_.group()) {
      item->setSelected(true);
      groups_->setCurrentItem(item);
    }
  }
  groups_->expandAll();
  int widest = 0;
  for (QTreeWidgetItemIterator item(groups_); *item; ++item) {
    widest = std::max(widest, groups_->fontMetrics().horizontalAdvance((*item)->text(0)));
  }
  // Room for the widest name at any depth, its icon, two steps of indentation, both frame edges
  // and a margin. A name of 120 with an icon of 16, indentation of 20 and a frame of 1 gives 120 +
  // 16 + 40 + 2 + 24 = 202.
  groups_->setMinimumWidth(widest + groups_->iconSize().width() + groups_->indentation() * 2 +
                           groups_->frameWidth() * 2 + kMargin);
  // When no item matched the dialog's group, no selection handler has run, and this call is what
  // fills the keywords.
  FillKeywords();
}

void KeywordMapWindow::FillKeywords() {
  keywords_->clear();
  for (const CKeywordMapDlg::Keyword& keyword : dialog_.keywords()) {
    auto* item = new QTreeWidgetItem({ToQt(keyword.name), ToQt(keyword.value)});
    item->setIcon(0, CachedIcon(keyword.is_group ? "keyword_group" : "keyword"));
    keywords_->addTopLevelItem(item);
  }
  FitColumn(*keywords_, 0);
}

void KeywordMapWindow::FillFields(const std::vector<int>& selected) {
  // Setting up items can emit itemChanged, which OnFieldRenamed would take for a name typed by the
  // user. The flag makes it ignore them.
  const ScopedValue filling(filling_, true);
  fields_->clear();
  CKmrRecordDefinition& map = dialog_.map();
  for (int index = 0; index < map.FieldCount(); ++index) {
    const CKmrFieldDefinition& field = *map.GetField(index);
    auto* item = new QTreeWidgetItem(
        {ToQt(field.GetName()), ToQt(field.MappedKeyword()), ToQt(field.KeywordPath())});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    fields_->addTopLevelItem(item);
  }
  for (const int row : selected) {
    // A row beyond the end yields null here and is passed over.
    if (QTreeWidgetItem* item = fields_->topLevelItem(row)) item->setSelected(true);
  }
  // Every column as wide as its title and its texts, and the list as wide as its columns, up to a
  // limit: a long keyword path may be scrolled to. The last column's width is stretched, so its
  // texts, not its width, count.
  int needed = fields_->frameWidth() * 2 + fields_->verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < fields_->columnCount(); ++column) {
    FitColumn(*fields_, column);
    // Starts from the title's width, so an empty list still shows its headings. A title of 80 over
    // a text of 120 counts as 120, plus the "WW" gap that FitColumn also adds.
    int widest = fields_->header()->sectionSizeHint(column);
    for (int row = 0; row < fields_->topLevelItemCount(); ++row) {
      widest = std::max(widest, fields_->fontMetrics().horizontalAdvance(
                                    fields_->topLevelItem(row)->text(column)));
    }
    needed += widest + fields_->fontMetrics().horizontalAdvance("WW");
  }
  // A need of 450 is used as it is, 200 is raised to 260 and 700 is cut to 560.
  fields_->setMinimumWidth(std::clamp(needed, kFieldsWidth, kWidestFields));
}

// The list never keeps the typed name itself: it shows the map, which took it or not.
void KeywordMapWindow::OnFieldRenamed(QTreeWidgetItem* item, int column) {
  if (filling_ || column != 0) return;
  const int row = fields_->indexOfTopLevelItem(item);
  const std::string name = FromQt(item->text(0));
  dialog_.Rename(row, name);
  // The refill deletes the item whose change is still being reported, so it waits for the event
  // loop. The closure keeps the row number and not the item for that reason. With this window as
  // context, the call is dropped if the window is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this, row] {
        FillFields({row});
        Update();
      },
      Qt::QueuedConnection);
}

void KeywordMapWindow::AddSelectedKeywords() {
  const int before = dialog_.map().FieldCount();
  dialog_.Add(SelectedKeywords());
  keywords_->clearSelection();
  FillFields();
  // The dialog may have added nothing, so the counts decide. After a real addition the last row is
  // brought into view.
  if (before < dialog_.map().FieldCount()) {
    fields_->scrollToItem(fields_->topLevelItem(fields_->topLevelItemCount() - 1));
  }
}

bool KeywordMapWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fields_->viewport()) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      // Drags from anywhere but the keyword list go on to the field list's own handling. The cast
      // holds because Qt's drag enter and move events derive from QDropEvent.
      if (drag->source() != keywords_) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop:
      if (static_cast<QDropEvent*>(event)->source() != keywords_) return false;
      static_cast<QDropEvent*>(event)->acceptProposedAction();
      // The dropped data is not read: what is added is the keyword list's selection. Returning
      // true keeps the list from handling the drop as well.
      AddSelectedKeywords();
      Update();
      return true;
    default:
      return false;
  }
}

std::vector<int> KeywordMapWindow::SelectedKeywords() const { return SelectedRowsOf(*keywords_); }

std::vector<int> KeywordMapWindow::SelectedFields() const { return SelectedRowsOf(*fields_); }

void KeywordMapWindow::Update() {
  const std::vector<int> keywords = SelectedKeywords();
  const std::vector<int> fields = SelectedFields();
  add_->setEnabled(dialog_.CanAdd(keywords));
  replace_->setEnabled(dialog_.CanReplace(fields, keywords));
  delete_->setEnabled(dialog_.CanDelete(fields));
  up_->setEnabled(dialog_.CanMoveUp(fields));
  down_->setEnabled(dialog_.CanMoveDown(fields));
  name_->setText(ToQt(dialog_.NameText()));
  field_count_->setText(ToQt(dialog_.FieldsText()));
  limit_->setText(ToQt(dialog_.MaxText()));
  record_count_->setText(ToQt(dialog_.RecordsText()));
}

void KeywordMapWindow::accept() {
  // When OnOK returns false the window stays open with the edits as they are.
  if (dialog_.OnOK()) QDialog::accept();
}

}  // namespace dravex
