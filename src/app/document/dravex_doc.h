#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/assessment/dlg_s_cut_offs.h"
#include "analysis/assessment/fit_dx.h"
#include "analysis/automatic/auto_settings.h"
#include "analysis/manual/manual_analysis.h"
#include "analysis/peaks/dv_peak_finder.h"
#include "analysis/peaks/find_peaks.h"
#include "analysis/peaks/simple_analysis.h"
#include "analysis/wizards/prolif_wizard.h"
#include "analysis/wizards/synch_wizard.h"
#include "app/batch/batch_control_bar.h"
#include "app/commands/command.h"
#include "app/commands/command_id.h"
#include "app/companion/companion_link.h"
#include "app/document/document_observer.h"
#include "app/document/document_services.h"
#include "app/document/report_page.h"
#include "app/settings/dv_config.h"
#include "database/kw_database.h"
#include "database/smart_all_databases.h"
#include "datafiles/fm1p.h"
#include "datafiles/selection/file_tree_dlg.h"
#include "equations/equations.h"
#include "equations/keywords/keyword_tree.h"
#include "equations/program_values.h"
#include "model/definition/model.h"
#include "model/fitter/non_lin.h"
#include "objectmodel/links/smart_all_links.h"
#include "objectmodel/tree/brilliant_object.h"
#include "platform/scoped_value.h"
#include "report/graph/zoom.h"

