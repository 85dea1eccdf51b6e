/*
 * Keeps the settings of the Proliferation Wizard between runs, in saved reports and while its
 * sheet is open. Before the sheet opens, the settings come from defaults and the peaks found, or
 * from the wizard's own model. ProlifSheet works on a copy, pages_, trades values with the
 * settings as tabs are left, and writes the whole copy back in Finish, after which MakeModel
 * builds or adjusts. The SD check and the partition export read the same settings against a model.
 */
#include "analysis/wizards/prolif_wizard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/peaks/find_peaks.h"
#include "analysis/wizards/wizard_model.h"
#include "model/definition/model.h"
#include "objectmodel/utilities/utilities.h"
#include "platform/host/host.h"
#include "platform/storage/word_array.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// Serialize compares the version with 2, 3 and 4, so a new field needs a higher number here and
// its own test there.
constexpr int kVersion = 4;
constexpr int kOldestVersion = 1;
constexpr const char* kPartitionFile = "ProlifWizardPartitions.txt";
constexpr const char* kLineEnd = "\r\n";
constexpr int kLargestStartGeneration = 10;
constexpr double kLargestHandedDecades = 5.0;

// Indexed by component id: the background is 0, the parent 1, and the generations follow.
constexpr std::array<Color, CProlifWizard::kColorCount> kDefaultColors = {
    Rgb(0, 250, 250), Rgb(0, 0, 250),   Rgb(250, 128, 0), Rgb(0, 250, 0),   Rgb(250, 0, 250),
    Rgb(0, 250, 250), Rgb(250, 250, 0), Rgb(250, 0, 0),   Rgb(128, 0, 128), Rgb(128, 250, 128),
    Rgb(0, 0, 128),   Rgb(250, 128, 0), Rgb(250, 0, 0),   Rgb(0, 250, 0),   Rgb(250, 0, 250),
    Rgb(0, 250, 250), Rgb(250, 250, 0)};

}  // namespace

Color CProlifWizard::DefaultColor(int id) {
  return IsIndexOf(kDefaultColors, id) ? kDefaultColors[id] : kBlack;
}

CProlifWizard::Colors CProlifWizard::DefaultColors() { return kDefaultColors; }

void CProlifWizard::ResetColors(int id) {
  // A negative id resets the whole table; an id past its end changes nothing.
  if (id < 0) {
    colors_ = kDefaultColors;
  } else if (IsIndexOf(colors_, id)) {
    colors_[id] = kDefaultColors[id];
  }
}

bool CProlifWizard::ShowSheet(WizardDialogs& dialogs, const WizardWork& work, bool can_edit) {
  ProlifSheet sheet(*this, work, can_edit);
  if (!dialogs.RunProlifSheet(sheet)) return false;
  sheet.Finish();
  return true;
}

void CProlifWizard::MakeModel(const WizardWork& work) const {
  if (settings_.start == WizardStart::kAdjustModel) {
    UpdateExistingModel(work.model, work.keywords, work.channels());
  } else {
    BuildNewModel(work.model, work.keywords, work.channels());
  }
}

void CProlifWizard::ResetToDefaults(const WizardWork& work) {
  // Fields are copied one by one because lock_sd and the two partition export options are meant to
  // survive: they are not touched here.
  const ProlifSettings defaults;
  // The last valid peak is taken for the parent. With three peaks the index is 2; with none it is
  // -1 and the default position applies.
  const int last_peak = work.peaks.valid_count() - 1;
  settings_.start = WizardStart::kNewModel;
  settings_.parent_position =
      last_peak >= 0 ? work.peaks.GetValidPeakChannel(last_peak) : defaults.parent_position;
  settings_.generations = defaults.generations;
  settings_.spacing = defaults.spacing;
  settings_.parent_sd = defaults.parent_sd;
  settings_.decades = defaults.decades;
  settings_.option = defaults.option;
  settings_.background = defaults.background;
  settings_.cytokinesis = defaults.cytokinesis;
  settings_.start_generation = defaults.start_generation;
  ResetColors();
}

