/*
 * Edits a private copy of the cut-off table, which the caller fetches with table() once the dialog
 * is accepted. Row numbers of the list are also indices into table_.tissues, so each change goes
 * to the table first and FillList then rebuilds the list from it. Selecting a line copies its
 * texts into the fields; Add and Replace read the fields back through ReadFields. Text typed into
 * the fields reaches the table only through those two buttons.
 */
#include "analysis/ui/assessment/s_cut_offs_dlg.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/host/host.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr PerSPhase<const char*> kHeadings{{"Diploid", "Aneuploid", "Total"}};
// Tissue, the mark for cut-offs that are set, and two cut-offs for each of the three phases: 1 + 1
// + 3 * 2.
constexpr int kColumns = 8;
constexpr int kNumberDigits = 8;
constexpr int kTissueLetters = 18;

std::string CutOffText(double percent) { return Format("%.1f", percent); }

// To one decimal, as the list shows it and the profile keeps it.
double ReadCutOff(const QLineEdit& field) {
  // The number goes through its displayed text, so what is stored is exactly what is shown:
  // "12.34" is read as 12.34, written as "12.3" and stored as 12.3.
  return StrToDouble(CutOffText(StrToDouble(FromQt(field.text()))));
}

// Names that differ only in case are equal here, so neither comes before the other.
bool ComesBefore(const CSCutOffs& a, const CSCutOffs& b) {
  return CompareNoCase(a.tissue, b.tissue) < 0;
}

void TellError(std::string text) { Host().prompts.Tell({std::move(text), "Error"}); }

}  // namespace

SCutOffsDlg::SCutOffsDlg(CutOffTable table, QWidget* parent)
    : QDialog(parent), table_(std::move(table)) {
  setWindowTitle("S-Phase Cutoffs");
  active_ = new QCheckBox("Acti&vate Assessment System");
  active_->setChecked(table_.assessment_active);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(active_);
  layout->addLayout(MakeCurrentTissueRow());
  layout->addSpacing(layout->spacing());
  layout->addLayout(MakeFields());
  MakeList();
  layout->addWidget(list_, 1);
  layout->addLayout(MakeButtons());

  // Sorting must come before Current(), whose pointer is turned into a row number below, and
  // before the list is filled. It is stable so that lines with the same name keep their order,
  // which decides which of them counts.
  std::ranges::stable_sort(table_.tissues, ComesBefore);
  const CSCutOffs* current = table_.Current();
  // Without a current tissue, -1 leaves the list with no selection and the fields empty.
  FillList(current ? static_cast<int>(current - table_.tissues.data()) : -1);
}

QLayout* SCutOffsDlg::MakeCurrentTissueRow() {
  current_ = new QLineEdit(ToQt(table_.current_tissue));
  current_->setReadOnly(true);
  current_->setAccessibleName("Current Tissue");
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Current Tissue:"));
  row->addWidget(current_, 1);
  row->addWidget(new QLabel("Double click on item to set current tissue."));
  return row;
}

// Row 0 of the grid holds the phase headings, row 1 the captions and row 2 the fields. The columns
// match those of the list: tissue, check box, then a low and a high field per phase, so Diploid
// has columns 2 and 3 and Total 6 and 7.
QGridLayout* SCutOffsDlg::MakeFields() {
  const int digit = fontMetrics().horizontalAdvance('0');
  auto* grid = new QGridLayout;
  const auto add_field = [&](int column, const QString& caption, const QString& name) {
    auto* field = new QLineEdit;
    field->setAccessibleName(name);
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    grid->addWidget(label, 1, column);
    grid->addWidget(field, 2, column);
    return field;
  };

  tissue_ = add_field(0, "&Tissue", "Tissue");
  tissue_->setMinimumWidth(kTissueLetters * digit);
  grid->setColumnStretch(0, 1);
  is_set_ = new QCheckBox;
  is_set_->setAccessibleName("Cutoffs have been set");
  is_set_->setToolTip(is_set_->accessibleName());
  grid->addWidget(is_set_, 2, 1);

  int column = 2;
  for (const SPhase phase : kSPhases) {
    const QString heading = kHeadings[phase];
    grid->addWidget(new QLabel("<b>" + heading + "</b>"), 0, column, 1, 2);
    fields_[phase].low = add_field(column++, "Lo->Int", heading + " Lo->Int");
    fields_[phase].high = add_field(column++, "Int->Hi", heading + " Int->Hi");
    fields_[phase].low->setFixedWidth(kNumberDigits * digit);
    fields_[phase].high->setFixedWidth(kNumberDigits * digit);
  }
  return grid;
}

void SCutOffsDlg::MakeList() {
  list_ = new QTreeWidget;
  list_->setAccessibleName("Tissues");
  list_->setColumnCount(kColumns);
  list_->setHeaderHidden(true);
  list_->setRootIsDecorated(false);
  // The header's usual minimum could be wider than the check box column, and the list would then
  // no longer line up with the fields.
  list_->header()->setMinimumSectionSize(1);
  // Scrolling sideways would shift the columns away from the fields above them.
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &SCutOffsDlg::ShowSelected);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &SCutOffsDlg::MakeCurrent);
}

