/*
 * Builds the widget for a row's value cell and ties it to the row in both directions.
 * MakeRowEditor chooses a builder by the row's kind; the builder connects the widget's signals to
 * the row and returns a refresh function that copies the row's state back. Both hold a reference
 * to the row, which must therefore outlive their use. Refreshing can emit the same signals as
 * input, so whoever calls it has to block the widget's signals meanwhile, as PropertyTable does.
 */
#include "propertyui/ui/grid/row_editors.h"

#include <algorithm>
#include <limits>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/qt/convert.h"
#include "propertyui/rows/button_rows.h"
#include "propertyui/rows/choice_rows.h"
#include "propertyui/rows/typed_rows.h"
#include "propertyui/ui/controls.h"
#include "propertyui/ui/grid/picker_button.h"

namespace dravex {
namespace {

// The edit box of a text, integer or real row.
class CPropertyEdit final : public QLineEdit {
 public:
  // text_row_ is null when the row is not a text row, so the password and multi-line features are
  // tested behind it.
  explicit CPropertyEdit(TypedPropertyItem& row)
      : text_row_(dynamic_cast<CTextPropertyItem*>(&row)) {
    // QLineEdit's default limit of 32767 characters would cut off a longer value.
    setMaxLength(std::numeric_limits<int>::max());
    if (text_row_ && text_row_->password()) setEchoMode(Password);
    if (IsMultiLine()) {
      QAction* open = addAction(CachedIcon("edit_text"), TrailingPosition);
      open->setToolTip("Edit in a window (Enter)");
      connect(open, &QAction::triggered, this, [this] { text_row_->EditInDialog(); });
    }
    connect(this, &QLineEdit::textChanged, this,
            [&row](const QString& text) { row.Type(FromQt(text)); });
  }

  QSize sizeHint() const override {
    const int em = fontMetrics().horizontalAdvance('W');
    const int for_text = fontMetrics().horizontalAdvance(displayText()) + 3 * em;
    // With a W of 12 pixels, a text 300 pixels wide asks for 336. A short one gets at least 168 in
    // a text row and 72 in a number row.
    return {std::max(for_text, (text_row_ ? 14 : 6) * em), QLineEdit::sizeHint().height()};
  }

 private:
  bool IsMultiLine() const { return text_row_ && text_row_->multi_line(); }

  void keyPressEvent(QKeyEvent* event) override {
    const bool is_enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Returning without the base class leaves the event accepted, so Enter does not go on to press
    // the dialog's default button.
    if (is_enter && IsMultiLine()) return text_row_->EditInDialog();
    QLineEdit::keyPressEvent(event);
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (IsMultiLine()) return text_row_->EditInDialog();
    QLineEdit::mouseDoubleClickEvent(event);
  }

  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    // FocusLine selects the text before it gives the focus. Dropping the selection here keeps the
    // first key typed from replacing a text of several lines.
    if (IsMultiLine() && hasSelectedText()) setCursorPosition(0);
  }

  CTextPropertyItem* text_row_;
};

// The wheel scrolls the page. It must not change a setting that passes under the pointer.
class ChoiceBox final : public QComboBox {
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

RowEditor MakeTypedEditor(TypedPropertyItem& row) {
  auto* edit = new CPropertyEdit(row);
  return {edit, [edit, &row] {
            // If the user's typing leads to a refresh, the text is already equal. Setting it again
            // would move the cursor and lose the undo history.
            if (edit->text() == ToQt(row.editor_text())) return;
            edit->setText(ToQt(row.editor_text()));
            edit->setCursorPosition(0);
            if (edit->hasFocus()) edit->selectAll();
          }};
}

RowEditor MakeCheckEditor(CBoolPropertyItem& row) {
  auto* box = new QCheckBox;
  QObject::connect(box, &QCheckBox::toggled, box, [&row](bool checked) { row.Check(checked); });
  return {box, [box, &row] {
            box->setText(WithoutMnemonic(row.check_text()));
            box->setChecked(row.editor_checked());
          }};
}

RowEditor MakeChoiceEditor(CPropertyComboItem& row) {
  constexpr int kVisibleEntries = 16;
  auto* box = new ChoiceBox;
  // A combo box takes the focus from the wheel by default; this leaves it to Tab and clicks.
  box->setFocusPolicy(Qt::StrongFocus);
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  box->setMaxVisibleItems(kVisibleEntries);
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [&row](int i) { row.Select(i); });
  if (row.typing_allowed()) {
    box->setEditable(true);
    // Enter would otherwise add the typed text to the entries.
    box->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(box, &QComboBox::editTextChanged, box, [&row](const QString& text) {
      if (text != ToQt(row.editor_text())) row.Type(FromQt(text));
    });
  }
  return {box, [box, &row] {
            box->clear();
            for (const std::string& entry : row.entries()) box->addItem(ToQt(entry));
            // Comes after the entries, because clearing and refilling the box moves its current
            // index.
            box->setCurrentIndex(row.editor_index());
            // Comes last, because choosing an index overwrites the edit text, and a typed value
            // need not be among the entries. A box that is not editable ignores it.
            box->setEditText(ToQt(row.editor_text()));
          }};
}

RowEditor MakeColorEditor(CColorPropertyItem& row) {
  auto* picker = new CPickerButton("Color...");
  // Runs after a cancelled dialog too; the row then gets the colour that the picker already had.
  picker->WhenClosed([picker, &row] { row.Pick(picker->color()); });
  return {picker, [picker, &row] { picker->SetColor(row.editor_color()); }};
}

RowEditor MakePushEditor(PushPropertyItem& row) {
  auto* button = new QPushButton;
  // Keeps Enter for the dialog's default button.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [&row] { row.Press(); });
  return {button, [button, &row] { button->setText(WithoutMnemonic(row.button_text())); }};
}

}  // namespace

RowEditor MakeRowEditor(CPropertyItem& row) {
  switch (row.kind()) {
    case PropertyKind::kText:
    case PropertyKind::kInteger:
    case PropertyKind::kReal:
      // A cast to a reference throws std::bad_cast on a mismatch, so a row's kind and its class
      // must agree. The same holds for the cases below.
      return MakeTypedEditor(dynamic_cast<TypedPropertyItem&>(row));
    case PropertyKind::kCheck:
      return MakeCheckEditor(dynamic_cast<CBoolPropertyItem&>(row));
    case PropertyKind::kChoice:
      return MakeChoiceEditor(dynamic_cast<CPropertyComboItem&>(row));
    case PropertyKind::kColor:
      return MakeColorEditor(dynamic_cast<CColorPropertyItem&>(row));
    case PropertyKind::kButton:
    case PropertyKind::kPath:
      return MakePushEditor(dynamic_cast<PushPropertyItem&>(row));
    case PropertyKind::kHeading:
      break;
  }
  return {};
}

}  // namespace dravex
