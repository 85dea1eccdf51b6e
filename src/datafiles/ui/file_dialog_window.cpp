/*
 * Puts a Qt window around a FileBrowser, which holds the folder, the selection and the typed name.
 * The window passes clicks, file types and typed text to the browser and follows changes of its
 * list. The constructor builds the panes and buttons, showEvent places the splitter and the focus,
 * and accept closes only if the browser agrees. QtFileDialogRunner is the way in for code that
 * knows only the runner interface.
 */
#include "datafiles/ui/file_dialog_window.h"

#include <algorithm>

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>

#include "platform/host/host.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "propertyui/ui/controls.h"
#include "propertyui/ui/lists/object_tree_view.h"
#include "propertyui/ui/lists/smart_list_view.h"
#include "propertyui/ui/window_size.h"

namespace dravex {
namespace {

constexpr std::string_view kSection = "FileTreeDialog";
constexpr std::string_view kSplitterKey = "SPLITTER";

// In lines of text.
constexpr QSize kFirstSize(54, 30);
constexpr int kNarrowestPane = 11;

const char* OkText(FileDialogMode mode) {
  if (mode == FileDialogMode::kChooseFolder) return "Choose";
  return mode == FileDialogMode::kSave ? "Save" : "Open";
}

QVBoxLayout& LayOutPane(QWidget& pane) {
  // Sizes are multiples of the line height, so they grow with the font: at 16 pixels a pane is at
  // least 176 wide.
  pane.setMinimumWidth(kNarrowestPane * pane.fontMetrics().height());
  auto* layout = new QVBoxLayout(&pane);
  layout->setContentsMargins({});
  return *layout;
}

}  // namespace

FileDialogWindow::FileDialogWindow(FileBrowser& browser)
    : QDialog(DialogParent()),
      browser_(browser),
      mode_(browser.dialog().mode()),
      list_(new SmartListView(browser.list())),
      splitter_(new QSplitter),
      folder_(MakePlainLabel({})) {
  setWindowTitle(ToQt(browser.dialog().GetTitle()));
  setSizeGripEnabled(true);
  auto* layout = new QHBoxLayout(this);
  auto* panes = new QVBoxLayout;
  layout->addLayout(panes, 1);
  panes->addWidget(splitter_, 1);
  panes->addWidget(folder_);
  folder_->setWordWrap(false);
  // With its width ignored, a long path can't force the window wider; ShowFolder shortens the text
  // to fit instead.
  folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  folder_->installEventFilter(this);
  splitter_->setChildrenCollapsible(false);
  // The file pane has to be made first: it enables or disables the list, and MakeFolderPane reads
  // that state to choose the first focus.
  splitter_->addWidget(MakeFilePane());
  splitter_->addWidget(MakeFolderPane());
  BuildButtons(*layout);

  list_->WhenChanged([this] { FollowList(); });
  list_->WhenDoubleClicked([this] { accept(); });
  list_->installEventFilter(this);
  RestoreWindowSize(*this, kSection);
}

// With lines of 16 pixels this is 864 by 480.
QSize FileDialogWindow::sizeHint() const { return kFirstSize * fontMetrics().height(); }

QWidget* FileDialogWindow::MakeFilePane() {
  auto* types = new QComboBox;
  for (const FileType& type : browser_.file_types()) types->addItem(ToQt(type.description));
  // Set before the signal is connected, so that showing the present type does not select it again
  // in the browser.
  types->setCurrentIndex(browser_.dialog().filter_index());
  connect(types, &QComboBox::currentIndexChanged, this,
          [this](int index) { browser_.SelectFileType(index); });
  list_->setEnabled(mode_ != FileDialogMode::kChooseFolder);

  auto* pane = new QWidget;
  QVBoxLayout& layout = LayOutPane(*pane);
  layout.addWidget(MakeCaption("&Files:", list_));
  layout.addWidget(list_, 1);
  layout.addWidget(MakeCaption("List Files of &Type:", types));
  layout.addWidget(types);
  return pane;
}

QWidget* FileDialogWindow::MakeFolderPane() {
  auto* tree = new ObjectTreeView(browser_.tree());
  auto* pane = new QWidget;
  QVBoxLayout& layout = LayOutPane(*pane);
  layout.addWidget(MakeCaption("Show files &in:", tree));
  layout.addWidget(tree, 1);
  // The focus starts in the name box when saving, otherwise in the list, or in the tree if the
  // list is disabled.
  first_focus_ = list_->isEnabled() ? static_cast<QWidget*>(list_) : tree;
  if (mode_ != FileDialogMode::kSave) return pane;

  // name_ stays null in the other modes, and FollowList relies on that.
  first_focus_ = name_ = new QLineEdit(ToQt(browser_.name_text));
  // Typing then replaces the suggested name at once.
  name_->selectAll();
  connect(name_, &QLineEdit::textChanged, this,
          [this](const QString& text) { browser_.name_text = FromQt(text); });
  layout.addWidget(MakeCaption("Save &as:", name_));
  layout.addWidget(name_);
  return pane;
}

void FileDialogWindow::BuildButtons(QBoxLayout& layout) {
  auto* column = new QVBoxLayout;
  layout.addLayout(column);
  // The first button lines up with the lists, below their captions.
  column->addSpacing(fontMetrics().height() + column->spacing());
  AddButton(*column, OkText(mode_), [this] { accept(); })->setDefault(true);
  AddButton(*column, "Cancel", [this] { reject(); });
  column->addSpacing(fontMetrics().height());
  if (mode_ == FileDialogMode::kSave || mode_ == FileDialogMode::kChooseFolder) {
    AddButton(*column, "&New folder", [this] { browser_.OnNewFolder(); });
  }
  // The browser gives a null caption when there is no extra button to show.
  if (const std::string* caption = browser_.extra_caption()) {
    AddButton(*column, ToQt(*caption), [this] { browser_.OnExtra(); });
  }
  column->addStretch();
}

void FileDialogWindow::FollowList() {
  ShowFolder();
  // A new file type keeps the selected row, which must not replace a name typed since.
  const std::vector<std::string> names = browser_.GetSelectedNames();
  // Changing the text here also fires textChanged, which copies the name into the browser.
  if (name_ && list_->hasFocus() && !names.empty()) name_->setText(ToQt(names.front()));
}

void FileDialogWindow::ShowFolder() {
  // The middle is cut out, so both the start of the path and the innermost folder stay readable.
  folder_->setText(folder_->fontMetrics().elidedText(ToQt(browser_.folder()), Qt::ElideMiddle,
                                                     folder_->width()));
}

// Returns true only for the Left and Right keys it uses up in the list; everything else goes on to
// the watched widget. The label's resize is only observed, to shorten the path anew.
bool FileDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == folder_ && event->type() == QEvent::Resize) ShowFolder();
  if (watched != list_ || event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
  CSmartListCtrl& list = browser_.list();
  const int wanted = list.current_row() + (key == Qt::Key_Right ? 1 : -1);
  // On the last of five rows, Right asks for 5 and gets 4. An empty list gives 0; std::clamp would
  // not do here, as its upper bound of -1 would lie below the lower one.
  list.SelectItem(std::max(std::min(wanted, list.GetItemCount() - 1), 0));
  return true;
}

void FileDialogWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous events come from the window system, for instance on restoring a minimized window,
  // and must not undo the user's splitter position or focus.
  if (event->spontaneous()) return;
  const int width = splitter_->width() - splitter_->handleWidth();
  // Without a stored value the files get three fifths: 480 of 800 pixels. The clamp fits a
  // position saved from a wider window.
  const int left =
      std::clamp(Host().profile.GetInt(kSection, kSplitterKey, width * 3 / 5), 0, width);
  splitter_->setSizes({left, width - left});
  first_focus_->setFocus();
}

// The default button and a double-click in the list both end here. If the browser refuses, the
// window stays open and nothing is saved; Cancel saves nothing either.
void FileDialogWindow::accept() {
  if (!browser_.OnOK()) return;
  Profile& profile = Host().profile;
  // Must stay in scope around both writes below.
  const Profile::Batch batch(profile);
  SaveWindowRectangle(*this, kSection);
  profile.WriteInt(kSection, kSplitterKey, splitter_->sizes().front());
  QDialog::accept();
}

bool QtFileDialogRunner::Run(FileBrowser& browser) {
  FileDialogWindow window(browser);
  return RunDialog(window);
}

}  // namespace dravex
