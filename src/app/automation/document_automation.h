#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/event_loop.h"

namespace dravex {

class CDravexDoc;

// The report as other programs drive it, method by method under the names they call. Each method
// stands for a menu command and runs it through the document's CCommand, so that scripts, DDE and
// the menus behave alike.
//
// While an operation runs, one started from the menu included, every method that would start
// another or change the data or the model under it refuses with its "not done" result; those that
// only read or draw the report are served. Quit waits for the end.
class DocumentAutomation {
 public:
  // `close_program` ends the program as File Exit does, once nothing runs any more.
  DocumentAutomation(CDravexDoc& document, std::function<void()> close_program);

  // False when nothing was fitted, or a result database did not store its record.
  bool AutoAnalysis();
  // The name is taken in the data folder. The reader's code, 0 for success; 6 when refused.
  int OpenData(std::string_view name);
  // "Graph" or "Histogram", "Results" or "Equations", "Assessment"; anything else is the page.
  void Copy(std::string_view part);
  // Into the report folder; an empty name is made from the data file's name.
  bool SaveReport(std::string_view name);
  // False also when the report could not be read: a script must not go on as if it had it.
  bool OpenReport(std::string_view path);
  void ExecuteModel();
  void Refresh();
  // Returns the previous setting.
  bool SetUpdate(bool on);
  void Paste();
  bool SetDataPath(std::string_view folder);
  bool SetReportPath(std::string_view folder);
  // 0 or less hides the window, 2 minimises, 3 restores, 4 maximises, anything else shows it.
  void ShowWindow(int how);
  bool SetModelPath(std::string_view folder);
  std::string ProcessEquation(std::string_view equation);
  // "AutoDebris", "AutoAggregates", "Standards" or "ExternalReference", in any case.
  bool SetProperty(std::string_view name, std::string_view value);
  // Ends the program without asking to save, once nothing runs any more.
  void Quit();
  // Kind "Histogram" or "Report", in any case; an empty name is the automatic one.
  bool SaveGraphic(std::string_view kind, std::string_view name);
  void PrintReport();
  void InsertAnalysisKeyword(std::string_view keyword, std::string_view value);

 private:
  bool IsBusy() const;

  CDravexDoc& document_;
  std::function<void()> close_program_;
  std::unique_ptr<Timer> quit_timer_;
};

}  // namespace dravex