// The model's name is the sole test of ownership. On success this also switches the wizard to
// adjusting and picks up the parent's final SD, so that the sheet opens with the model's value and
// not an older one.
bool CProlifWizard::CheckCurrentModel(const CModel& model) {
  if (model.GetName() != kProlifModelName) {
    Host().prompts.Tell(
        {"The Proliferation Wizard can't edit this model. It was not created by the wizard"});
    return false;
  }
  settings_.start = WizardStart::kAdjustModel;
  const CComponent* parent = model.definition().FindComponent(kParentId);
  if (const CDetail* sd = parent ? parent->GetDetail(kSdDetail) : nullptr) {
    settings_.parent_sd = sd->final_value;
  }
  return true;
}

// Tries out whether the parent's SD can still be estimated from its range, and if not, locks it at
// the last usable value. An SD that is locked already needs no estimate.
void CProlifWizard::CheckParentSD(CModel& model, RangeEstimator& estimates) {
  if (settings_.lock_sd) return;
  CComponent* parent = model.definition().FindComponent(kParentId);
  CDetail* sd = parent ? parent->GetDetail(kSdDetail) : nullptr;
  if (!sd) return;
  // The larger of final and estimated SD, and at least 1: a final 0.4 with an estimate of 3.2
  // gives 3.2. It has to be read before the ranges are estimated again, which may replace it.
  double last_good = sd->final_value > 1.0 ? sd->final_value : 1.0;
  if (sd->estimated_value > last_good) last_good = sd->estimated_value;

  model.EstimateAllRanges(estimates);
  const std::optional<GaussianEstimate> estimate = estimates.StoredEstimate(parent->range_id);
  if (estimate && estimate->sd > 0.0) return;

  sd->estimated_value = sd->final_value = last_good;
  sd->depend_code = DependCode::kFixed;
  sd->estimate_source = EstimateSource::kUserEntered;
  // The settings must agree with the detail, or the next adjustment would set it floating again
  // through ApplyParentSd.
  settings_.lock_sd = true;
  settings_.parent_sd = last_good;
  const std::string value = Format("%.2f", last_good);
  Host().prompts.Tell(
      {.text = "The Prolif Wizard has set the SD of the Parent population to " + value +
               "\nand locked it because the estimate for the SD was invalid.\n\n" + value +
               " was the last known good value for the SD.\n\n"
               "You can reset the SD on the Parent tab of the Wizard dialog.",
       .icon = MessageIcon::kInformation});
}

// Divides the scale from 0 to channels into adjoining regions, one per modelled generation and one
// for the parent, cut where neighbouring Gaussians cross. The final values are read, so the model
// should have been fitted.
std::string CProlifWizard::PartitionTable(const CModel& model, std::string_view data_name,
                                          int channels) const {
  const CModelDefinition& definition = model.definition();
  struct Peak {
    double mean = 0.0;
    double sd = 0.0;
    double area = 0.0;
  };
  const auto peak = [&](int id) {
    const CComponent* component = definition.FindComponent(id);
    // A missing component counts as a peak of zeros, so the table keeps its full number of rows.
    if (!component) return Peak{};
    const CDetail* mean = component->GetDetail(kMeanDetail);
    const CDetail* sd = component->GetDetail(kSdDetail);
    return Peak{mean ? mean->final_value : 0.0, sd ? sd->final_value : 0.0,
                component->GetCoefficient(0)};
  };

  const int last = kFirstGenerationId + settings_.generations - 1;
  std::string table = std::string("Prolif Wizard Partitions") + kLineEnd;
  table += Format("File\t%s", data_name) + kLineEnd;
  table += Format("Regions\t%d", settings_.generations + 1) + kLineEnd;
  table += Format("Scale\t%d\t%d", 0, channels) + kLineEnd;
  double boundary = 0.0;
  // Runs from the last generation, the lowest on the scale, up to the parent. With ids 3 and 2,
  // crossings at 80 and 130 and 256 channels, the rows are Gen3 0 to 80, Gen2 80 to 130 and Parent
  // 130 to 256.
  for (int id = last; id >= kFirstGenerationId; --id) {
    const Peak lower = peak(id);
    // For the first generation this is the parent, whose id is one lower.
    const Peak upper = peak(id - 1);
    const double next =
        GaussianCrossover(lower.mean, lower.sd, lower.area, upper.mean, upper.sd, upper.area);
    table += Format("Gen%d\t%.2f\t%.2f", id, boundary, next) + kLineEnd;
    boundary = next;
  }
  table += Format("Parent\t%.2f\t%.2f", boundary, static_cast<double>(channels)) + kLineEnd;
  return table;
}

