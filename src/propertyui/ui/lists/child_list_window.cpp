/*
 * Lays out the window of a list dialog: a source pane if there is a source list, the main list
 * with its texts and commands, and a column of side buttons. The CSmartListDlg object holds the
 * state and carries out the commands, while the widgets show it. Command buttons, double clicks,
 * right clicks and drops lead to Execute, which passes the command on and then calls Update to
 * read back the texts, the count and which buttons are enabled. Typed names and descriptions go
 * straight into the dialog's strings.
 */
#include "propertyui/ui/lists/child_list_window.h"

#include <algorithm>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "propertyui/lists/object_display.h"
#include "propertyui/ui/controls.h"
#include "propertyui/ui/dialogs/diagnostics_dialogs.h"
#include "propertyui/ui/grid/picker_button.h"
#include "propertyui/ui/lists/object_tree_view.h"
#include "propertyui/ui/lists/smart_list_view.h"
#include "propertyui/ui/window_size.h"

namespace dravex {
namespace {

constexpr int kLinkIconPixels = 32;
constexpr int kGroupSpacing = 12;
constexpr int kWidestText = 520;
// In lines of text, so that it grows with the font and the screen's scale.
constexpr QSize kSourceWindowLines{64, 32};

// An edit box for `text`, which is as wide as that needs.
class TextBox final : public QLineEdit {
 public:
  TextBox(std::string& text, bool editable, const QString& name) {
    setAccessibleName(name);
    setReadOnly(!editable);
    if (!editable) {
      QPalette flat = palette();
      // A read-only box takes the window's colour and looks like a label. It is left out of the
      // Tab order but still takes a click, so its text can be selected and copied.
      flat.setBrush(QPalette::Base, flat.window());
      setPalette(flat);
      setFocusPolicy(Qt::ClickFocus);
    }
    // textEdited reports only the user's typing, not setText, so ShowText does not write back into
    // the string. The string is held by reference and must outlive the box.
    connect(this, &QLineEdit::textEdited, this,
            [&text](const QString& typed) { text = FromQt(typed); });
  }

