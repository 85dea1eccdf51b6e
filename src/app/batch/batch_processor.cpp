/*
 * Steps through a list of files, opening and processing one item at a time, and holds back each
 * item's report, printout and graphics until the batch leaves it. Commands arrive as messages and
 * mostly end in ProcessBatchItem, which finishes the item being left before it moves on. In auto
 * mode the repeated process step asks for the next item until the batch ends or something stops
 * it. Progress lives in the object's properties: the index, the size, the pending item and the
 * busy flags, from which the state for the buttons is worked out.
 */
#include "app/batch/batch_processor.h"

#include <algorithm>
#include <utility>

#include "app/document/dravex_doc.h"
#include "objectmodel/tree/brilliant_object.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

using namespace batch_property;

constexpr const char* kPrintReportRow = "Print Report";
constexpr const char* kSaveGraphicsRow = "Save Graphics";
constexpr const char* kDatabasePromptRow = "Database prompt";

// The numbers are also the positions of the choices in AddOutputRows, because the chosen index is
// stored as it is. Reordering either one changes what gets saved.
enum class GraphicsMode { kNone = 0, kHistogram = 1, kReport = 2, kBoth = 3 };

// The order in which the processor numbers the commands, from its first code on.
constexpr BatchCommand kCommandsByCode[] = {
    BatchCommand::kFirst,       BatchCommand::kNext,           BatchCommand::kPrevious,
    BatchCommand::kAutoAdvance, BatchCommand::kStop,           BatchCommand::kLast,
    BatchCommand::kRedo,        BatchCommand::kEditProperties, BatchCommand::kResetProperties,
    BatchCommand::kChoose,
};

// A folder as the batch knows and names it, without a "/" at its end; "" is the working folder.
std::string FolderPath(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The loop stops at one character, so "data//" becomes "data" but the root "/" stays.
  return folder.empty() ? std::string(".") : folder;
}