void CProlifWizard::ExportPartitions(const CModel& model, std::string_view data_name, int channels,
                                     const Path& data_folder) {
  if (!settings_.export_partitions) return;
  // File and folder are remembered from one export to the next; the defaults fill in while they
  // are still empty.
  if (partition_file_.empty()) partition_file_ = kPartitionFile;
  if (partition_folder_.empty()) partition_folder_ = data_folder;
  if (settings_.prompt_for_file) {
    const std::optional<Path> chosen =
        Host().prompts.ChooseFile({.mode = FileRequest::Mode::kSave,
                                   .folder = partition_folder_,
                                   .file_name = partition_file_,
                                   .filter = "Text Files (*.txt)|*.txt |All Files (*.*)|*.*||",
                                   .default_extension = "txt"});
    // Cancelling writes nothing and keeps the remembered file and folder.
    if (!chosen) return;
    partition_file_ = chosen->filename();
    partition_folder_ = chosen->parent_path();
  }
  const Path path = partition_folder_ / partition_file_;
  try {
    ReplaceFile(path, AsBytes(PartitionTable(model, data_name, channels)));
  } catch (const FileError& error) {
    ReportUnwritableFile(path, error.reason());
  }
}

// Reads and writes with the same calls, so their order is the file format. Fields of later
// versions follow the older ones, each behind a version test; when an older archive is read, those
// settings keep the values they had.
void CProlifWizard::Serialize(Archive& archive) {
  const int version = archive.Version(kVersion, kOldestVersion);
  archive.Flag(active_);
  archive.Enum(settings_.start);
  archive.Double(settings_.parent_position);
  archive.Double(settings_.decades);
  archive.Int32(settings_.generations);
  archive.Double(settings_.spacing);
  std::vector<std::uint32_t> colors(colors_.begin(), colors_.end());
  SerializeWordArrayObject(archive, colors);
  if (archive.IsReading()) {
    // A short table gets the defaults for the rest.
    colors_ = kDefaultColors;
    // Copies no more than both tables hold: a stored table of 12 fills the first 12 colours, and a
    // longer one is cut off.
    std::copy_n(colors.begin(), std::min(colors.size(), colors_.size()), colors_.begin());
  }
  archive.Flag(settings_.background);
  archive.Flag(settings_.cytokinesis);
  if (version >= 2) archive.Int32(settings_.start_generation);
  if (version >= 3) {
    archive.Flag(settings_.lock_sd);
    archive.Enum(settings_.option);
  }
  if (version >= 4) {
    archive.Flag(settings_.export_partitions);
    archive.Flag(settings_.prompt_for_file);
  }
  if (archive.IsReading()) Sanitize();
}

// A report may hold any numbers.
void CProlifWizard::Sanitize() {
  ProlifSettings& s = settings_;
  // The count drives loops over component ids and the report lines, so 0 becomes 1 and anything
  // too large becomes the maximum.
  s.generations = std::clamp(s.generations, 1, ProlifSettings::kMaxGenerations);
  // A start beyond the modelled generations is allowed, since UpperGenerationsLine then yields 0.
  s.start_generation = std::clamp(s.start_generation, kFirstGenerationId, kLargestStartGeneration);
  if (s.start != WizardStart::kAdjustModel) s.start = WizardStart::kNewModel;
  if (s.option != ProlifOption::kFloating) s.option = ProlifOption::kStandard;
  if (!std::isfinite(s.parent_position)) s.parent_position = ProlifSettings{}.parent_position;
  if (!std::isfinite(s.spacing)) s.spacing = ProlifSettings{}.spacing;
  if (!std::isfinite(s.decades)) s.decades = ProlifSettings{}.decades;
}

ProlifSheet::ProlifSheet(CProlifWizard& wizard, const WizardWork& work, bool can_edit)
    : wizard_(wizard), work_(work), can_edit_(can_edit) {
  // Zero stands for no usable value yet. LoadPages keeps it when the wizard's decades are over the
  // limit, and the spacing is then not derived from it.
  pages_.decades = 0.0;
  LoadPages();
}

