/*
 * Carries out operations on one document for callers such as the batch processors: analysing,
 * opening or receiving data, and changing settings. AutoAnalysis, ExecuteModel and OpenData set
 * busy_ while they run, and whatever would disturb them is turned away with a failure result
 * rather than queued. AutoAnalysis builds a new model and ExecuteModel takes the present one; both
 * prepare the estimates and then meet in Fit, which keeps the analysis state in step with the
 * outcome.
 */
#include "app/commands/command.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/document/dravex_doc.h"
#include "equations/keywords/setting_names.h"
#include "objectmodel/utilities/string_tokenizer.h"
#include "platform/host/host.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr const char* kDdeDataName = "DDE_DATA";

// Codes 2 to 4 have states of their own. Of the rest, positive ones such as 1 or 5 show the
// window; zero and negative ones hide it.
WindowState WindowStateOf(int code) {
  switch (code) {
    case 2:
      return WindowState::kMinimized;
    case 3:
      return WindowState::kRestored;
    case 4:
      return WindowState::kMaximized;
    default:
      return code > 0 ? WindowState::kShown : WindowState::kHidden;
  }
}

// A wizard's model is not assessed; the switch comes back with the end of the fit.
class AssessmentPause {
 public:
  // The setting is read in the initialiser list, before the body switches it off, so an assessment
  // that was already off stays off afterwards.
  explicit AssessmentPause(CDlgSCutOffs& cut_offs)
      : cut_offs_(cut_offs), saved_(cut_offs.assessment_active()) {
    cut_offs_.SetAssessmentActive(false);
  }
  AssessmentPause(const AssessmentPause&) = delete;
  AssessmentPause& operator=(const AssessmentPause&) = delete;
  ~AssessmentPause() { cut_offs_.SetAssessmentActive(saved_); }

 private:
  CDlgSCutOffs& cut_offs_;
  bool saved_;
};

// A wizard's model is fitted without the assessment. The Sync Wizard checks its G0G1 range first,
// and false stops the fit.
bool PrepareWizardModel(CDravexDoc& document, std::optional<AssessmentPause>& assessment_pause) {
  CModel& model = document.model();
  CSynchWizard& sync_wizard = document.sync_wizard();
  CProlifWizard& prolif_wizard = document.prolif_wizard();
  if (sync_wizard.active()) {
    // Checked before the pause begins, so a refused fit never touches the assessment switch.
    if (!sync_wizard.CheckG0G1Range(model, document.peak_finder(),
                                    document.data_file().histogram().channels(),
                                    document.services().wizard_dialogs)) {
      return false;
    }
    // Built in the caller's optional, so the pause outlasts this function and covers the fit that
    // ExecuteModel runs next.
    assessment_pause.emplace(document.cut_offs());
  } else if (prolif_wizard.active()) {
    assessment_pause.emplace(document.cut_offs());
    prolif_wizard.CheckParentSD(model, document.estimates());
  }
  // With neither wizard active the optional stays empty, and the fit runs with the assessment as
  // it was set.
  return true;
}

// The fit starts from the estimates of the model's ranges where they now are.
bool StartFromRanges(CDravexDoc& document) {
  document.fitter().status().ClearStop();
  CModel& model = document.model();
  // The ranges are estimated first, because SetInitialEstimates works from the same estimates
  // object. When it fails, ExecuteModel returns before Fit, leaving the analysis state alone.
  model.EstimateAllRanges(document.estimates());
  if (model.SetInitialEstimates(document.estimates())) return true;
  Host().prompts.Tell({"Switch to Range view and check range positions."});
  return false;
}

// Data from another program or a report has no dialog folder; its own folder stands in.
void ExportProlifPartitions(CDravexDoc& document) {
  const Path data_path = document.data_file().path();
  const std::string dialog_folder = document.GetDataFolder();
  document.prolif_wizard().ExportPartitions(
      document.model(), data_path.filename().native(), document.data_file().histogram().channels(),
      dialog_folder.empty() ? data_path.parent_path() : Path(dialog_folder));
}

}  // namespace

