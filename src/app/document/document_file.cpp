// Report files: the document's stored form, and New, Open and Save.

#include "app/batch/file_processor.h"
#include "app/batch/report_processor.h"
#include "app/document/dravex_doc.h"
#include "platform/host/host.h"
#include "platform/host/log.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "report/objects/blocks/drag_text.h"

namespace dravex {
namespace {

// Version 2 added the wizards and moved the scale rectangle into the page; version 3 the legend.
constexpr int kVersion = 3;
constexpr int kOldestVersion = 1;

constexpr int kLargestExtent = 32000;  // Hundredths of an inch.
constexpr const char* kUntitled = "Untitled";
constexpr std::string_view kDataDialogKey = "FCS";

void SerializeExtent(Archive& archive, Size& size) {
  Size stored = size;
  archive.Int32(stored.width);
  archive.Int32(stored.height);
  archive.Require(stored.width >= 1 && stored.width <= kLargestExtent && stored.height >= 1 &&
                  stored.height <= kLargestExtent);
  size = stored;
}

void ReportDamagedFile(const ArchiveError& error) {
  const bool ends_early = error.cause() == ArchiveError::Cause::kEndOfFile;
  Host().prompts.Tell(
      {Format("Error opening report. %s You should close and restart the program.",
              ends_early ? "File or access error." : "May be unsupported version or corrupt.")});
}

// A file that could not be written also gives the system's reason, so that a full disk is not
// taken for a fault of the report.
std::string FailedSaveText(const FileError* error = nullptr) {
  LogText("Caught error saving document.");
  const std::string text = "Unable to save report document.";
  return error ? WithSystemReason(text, *error) : text;
}

Path ReportKey(const Path& path) { return std::filesystem::absolute(path).lexically_normal(); }

// Nothing, also when the way there cannot be walked: that save fails by itself, and says why.
std::optional<FileIdentity> FileAt(const Path& path) {
  try {
    return IdentityOf(path);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

}  // namespace

int CDravexDoc::SerializeHeader(Archive& archive) {
  PageLayout& layout = page_.layout();
  const int version = archive.Version(kVersion, kOldestVersion);
  SerializeExtent(archive, layout.graph_size);
  SerializeBounded(archive, layout.graph_origin);
  archive.Int32(display_range_.channels.first);
  archive.Int32(display_range_.channels.last);
  archive.Int32(display_range_.lowest_count);
  archive.Int32(display_range_.highest_count);
  SerializeExtent(archive, layout.page_size);
  archive.Float(report_version_);
  archive.Enum(analysis_state_);
  archive.ReservedText();
  archive.Enum(current_command_);
  archive.ReservedText();
  return version;
}

void CDravexDoc::Serialize(Archive& archive) {
  LogText("Serialize document: start");
  const int version = SerializeHeader(archive);
  data_file_.Serialize(archive);
  page_.Serialize(archive, version == 1);
  model_.Serialize(archive);
  peak_finder_.Serialize(archive);
  fitter_.Serialize(archive);
  estimates_.Serialize(archive);
  diagnostics_.Serialize(archive);
  zoom_.Serialize(archive);
  database_options_.Serialize(archive);
  if (version >= 2) {
    sync_wizard_.Serialize(archive);
    prolif_wizard_.Serialize(archive);
  }
  LogText("Serialize document: end");
}

Bytes CDravexDoc::WriteReport() {
  Archive archive = Archive::ForWriting();
  Serialize(archive);
  return archive.Written();
}

bool CDravexDoc::ReadReport(ByteView bytes) {
  const WaitCursor wait;
  const TimerPause pause(&root_);
  TellObservers(&DocumentObserver::OnContentsLeaving);
  try {
    Load(bytes);
    return true;
  } catch (const ArchiveError& error) {
    // Half of one report and half of another must never be shown, let alone saved.
    Load(empty_report_);
    SetPath({});
    UpdateAllViews();
    ReportDamagedFile(error);
    return false;
  }
}

void CDravexDoc::Load(ByteView bytes) {
  DeleteContents();
  Archive archive = Archive::ForReading(bytes);
  Serialize(archive);

  HandOutHistogram();
  FindPeaks();
  RebuildEquationsOfLoadedModel();
  diagnostics_.AdoptReport(SplitLines(page_.assessment().text()), model_);
  page_.RelinkReportObjects();
  SetCurrentCommand(current_command_);
  RefreshResultsTree();
  modified_ = false;
  TellObservers(&DocumentObserver::OnPageRead);
  UpdateAllViews();
}

// Keyword lines are not stored. The results that came with the report stay, unless its model is so
// old that it has to be rebuilt.
void CDravexDoc::RebuildEquationsOfLoadedModel() {
  if (model_.GetName() == kSyncModelName) {
    sync_wizard_.BuildKeywordLines(equations_);
  } else if (model_.GetName() == kProlifModelName) {
    prolif_wizard_.BuildKeywordLines(equations_);
  } else if (model_.IsTemplateLayout()) {
    model_.RebuildStandardModel(peak_finder_, auto_settings_.GetStandardNames(), equations_,
                                GetReportSetup());
    data_file_.RemoveAnalysisKeywords();
    equations_.LoadReportEquations();
  } else if (model_.BuildReportEquations(equations_, GetReportSetup())) {
    equations_.LoadReportEquations();
  }
}

void CDravexDoc::DeleteContents() {
  CloseData();
  page_.objects().DeleteObjects(CDragDocMaster::Scope::kUserDeletable);
  model_.ResetToDefaults();
  // The lines of the previous model would describe the wrong components.
  equations_.ClearKeywordLines();
  equations_.LoadReportEquations();
}

void CDravexDoc::SetPath(const Path& path) {
  path_ = path;
  path_is_derived_ = false;
  title_ = path.empty() ? kUntitled : path.filename();
  modified_ = false;
}

bool CDravexDoc::SaveModified() {
  if (!modified_) return true;
  const Answer answer = Host().prompts.Ask(
      {.text = Format("Save changes to %s?", title_), .buttons = Buttons::kYesNoCancel});
  return answer == Answer::kNo || (answer == Answer::kYes && Save());
}

void CDravexDoc::OnNewDocument() {
  TellObservers(&DocumentObserver::OnContentsLeaving);
  DeleteContents();
  page_.layout() = {};
  display_range_ = {};
  report_version_ = kReportVersion;
  ApplyAutoScaleOptions();
  SetPath({});
  AdaptPageToPrinter();
}

bool CDravexDoc::OnOpenDocument(const Path& path) {
  Bytes bytes;
  try {
    bytes = ReadFile(path, kMostBytesInMemory);
  } catch (const FileError& error) {
    Host().prompts.Tell({Format("Failed to open document. %s", error.what())});
    return false;
  }
  if (!ReadReport(bytes)) return false;

  // `path` may be one of this document's own.
  const Path opened = std::filesystem::absolute(path);
  page_.ResetTitle();
  SetPath(opened);
  opened_path_ = opened;
  TellObservers(&DocumentObserver::OnReportOpened, opened);
  UpdateAllViews();
  return true;
}

bool CDravexDoc::OnSaveDocument(const Path& path) {
  FileIdentity written;
  try {
    const WaitCursor wait;
    written = ReplaceFile(path, WriteReport());
  } catch (const FileError& error) {
    if (error.step() == FileError::Step::kOpen) {
      LogTextInt(error.what(), error.error_number());
      TellSaveFailure(Format("Please restart Dravex. %s", error.what()));
    } else {
      TellSaveFailure(FailedSaveText(&error));
    }
    return false;
  } catch (const ArchiveError&) {
    TellSaveFailure(FailedSaveText());
    return false;
  }
  const Path saved = ReportKey(path);
  const bool derived = path_is_derived_ && saved == path_;
  SetPath(saved);
  path_is_derived_ = derived;
  // The file that this name held before has gone from it.
  std::erase_if(saved_reports_, [&](const auto& entry) { return entry.second.path == saved; });
  saved_reports_[written] = {saved, GetDataOrigin()};
  TellObservers(&DocumentObserver::OnReportSaved, path_);
  return true;
}

void CDravexDoc::TellSaveFailure(const std::string& text) const {
  if (save_failures_) {
    save_failures_->texts_.push_back(text);
  } else {
    Host().prompts.Tell({text});
  }
}

// A data file reached by another spelling of its path is the same data, and so is a file that was
// written anew under the same name.
bool CDravexDoc::DataOrigin::IsSameAs(const DataOrigin& other) const {
  return path == other.path || (file && file == other.file);
}

CDravexDoc::DataOrigin CDravexDoc::GetDataOrigin() const {
  if (!data_file_.is_open() || data_file_.path().empty()) return {};
  const Path path = ReportKey(data_file_.path());
  return {path.native(), FileAt(path)};
}

void CDravexDoc::NameReport(const Path& path, bool derived) {
  path_ = ReportKey(path);
  title_ = path_.filename();
  path_is_derived_ = derived;
}

bool CDravexDoc::MaySaveUnderDerivedName(const Path& path) const {
  const std::optional<FileIdentity> there = FileAt(path);
  if (!there) return true;
  const auto saved = saved_reports_.find(*there);
  if (saved == saved_reports_.end()) return true;
  const DataOrigin data = GetDataOrigin();
  // A file's identity is only its own while it lives: the report must still be where this run saved
  // it, or the system may have given its number to a file of someone else's since.
  if (saved->second.data.IsSameAs(data) || FileAt(saved->second.path) != there) return true;
  LogText("Caught error saving document.");
  const std::string& before = saved->second.data.path;
  TellSaveFailure(Format(
      "Unable to save report document.\n%s already holds the report of %s, saved before; the "
      "report of %s is not saved over it.",
      ReportKey(path), before.empty() ? "no data" : before,
      data.path.empty() ? "no data" : data.path));
  return false;
}

bool CDravexDoc::Save() {
  if (command_.IsBusy()) return false;
  if (path_.empty()) return SaveAs();
  return (!path_is_derived_ || MaySaveUnderDerivedName(path_)) && OnSaveDocument(path_);
}

bool CDravexDoc::SaveAs() {
  const std::optional<Path> path =
      Host().prompts.ChooseFile({.mode = FileRequest::Mode::kSave,
                                 .title = "Save Report",
                                 .folder = GetReportFolder(),
                                 .file_name = title_,
                                 .filter = std::string(kReportFilter),
                                 .default_extension = std::string(kReportExtension)});
  if (!path) return false;
  SetReportFolder(path->parent_path().native());
  return command_.SaveReport(path->filename(), path->parent_path());
}

// The profile keeps the text given: an empty folder stands for the folder that each start works
// in, not for the one that this run works in.
void CDravexDoc::SetReportFolder(std::string_view folder) {
  report_dialog_.SetInitialFolder(folder);
  Host().profile.WriteString(kPathwaysSection, kReportFolderKey, folder);
}

OpenResult CDravexDoc::ChooseDataFiles() {
  data_dialog_.LoadProfile(kDataDialogKey);
  if (!data_dialog_.DoModal(services_.file_dialogs)) return OpenResult::kCannotOpen;
  data_dialog_.SaveProfile(kDataDialogKey);
  const int count = data_dialog_.GetFileCount();
  if (count > 1) {
    // A batch whose bar goes could not be stopped any more.
    report_processor_.StopAutoMode();
    batch_bars_.ShowOnly(batch_bars_.file_bar());
    file_processor_.EditProperties(services_.editor);
  } else {
    batch_bars_.file_bar().ShowBar(false);
  }
  file_processor_.ProcessBatchItem(0, count);
  return file_processor_.OpenedCurrentItem() ? OpenResult::kOk : OpenResult::kCannotOpen;
}

void CDravexDoc::ChooseReports() {
  if (!report_dialog_.DoModal(services_.file_dialogs)) return;
  Host().profile.WriteString(kPathwaysSection, kReportFolderKey, GetReportFolder());
  const int count = report_dialog_.GetFileCount();
  if (count > 1) {
    file_processor_.StopAutoMode();
    batch_bars_.ShowOnly(batch_bars_.report_bar());
    report_processor_.EditProperties(services_.editor);
  } else {
    batch_bars_.report_bar().ShowBar(false);
  }
  report_processor_.SetInt(batch_property::kPostProcessingItem, -1);
  report_processor_.ProcessBatchItem(0, count);
}

void CDravexDoc::LinkBatchBars() {
  const auto link = [](CBatchControlBar& bar, CBatchProcessor& processor) {
    for (int message = 0; message < kBatchCommandCount; ++message) {
      processor.Connect(bar, message, processor.CodeOf(static_cast<BatchCommand>(message)));
    }
    for (int state = 0; state <= static_cast<int>(BatchState::kRunning); ++state) {
      bar.Connect(processor, state, state + kBatchStateMessage);
    }
    bar.Connect(processor, NOTIFY_LINK, kBatchProcessorGone);
  };
  link(batch_bars_.file_bar(), file_processor_);
  link(batch_bars_.report_bar(), report_processor_);
}

}  // namespace dravex