// Nothing, also for a folder that the walk may not reach: whatever is then tried there fails by
// itself, and says why.
std::optional<FileIdentity> FolderIdentity(const std::string& folder) {
  try {
    return IdentityOf(folder);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

}  // namespace

CBatchProcessor::CBatchProcessor(int first_code, std::string_view item_title,
                                 std::string_view batch_kind)
    : first_code_(first_code), item_title_(item_title), batch_kind_(batch_kind) {
  SetInt(property::kImageSize, 1);
  SetInt(property::kImageIndex, 1);
  SetFlag(property::kEditProperties, true);
  SetFlag(property::kUserDeletable, false);
}

// Leaves the document's observer list, so that the document does not call an object that is gone.
CBatchProcessor::~CBatchProcessor() { SetDocument(nullptr); }

void CBatchProcessor::SetDocument(CDravexDoc* document) {
  if (document_) document_->RemoveObserver(*this);
  document_ = document;
  if (document_) document_->AddObserver(*this);
}

int CBatchProcessor::batch_size() const { return GetIntProperty(kBatchSize); }
int CBatchProcessor::batch_index() const { return GetIntProperty(kBatchIndex); }
bool CBatchProcessor::auto_mode() const { return GetFlagProperty(kAutoMode); }
int CBatchProcessor::pending_item() const { return GetIntProperty(kPostProcessingItem, -1); }

// The code follows the position in kCommandsByCode, not the enum's number: kLast is 3 in the enum
// but stands at position 5, so a first code of 100 gives 105. OnNotify reverses this with the same
// table.
int CBatchProcessor::CodeOf(BatchCommand command) const {
  return first_code_ + static_cast<int>(std::ranges::find(kCommandsByCode, command) -
                                        std::begin(kCommandsByCode));
}

// A size of 0 or more starts a new batch from the dialog, and a negative one moves within the
// present batch. False means that there is no document or that the index lies outside the batch.
// An item that could not be left or processed still gives true, with auto mode stopped where
// needed.
bool CBatchProcessor::ProcessBatchItem(int index, int size) {
  // Events are pumped while an item is processed, so a call can arrive inside another. It answers
  // true because RunProcessStep takes false as the end of the batch.
  if (GetFlagProperty(kInProcessBatch)) return true;
  if (!document_) return false;
  SetFlag(kInProcessBatch, true);
  stop_told_ = false;
  // Every return from here on goes through this, or the flag would stay set and block all later
  // calls.
  const auto done = [&](bool in_batch) {
    SetFlag(kInProcessBatch, false);
    return in_batch;
  };

  // Leaving an item finishes it first. One that cannot be finished keeps the batch where it is; a
  // new batch starts all the same.
  if (!FinishLeftItem() && size < 0) {
    StopAutoMode();
    return done(true);
  }
  SetInt(kPostProcessingItem, -1);

  if (size >= 0) {
    // Comes after FinishLeftItem, which still needs the old batch's folders.
    TakeBatchFromDialog();
    // Before the first item, until it is opened.
    SetInt(kBatchIndex, -1);
  } else {
    size = SizeOf(names_);
  }
  SetInt(kBatchSize, size);
  if (!InBatch(index)) {
    // The index is stored even outside the batch, so stepping back works: after the end of three
    // items it is 3, and Previous asks for 2.
    SetInt(kBatchIndex, index);
    if (Host().events.PumpKeyMessages()) StopAutoMode();
    return done(false);
  }
  if (!MayLeaveItem() || !HoldsFolder(folder_)) {
    StopAutoMode();
    return done(true);
  }

  SetBusy(true);
  SetInt(kBatchIndex, index);
  // Marks the item as owing its outputs. They are made when the batch leaves it, which gives the
  // user time to work on the result first.
  SetInt(kPostProcessingItem, index);
  told_for_item_.clear();
  // A fit stopped in an earlier item must not count against this one.
  document_->fitter().status().ClearStop();
  const ItemOutcome outcome = ProcessItem(index, WithTrailingSlash(folder_) + names_[index]);
  // What never opened has nothing of its own to save or print.
  if (!outcome.opened) SetInt(kPostProcessingItem, -1);
  SetBusy(false);
  if (outcome.cancelled || Host().events.PumpKeyMessages()) StopAutoMode();
  return done(true);
}

bool CBatchProcessor::FinishLeftItem() {
  const int pending = pending_item();
  // True also when nothing is owed: the pending number is -1, or is not the item where the batch
  // stands.
  return !InBatch(pending) || pending != batch_index() || PostProcessItem();
}

void CBatchProcessor::TakeBatchFromDialog() {
  const CFileTreeDlg& dialog = BatchDialog();
  folder_ = dialog.GetFolder();
  names_ = dialog.GetSelectedFiles();
  folders_.clear();
  HoldFolder(folder_);
  HoldOutputFolders();
}

void CBatchProcessor::HoldOutputFolders() { HoldFolder(document_->GetReportFolder()); }

void CBatchProcessor::HoldFolder(const std::string& folder) {
  const std::string path = FolderPath(folder);
  folders_[path] = FolderIdentity(path);
}

// A folder not met before is recorded and accepted, so a report folder changed during the batch
// passes the first time and is compared from then on. Two failed lookups compare equal, so a
// folder that was out of reach from the start does not stop the batch here.
bool CBatchProcessor::HoldsFolder(const std::string& folder) {
  const std::string path = FolderPath(folder);
  const auto [held, added] = folders_.try_emplace(path);
  if (added) {
    held->second = FolderIdentity(path);
    return true;
  }
  if (FolderIdentity(path) == held->second) return true;
  StopBatch(Format("The folder %s is no longer the one that this batch was given.", path));
  return false;
}

void CBatchProcessor::StopBatch(const std::string& text) {
  StopAutoMode();
  // Auto mode ends on each call, but the user is told once per ProcessBatchItem call, which resets
  // the flag.
  if (std::exchange(stop_told_, true)) return;
  Host().prompts.Tell({Format("%s\nBatch %s processing has stopped.", text, batch_kind_)});
}

void CBatchProcessor::TellOncePerItem(const std::string& text) {
  // Only the same text is held back; another message for the same item is still shown. The list is
  // emptied before each item.
  if (std::ranges::find(told_for_item_, text) != told_for_item_.end()) return;
  told_for_item_.push_back(text);
  Host().prompts.Tell({text});
}

bool CBatchProcessor::PostProcessItem() {
  if (!document_) return true;
  SetBusy(true);
  const auto graphics = static_cast<GraphicsMode>(GetIntProperty(kSaveGraphicsMode));
  const bool histogram = graphics == GraphicsMode::kHistogram || graphics == GraphicsMode::kBoth;
  const bool whole_page = graphics == GraphicsMode::kReport || graphics == GraphicsMode::kBoth;
  // The report comes first, and the folder is checked again only when graphics are to follow it.
  // If either fails, the item stays pending, so leaving it later tries again.
  const bool done =
      SaveItemReport() && (!(histogram || whole_page) || HoldsFolder(document_->GetReportFolder()));
  if (done) {
    CCommand& command = document_->command();
    if (GetFlagProperty(kPrintReportMode)) command.PrintReport();
    if (histogram) {
      command.SaveGraphic({}, Graphic::kHistogram, WithDialog::kNo, WriteErrors::kShown);
    }
    if (whole_page) command.SaveGraphic({}, Graphic::kReport, WithDialog::kNo, WriteErrors::kShown);
    SetInt(kPostProcessingItem, -1);
  }
  SetBusy(false);
  return done;
}

void CBatchProcessor::AddOutputRows(CEditPropertyDlgBase& dialog, bool database_prompt_default) {
  dialog.AddBoolRow(kPrintReportRow, "Print report?", GetFlagProperty(kPrintReportMode));
  dialog.AddChoiceRowByIndex(kSaveGraphicsRow, "Save graphics file(s).",
                             GetIntProperty(kSaveGraphicsMode),
                             {"No", "Histogram", "Report", "Histogram and Report"});
  dialog.AddHeadingRow("Prompts");
  // The default given by the caller counts only while the property has not been set.
  dialog.AddBoolRow(kDatabasePromptRow, "Prompt to confirm save record?",
                    GetFlagProperty(kDatabasePrompt, database_prompt_default));
}

void CBatchProcessor::ReadOutputRows(CEditPropertyDlgBase& dialog) {
  SetFlag(kPrintReportMode, dialog.GetBoolRow(kPrintReportRow));
  SetInt(kSaveGraphicsMode, dialog.GetChoiceRowIndex(kSaveGraphicsRow));
  SetFlag(kDatabasePrompt, dialog.GetBoolRow(kDatabasePromptRow));
}

void CBatchProcessor::ResetOutputs(bool database_prompt) {
  SetInt(kPrintReportMode, 0);
  SetInt(kSaveGraphicsMode, 0);
  SetFlag(kDatabasePrompt, database_prompt);
}

void CBatchProcessor::SetBusy(bool busy) {
  SetFlag(kBusy, busy);
  UpdateBatchState();
}

// Running is tested first, since it outranks any position. With five items, index 0 or the -1 of a
// new batch gives kAtFirst, 2 gives kInside and 4 gives kAtLast.
void CBatchProcessor::UpdateBatchState() {
  const int size = batch_size();
  const int index = batch_index();
  BatchState state = BatchState::kInside;
  if (auto_mode() || GetFlagProperty(kBusy)) {
    state = BatchState::kRunning;
  } else if (size == 0) {
    state = BatchState::kNoBatch;
  } else if (size == 1) {
    state = BatchState::kOneItem;
  } else if (size < 0) {
    // With a negative size nothing is sent, so the buttons stay as they were.
    return;
  } else if (index <= 0) {
    state = BatchState::kAtFirst;
  } else if (index >= size - 1) {
    state = BatchState::kAtLast;
  }
  Notify(static_cast<int>(state));
}

std::optional<int> CBatchProcessor::ChooseBatchItem() {
  if (names_.size() < 2) return std::nullopt;
  // The index can be -1 or equal to the size, so it is clamped to a real item. At least two names
  // are present here, which keeps the clamp's bounds in order.
  const std::optional<int> chosen = Host().prompts.ChooseItem(
      {.title = Format("Choose %s", item_title_),
       .prompt = Format("Choose the %s to process.", ToLower(item_title_)),
       .items = names_,
       .preselected = std::clamp(batch_index(), 0, SizeOf(names_) - 1)});
  if (!chosen || !IsIndexOf(names_, *chosen)) return std::nullopt;
  return chosen;
}

void CBatchProcessor::StopAutoMode() { SetFlag(kAutoMode, false); }

// True means cancelled, not fitted; what the command itself returns is not used. Fit works the
// same way.
bool CBatchProcessor::AutoAnalyze() {
  document_->command().AutoAnalysis();
  return WasCancelled();
}

bool CBatchProcessor::Fit() {
  document_->command().ExecuteModel();
  return WasCancelled();
}

bool CBatchProcessor::WasCancelled() const {
  return Host().events.PumpKeyMessages() || document_->fitter().status().stop_requested();
}

void CBatchProcessor::Activate() {
  // Auto mode advances only through the process steps, so with an owner of another kind no steps
  // are registered here.
  if (auto* root = dynamic_cast<CBrilliantObject*>(GetOwner())) root->AddProcess(*this, kPriority);
}

bool CBatchProcessor::RunProcessStep(int /*step*/) {
  UpdateBatchState();
  if (!document_) return false;
  // A fit in progress puts the step off without ending auto mode. From the last of three items
  // this asks for index 3, gets false and stops.
  if (auto_mode() && !GetFlagProperty(kBusy) && !document_->command().IsBusy() &&
      !ProcessBatchItem(batch_index() + 1, -1)) {
    StopAutoMode();
  }
  return auto_mode();
}

bool CBatchProcessor::OnNotify(const Notification& notification) {
  // With a first code of 100, message 103 is offset 3, kAutoAdvance. Messages outside the ten
  // codes go to the base class.
  const int offset = notification.message - first_code_;
  if (offset < 0 || offset >= kBatchCommandCount) return CSmartObject::OnNotify(notification);
  const BatchCommand command = kCommandsByCode[offset];
  // A fit that the user started from a menu pumps events too, and must not be interrupted by a
  // batch that then finds the command object refusing it.
  if (command != BatchCommand::kStop && document_ && document_->command().IsBusy()) return true;
  RunCommand(command);
  return true;
}

bool CBatchProcessor::RunCommand(BatchCommand command) {
  switch (command) {
    case BatchCommand::kFirst:
      return ProcessBatchItem(0, -1);
    case BatchCommand::kNext:
      return ProcessBatchItem(batch_index() + 1, -1);
    case BatchCommand::kPrevious:
      return ProcessBatchItem(batch_index() - 1, -1);
    case BatchCommand::kLast:
      return ProcessBatchItem(batch_size() - 1, -1);
    case BatchCommand::kAutoAdvance:
      // Only sets the mode; the next RunProcessStep moves the batch on.
      SetFlag(kAutoMode, true);
      return true;
    case BatchCommand::kStop:
      StopAutoMode();
      return true;
    case BatchCommand::kRedo:
      // Drops the outputs still owed, so the result about to be replaced is not saved or printed.
      SetInt(kPostProcessingItem, -1);
      return ProcessBatchItem(batch_index(), -1);
    case BatchCommand::kEditProperties:
      return document_ && EditProperties(document_->services().editor);
    case BatchCommand::kResetProperties:
      return ResetOptions();
    case BatchCommand::kChoose: {
      const std::optional<int> chosen = ChooseBatchItem();
      if (!chosen) return false;
      // Another item than the one on the page drops what was still to come for that one.
      if (*chosen != batch_index()) SetInt(kPostProcessingItem, -1);
      return ProcessBatchItem(*chosen, -1);
    }
  }
  return false;
}

// Whatever else replaces the document leaves the pending item with nothing of its own to save.
void CBatchProcessor::OnContentsLeaving() {
  // During ProcessBatchItem the pending number belongs to the item being opened, and must survive
  // the change of contents.
  if (!GetFlagProperty(kInProcessBatch)) SetInt(kPostProcessingItem, -1);
}

}  // namespace dravex
