#include "app/batch/report_processor.h"

#include "app/document/dravex_doc.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

using namespace batch_property;

constexpr const char* kAutoZoomObjects = "AutoZoomObjects";
constexpr const char* kAutoLinearity = "AutoLinearity";

constexpr const char* kAnalysisRow = "Analysis";
constexpr const char* kAutoZoomRow = "AutoAddZoomObjects";
constexpr const char* kSaveReportRow = "Save Report";

enum class Analysis { kAutomatic = 0, kFitCurrentModel = 1, kFitWithLinearity = 2, kNone = 3 };
enum class Resave { kNo = 0, kSameFile = 1, kAutomaticName = 2 };

constexpr const char* kUntitled = "Untitled";

const TreeClassRegistration<CDVReportProcessor> kRegistration;

}  // namespace

CDVReportProcessor::CDVReportProcessor() : TreeClass(kFirstCode, "Report", "report") {
  SetName("Report processor");
  SetDescription("Batch report processor.");
}

CFileTreeDlg& CDVReportProcessor::BatchDialog() const { return document()->report_dialog(); }

CBatchProcessor::ItemOutcome CDVReportProcessor::ProcessItem(int index, const std::string& path) {
  CDravexDoc& document = *this->document();
  ItemOutcome outcome{.opened = document.command().OpenReport(path)};
  outcome.cancelled = Host().events.PumpKeyMessages();
  if (!outcome.opened && !outcome.cancelled) {
    Host().prompts.Tell({Format("Unable to open %s.  Batch report processing has stopped.", path)});
    StopAutoMode();
  }
  // A folder put in the place of the batch's while the report was read: what was read is theirs,
  // and is neither analysed nor kept on the page.
  if (outcome.opened && !HoldsFolder(batch_folder())) {
    document.OnNewDocument();
    document.UpdateAllViews();
    outcome.opened = false;
  }
  if (batch_size() <= 1 || outcome.cancelled || !outcome.opened) return outcome;

  const ScopedDatabasePrompt database_prompts(document.databases(),
                                              GetFlagProperty(kDatabasePrompt));
  outcome.cancelled = Analyze();
  // A report that could not be saved stops the batch, and its saving is still to come.
  if (!outcome.cancelled) SaveItemReport();
  if (auto_mode() && IsLastItem(index)) PostProcessItem();
  return outcome;
}

// Unsaved changes are offered for saving once. Cancel there stops the batch, as Esc would, and
// leaves it where it was.
bool CDVReportProcessor::MayLeaveItem() {
  CDravexDoc& document = *this->document();
  if (!document.modified()) return true;
  if (!document.SaveModified()) return false;
  document.SetModified(false);
  return true;
}

// Returns whether the analysis was cancelled. The batch's choice of the linearity search holds for
// this fit only; the report keeps its own.
bool CDVReportProcessor::Analyze() {
  CDravexDoc& document = *this->document();
  CModel& model = document.model();
  const auto analysis = static_cast<Analysis>(GetIntProperty(kAnalysisMode, 3));
  const bool report_linearity = model.auto_linearity();
  SetFlag(kAutoLinearity, analysis == Analysis::kFitWithLinearity);
  model.SetAutoLinearity(GetFlagProperty(kAutoLinearity));

  if (GetFlagProperty(kAutoZoomObjects) &&
      !document.page().objects().FindFirst<CDrag>(DragObjectType::kZoomGraph,
                                                  static_cast<int>(DragObjectType::kZoomGraph))) {
    document.InsertYZoomGraph();
    document.InsertXZoomGraph();
  }

  bool cancelled = false;
  switch (analysis) {
    case Analysis::kAutomatic:
      cancelled = AutoAnalyze();
      break;
    case Analysis::kFitCurrentModel:
    case Analysis::kFitWithLinearity:
      cancelled = Fit();
      break;
    case Analysis::kNone:
      cancelled = WasCancelled();
      break;
  }
  model.SetAutoLinearity(report_linearity);
  return cancelled;
}

bool CDVReportProcessor::SaveItemReport() {
  CDravexDoc& document = *this->document();
  const std::string& folder = batch_folder();
  const int index = batch_index();
  std::string name;
  switch (static_cast<Resave>(GetIntProperty(kSaveReportMode))) {
    case Resave::kSameFile:
      if (!document.title().empty() && !EqualsNoCase(document.title(), kUntitled) &&
          IsIndexOf(batch_files(), index)) {
        name = batch_files()[index];
      }
      break;
    case Resave::kAutomaticName:
      break;
    default:
      // So that opening the next report does not ask to save this one.
      document.SetModified(false);
      return true;
  }
  if (!HoldsFolder(folder)) return false;
  const ReportSaveFailures failures(document);
  if (document.command().SaveReport(name, folder)) return true;
  // The save's own words, with the stop after them.
  StopBatch(failures.texts().empty()
                ? Format("Unable to save %s.",
                         WithTrailingSlash(folder) +
                             (name.empty() ? document.command().MakeReportFileName() : name))
                : Join(failures.texts(), "\n"));
  return false;
}

bool CDVReportProcessor::ResetOptions() {
  SetInt(kAnalysisMode, static_cast<int>(Analysis::kNone));
  SetInt(kAutoZoomObjects, 0);
  SetInt(kSaveReportMode, 0);
  ResetOutputs(false);
  return true;
}

void CDVReportProcessor::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  dialog.AddChoiceRowByIndex(
      kAnalysisRow, "Analysis option when report is opened.", GetIntProperty(kAnalysisMode, 3),
      {"Auto-analyze", "Fit with current model", "Fit and do autolinearity", "No analysis"});
  dialog.AddBoolRow(kAutoZoomRow, "Automatically add X and Y zoom objects to report.",
                    GetFlagProperty(kAutoZoomObjects));
  dialog.AddChoiceRowByIndex(
      kSaveReportRow, "Select a save option.", GetIntProperty(kSaveReportMode),
      {"Don't re-save report", "Re-save report", "Auto-name and save report"});
  AddOutputRows(dialog, false);
}

bool CDVReportProcessor::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  SetInt(kAnalysisMode, dialog.GetChoiceRowIndex(kAnalysisRow));
  SetFlag(kAutoZoomObjects, dialog.GetBoolRow(kAutoZoomRow));
  SetInt(kSaveReportMode, dialog.GetChoiceRowIndex(kSaveReportRow));
  ReadOutputRows(dialog);
  return true;
}

}  // namespace dravex
