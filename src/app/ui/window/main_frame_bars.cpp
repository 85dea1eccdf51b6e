// Where the main window offers its commands: the menus and the toolbar.

#include <utility>

#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>

#include "app/settings/recent_files.h"
#include "app/ui/window/main_frame.h"
#include "platform/qt/convert.h"
#include "platform/text/numbers.h"
#include "propertyui/ui/controls.h"

namespace dravex {
namespace {

using enum CommandId;

// Creates an empty box, and leaves it to the caller to fill and connect it. The toolbar owns the
// box once it is added, so the pointer the caller keeps must not be deleted.
QComboBox* AddComboBox(QToolBar& toolbar, const QString& name, const QString& prompt) {
  auto* box = new QComboBox;
  box->setToolTip(name);
  box->setAccessibleName(name);
  box->setStatusTip(prompt);
  // Both boxes get their items after this call, so the width has to follow the contents.
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  toolbar.addSeparator();
  toolbar.addWidget(box);
  return box;
}

}  // namespace

// The order of the calls is the order of the menus on the bar. File is built apart, as it has
// submenus and a stretch that changes while the program runs; the others are fixed lists of ids.
void CMainFrame::CreateMenus() {
  const auto add_menu = [this](const char* title, std::initializer_list<CommandId> ids) {
    actions_.AddTo(*menuBar()->addMenu(title), ids);
  };
  CreateFileMenu();
  add_menu("&Edit", {kCopy,
                     kPaste,
                     kSeparator,
                     kSendToBack,
                     kBringToFront,
                     kSeparator,
                     kQuickModelEditor,
                     kFullModelEditor,
                     kColors,
                     kSeparator,
                     kAutoAnalysisSettings,
                     kPeakFinderSettings,
                     kCutOffs,
                     kSeparator,
                     kOptions,
                     kLogSettings,
                     kSeparator,
                     kDatabases,
                     kDatabaseOptions,
                     kDatabaseViewer,
                     kAutoLinkDatabases});
  add_menu("&View", {kZoom, kModelStatusDialog});
  add_menu("&Analysis",
           {kAutoAnalysis, kSeparator, kSetScaling, kChooseModel, kPositionRanges, kFitData,
            kSeparator, kShowFitDiagnostics, kReport, kAutoSaveReport, kPrintDirectly, kSeparator,
            kGetNextFile, kFileBatchSettings, kReportBatchSettings});
  add_menu("&Sync Wizard", {kSyncWizard, kSyncWizardOpenData, kSeparator, kSyncWizardQuit});
  add_menu("&Proliferation Wizard",
           {kProlifWizard, kProlifWizardOpenData, kSeparator, kProlifWizardQuit});
  add_menu("&Tools", {kInsertText, kEditEquations, kInsertKeywords, kInsertFitDiagnostics,
                      kSeparator, kInsertLine, kInsertArrow, kInsertRectangle, kInsertEllipse,
                      kSeparator, kInsertYZoomGraph, kInsertXZoomGraph});
  add_menu("&Help", {kHelpIndex, kSeparator, kAbout});
}

void CMainFrame::CreateFileMenu() {
  QMenu& menu = *menuBar()->addMenu("&File");
  actions_.AddTo(menu, {kNew});
  actions_.AddTo(*menu.addMenu("&Open"), {kOpenData, kOpenReport});
  actions_.AddTo(menu, {kSeparator, kSave, kSaveAs});
  actions_.AddTo(*menu.addMenu("Save &Graphic"), {kSaveHistogramGraphic, kSaveReportGraphic});
  actions_.AddTo(menu, {kSeparator, kPrint, kPrintPreview, kPrintSetup, kSend, kSeparator,
                        kChangeLogin, kSeparator});
  // Kept as the mark before which the recent files go, so that they stay above Exit however often
  // the list is rebuilt.
  QAction* after_recent_files = menu.addSeparator();
  actions_.AddTo(menu, {kExit});
  // The list is made anew each time the menu opens, so files used since the last time appear
  // without anyone having to announce them.
  connect(&menu, &QMenu::aboutToShow, this,
          [this, &menu, after_recent_files] { FillRecentFiles(menu, *after_recent_files); });
}

void CMainFrame::FillRecentFiles(QMenu& menu, QAction& before) {
  // The member is emptied before the deletes, so it holds no dangling pointers and the numbering
  // below starts at 1 again. Deleting an action also takes it out of the menu.
  for (QAction* action : std::exchange(recent_file_actions_, {})) delete action;
  for (const Path& path : recent_files::List()) {
    // The count of actions so far gives the number: the first file gets "&1 ", the second "&2 ". A
    // tenth would get "&10 ", whose access key is 1 again.
    const QString number = QString("&%1 ").arg(recent_file_actions_.size() + 1);
    // Only the number may carry an access key; an ampersand in the file name would otherwise be
    // read as one.
    auto* action = new QAction(number + WithoutMnemonic(path.filename().native()), &menu);
    action->setStatusTip(ToQt(Format("Open %s", path)));
    // Read once, as the menu opens; these actions are not in the command table, so they borrow the
    // rule of opening a report.
    action->setEnabled(commands_.IsEnabled(kOpenReport));
    // The path is captured as a copy, since the action outlives the loop and its list.
    connect(action, &QAction::triggered, this, [this, path] { app_.OpenRecentFile(path); });
    menu.insertAction(&before, action);
    recent_file_actions_.push_back(action);
  }
}

// Has to run before UpdateComboBoxes, which uses both boxes without a check; they are null until
// this method has made them.
void CMainFrame::CreateToolbar() {
  constexpr int kIconSize = 30;
  QToolBar& toolbar = *addToolBar("Analysis");
  toolbar.setIconSize({kIconSize, kIconSize});
  actions_.AddTo(toolbar, {kOpenData, kSeparator, kAutoAnalysis, kSeparator, kSetScaling,
                           kChooseModel, kPositionRanges, kFitData, kSeparator, kShowFitDiagnostics,
                           kReport, kAutoSaveReport, kPrintDirectly, kSeparator, kHelp});

  zoom_box_ = AddComboBox(toolbar, "Change zoom", "Choose how large the page is shown.");
  // Items go in by the order of the presets, so an item's index is also its index in kPresets, on
  // which the handler below relies.
  for (const double percent : CZoom::kPresets) zoom_box_->addItem(ToQt(Format("%.0f%%", percent)));
  // The signal `activated` comes only from the user's choice. UpdateComboBoxes can therefore
  // select an item without setting the zoom a second time.
  connect(zoom_box_, &QComboBox::activated, this, [this](int index) {
    report_view_.view().SetZoom(CZoom::kPresets.at(index));
    // Without this the box would keep the focus, and the batch keys, which work only from the
    // page, would go to the box.
    report_view_.setFocus();
  });

  tissue_box_ = AddComboBox(toolbar, "Tissue", "Choose the tissue whose S-phase cutoffs apply.");
  FillTissueCombo();
  connect(tissue_box_, &QComboBox::textActivated, this, [this](const QString& tissue) {
    document_.cut_offs().SetCurrentTissue(FromQt(tissue));
    document_.UpdateAllViews();
    report_view_.setFocus();
  });

  actions_.AddTo(toolbar, {kSeparator, kNoStandards, kOneStandard, kTwoStandards});

  sync_bar_ = CreateWizardBar("Sync Wizard", {kSyncWizardOpenData, kSyncWizard, kSyncWizardQuit});
  prolif_bar_ = CreateWizardBar("Proliferation Wizard",
                                {kProlifWizardOpenData, kProlifWizard, kProlifWizardQuit});
}

QDockWidget* CMainFrame::CreateWizardBar(const QString& name,
                                         std::initializer_list<CommandId> ids) {
  constexpr int kIconSize = 30;
  auto* toolbar = new QToolBar(name);
  toolbar->setIconSize({kIconSize, kIconSize});
  actions_.AddTo(*toolbar, ids);
  auto* bar = new QDockWidget("Wizard", this);
  bar->setObjectName(name);
  bar->setAccessibleName(name);
  bar->setAllowedAreas(Qt::AllDockWidgetAreas);
  // DockWidgetClosable is left out, so the bar has no close button and its visibility stays with
  // ShowWizardBar.
  bar->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  bar->setWidget(toolbar);
  addDockWidget(Qt::TopDockWidgetArea, bar);
  bar->hide();
  return bar;
}

// Each time its wizard starts, the bar floats near the window's top left, an eighth of the way
// across and a ninth of the way down below the menus, so that it keeps that place on any window and
// screen; until the wizard is quit it stays where the user puts it.
void CMainFrame::ShowWizardBar(QDockWidget& bar, bool active) {
  // The mark is a property of the bar itself. One that was never set reads as false, so the first
  // start is placed like any later one.
  if (!active) bar.setProperty("placed", false);
  // The bar is wanted only while the window shows too. Hiding it with the window leaves "placed"
  // set, so it comes back where it was.
  if (bar.isVisible() == (active && isVisible())) return;
  if (!active || !isVisible()) return bar.hide();
  if (!bar.property("placed").toBool()) {
    const QRect client = rect().adjusted(0, menuBar()->height(), 0, 0);
    // Floating comes first: only then is the bar a window of its own, for which move() takes the
    // screen coordinates that mapToGlobal gives.
    bar.setFloating(true);
    bar.adjustSize();
    // With 1600 by 900 pixels below the menus, the bar lands 200 to the right and 100 down.
    bar.move(mapToGlobal(client.topLeft() + QPoint(client.width() / 8, client.height() / 9)));
    bar.setProperty("placed", true);
  }
  bar.show();
}

void CMainFrame::CreateBatchBars() {
  BatchBars& bars = document_.batch_bars();
  const auto add = [this](CBatchControlBar& bar, const char* edit_tip) {
    auto* widget = new CBatchBarWidget(bar, commands_, edit_tip, [this] { UpdateControls(); });
    addToolBar(Qt::TopToolBarArea, widget);
    return widget;
  };
  file_batch_bar_ = add(bars.file_bar(), "Data File Batch properties");
  report_batch_bar_ = add(bars.report_bar(), "Report Batch properties");

  // The keys steer the batch only from the page, so that lists, boxes and dialogs keep them.
  // Whatever the bar offers, the processor decides.
  constexpr std::pair<QKeyCombination, BatchCommand> kKeys[] = {
      {Qt::Key_Home, BatchCommand::kFirst},
      {Qt::Key_Left, BatchCommand::kPrevious},
      {Qt::CTRL | Qt::Key_End, BatchCommand::kAutoAdvance},
      {Qt::Key_Right, BatchCommand::kNext},
      {Qt::Key_End, BatchCommand::kLast},
  };
  for (const auto& [key, command] : kKeys) {
    auto* shortcut = new QShortcut(QKeySequence(key), &report_view_);
    // An enabled shortcut takes its key before keyPressEvent sees it, so Left and Right step
    // through the batch and do not scroll the page.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // Captured as a copy of its own, which clang before 16 needs for a structured binding.
    connect(shortcut, &QShortcut::activated, this, [this, command = command] {
      document_.batch_bars().Send(command);
      // The key goes straight to the bars and not through the command table, so the refresh is
      // asked for here.
      UpdateControls();
    });
    batch_keys_.push_back(shortcut);
  }
}

// Refilling makes the first tissue current in the box, whatever the document says, until
// UpdateComboBoxes selects the right one. The document's tissue is not touched, as only a choice
// by the user is connected.
void CMainFrame::FillTissueCombo() {
  tissue_box_->clear();
  for (const std::string& name : document_.cut_offs().TissueNames())
    tissue_box_->addItem(ToQt(name));
}

// Carries the document's state to the boxes, the opposite way to the handlers in CreateToolbar. An
// index of -1, for a text that is not found, leaves a box blank.
void CMainFrame::UpdateComboBoxes() {
  const auto select = [](QComboBox& box, int index) {
    if (box.currentIndex() != index) box.setCurrentIndex(index);
  };
  // The text must match an item as CreateToolbar wrote it: a factor of 150 looks for "150%".
  select(*zoom_box_,
         zoom_box_->findText(QString("%1%").arg(TruncateToInt(document_.zoom().factor()))));

  const QString tissue = ToQt(document_.cut_offs().current_tissue());
  // A whole name wins, whatever its case: "colon" finds "Colon". Failing that, the first item that
  // begins with the name is taken, so "Colon" could find "Colon, adult".
  const int same_name = tissue_box_->findText(tissue, Qt::MatchFixedString);
  select(*tissue_box_,
         same_name >= 0 ? same_name : tissue_box_->findText(tissue, Qt::MatchStartsWith));
}

}  // namespace dravex
