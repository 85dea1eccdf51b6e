#include "app/batch/file_processor.h"

#include "app/document/dravex_doc.h"
#include "platform/host/host.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

using namespace batch_property;

constexpr const char* kSaveReportPath = "SaveReportPath";
constexpr const char* kFilePrompt = "FilePrompt";
constexpr const char* kMultiDatasetPrompt = "MultiDatasetPrompt";

constexpr const char* kAnalysisRow = "Analysis";
constexpr const char* kSaveReportRow = "Save Report";
constexpr const char* kSaveReportPathRow = "Save Report Path";
constexpr const char* kFilePromptRow = "File prompt";
constexpr const char* kMultiDatasetPromptRow = "Multi dataset prompt";

enum class Analysis { kAutomatic = 0, kFitCurrentModel = 1, kNone = 2 };

// The reader asks again, or not, as it did before the item.
class SuppressedPrompts {
 public:
  SuppressedPrompts(CFM1P& file, bool suppress)
      : file_(file), was_suppressed_(file.GetSuppressPrompts()) {
    file.SetSuppressPrompts(suppress);
  }
  SuppressedPrompts(const SuppressedPrompts&) = delete;
  SuppressedPrompts& operator=(const SuppressedPrompts&) = delete;
  ~SuppressedPrompts() { file_.SetSuppressPrompts(was_suppressed_); }

 private:
  CFM1P& file_;
  bool was_suppressed_;
};

const TreeClassRegistration<CDVFileProcessor> kRegistration;

}  // namespace

CDVFileProcessor::CDVFileProcessor() : TreeClass(kFirstCode, "Data File", "file") {
  SetName("File processor");
  SetDescription("Batch file processor.");
}

void CDVFileProcessor::SetDocument(CDravexDoc* document) {
  CBatchProcessor::SetDocument(document);
  if (document) SetString(kSaveReportPath, document->GetReportFolder());
}

CFileTreeDlg& CDVFileProcessor::BatchDialog() const { return document()->data_dialog(); }

CBatchProcessor::ItemOutcome CDVFileProcessor::ProcessItem(int index, const std::string& path) {
  CDravexDoc& document = *this->document();
  CFM1P& file = document.data_file();
  const SuppressedPrompts prompts(file, !GetFlagProperty(kFilePrompt, true));
  const ScopedDatabasePrompt database_prompts(document.databases(),
                                              GetFlagProperty(kDatabasePrompt, true));
  if (GetFlagProperty(kMultiDatasetPrompt)) file.set_dataset_index(CFM::kAskForDataset);

  ItemOutcome outcome{.cancelled = Host().events.PumpKeyMessages()};
  if (!outcome.cancelled) {
    outcome.opened = document.command().OpenData(path, ReadErrors::kShown) == OpenResult::kOk;
    outcome.cancelled = Host().events.PumpKeyMessages();
    // A folder put in the place of the batch's while the file was read: what was read is theirs.
    if (outcome.opened && !HoldsFolder(batch_folder())) {
      document.CloseData();
      document.UpdateAllViews();
      outcome.opened = false;
    }
  }
  opened_ = outcome.opened;
  if (batch_size() <= 1 || outcome.cancelled || !outcome.opened) return outcome;

  switch (static_cast<Analysis>(GetIntProperty(kAnalysisMode, 2))) {
    case Analysis::kAutomatic:
      outcome.cancelled = AutoAnalyze();
      break;
    case Analysis::kFitCurrentModel:
      outcome.cancelled = Fit();
      break;
    case Analysis::kNone:
      outcome.cancelled = WasCancelled();
      break;
  }
  if (!outcome.cancelled) SaveItemReport();
  if (auto_mode() && IsLastItem(index)) PostProcessItem();
  return outcome;
}

// A report that cannot be saved does not stop the batch: it is said, once for each file however
// often it is tried, and the batch goes on.
bool CDVFileProcessor::SaveItemReport() {
  if (!GetFlagProperty(kSaveReportMode)) return true;
  const std::string folder = GetStringProperty(kSaveReportPath);
  if (!HoldsFolder(folder)) return false;
  // The graphics that follow go into the same folder, and a folder that has gone fails them alike.
  CCommand& command = document()->command();
  command.SetReportPath(folder);
  const ReportSaveFailures failures(*document());
  command.SaveReport();
  for (const std::string& text : failures.texts()) TellOncePerItem(text);
  return true;
}

void CDVFileProcessor::HoldOutputFolders() {
  CBatchProcessor::HoldOutputFolders();
  HoldFolder(GetStringProperty(kSaveReportPath));
}

bool CDVFileProcessor::ResetOptions() {
  SetInt(kAnalysisMode, static_cast<int>(Analysis::kNone));
  SetInt(kSaveReportMode, 0);
  ResetOutputs(true);
  SetInt(kFilePrompt, 1);
  SetInt(kMultiDatasetPrompt, 0);
  return true;
}

void CDVFileProcessor::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  // The report folder may have been set since, by Save As or a script; the page shows it as it is,
  // and only its OK stores what it shows.
  const CDravexDoc* document = this->document();
  shown_report_folder_ =
      document ? document->GetReportFolder() : GetStringProperty(kSaveReportPath);
  dialog.AddChoiceRowByIndex(kAnalysisRow, "Analysis option when file is opened.",
                             GetIntProperty(kAnalysisMode, 2),
                             {"Auto-analyze", "Fit with current model", "No analysis"});
  dialog.AddBoolRow(kSaveReportRow, "Auto-save report?", GetFlagProperty(kSaveReportMode));
  dialog.AddPathRow(kSaveReportPathRow, {}, shown_report_folder_, PathMode::kFolder);
  AddOutputRows(dialog, true);
  dialog.AddBoolRow(kFilePromptRow, "Prompt to confirm gates or histogram selection?",
                    GetFlagProperty(kFilePrompt, true));
  dialog.AddBoolRow(kMultiDatasetPromptRow,
                    "Prompt to choose a dataset from multi-dataset FCS files?",
                    GetFlagProperty(kMultiDatasetPrompt));
}

bool CDVFileProcessor::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  SetInt(kAnalysisMode, dialog.GetChoiceRowIndex(kAnalysisRow));
  SetFlag(kSaveReportMode, dialog.GetBoolRow(kSaveReportRow));
  // A script may have set the report folder while the page was open: a folder left as the page
  // showed it is the report folder as it is now.
  const std::string folder = dialog.GetPathRow(kSaveReportPathRow);
  folder_edited_ = folder != shown_report_folder_;
  const CDravexDoc* document = this->document();
  SetString(kSaveReportPath, folder_edited_ || !document ? folder : document->GetReportFolder());
  // A batch that goes on writes into the folder as it is now.
  if (folder_edited_) HoldFolder(GetStringProperty(kSaveReportPath));
  ReadOutputRows(dialog);
  SetFlag(kFilePrompt, dialog.GetBoolRow(kFilePromptRow));
  SetFlag(kMultiDatasetPrompt, dialog.GetBoolRow(kMultiDatasetPromptRow));
  return true;
}

// Only a folder that the user changed on the page replaces the report folder.
bool CDVFileProcessor::ApplyPropertyDialog(CEditPropertyDlgBase& /*dialog*/) {
  if (CDravexDoc* document = this->document(); document && folder_edited_) {
    document->command().SetReportPath(GetStringProperty(kSaveReportPath));
  }
  return true;
}

}  // namespace dravex