QLayout* SCutOffsDlg::MakeButtons() {
  auto* row = new QHBoxLayout;
  const auto add_button = [&](const char* text, void (SCutOffsDlg::*action)()) {
    auto* button = new QPushButton(text);
    // Keeps Enter from triggering Add, Replace or Delete while the user types in a field.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    row->addWidget(button);
  };
  add_button("&Add", &SCutOffsDlg::Add);
  add_button("&Replace", &SCutOffsDlg::Replace);
  add_button("&Delete", &SCutOffsDlg::Delete);
  row->addWidget(MakeButtonBox(*this), 1);
  return row;
}

// The fields have their final positions only once the dialog is laid out, so the columns are
// aligned here and again after each resize, not in the constructor.
void SCutOffsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  AlignColumns();
}

void SCutOffsDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  AlignColumns();
}

// The fields serve as the list's header, so each column starts where its field does.
void SCutOffsDlg::AlignColumns() {
  // There is one edge per column. Fields at x = 10 and x = 150 make the first column 140 wide; the
  // last column has no edge to its right and is left to fill the rest.
  std::vector<int> edges = {tissue_->x(), is_set_->x()};
  for (const PairFields& pair : fields_.values)
    edges.insert(edges.end(), {pair.low->x(), pair.high->x()});
  for (int column = 0; column + 1 < kColumns; ++column) {
    list_->setColumnWidth(column, edges[column + 1] - edges[column]);
  }
}

int SCutOffsDlg::SelectedRow() const {
  // With nothing selected, value(0) is null and the index is -1, which Replace and Delete take as
  // nothing to do.
  return list_->indexOfTopLevelItem(list_->selectedItems().value(0));
}

void SCutOffsDlg::FillList(int selected_row) {
  {
    // Clearing and reselecting would emit selection changes and run ShowSelected on a half-built
    // list. The signals are blocked for this block only, and the fields are then updated once.
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (const CSCutOffs& entry : table_.tissues) {
      QStringList columns = {ToQt(entry.tissue), entry.is_set ? "*" : " "};
      for (const CutOffPair& pair : entry.percent.values) {
        columns << ToQt(CutOffText(pair.low)) << ToQt(CutOffText(pair.high));
      }
      list_->addTopLevelItem(new QTreeWidgetItem(columns));
    }
    // A row of -1 yields a null item, which clears the selection.
    list_->setCurrentItem(list_->topLevelItem(selected_row));
  }
  ShowSelected();
}

void SCutOffsDlg::ShowSelected() {
  const QTreeWidgetItem* item = list_->selectedItems().value(0);
  // Without a selected line each text is empty, which blanks the fields and unticks the box.
  const auto text = [item](int column) { return item ? item->text(column) : QString(); };
  int column = 0;
  tissue_->setText(text(column++));
  is_set_->setChecked(text(column++) == "*");
  for (const PairFields& pair : fields_.values) {
    pair.low->setText(text(column++));
    pair.high->setText(text(column++));
  }
}

std::optional<CSCutOffs> SCutOffsDlg::ReadFields() {
  // An entry the user writes counts as set, whatever the check box shows; the box only displays
  // the state of the selected line.
  CSCutOffs entry{.tissue = std::string(Trim(FromQt(tissue_->text()))), .is_set = true};
  if (!CSCutOffs::IsValidTissueName(entry.tissue)) {
    TellError("Please enter a tissue name that contains neither \"[\" nor \"]\".");
    tissue_->setFocus();
    return std::nullopt;
  }
  for (const SPhase phase : kSPhases) {
    entry.percent[phase] = {ReadCutOff(*fields_[phase].low), ReadCutOff(*fields_[phase].high)};
  }
  return entry;
}

// Of two lines with one name the later counts, so a new line goes behind its namesakes.
void SCutOffsDlg::Add() {
  const std::optional<CSCutOffs> entry = ReadFields();
  if (!entry) return;
  // The search starts at the end and stops behind the first line the entry does not precede.
  // Adding "breast" to Breast, Colon moves from row 2 to row 1 and stops there, since the two
  // names compare equal.
  int row = SizeOf(table_.tissues);
  while (row > 0 && ComesBefore(*entry, table_.tissues[row - 1])) --row;
  table_.tissues.insert(table_.tissues.begin() + row, *entry);
  FillList(row);
}

void SCutOffsDlg::Replace() {
  const int row = SelectedRow();
  if (row < 0) return;
  const std::optional<CSCutOffs> entry = ReadFields();
  if (!entry) return;
  table_.tissues[row] = *entry;
  FillList(row);
}

void SCutOffsDlg::Delete() {
  const int row = SelectedRow();
  if (row < 0) return;
  table_.tissues.erase(table_.tissues.begin() + row);
  // Selects the line that moved up into the gap, or the new last line when the last was deleted.
  // Deleting the only line gives min(0, -1) = -1, no selection.
  FillList(std::min(row, SizeOf(table_.tissues) - 1));
}

void SCutOffsDlg::MakeCurrent() {
  // The tissue field may hold a name that was typed but not added. Reloading the line first makes
  // sure the name taken is the one in the list.
  ShowSelected();
  table_.current_tissue = FromQt(tissue_->text());
  current_->setText(tissue_->text());
}

void SCutOffsDlg::accept() {
  table_.assessment_active = active_->isChecked();
  // Checked only while the system is active, so a user who switches it off can leave without a
  // current tissue.
  if (table_.assessment_active && !table_.Current()) {
    return TellError(
        "Please choose a current tissue type from the list or turn off s-phase assessment.");
  }
  QDialog::accept();
}

}  // namespace dravex
