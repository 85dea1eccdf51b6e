#pragma once

#include "app/document/dravex_doc.h"
#include "report/objects/drag_host_wnd.h"

namespace dravex {

// The report as the user works with it: the page on its background, the pointer, and the steps
// behind the menus. A widget shows it and passes on the input.
class CDravexView {
 public:
  // Both must outlive the view.
  CDravexView(CDravexDoc& document, ReportWindow& window);
  CDravexView(const CDravexView&) = delete;
  CDravexView& operator=(const CDravexView&) = delete;
  ~CDravexView();

  CDravexDoc& document() const { return document_; }

  // Paints at least `visible`.
  void OnDraw(Surface& surface, const Rect& visible);
  void OnButtonDown(const PointerEvent& press);
  void OnDoubleClick(const PointerEvent& click);
  // After every command: ends a mode that is no longer the current one.
  void SettleModes();

  bool HasSelection() const { return objects_.HasSelection(); }
  void DeleteSelected();
  void BringSelectedToFront();
  void SendSelectedToBack();
  void Insert(DragObjectType type);
  void SetZoom(double percent);
  void EditZoom();
  void EditColors();

  // The steps of an analysis (view_analysis.cpp).
  void OpenData();
  // The next file of the batch, or else the choice of another.
  void GetNextFile();
  void AutoAnalysis();
  void ChooseModel();
  void PositionRanges();
  void FitData();
  void ShowFitDiagnostics();
  void ShowReport();
  void AutoSaveReport();
  void PrintDirectly();
  void SetNumberOfStandards(int count);

  // The wizards (view_wizards.cpp).
  void RunSyncWizard();
  void RunProlifWizard();
  // Opens a file, and fits the wizard's model to it.
  void OpenDataForWizard();
  void QuitSyncWizard();
  void QuitProlifWizard();

  void EditQuickModel();
  void EditFullModel();
  void EditEquations();
  void EditAutoAnalysisSettings();
  void EditPeakFinderSettings();
  void EditOptions();

  // The drawing tools are offered from the moment the report is asked for until another step is.
  bool ShowsTools() const { return shows_tools_; }

 private:
  void DrawDesk(Surface& surface, const Rect& visible) const;
  bool OfferToRanges(const PointerEvent& press);
  void OnModelEdited();
  void FitWizardModel(CProlifWizard::Outcome outcome);
  void OfferAsDefaults(CConfigurationBase& settings, const std::string& question) const;
  ObjectEditor& editor() const { return document_.services().editor; }

  CDravexDoc& document_;
  ReportWindow& window_;
  CDragHostWnd objects_;
  bool shows_tools_ = false;
};

}  // namespace dravex
