#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch/batch_control_bar.h"
#include "app/document/document_observer.h"
#include "objectmodel/tree/smart_object.h"
#include "platform/storage/files.h"

namespace dravex {

class CDravexDoc;
class CEditPropertyDlgBase;
class CFileTreeDlg;

// What the file batch and the report batch have in common: where the batch stands, the commands of
// its bar, auto-advance from the root's timer, and the item whose saving, printing and graphics are
// still to come.
//
// The batch is the choice of a file dialog, taken when the batch starts: the dialog may be opened
// and browsed again meanwhile, and the report folder may change, without moving the batch.
//
// A batch keeps the folders it was given, as the folders they were then: one that somebody has
// renamed away and put another in its place (as anyone may who can write where it stands) stops
// the batch before anything is read from it or written to it, and says so.
//
// The batch moves on to an item only once the item it leaves is done: its report saved when it
// has to be, the user's question about unsaved changes answered.
//
// All state lives in properties, so that it can be seen in the object tree. Each item is opened and
// analysed through the document's CCommand; while that is busy the bar's commands, Stop apart, are
// ignored, and auto-advance waits.
class CBatchProcessor : public CSmartObject, private DocumentObserver {
 public:
  static constexpr int kPriority = 10;

  // The codes under which the processor hears the bar's commands, from `first_code` on. The batch
  // is a "file" or a "report" batch in what it says.
  CBatchProcessor(int first_code, std::string_view item_title, std::string_view batch_kind);
  ~CBatchProcessor() override;

  // Null until the document hands itself in.
  CDravexDoc* document() const { return document_; }
  virtual void SetDocument(CDravexDoc* document);

  int batch_size() const;
  int batch_index() const;
  bool auto_mode() const;
  int pending_item() const;
  // The chosen files, fixed at the start of the batch.
  const std::string& batch_folder() const { return folder_; }
  const std::vector<std::string>& batch_files() const { return names_; }

  // The code under which the processor hears a command of its bar.
  int CodeOf(BatchCommand command) const;

  // Processes item `index` of the batch. A negative `size` continues the batch; any other starts a
  // new one from the dialog's choice. Returns whether the index lies in the batch, also while an
  // item is already being processed (which is then all that happens).
  bool ProcessBatchItem(int index, int size);
  // Saves, prints and exports the current report as the options say. False when the batch has
  // stopped there, having said why; the item's post-processing is then still to come.
  bool PostProcessItem();
  void UpdateBatchState();
  void StopAutoMode();
  // Lets the user pick an item of the list: its index, or nothing.
  std::optional<int> ChooseBatchItem();
  virtual bool ResetOptions() = 0;

  void Activate() override;
  bool RunProcessStep(int step) override;
  bool OnNotify(const Notification& notification) override;

 protected:
  struct ItemOutcome {
    bool opened = false;
    bool cancelled = false;
  };

  // The dialog whose choice is the batch.
  virtual CFileTreeDlg& BatchDialog() const = 0;
  // Whether the item on the page may be left for another. False keeps the batch where it is.
  virtual bool MayLeaveItem() { return true; }
  // Opens the item, and when the batch has more than one, analyses and saves it.
  virtual ItemOutcome ProcessItem(int index, const std::string& path) = 0;
  // The saving of a report that post-processing starts with. False when the batch has to stop.
  virtual bool SaveItemReport() = 0;
  // The folders that the batch writes in, as they are when it starts.
  virtual void HoldOutputFolders();

  // Remembers `folder` as the folder it is now, for the rest of the batch.
  void HoldFolder(const std::string& folder);
  // Whether `folder` is still the folder that the batch was given, or found when it first used it.
  // Otherwise the batch stops and says so.
  bool HoldsFolder(const std::string& folder);
  // Stops auto-advance and tells why with `text`, once for each command of the user or the timer.
  void StopBatch(const std::string& text);
  // Tells `text` unless it was told already for the current item.
  void TellOncePerItem(const std::string& text);
  // The analysis chosen, through the command object, and whether it was cancelled meanwhile.
  bool AutoAnalyze();
  bool Fit();
  bool WasCancelled() const;
  bool IsLastItem(int index) const { return batch_size() - index == 1; }

  // The rows that both property pages have, from "Print Report" to "Database prompt".
  void AddOutputRows(CEditPropertyDlgBase& dialog, bool database_prompt_default);
  void ReadOutputRows(CEditPropertyDlgBase& dialog);
  void ResetOutputs(bool database_prompt);

 private:
  bool InBatch(int index) const { return index >= 0 && index < batch_size(); }
  // Finishes the item that the batch leaves, when its post-processing is still to come.
  bool FinishLeftItem();
  void TakeBatchFromDialog();
  void SetBusy(bool busy);
  bool RunCommand(BatchCommand command);
  void OnContentsLeaving() override;

  const int first_code_;
  const std::string item_title_;
  const std::string batch_kind_;
  CDravexDoc* document_ = nullptr;
  std::string folder_;
  std::vector<std::string> names_;
  // Each folder of the batch, as the file it was; nothing for one that could not be reached.
  std::map<std::string, std::optional<FileIdentity>> folders_;
  std::vector<std::string> told_for_item_;
  bool stop_told_ = false;  // Since the command or tick that is being handled began.
};

namespace batch_property {
inline constexpr const char* kInProcessBatch = "InProcessBatch";
inline constexpr const char* kBatchSize = "BatchSize";
inline constexpr const char* kBatchIndex = "BatchIndex";
inline constexpr const char* kPostProcessingItem = "PostProcessingItem";
inline constexpr const char* kBusy = "Busy";
inline constexpr const char* kAutoMode = "AutoMode";
inline constexpr const char* kAnalysisMode = "AnalysisMode";
inline constexpr const char* kSaveReportMode = "SaveReportMode";
inline constexpr const char* kPrintReportMode = "PrintReportMode";
inline constexpr const char* kSaveGraphicsMode = "SaveGraphicsMode";
inline constexpr const char* kDatabasePrompt = "DatabasePrompt";
}  // namespace batch_property

}  // namespace dravex
