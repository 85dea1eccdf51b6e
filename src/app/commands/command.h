#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/commands/command_id.h"
#include "datafiles/data.h"
#include "datafiles/open_result.h"
#include "equations/program_values.h"
#include "platform/storage/files.h"

namespace dravex {

class CDravexDoc;
class KeywordMap;

enum class ReadErrors { kSilent, kShown };
enum class Graphic { kHistogram, kReport };
enum class WithDialog { kNo, kYes };
enum class WriteErrors { kSilent, kShown };

// The one way in to the document's operations, so that menus, batches, scripts and DDE get the same
// steps, guards and messages.
//
// A fit keeps handling events, so a request can arrive in the middle of another. While one runs the
// object is busy, and whatever would start another or change the data or the model is refused.
class CCommand {
 public:
  explicit CCommand(CDravexDoc& document) : document_(document) {}

  bool IsBusy() const { return busy_; }

  // Both return whether a model was fitted.
  // Builds the model from the histogram's peaks.
  bool AutoAnalysis();
  // Fits the model as it is, starting from its ranges.
  bool ExecuteModel();

  OpenResult OpenData(const Path& path, ReadErrors errors);
  // A histogram from another program, in place of a file.
  bool ReceiveDdeData(std::span<const CData::Count> counts);
  // Replaces all keywords by these TEXT keywords.
  bool SetKeywords(const KeywordMap& keywords);
  void SetDataName(const std::string& name);

  // These two first offer to save unsaved changes.
  bool NewReport();
  bool OpenReport(const Path& path);
  // An empty name stands for the automatic one, and no folder for the report folder.
  bool SaveReport(std::string name = {}, const std::optional<std::string>& folder = {});
  // "s1.a_fcs.dvx" for the data file "s1.a.fcs".
  std::string MakeReportFileName() const;
  // Into the report folder, in the format of the program options. A file that could not be written
  // is shown when the user chose it in the dialog or `errors` asks for it.
  bool SaveGraphic(std::string name, Graphic graphic, WithDialog dialog,
                   WriteErrors errors = WriteErrors::kSilent);
  bool PrintReport(WithDialog dialog = WithDialog::kNo);
  void PreviewReport();

  // "Graph" or "Histogram", "Results" or "Equations", "Assessment"; anything else is the page.
  void Copy(std::string_view part);
  // The selected object, or else the page.
  void CopySelection();
  bool CanPaste() const;
  void Paste();

  // Redraws at once, unless SetUpdate has switched that off.
  void Refresh();
  // Returns the previous setting.
  bool SetUpdate(bool on);
  void ShowWindow(int code);

  // Each folder is taken as given, even one that is not there (yet): a script that names it must
  // not go on with the folder of before. An empty data folder leaves names as they are.
  void SetDataPath(std::string folder);
  std::string GetDataPath() const;
  void SetReportPath(std::string_view folder);
  void SetModelPath(std::string_view folder);

  // "AutoDebris", "AutoAggregates", "Standards" or "ExternalReference". False when nothing was set.
  bool SetProperty(std::string_view name, std::string_view value);
  // The same from "name=value".
  bool SetProperty(std::string_view assignment);
  std::string ProcessEquation(std::string_view equation);

 private:
  bool Fit(AnalysisState state, CommandId shown_as);
  bool SetExternalReference(std::string_view value);
  std::string DataFileName() const;

  CDravexDoc& document_;
  bool busy_ = false;
  bool update_ = true;
};

}  // namespace dravex