namespace dravex {

inline constexpr std::string_view kReportFilter =
    "Dravex reports (*.dvx)|*.dvx|All Files (*.*)|*.*||";
inline constexpr std::string_view kReportExtension = "dvx";
// In the profile's kPathwaysSection.
inline constexpr std::string_view kReportFolderKey = "REPORTS";

// The one report that the program works on: a sample, its model, the fit, and the page.
//
// It owns one of every working object for its whole life, and hands each what it needs of the
// others. Opening a data file replaces the data inside it; opening a report reloads it in place.
// It needs no window. Operations that a user or another program asks for are in CCommand.
class CDVFileProcessor;
class CDVReportProcessor;
class ReportSaveFailures;

class CDravexDoc final : public CNotifyTarget,
                         private FitContext,
                         private ProgramValues,
                         private PageListener {
 public:
  explicit CDravexDoc(const DocumentServices& services);
  ~CDravexDoc() override;

  const DocumentServices& services() const { return services_; }
  CCommand& command() { return command_; }
  CFM1P& data_file() { return data_file_; }
  CModel& model() { return model_; }
  CFindPeaks& peak_finder() { return peak_finder_; }
  CSimpleAnalysis& estimates() { return estimates_; }
  CNonLin& fitter() { return fitter_; }
  CEquations& equations() { return equations_; }
  CFitDX& diagnostics() { return diagnostics_; }
  CDlgSCutOffs& cut_offs() { return cut_offs_; }
  CSynchWizard& sync_wizard() { return sync_wizard_; }
  CProlifWizard& prolif_wizard() { return prolif_wizard_; }
  bool IsWizardActive() const { return sync_wizard_.active() || prolif_wizard_.active(); }
  // What the wizards build on: the model, the data and the peaks of this moment.
  WizardWork GetWizardWork();
  CZoom& zoom() { return zoom_; }
  ReportPage& page() { return page_; }
  CRootBrilliant& root() { return root_; }
  CKwTreeList& results() { return results_; }
  CSmartAllDatabases& databases() { return databases_; }
  CDVAutoSettings& auto_settings() { return auto_settings_; }
  CDVPeakFinder& peak_settings() { return peak_settings_; }
  CDVManualAnalysis& manual_analysis() { return manual_analysis_; }
  CDVConfig& config() { return config_; }
  CompanionLink& companion() { return companion_; }
  CFileTreeDlg& data_dialog() { return data_dialog_; }
  CFileTreeDlg& report_dialog() { return report_dialog_; }
  CDVFileProcessor& file_processor() { return file_processor_; }
  CDVReportProcessor& report_processor() { return report_processor_; }
  BatchBars& batch_bars() { return batch_bars_; }

  // Observers and the window must leave before they are destroyed, unless the document goes first.
  void AddObserver(DocumentObserver& observer) { observers_.push_back(&observer); }
  void RemoveObserver(DocumentObserver& observer) { std::erase(observers_, &observer); }
  DocumentWindow* window() const { return window_; }
  void SetWindow(DocumentWindow* window) { window_ = window; }

  bool HasData() const { return data_file_.is_open(); }
  const std::string& title() const { return title_; }
  const Path& path() const { return path_; }  // Empty until it has been saved or opened.
  bool modified() const { return modified_; }
  void SetModified(bool modified = true) { modified_ = modified; }
  UserGroup user_group() const { return user_group_; }
  void set_user_group(UserGroup group) { user_group_ = group; }
  AnalysisState GetAnalysisState() const override { return analysis_state_; }
  void SetAnalysisState(AnalysisState state) { analysis_state_ = state; }

  // The step of the analysis that the page shows.
  CommandId current_command() const { return current_command_; }
  void SetCurrentCommand(CommandId command);
  // Shows the rectangle with which the user chooses what the graph shows.
  void EnterScaleMode();
  // Goes back to the report; when the rectangle was showing, the graph zooms to it.
  void LeaveScaleMode();

  // Brings the page up to date with the working objects, and tells the observers.
  void UpdateAllViews();
  // The same after a change that would be lost without saving.
  void NotePageEdited();
  void AdaptPageToPrinter();
  // Sized by the program options.
  void InsertYZoomGraph();
  void InsertXZoomGraph();
  Point ScrollPosition() const { return window_ ? window_->ScrollPosition() : Point(); }

  // The result databases (document_databases.cpp).
  // Where the list of databases is kept between runs.
  static Path DatabaseListFile();
  // At start: the databases that were active last time are active again.
  void OpenStartupDatabases();
  // At the end: the list is written back, unless this run never read a list that is there.
  void SaveDatabaseList();
  void CloseDatabaseViewers();
  // Each active database stores a record of the analysis just finished; false when one that is
  // active stored nothing. A batch calls it under a ScopedDatabasePrompt.
  bool SaveToDatabases();
  // Whether the databases took the records of the last fit that was completed.
  bool AnalysisAccepted() const { return analysis_accepted_; }

  // The flow of an analysis (document_analysis.cpp).
  // Call before the data file's contents are replaced, and FileOpenInitialization after.
  void AnnounceNewData();
  void FileOpenInitialization();
  void AnnounceDataOpened();
  // Leaves the document without a sample, and without anything of the last one's results.
  void CloseData();
  // In the channels of the display range.
  void FindPeaks();
  // Drops everything that the last fit left in the model, the diagnostics and the page.
  void ClearFitResults();
  // For a model with new keyword lines, which the stored results no longer describe.
  void DropResultKeywords();
  // After the model's structure has changed, with new keyword lines: the old results go, the report
  // lines are loaded and the ranges are placed and estimated.
  void TakeNewModel();
  ReportSetup GetReportSetup() const;
  void RefreshKeywordObjects();
  void RefreshResultsTree();
  // The cut-offs dialog, and the reminder before an analysis that would use unset ones.
  void EditCutOffs();
  void RemindSPhaseAssessment();

  // Report files (document_file.cpp). Each tells the user of its own failure.
  // Offers to save unsaved changes. False when the user wants to stay, or saving failed.
  bool SaveModified();
  void OnNewDocument();
  // A damaged file leaves an empty report; one that cannot be opened changes nothing.
  bool OnOpenDocument(const Path& path);
  // Only success changes the file and the modified mark.
  bool OnSaveDocument(const Path& path);
  // The report takes the path and its title before it is saved there, so that after a failed
  // save the next Save goes where that one went and fails alike, and a close asks about that name.
  // A derived name is one that the program made from the data file's title.
  void NameReport(const Path& path, bool derived);
  // False, having said why, when a derived name would replace a report that this run saved from
  // other data: two data files may well give one name. The report is known by the file it is, so
  // that another spelling of its path (the user's own link to its folder, say) is the same report.
  bool MaySaveUnderDerivedName(const Path& path) const;
  bool Save();
  bool SaveAs();
  // The report as it stands in a file, or in a container's document.
  Bytes WriteReport();
  bool ReadReport(ByteView bytes);

  std::string GetDataFolder() const override { return data_dialog_.GetFolder(); }
  std::string GetReportFolder() const override { return report_dialog_.GetFolder(); }
  // The folder of this run even when the profile cannot store it, which the profile says itself.
  void SetReportFolder(std::string_view folder);
  // The two file dialogs, and the opening of what was chosen. Several files start a batch.
  OpenResult ChooseDataFiles();
  void ChooseReports();
  // Ties each batch bar to its processor, both ways.
  void LinkBatchBars();

  std::any GetData(int query) const override;

 private:
  // FitContext.
  FitOptions GetFitOptions() const override { return config_.GetOptions().fit; }
  std::optional<ChannelSpan> PeakBoundsAt(int channel) const override;
  void EstimateStartingValues() override;
  void DiagnoseFit(CNonLin& fitter, FitPurpose purpose) override;
  void UpdateEquationsAndKeywords() override;
  bool NotifyAnalysisComplete(bool fitted) override;
  void SerializeEquations(Archive& archive) override { equations_.Serialize(archive); }

  // ProgramValues.
  std::string GetReportPath() const override { return opened_path_; }
  std::string GetAutomaticReportName() const override { return command_.MakeReportFileName(); }
  double GetReportVersion() const override { return report_version_; }
  PeakFinderValues GetPeakFinderValues() const override { return peak_finder_.GetKeywordValues(); }
  const CSmartProperties& GetAutoAnalysisSettings() const override { return auto_settings_; }
  const CDVAllUserEquations* GetUserEquations() const override {
    return config_.GetUserEquations();
  }

  // PageListener.
  void OnGraphRescaled(const CGraph& graph) override;
  void OnScaleDragged(const DisplayRange& range) override;
  void OnScaleDropped(ChannelSpan channels) override;
  void OnRangeDropped(int range_index) override;

  template <class... Arguments>
  void TellObservers(void (DocumentObserver::*event)(Arguments...),
                     std::type_identity_t<Arguments>... arguments) {
    for (DocumentObserver* observer : std::vector(observers_)) (observer->*event)(arguments...);
  }

  void SetDisplayRange(const DisplayRange& range);
  void ApplyAutoScaleOptions();
  void HandOutHistogram();
  void OnCutOffsEdited();
  void OnRegated();

  void DeleteContents();
  void Serialize(Archive& archive);
  int SerializeHeader(Archive& archive);
  void Load(ByteView bytes);
  void RebuildEquationsOfLoadedModel();
  void SetPath(const Path& path);
  // Told, or handed to the ReportSaveFailures that lives.
  void TellSaveFailure(const std::string& text) const;

  // The data that a report was saved from: the same file, or the same name.
  struct DataOrigin {
    std::string path;  // Empty for no data.
    std::optional<FileIdentity> file;
    bool IsSameAs(const DataOrigin& other) const;
  };
  DataOrigin GetDataOrigin() const;
  struct SavedReport {
    Path path;  // As it was saved, to see that the file is still the one saved.
    DataOrigin data;
  };
  struct IdentityOrder {
    bool operator()(const FileIdentity& a, const FileIdentity& b) const {
      return std::tie(a.device, a.inode) < std::tie(b.device, b.inode);
    }
  };

  friend class ReportSaveFailures;

  static constexpr float kReportVersion = 7.1F;

  DocumentServices services_;
  std::vector<DocumentObserver*> observers_;
  DocumentWindow* window_ = nullptr;
  // Before the page, whose companion objects leave its agent as they die.
  CompanionLink companion_{*this};
  // The destructor's last lines, once everything that the document made below has gone.
  static void LogClosingLines();
  FinalStep closing_lines_{&CDravexDoc::LogClosingLines};

  std::string title_;
  Path path_;
  bool path_is_derived_ = false;
  // Each report that this run saved, by the file it is.
  std::map<FileIdentity, SavedReport, IdentityOrder> saved_reports_;
  ReportSaveFailures* save_failures_ = nullptr;
  std::string opened_path_;  // Of the report last opened, whatever has been saved since.
  bool modified_ = false;
  UserGroup user_group_ = UserGroup::kStandard;
  AnalysisState analysis_state_ = AnalysisState::kNotAnalyzed;
  bool analysis_accepted_ = false;
  CommandId current_command_ = CommandId::kNone;
  DisplayRange display_range_;
  float report_version_ = kReportVersion;
  Bytes empty_report_;  // What a damaged file falls back to.

  CFileTreeDlg data_dialog_{FileDialogMode::kOpenSeveral};
  CFileTreeDlg report_dialog_{FileDialogMode::kOpenSeveral};

  CSmartAllLinks all_links_{"All Links"};
  CRootBrilliant root_;
  BatchBars batch_bars_;
  CDVFileProcessor& file_processor_;
  CDVReportProcessor& report_processor_;
  CSmartAllDatabases& databases_;
  CKwTreeList& results_;
  CDVAutoSettings& auto_settings_;
  CDVPeakFinder& peak_settings_;
  CDVManualAnalysis& manual_analysis_;
  CDVConfig& config_;

  RangeMarkers range_markers_;
  CFM1P data_file_;
  CModel model_;
  CFindPeaks peak_finder_;
  CSimpleAnalysis estimates_;
  CNonLin fitter_;
  CEquations equations_;
  CFitDX diagnostics_;
  CDlgSCutOffs cut_offs_;
  CZoom zoom_;
  CKWDatabase database_options_;
  CSynchWizard sync_wizard_;
  CProlifWizard prolif_wizard_;
  ReportPage page_;
  CCommand command_;
};

// While one lives, the failures of the document's report saves are collected in it instead of told,
// so that whoever saves one report more than once can tell each failure once.
class ReportSaveFailures {
 public:
  explicit ReportSaveFailures(CDravexDoc& document)
      : document_(document), outer_(std::exchange(document.save_failures_, this)) {}
  ReportSaveFailures(const ReportSaveFailures&) = delete;
  ReportSaveFailures& operator=(const ReportSaveFailures&) = delete;
  ~ReportSaveFailures() { document_.save_failures_ = outer_; }

  const std::vector<std::string>& texts() const { return texts_; }

 private:
  friend class CDravexDoc;

  CDravexDoc& document_;
  ReportSaveFailures* outer_;
  std::vector<std::string> texts_;
};

}  // namespace dravex