// The pages take what the wizard hands them only within their own limits.
void ProlifSheet::LoadPages() {
  const ProlifSettings& from = wizard_.settings();
  // Saved first because the next assignment overwrites the whole copy. With 6 decades in the
  // wizard and 4 in the pages, the pages keep 4.
  const double decades = pages_.decades;
  pages_ = from;
  pages_.decades = from.decades <= kLargestHandedDecades ? from.decades : decades;
}

bool ProlifSheet::TypeParentPosition(std::string_view text) {
  const std::optional<double> position = ParseDouble(text);
  // Both ends are excluded: with 256 channels, 0 and 256 are refused. A refusal leaves the former
  // value in place, as in the other Type methods.
  if (!position || *position <= 0.0 || *position >= work_.channels()) return false;
  pages_.parent_position = *position;
  return true;
}

bool ProlifSheet::TypeGenerations(std::string_view text) {
  const std::optional<std::int64_t> count = ParseInteger(text);
  if (!count || *count < 1 || *count > ProlifSettings::kMaxGenerations) return false;
  pages_.generations = static_cast<int>(*count);
  return true;
}

bool ProlifSheet::TypeSpacing(std::string_view text) {
  const std::optional<double> spacing = ParseDouble(text);
  if (!spacing || *spacing <= 0.0) return false;
  pages_.spacing = *spacing;
  return true;
}

bool ProlifSheet::TypeDecades(std::string_view text) {
  const std::optional<double> decades = ParseDouble(text);
  if (!decades || *decades <= 0.0) return false;
  // A number over the limit still returns true but is not stored; the spacing then comes from the
  // decades held before.
  if (*decades <= kLargestHandedDecades) pages_.decades = *decades;
  if (pages_.decades > 0.0) pages_.spacing = SpacingForDecades(pages_.decades);
  return true;
}

double ProlifSheet::SpacingForDecades(double decades) const {
  // One division halves the signal, which is log10(2) or about 0.301 decades. With 256 channels
  // over 4 decades that is 0.301 * 255 / 4, or 19.19 channels. Callers make sure that decades is
  // above zero.
  return ToTwoDecimals(std::log10(2.0) * (work_.channels() - 1) / decades);
}

void ProlifSheet::DeriveSpacing() {
  // Replaces a spacing of 1 or less, or of 256 and more; one in between is left as it is.
  if ((pages_.spacing <= 1.0 || pages_.spacing >= 256.0) && pages_.decades > 0.0) {
    pages_.spacing = SpacingForDecades(pages_.decades);
  }
}

void ProlifSheet::LeaveStart() {
  // Choosing a new model while adjusting drops the values taken from the old one. The pages must
  // be loaded again afterwards, or Finish would write the old values back.
  if (pages_.start == WizardStart::kNewModel && adjusting()) {
    wizard_.ResetToDefaults(work_);
    LoadPages();
  }
}

void ProlifSheet::LeaveParent() {
  ProlifSettings& settings = wizard_.settings();
  settings.parent_position = pages_.parent_position;
  settings.parent_sd = pages_.parent_sd;
  settings.lock_sd = pages_.lock_sd;
  // After handing over the parent's values, the page copy takes the generation values from the
  // wizard, so the next tab starts from what LeaveGenerations last stored.
  if (settings.decades <= kLargestHandedDecades) pages_.decades = settings.decades;
  pages_.generations = settings.generations;
  pages_.spacing = settings.spacing;
  pages_.option = settings.option;
}

void ProlifSheet::LeaveGenerations() {
  ProlifSettings& settings = wizard_.settings();
  settings.decades = pages_.decades;
  settings.generations = pages_.generations;
  settings.spacing = pages_.spacing;
  settings.option = pages_.option;
}

void ProlifSheet::Finish() {
  ProlifSettings& settings = wizard_.settings();
  settings = pages_;
  // Asymmetric SDs are interpolated from the background's lower SD, so without a background there
  // is nothing to interpolate from.
  if (!settings.background) settings.cytokinesis = false;
}

}  // namespace dravex