  QSize sizeHint() const override {
    // The two extra Ws leave room for the cursor and more typing. A text of 600 pixels is held to
    // 520, and a short one keeps at least the normal width of an edit box.
    const int for_text = std::min(fontMetrics().horizontalAdvance(text() + "WW"), kWidestText);
    return QLineEdit::sizeHint().expandedTo({for_text, 0});
  }
};

void ShowText(QLineEdit& box, const std::string& text) {
  // After typing, the box and the string already agree. Setting the text again would send the
  // cursor to the start.
  if (box.text() == ToQt(text)) return;
  box.setText(ToQt(text));
  box.setCursorPosition(0);
}

}  // namespace

ChildListWindow::ChildListWindow(CSmartListDlg& dialog)
    : QDialog(DialogParent()),
      dialog_(dialog),
      list_(new SmartListView(dialog.list())),
      name_(new TextBox(dialog.name_text, dialog.options().name_editable, "Name")),
      description_(new TextBox(dialog.description_text, dialog.options().description_editable,
                               "Description")),
      count_(new QLabel) {
  setWindowTitle(ToQt(dialog.GetTitle()));
  setWindowIcon(CachedIcon(ObjectIcon(dialog.object())));
  setSizeGripEnabled(true);
  auto* layout = new QHBoxLayout(this);
  if (dialog.source_list()) BuildSourcePane(*layout);
  BuildMainPane(*layout);
  BuildSideButtons(*layout);

  // Makes a handler that runs the command only when exactly one row is selected; with none or
  // several, the click does nothing. The command is captured by value because the handler outlives
  // this call.
  const auto on_single_row = [this](Command command) {
    return [this, command] {
      if (dialog_.list().GetSelectedRows().size() == 1) Execute(command);
    };
  };
  list_->setAccessibleName("Items");
  list_->WhenChanged([this] { Update(); });
  list_->WhenDoubleClicked(on_single_row(Command::kEdit));
  list_->WhenRightClicked(on_single_row(Command::kProperties));
  list_->setFocus();
  // Has to come before the window is fitted, since the size hints of the text boxes depend on the
  // texts filled in here.
  Update();
  FitToContents(*this);
  // A source pane holds a tree of folders and two lists of several columns, whose paths and names
  // only the user's first choices will fill: room for them from the start.
  if (dialog.source_list()) {
    // With a font 16 pixels high this is 1024 by 512 pixels. The window never shrinks to it, but
    // it is held to the largest first size, which wins if the two conflict.
    const QSize roomy = kSourceWindowLines * fontMetrics().height();
    resize(size().expandedTo(roomy).boundedTo(LargestFirstSize(*this)));
  }
}

void ChildListWindow::BuildSourcePane(QBoxLayout& layout) {
  const CSmartListDlg::Source& source = dialog_.source();
  auto* pane = new QVBoxLayout;
  // The main pane has a stretch of 3, so the two aim at widths of 2 to 3, such as 400 and 600 out
  // of 1000 pixels, as far as their minimum widths allow.
  layout.addLayout(pane, 2);
  if (source.tree) {
    pane->addWidget(new ObjectTreeView(*source.tree), 1);
  } else if (source.object) {
    pane->addWidget(MakePlainLabel(source.object->GetName()));
  }
  // The constructor calls this method only if there is a source list, so the pointer may be used
  // without a test.
  auto* offered = new SmartListView(*dialog_.source_list());
  offered->setAccessibleName("Source");
  offered->setMinimumWidth(source.pane_width);
  offered->WhenChanged([this] { Update(); });
  // list_ exists since the initializer list, so it can be named as the drop target before
  // BuildMainPane places it. Dropping on it does the same as the Add button.
  offered->WhenDroppedOn(*list_, [this] { Execute(Command::kAdd); });
  pane->addWidget(offered, 1);
}

void ChildListWindow::BuildMainPane(QBoxLayout& layout) {
  auto* pane = new QVBoxLayout;
  layout.addLayout(pane, 3);
  auto* texts = new QHBoxLayout;
  pane->addLayout(texts);
  name_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  texts->addWidget(name_);
  texts->addWidget(description_, 1);
  pane->addWidget(list_, 1);

  auto* commands = new QHBoxLayout;
  pane->addLayout(commands);
  AddCommand(*commands, Command::kEdit, "&Edit...");
  AddCommand(*commands, Command::kAdd, "&Add");
  AddCommand(*commands, Command::kCopy, "&Copy");
  AddCommand(*commands, Command::kDelete, "&Delete");
  AddCommand(*commands, Command::kReplace, "&Replace");
  // AddCommand returns null for a hidden command, and its result is used directly here. kUp and
  // kDown must therefore be shown or hidden together.
  if (dialog_.IsShown(Command::kUp)) {
    AddCommand(*commands, Command::kUp, "&Up")->setIcon(CachedIcon("move_up"));
    AddCommand(*commands, Command::kDown, "Do&wn")->setIcon(CachedIcon("move_down"));
  }
  commands->addStretch();
  commands->addWidget(count_);
}

void ChildListWindow::BuildSideButtons(QBoxLayout& layout) {
  auto* column = new QVBoxLayout;
  layout.addLayout(column);
  AddButton(*column, "OK", [this] { accept(); })->setDefault(true);
  if ((dialog_.options().buttons & list_button::kCancel) != 0) {
    AddButton(*column, "Cancel", [this] { reject(); });
  }
  column->addSpacing(kGroupSpacing);
  AddCommand(*column, Command::kOpen, "&Open...");
  AddCommand(*column, Command::kSave, "&Save...");
  if (const CDumbObject* linked = dialog_.link_object()) {
    QLabel* caption = MakePlainLabel(linked->GetName());
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    auto* button =
        new CIconButton(CachedIcon(ObjectIcon(*linked)), kLinkIconPixels, caption->text());
    connect(button, &QPushButton::clicked, this, [this] { Execute(Command::kEditLinkObject); });
    column->addWidget(button);
  }
  AddCommand(*column, Command::kHelp, "&Help...");
  AddCommand(*column, Command::kProperties, "&Properties...");
  if (IsShowingAll()) {
    column->addSpacing(kGroupSpacing);
    AddButton(*column, "De&tails...", [this] {
      CShowPropertiesDlg details(dialog_.GetTarget());
      RunDialog(details);
      // The result of the details dialog does not matter: the list is filled again however it was
      // closed.
      dialog_.list().Refill();
    });
  }
  column->addStretch();
}

// Returns null and adds nothing if the dialog hides the command. A shown button is also kept in
// buttons_, through which Update enables or disables it; buttons made with AddButton alone, such
// as OK and Cancel, stay as they are.
QPushButton* ChildListWindow::AddCommand(QBoxLayout& layout, Command command, const QString& text) {
  if (!dialog_.IsShown(command)) return nullptr;
  QPushButton* button = AddButton(layout, text, [this, command] { Execute(command); });
  buttons_.emplace_back(command, button);
  return button;
}

void ChildListWindow::Execute(Command command) {
  // Taking the focus ends a renaming, which a shortcut would otherwise leave open.
  list_->setFocus();
  dialog_.Execute(command);
  Update();
}

void ChildListWindow::Update() {
  for (const auto& [command, button] : buttons_) button->setEnabled(dialog_.IsEnabled(command));
  ShowText(*name_, dialog_.name_text);
  ShowText(*description_, dialog_.description_text);
  count_->setText(ToQt(dialog_.GetCountText()));
}

void ChildListWindow::accept() {
  // Runs while the window is still open and cannot prevent the closing. Cancel goes through reject
  // and so never gets here.
  dialog_.OnOK();
  QDialog::accept();
}

}  // namespace dravex