bool CCommand::AutoAnalysis() {
  if (busy_ || !document_.HasData()) return false;
  const ScopedValue busy(busy_, true);
  document_.RemindSPhaseAssessment();

  const WaitCursor wait;
  CModel& model = document_.model();
  document_.fitter().status().ClearStop();
  document_.FindPeaks();
  document_.estimates().ClearResults();
  // The model is built from the peaks just found, so FindPeaks has to come earlier. A failure here
  // leaves before TakeNewModel and Fit.
  if (!document_.auto_settings().BuildModel(model, document_.peak_finder(),
                                            document_.equations())) {
    return false;
  }
  document_.TakeNewModel();
  model.SetInitialEstimates(document_.estimates());
  return Fit(AnalysisState::kAutomatic, CommandId::kAutoAnalysis);
}

bool CCommand::ExecuteModel() {
  if (busy_ || !document_.HasData()) return false;
  const ScopedValue busy(busy_, true);
  // Declared at function level, so that a pause begun in the branch below lasts until the fit has
  // ended.
  std::optional<AssessmentPause> assessment_pause;
  const bool standard = document_.model().HasStandardLayout();
  if (standard) {
    document_.RemindSPhaseAssessment();
  } else if (!PrepareWizardModel(document_, assessment_pause)) {
    return false;
  }

  const WaitCursor wait;
  if (!StartFromRanges(document_)) return false;
  const AnalysisState state = document_.GetAnalysisState();
  // A first fit counts as manual, while refitting an analysed document keeps its state: one
  // analysed automatically stays kAutomatic.
  const bool fitted = Fit(state == AnalysisState::kNotAnalyzed ? AnalysisState::kManual : state,
                          CommandId::kFitData);
  // The sync wizard goes first here as in PrepareWizardModel, so partitions are exported only when
  // the proliferation wizard's model was the one fitted.
  if (fitted && !standard && !document_.sync_wizard().active() &&
      document_.prolif_wizard().active()) {
    ExportProlifPartitions(document_);
  }
  return fitted;
}

// Expects the caller to hold busy_ and to have set the initial estimates. Insufficient data
// returns before the state, the modified mark or the current command changes.
bool CCommand::Fit(AnalysisState state, CommandId shown_as) {
  if (!document_.fitter().CheckDataSufficient()) return false;
  // The keywords that follow the fit report the state, so it is set first.
  document_.SetAnalysisState(state);
  document_.SetModified();
  const bool fitted = document_.fitter().CalculateModel();
  // A failed fit discards the earlier state too, so the next ExecuteModel counts as manual. The
  // document stays marked as modified.
  if (!fitted) document_.SetAnalysisState(AnalysisState::kNotAnalyzed);
  document_.SetCurrentCommand(shown_as);
  return fitted;
}

OpenResult CCommand::OpenData(const Path& path, ReadErrors errors) {
  if (busy_) return OpenResult::kCannotOpen;
  const ScopedValue busy(busy_, true);
  const WaitCursor wait;
  document_.AnnounceNewData();

  CFM1P& file = document_.data_file();
  file.list_mode().SetGateHistogramsBuilt(false);
  const OpenResult result =
      file.OpenDataFile(path, document_.config().GetOptions().desired_resolution);
  if (result == OpenResult::kOk) {
    document_.FileOpenInitialization();
    document_.AnnounceDataOpened();
  } else {
    // The data opened before is not brought back: after a failed read the document has none.
    document_.CloseData();
  }
  document_.UpdateAllViews();
  if (result != OpenResult::kOk && errors == ReadErrors::kShown)
    ShowReadError(result, file.file_error());
  return result;
}

bool CCommand::ReceiveDdeData(std::span<const CData::Count> counts) {
  // All refusals come before the first change, so counts that are empty or exceed kMaxChannels
  // leave the present data in place.
  if (busy_ || counts.empty() || counts.size() > CData::kMaxChannels) return false;
  document_.AnnounceNewData();

  CFM1P& file = document_.data_file();
  file.OpenWithoutFile(kDdeDataName);
  // These keywords describe the counts as a file's own would: one parameter of 16 bits.
  file.SetKeyword("$FIL", kDdeDataName);
  file.SetKeyword("$PAR", "1");
  file.SetKeyword("$P1B", "16");
  file.SetKeyword("$P1N", "DNA_DDE_DATA");
  file.SetKeyword("$MODE", "U");
  file.SetKeyword("$SAMPLE", "Data received via DDE");
  file.list_mode().SetGateGraphsDisplayed(false);
  file.histogram().SetCounts(counts);
  file.histogram().set_source_path(kDdeDataName);

  document_.FileOpenInitialization();
  document_.UpdateAllViews();
  return true;
}

