#pragma once

#include <vector>

#include <QMainWindow>

#include "app/dravex_app.h"
#include "app/ui/bars/batch_bar.h"
#include "app/ui/bars/command_actions.h"
#include "app/ui/bars/frame_status_bar.h"
#include "app/ui/bars/tool_palette.h"
#include "app/ui/window/report_view.h"

class QComboBox;
class QDockWidget;
class QShortcut;
class QMenu;

namespace dravex {

// The main window: the report view with menus, toolbars and status panes around it. It exists in
// every launch mode, and is shown only when someone is to see it.
class CMainFrame final : public QMainWindow, private DocumentObserver, private DocumentWindow {
 public:
  explicit CMainFrame(CDravexApp& app);
  ~CMainFrame() override;

  const CommandTable& commands() const { return commands_; }
  const CommandActions& command_actions() const { return actions_; }
  ReportView& report_view() { return report_view_; }
  FrameStatusBar& status_bar() { return *status_bar_; }

  // While the report is edited inside another program's window, the view is there.
  ReportView& LendReportView();
  void ReturnReportView();

  // Applies the commands' rules and refreshes the title, the two boxes and the panes. It runs after
  // every command and at every tick of the process timer.
  void UpdateControls();

 private:
  // Menus and toolbars (main_frame_bars.cpp).
  void CreateMenus();
  void CreateFileMenu();
  void FillRecentFiles(QMenu& menu, QAction& before);
  void CreateToolbar();
  void CreateBatchBars();
  // A small floating bar that shows while its wizard is active.
  QDockWidget* CreateWizardBar(const QString& name, std::initializer_list<CommandId> ids);
  void ShowWizardBar(QDockWidget& bar, bool active);
  void FillTissueCombo();
  void UpdateComboBoxes();

  void RestoreWindowRect();
  void SaveWindowRect() const;

  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The bars come and go with the work; there is no menu to hide them.
  QMenu* createPopupMenu() override { return nullptr; }

  void OnCutOffsEdited() override { FillTissueCombo(); }
  Point ScrollPosition() const override { return report_view_.ScrollPosition(); }
  void RepaintNow() override { report_view_.canvas().repaint(); }
  void Activate(WindowState state) override;

  CDravexApp& app_;
  CDravexDoc& document_;
  ReportView report_view_;
  CommandTable commands_;
  CommandActions actions_;
  CToolPalette* tools_;
  CBatchBarWidget* file_batch_bar_ = nullptr;
  CBatchBarWidget* report_batch_bar_ = nullptr;
  std::vector<QShortcut*> batch_keys_;
  FrameStatusBar* status_bar_ = new FrameStatusBar;
  QComboBox* zoom_box_ = nullptr;
  QComboBox* tissue_box_ = nullptr;
  QDockWidget* sync_bar_ = nullptr;
  QDockWidget* prolif_bar_ = nullptr;
  std::vector<QAction*> recent_file_actions_;
};

}  // namespace dravex
