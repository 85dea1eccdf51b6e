/*
 * Assembles the document from its parts and keeps the page, the histogram's channel range and the
 * observers in step with it. The constructor puts the batch processors, databases, results and
 * settings into the tree under root_, connects the other parts to them, and ends by storing a
 * blank report for ReadReport to fall back on. After that, the current command decides which
 * layers the page draws, and changes of scale pass through SetDisplayRange. Edits set the modified
 * mark before UpdateAllViews, because observers may show that mark when they are told.
 */
#include "app/document/dravex_doc.h"

#include "app/batch/file_processor.h"
#include "app/batch/report_processor.h"
#include "database/database_messages.h"
#include "equations/keywords/results_tree.h"
#include "platform/drawing/printer.h"
#include "platform/host/host.h"
#include "platform/host/log.h"
#include "report/gates/report_gate_plot.h"

namespace dravex {
namespace {

// Labels and patterns alternate between bars and a double bar ends the list, so a new file type
// needs both parts.
constexpr std::string_view kDataFilter =
    "FCS Files (*.fcs)|*.fcs|LMD Files (*.lmd)|*.lmd|HST Files (*.hst)|*.hst|"
    "DAT Files (*.dat)|*.dat|ASCII Files (*.asc)|*.asc|All Files (*.*)|*.*||";

// Layers not named in a result keep their defaults. kSetScaling falls to the default case, as
// EnterScaleMode shows the scale separately.
PageLayers LayersOf(CommandId command) {
  using enum CommandId;
  switch (command) {
    case kAutoAnalysis:
    case kPrintDirectly:
    case kFitData:
    case kReport:
    case kShowFitDiagnostics:
    case kAutoSaveReport:
      return {.fitted_model = true};
    case kChooseModel:
      return {.estimates = true};
    case kPositionRanges:
      return {.estimates = true, .ranges = true};
    default:
      return {};
  }
}

}  // namespace

// The tree under root_ takes ownership of the objects added here. Members are initialized in the
// order the class declares them, and fitter_, equations_, page_ and command_ receive the document
// while it is still being built, so their constructors must not use parts that come later.
CDravexDoc::CDravexDoc(const DocumentServices& services)
    : services_(services),
      file_processor_(*root_.AddChild(std::make_unique<CDVFileProcessor>())),
      report_processor_(*root_.AddChild(std::make_unique<CDVReportProcessor>())),
      databases_(*root_.AddChild(std::make_unique<CSmartAllDatabases>(
          "All databases", "All databases associated with program."))),
      results_(*root_.AddChild(CreateResultsTree())),
      auto_settings_(*root_.AddChild(std::make_unique<CDVAutoSettings>())),
      peak_settings_(*root_.AddChild(std::make_unique<CDVPeakFinder>())),
      manual_analysis_(*root_.AddChild(std::make_unique<CDVManualAnalysis>())),
      config_(*root_.AddChild(std::make_unique<CDVConfig>())),
      data_file_(services.list_mode_dialogs, &ReportGatePlot::Create),
      model_(&range_markers_, [this] { return config_.GetModelOptions(); }),
      fitter_(model_, *this),
      equations_(fitter_, data_file_, *this),
      page_({data_file_, model_, fitter_, peak_finder_, estimates_, diagnostics_, range_markers_},
            *this),
      command_(*this) {
  AddChild(root_);
  companion_.SetLauncher(services.companion_launcher);
  manual_analysis_.CopyFromAutoSettings(auto_settings_);
  peak_settings_.Attach(peak_finder_, services.peak_finder_dialogs, [this] { ChooseDataFiles(); });
  data_file_.set_regated_handler([this] { OnRegated(); });
  fitter_.status().SetObserver(services.fit_observer);
  equations_.SetPage(&page_.objects());
  equations_.LoadReportEquations();

  data_dialog_.SetTitle("Open Data");
  data_dialog_.SetFilter(kDataFilter);
  report_dialog_.SetTitle("Open Reports");
  report_dialog_.SetFilter(kReportFilter);
  // The same profile key that SetReportFolder and ChooseReports write, so the folder chosen last
  // is offered at the next start.
  report_dialog_.SetInitialFolder(Host().profile.GetString(kPathwaysSection, kReportFolderKey));
  file_processor_.SetDocument(this);
  report_processor_.SetDocument(this);
  LinkBatchBars();

  SetPath({});
  ApplyAutoScaleOptions();
  AdaptPageToPrinter();
  // Stays last: the stored header includes the page size, so the blank report must be written
  // after the page has been adapted to the printer.
  empty_report_ = WriteReport();
}

// The body runs before the members are destroyed, so both processors lose their pointer to the
// document while it is still whole.
CDravexDoc::~CDravexDoc() {
  LogTextText("Doc Destructor", "Start");
  file_processor_.SetDocument(nullptr);
  report_processor_.SetDocument(nullptr);
}

// The bus servers, DDE among them, have already gone: they use the document.
void CDravexDoc::LogClosingLines() {
  LogTextText("Doc Destructor", "DdeCloseOut");
  LogTextText("Doc Destructor", "Finish");
}

// The answers travel in std::any, so a caller must cast to the exact type stored.
std::any CDravexDoc::GetData(int query) const {
  // Whoever asks may change what it is given, as it could through its place in the tree.
  auto& self = const_cast<CDravexDoc&>(*this);
  switch (query) {
    case QUERY_USER_GROUP:
      return user_group_;
    case QUERY_EDIT_LOCK:
      return false;
    case QUERY_HISTOGRAM:
      return &self.data_file_.histogram();
    case QUERY_CONFIGURATION:
      // The cast to the base pointer matters, because std::any_cast does not convert a derived
      // pointer to its base.
      return static_cast<CSmartObject*>(&self.root_);
    case QUERY_DATABASE_WINDOWS:
      // May be a null pointer inside a std::any that does have a value, so the pointer itself has
      // to be tested.
      return services_.database_windows;
    default:
      return CNotifyTarget::GetData(query);
  }
}

// Load passes current_command_ back in, because reading a report restores the command but not the
// layers that follow from it. This repaints the window without telling observers.
void CDravexDoc::SetCurrentCommand(CommandId command) {
  current_command_ = command;
  page_.SetLayers(LayersOf(command));
  if (ReportWindow* window = page_.window()) window->Invalidate();
}

void CDravexDoc::EnterScaleMode() {
  SetCurrentCommand(CommandId::kSetScaling);
  page_.ShowScale();
  UpdateAllViews();
}

// The command becomes kReport even when no scale is active, as when FileOpenInitialization calls
// this; only applying the scale and updating the views are skipped then.
void CDravexDoc::LeaveScaleMode() {
  SetCurrentCommand(CommandId::kReport);
  if (!page_.IsScaleActive()) return;
  page_.ApplyScale();
  UpdateAllViews();
}

void CDravexDoc::UpdateAllViews() {
  page_.Update(cut_offs_.assessment_active());
  if (ReportWindow* window = page_.window()) window->Invalidate();
  TellObservers(&DocumentObserver::OnViewsUpdated);
}

void CDravexDoc::NotePageEdited() {
  SetModified();
  UpdateAllViews();
}

// Without a printer page the present size stays, but the views are updated all the same.
void CDravexDoc::AdaptPageToPrinter() {
  if (const std::optional<PrinterPage> sheet = services_.printer.Page()) {
    page_.SetPageSize(sheet->printable);
  }
  UpdateAllViews();
}

void CDravexDoc::InsertYZoomGraph() {
  page_.InsertYZoomGraph(config_.GetOptions().zoom_factor);
  NotePageEdited();
}

void CDravexDoc::InsertXZoomGraph() {
  const ProgramOptions options = config_.GetOptions();
  page_.InsertXZoomGraph({options.x_zoom_low, options.x_zoom_high});
  NotePageEdited();
}

void CDravexDoc::ApplyAutoScaleOptions() {
  const ProgramOptions options = config_.GetOptions();
  page_.graph().SetAutoScale(options.auto_scale_x, GraphAxes::kX);
  page_.graph().SetAutoScale(options.auto_scale_y, GraphAxes::kY);
}

// Sets both copies of the range together and leaves the modified mark to the callers.
void CDravexDoc::SetDisplayRange(const DisplayRange& range) {
  display_range_ = range;
  data_file_.histogram().SetChannelRange(range.channels.first, range.channels.last);
}

void CDravexDoc::OnGraphRescaled(const CGraph& graph) {
  SetDisplayRange(DisplayRange::Of(graph));
  SetModified();
}

void CDravexDoc::OnScaleDragged(const DisplayRange& range) {
  SetDisplayRange(range);
  // Clamps the histogram's range only; display_range_ keeps the range as it was dragged.
  data_file_.histogram().ClampChannelRange();
  SetModified();
}

// The range was already taken over during the drag, so the drop only reports the channels.
void CDravexDoc::OnScaleDropped(ChannelSpan channels) {
  TellObservers(&DocumentObserver::OnScaleMoved, channels);
}

void CDravexDoc::OnRangeDropped(int range_index) {
  // The estimate is made inside this argument and its text goes to the pane, so removing the
  // status message would also remove the estimate.
  Host().status.SetPaneText(StatusTexts::kMessagePane,
                            model_.EstimateInitialValues(estimates_, range_index));
  SetModified();
  TellObservers(&DocumentObserver::OnRangeMoved, range_index);
  UpdateAllViews();
}

}  // namespace dravex