bool CCommand::SetKeywords(const KeywordMap& keywords) {
  if (busy_) return false;
  // The new set replaces the old one instead of merging with it; an empty map leaves no keywords.
  document_.data_file().RemoveAllKeywords();
  for (const auto& [key, value] : keywords) document_.data_file().SetKeyword(key, value);
  document_.RefreshKeywordObjects();
  return true;
}

void CCommand::SetDataName(const std::string& name) {
  document_.data_file().set_path(name);
  document_.data_file().histogram().set_source_path(name);
}

void CCommand::Refresh() {
  // Holds back only this call: OpenData and ReceiveDdeData update the views whatever update_ says.
  if (!update_) return;
  const WaitCursor wait;
  document_.UpdateAllViews();
  if (DocumentWindow* window = document_.window()) window->RepaintNow();
}

// Hands back the former setting, so a caller can restore it when done.
bool CCommand::SetUpdate(bool on) { return std::exchange(update_, on); }

void CCommand::ShowWindow(int code) {
  if (DocumentWindow* window = document_.window()) window->Activate(WindowStateOf(code));
}

void CCommand::SetDataPath(std::string folder) {
  document_.data_file().set_data_folder(std::move(folder));
}

std::string CCommand::GetDataPath() const { return document_.data_file().data_folder(); }

void CCommand::SetReportPath(std::string_view folder) { document_.SetReportFolder(folder); }

void CCommand::SetModelPath(std::string_view folder) { document_.model().SetModelFolder(folder); }

bool CCommand::SetProperty(std::string_view name, std::string_view value) {
  // Handled ahead of the busy check, since it writes to the automatic settings and not to the
  // model.
  if (EqualsNoCase(name, "ExternalReference")) return SetExternalReference(value);
  // The switches add and remove parts of the model, which a running fit works on.
  if (busy_) return false;

  CModel& model = document_.model();
  // Anything but "Off", in whatever case, means on, even an empty value.
  const bool on = !EqualsNoCase(value, "Off");
  if (EqualsNoCase(name, "AutoDebris")) {
    model.SetAutoDebris(on, ApplySwitch::kYes);
  } else if (EqualsNoCase(name, "AutoAggregates")) {
    model.SetAutoAggregates(on, ApplySwitch::kYes);
  } else if (EqualsNoCase(name, "Standards")) {
    // Only "1" and "2" add standards; any other value, "On" included, gives none.
    model.SetNumberOfStandards(value == "2" ? 2 : value == "1" ? 1 : 0, ApplySwitch::kYes);
  } else {
    return false;
  }
  document_.SetModified();
  return true;
}

bool CCommand::SetProperty(std::string_view assignment) {
  CStringTokenizer parts(assignment, "=");
  // Taken in a statement of its own, because the order in which call arguments are evaluated is
  // not fixed, and the name must be read before the value.
  const std::string name = parts.NextToken();
  return SetProperty(name, parts.NextToken());
}

// The value is a mean, or a mean and the resolution at which that was measured.
bool CCommand::SetExternalReference(std::string_view value) {
  const int channels = document_.data_file().histogram().channels();
  if (!document_.HasData() || channels <= 0) return false;

  const std::vector<std::string> parts = Split(value, ',');
  double mean = StrToDouble(parts[0]);
  if (const double resolution = parts.size() > 1 ? StrToDouble(parts[1]) : 0.0; resolution > 0.0) {
    // Rescales to the present histogram: "100,1024" with 256 channels gives 100 * 256 / 1024 = 25.
    mean = mean * channels / resolution;
  }
  // Keeps the mean within the histogram: with 256 channels, 300 is stored as 255 and -5 as 0.
  document_.auto_settings().SetDouble(auto_setting::kExternalReferenceMean,
                                      mean >= channels ? channels - 1 : std::max(mean, 0.0));
  return true;
}

std::string CCommand::ProcessEquation(std::string_view equation) {
  return equation.empty() ? std::string() : document_.equations().EvaluateText(equation);
}

}  // namespace dravex
