#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/wizards/model_wizard.h"
#include "analysis/wizards/wizard_dialogs.h"
#include "platform/geometry.h"
#include "platform/storage/archive.h"
#include "platform/storage/files.h"

namespace dravex {

class CModelDefinition;
class RangeEstimator;

inline constexpr std::string_view kProlifModelName = "Proliferation Wizard Model";

// Standard chains each generation's mean to the one before; Floating fits it in its own range.
enum class ProlifOption { kStandard = 0, kFloating = 1 };

struct ProlifSettings {
  static constexpr int kMaxGenerations = 15;

  WizardStart start = WizardStart::kNewModel;
  double parent_position = 200.0;  // Channel.
  double parent_sd = 1.0;
  bool lock_sd = false;
  double decades = 4.0;  // Of the logarithmic scale.
  int generations = 9;   // Daughter generations, 1 to kMaxGenerations.
  double spacing = 19.19;
  ProlifOption option = ProlifOption::kStandard;
  bool background = false;
  // Interpolated generation SDs, which need the background.
  bool cytokinesis = false;
  // The first generation that counts as truly proliferating; the first daughters are 2.
  int start_generation = 3;
  bool export_partitions = false;
  bool prompt_for_file = false;

  bool interpolates_sds() const { return background && cytokinesis; }
  bool operator==(const ProlifSettings&) const = default;
};

// The Proliferation Wizard: builds and adjusts a model for a dye-dilution histogram on a
// logarithmic scale, a parent population with up to fifteen daughter generations one spacing apart
// to its left, and an optional rectangular background. While it is active, each fit is guarded
// against an impossible parent SD and may be followed by a table of the generations' channels.
//
// Component g is generation g (the parent is 1, the background 0), so that g - 1 halvings lead
// from a cell of generation g back to its precursor.
class CProlifWizard final : public ModelWizard {
 public:
  static constexpr int kBackgroundId = 0;
  static constexpr int kParentId = 1;
  static constexpr int kFirstGenerationId = 2;
  static constexpr int kLastGenerationId = kFirstGenerationId + ProlifSettings::kMaxGenerations - 1;
  static constexpr int kColorCount = kLastGenerationId + 1;
  using Colors = std::array<Color, kColorCount>;

  static Color DefaultColor(int id);

  CProlifWizard()
      : ModelWizard(kProlifModelName, "Are you finished using the Proliferation Wizard?") {}

  const ProlifSettings& settings() const { return settings_; }
  ProlifSettings& settings() { return settings_; }
  const Colors& colors() const { return colors_; }
  // One colour back to its default, or all of them with -1.
  void ResetColors(int id = -1);

  // Start mode 0 with the parent over the rightmost valid peak.
  void ResetToDefaults(const WizardWork& work) override;
  bool CheckCurrentModel(const CModel& model) override;

  void BuildNewModel(CModel& model, KeywordLineSink& keywords, int channels) const;
  // A model of the wizard's own, with the present settings; names, colours and ranges stay.
  void UpdateExistingModel(CModel& model, KeywordLineSink& keywords, int channels) const;
  void BuildReportEquations(CModelDefinition& definition, int channels) const;
  void BuildKeywordLines(KeywordLineSink& keywords) const;

  // Before a fit: a parent SD that the ranges cannot estimate is locked at its last good value.
  void CheckParentSD(CModel& model, RangeEstimator& estimates);
  // After a fit: the channels that divide the generations, written to a text file. `data_name` is
  // the data's own file; nothing is written without "Export partition table".
  void ExportPartitions(const CModel& model, std::string_view data_name, int channels,
                        const Path& data_folder);
  // The table as ExportPartitions writes it.
  std::string PartitionTable(const CModel& model, std::string_view data_name, int channels) const;

  // Reading makes the wizard active again if it was.
  void Serialize(Archive& archive);

 private:
  WizardStart& start() override { return settings_.start; }
  bool ShowSheet(WizardDialogs& dialogs, const WizardWork& work, bool can_edit) override;
  void MakeModel(const WizardWork& work) const override;
  void ApplyBackground(CModelDefinition& definition) const;
  void ApplyParentSd(CModelDefinition& definition) const;
  void FinishModel(CModel& model, KeywordLineSink& keywords, int channels) const;
  void Sanitize();

  ProlifSettings settings_;
  Colors colors_ = DefaultColors();
  // Where the partition table went last, for the rest of the run.
  std::string partition_file_;
  Path partition_folder_;

  static Colors DefaultColors();
};

// The four pages of the Proliferation Wizard while it is shown: their fields, the rules for what
// may be typed into them, and what leaving each page hands back to the wizard.
class ProlifSheet {
 public:
  ProlifSheet(CProlifWizard& wizard, const WizardWork& work, bool can_edit);

  const WizardWork& work() const { return work_; }
  const CProlifWizard& wizard() const { return wizard_; }
  ProlifSettings& pages() { return pages_; }
  const ProlifSettings& pages() const { return pages_; }
  // Whether "Edit the current cell proliferation model." may be chosen.
  bool can_edit() const { return can_edit_; }
  bool adjusting() const { return wizard_.settings().start == WizardStart::kAdjustModel; }

  // Typing. Each returns whether the text was taken; others are ignored.
  bool TypeParentPosition(std::string_view text);
  bool TypeGenerations(std::string_view text);
  bool TypeSpacing(std::string_view text);
  // May change the spacing too.
  bool TypeDecades(std::string_view text);
  // The spacing that `decades` give the data's channels, to two decimals.
  double SpacingForDecades(double decades) const;
  // When the Generations page opens.
  void DeriveSpacing();

  // Leaving a page. The Start page may reset the wizard and every page.
  void LeaveStart();
  void LeaveParent();
  void LeaveGenerations();
  // After "Analyze": the wizard takes every page.
  void Finish();

 private:
  void LoadPages();

  CProlifWizard& wizard_;
  const WizardWork& work_;
  bool can_edit_;
  ProlifSettings pages_;
};

}  // namespace dravex
