/*
 * Puts a property table, alone or beside an object tree, into a dialog with a column of buttons.
 * Both constructors create the table before they call Build, which gives it the focus and adds the
 * buttons common to both. OK closes the window only if the page's OnOK agrees. Closing through
 * accept or reject ends in done, which saves a changed size under the profile section that the
 * constructors restore from.
 */
#include "propertyui/ui/grid/property_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "propertyui/ui/controls.h"
#include "propertyui/ui/grid/property_table.h"
#include "propertyui/ui/lists/object_tree_view.h"
#include "propertyui/ui/window_size.h"

namespace dravex {
namespace {

// In lines of text. The first page of a tree says little about the size of the others.
constexpr QSize kTreeWindowContent(64, 28);

class TreeAndTable final : public QSplitter {
  QSize sizeHint() const override {
    // With a font 16 pixels high this asks for at least 1024 by 448 pixels.
    return QSplitter::sizeHint().expandedTo(kTreeWindowContent * fontMetrics().height());
  }
};

}  // namespace

PropertyWindow::PropertyWindow(CEditPropertyDlg& page)
    : QDialog(DialogParent()), page_(page), table_(new PropertyTable(page)) {
  QVBoxLayout& buttons = Build(table_);
  if (!page.option_text().empty()) {
    AddButton(buttons, ToQt(page.option_text()), [&page] { page.OnOption(); });
  }
  buttons.addStretch();
  RestoreWindowSize(*this, page.ProfileSection());
}

PropertyWindow::PropertyWindow(CEditPropertyTreeDlg& pages)
    : QDialog(DialogParent()), page_(pages), table_(new PropertyTable(pages)) {
  auto* tree = new ObjectTreeView(pages.tree());
  tree->setAccessibleName("Objects");
  auto* splitter = new TreeAndTable;
  splitter->addWidget(tree);
  splitter->addWidget(table_);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);
  Build(splitter).addStretch();

  // The table filled itself in its constructor, before this handler was set, so the handler runs
  // only for later pages. Build has already set the first title.
  table_->WhenRowsReplaced([this, &pages] {
    setWindowTitle(ToQt(pages.GetTitle()));
    cancel_->setEnabled(pages.CanCancel());
  });
  RestoreWindowSize(*this, pages.ProfileSection());
  // Has to follow Build, which gives the focus to the table.
  tree->setFocus();
}

QVBoxLayout& PropertyWindow::Build(QWidget* content) {
  setWindowTitle(ToQt(page_.GetTitle()));
  setSizeGripEnabled(true);
  auto* layout = new QHBoxLayout(this);
  auto* buttons = new QVBoxLayout;
  layout->addWidget(content, 1);
  layout->addLayout(buttons);

  AddButton(*buttons, "OK", [this] { accept(); })->setDefault(true);
  cancel_ = AddButton(*buttons, "Cancel", [this] { reject(); });
  if (page_.HasHelp()) AddButton(*buttons, "&Help...", [this] { page_.OnHelp(); });
  table_->setFocus();
  return *buttons;
}

void PropertyWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Taken at the first showing only. done compares against it, so a size that nobody changed is
  // not saved.
  if (!opening_size_.isValid()) opening_size_ = size();
}

void PropertyWindow::accept() {
  if (page_.OnOK()) QDialog::accept();
}

void PropertyWindow::reject() {
  // Esc and the window's close button also arrive here, so a disabled Cancel has to stop them as
  // well.
  if (cancel_->isEnabled()) QDialog::reject();
}

void PropertyWindow::done(int result) {
  if (isVisible() && size() != opening_size_) SaveWindowRectangle(*this, page_.ProfileSection());
  QDialog::done(result);
}

}  // namespace dravex
