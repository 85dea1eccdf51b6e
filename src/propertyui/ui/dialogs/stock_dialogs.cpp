#include "propertyui/ui/dialogs/stock_dialogs.h"

#include <algorithm>
#include <limits>

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/text/numbers.h"
#include "propertyui/ui/controls.h"
#include "propertyui/ui/window_size.h"

namespace dravex {
namespace {

std::string_view OrElse(std::string_view text, std::string_view fallback) {
  return text.empty() ? fallback : text;
}

int LimitedSelection(const Choice& choice) {
  return std::max(std::min(choice.preselected, SizeOf(choice.items) - 1), 0);
}

// Makes the dialog at least this large, in lines of text.
void Enlarge(QDialog& dialog, int width, int height) {
  FitToContents(dialog);
  dialog.resize(dialog.size().expandedTo(QSize(width, height) * dialog.fontMetrics().height()));
}

QListWidget* MakeList(const std::vector<std::string>& items) {
  auto* list = new QListWidget;
  list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  list->setTextElideMode(Qt::ElideNone);
  list->setSpacing(1);
  for (const std::string& item : items) list->addItem(ToQt(item));
  return list;
}

}  // namespace

CTextEntryDlg::CTextEntryDlg(const TextRequest& request)
    : QDialog(DialogParent()), initial_text_(request.text) {
  setWindowTitle(ToQt(OrElse(request.title, "Edit")));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakePlainLabel(OrElse(request.prompt, "Type the text, then click OK.")));
  if (request.single_line) {
    line_ = new QLineEdit(ToQt(request.text));
    line_->selectAll();
    layout->addWidget(line_);
  } else {
    lines_ = new QPlainTextEdit(ToQt(request.text));
    lines_->setTabChangesFocus(true);
    lines_->moveCursor(QTextCursor::End);
    layout->addWidget(lines_);
    // Enter alone starts a new line.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this, [this] { accept(); });
  }
  layout->addWidget(MakeButtonBox(*this));
  Enlarge(*this, request.single_line ? 24 : 34, request.single_line ? 0 : 18);
}

std::string CTextEntryDlg::GetText() const {
  if (line_) return FromQt(line_->text());
  // The edit box has its own idea of line ends, which must not change an untouched text.
  const bool untouched = lines_->toPlainText() == QTextDocument(ToQt(initial_text_)).toPlainText();
  return untouched ? initial_text_ : FromQt(lines_->toPlainText());
}

CChooseOneDlg::CChooseOneDlg(const Choice& choice)
    : QDialog(DialogParent()), list_(MakeList(choice.items)) {
  setWindowTitle(ToQt(OrElse(choice.title, "Choose One")));
  list_->setCurrentRow(LimitedSelection(choice));
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakePlainLabel(OrElse(choice.prompt, "Please select an item.")));
  layout->addWidget(list_);
  layout->addWidget(MakeButtonBox(*this));
  Enlarge(*this, 22, 18);
}

int CChooseOneDlg::GetSelectedIndex() const { return std::max(list_->currentRow(), 0); }

COptionDlg::COptionDlg(const Choice& choice)
    : QDialog(DialogParent()), options_(new QButtonGroup(this)) {
  setWindowTitle(ToQt(OrElse(choice.title, "Choose and option")));
  auto* buttons = new QWidget;
  auto* column = new QVBoxLayout(buttons);
  for (int i = 0; i < SizeOf(choice.items); ++i) {
    auto* button = new QRadioButton(WithoutMnemonic(choice.items[i]));
    options_->addButton(button, i);
    column->addWidget(button);
  }
  column->addStretch();

  auto* scroller = new QScrollArea;
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setFocusPolicy(Qt::NoFocus);
  scroller->setWidgetResizable(true);
  scroller->setWidget(buttons);
  buttons->setAutoFillBackground(false);
  scroller->viewport()->setAutoFillBackground(false);
  auto* group = new QGroupBox("Options");
  auto* inside = new QVBoxLayout(group);
  inside->setContentsMargins({});
  inside->addWidget(scroller);

  auto* layout = new QVBoxLayout(this);
  if (!choice.prompt.empty()) layout->addWidget(MakePlainLabel(choice.prompt));
  layout->addWidget(group, 1);
  layout->addWidget(MakeButtonBox(*this));
  // As large as the options, as far as the screen allows, so that a few need no scrolling. An
  // option cannot wrap, so the width may go beyond that of other first windows.
  const QSize room = LargestFirstSize(*this);
  const QSize wanted = buttons->sizeHint();
  QSize shown = wanted.boundedTo({screen()->availableSize().width() * 4 / 5, room.height() / 2});
  if (shown.width() < wanted.width()) {
    shown.rheight() += scroller->horizontalScrollBar()->sizeHint().height();
  }
  scroller->setMinimumSize(shown);
  Enlarge(*this, 26, 0);

  // Options wider than the window are read from their start.
  connect(options_, &QButtonGroup::buttonToggled, scroller, [scroller](QAbstractButton* button) {
    scroller->ensureVisible(0, button->y() + button->height() / 2, 0, button->height());
  });
  if (QAbstractButton* preselected = options_->button(LimitedSelection(choice))) {
    preselected->setChecked(true);
    preselected->setFocus();
  }
}

int COptionDlg::GetSelectedIndex() const { return std::max(options_->checkedId(), 0); }

CMessageDlg::CMessageDlg(std::string_view text) : QDialog(DialogParent()) {
  setWindowTitle("Message");
  auto* view = new QPlainTextEdit(ToQt(text));
  view->setReadOnly(true);
  view->setTabChangesFocus(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view);
  layout->addWidget(MakeButtonBox(*this, QDialogButtonBox::Ok));
  Enlarge(*this, 34, 20);
}

CEditPropertiesErrorDlg::CEditPropertiesErrorDlg(const std::vector<std::string>& lines)
    : QDialog(DialogParent()) {
  setWindowTitle("Edit Properties Error");
  QListWidget* list = MakeList(lines);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("The following error(s) were reported for your selections:"));
  layout->addWidget(list);
  QDialogButtonBox* buttons = MakeButtonBox(*this, QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  buttons->buttons().front()->setFocus();
  Enlarge(*this, std::min(list->sizeHintForColumn(0) / fontMetrics().height() + 4, 50), 12);
}

CEditPropertyValueDlg::CEditPropertyValueDlg(std::string_view name, std::string_view value)
    : QDialog(DialogParent()), value_(new QLineEdit) {
  setWindowTitle("Edit Property Value");
  auto* name_box = new QLineEdit(ToQt(name));
  name_box->setReadOnly(true);
  value_->setMaxLength(std::numeric_limits<int>::max());
  value_->setText(ToQt(value));
  value_->selectAll();
  auto* form = new QFormLayout(this);
  form->addRow("Property &Name: ", name_box);
  form->addRow("Property &Value:", value_);
  form->addRow(MakeButtonBox(*this));
  value_->setFocus();
  Enlarge(*this, 26, 0);
}

std::string CEditPropertyValueDlg::GetValue() const { return FromQt(value_->text()); }

}  // namespace dravex
