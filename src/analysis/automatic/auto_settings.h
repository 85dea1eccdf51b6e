#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/automatic/model_building.h"
#include "objectmodel/tree/configuration_base.h"

namespace dravex {

struct AutoSettings : ModelSwitches {
  static constexpr int kUnlimitedCycles = 0;
  static constexpr int kMaxSPhaseCompartments = 5;

  double external_reference_mean = -1.0;  // The channel of a diploid control; -1 for none.
  int max_cycles = 4;
  PloidyMode ploidy_mode = PloidyMode::kNone;  // With none, the first cycle is the diploid one.
  double diploid_to_standard_ratio = 1.0;
  double g1_threshold = 5.0;    // The smallest relative height of a G1, without its aggregates.
  double location_slop = 10.0;  // Percent to either side of an expected position.
  bool force_dependent_g2m = true;
  int s_phase_compartments = 1;
  // A G1 closer than this ratio above another leaves no room to measure that one's S-phase.
  double s_phase_di_threshold = 1.3;
  double g2m_threshold = 15.0;   // A peak of less than this percent of its G1 is a G2-M.
  double tetraploid_slop = 6.0;  // Percent to either side of the G2-M position.

  void ForEach(auto visit) {
    ModelSwitches::ForEach(visit);
    visit(auto_setting::kExternalReferenceMean, external_reference_mean);
    visit("MaxCycles", max_cycles);
    visit(auto_setting::kPloidyMode, ploidy_mode);
    visit(auto_setting::kDiploidToStandardRatio, diploid_to_standard_ratio);
    visit("G1Threshold", g1_threshold);
    visit("LocationSlop", location_slop);
    visit("ForceDependentG2M", force_dependent_g2m);
    visit(auto_setting::kSPhaseCompartments, s_phase_compartments);
    visit(auto_setting::kSPhaseDIThreshold, s_phase_di_threshold);
    visit(auto_setting::kG2MThreshold, g2m_threshold);
    visit(auto_setting::kTetraploidSlop, tetraploid_slop);
  }
};

// The automatic analysis: its settings, and the building of a model from the peaks that were found.
//
// It matches the internal standards to peaks, groups the remaining peaks into cell cycles, finds
// the diploid cycle and classifies the others against it. Its children are the standards and the
// cycles of the last build.
class CDVAutoSettings final : public TreeClass<CDVAutoSettings, CConfigurationBase> {
 public:
  static constexpr TreeClassInfo kClass{"CDVAutoSettings", 53512};

  // Whether a standard stands for the diploid reference by where it is expected or was found.
  enum class StandardPosition { kFound, kExpected };

  CDVAutoSettings();

  // Always within what the analysis can work with.
  AutoSettings GetSettings() const;
  void SetSettings(const AutoSettings& settings);
  // The standards stay as they are.
  void ResetDefaults() { SetSettings({}); }

  CDVAllStandards& Standards();
  // A standard that does not exist is expected at -1.
  StandardSettings GetStandard(int index) const;
  StandardNames GetStandardNames() const;

  // Rebuilds the model from the finder's valid peaks, and returns whether it has a cell cycle. When
  // it has, the keyword lines are new, and the caller drops the results of the old ones.
  bool BuildModel(CModel& model, CFindPeaks& finder, KeywordLineSink& keywords);

  // Finds the peaks of the standards, or else of the reference, and returns by what factor they lie
  // off their expected channels: 1 when none was found.
  double MatchStandards(const CFindPeaks& finder);
  // The channel of the diploid G1 by the last MatchStandards; negative when nothing defines one.
  double GetDiploidReference(StandardPosition position) const;

  void Activate() override;
  void CopyFrom(const CDumbObject& source) override;
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;
  void CancelPropertyDialog() override;

 private:
  // The standards as they were before the open page changed their number.
  struct StandardsUndo {
    int count = 0;
    std::array<std::optional<StandardSettings>, kMaxStandards> removed;
  };

  bool SaveOwnSettings(Profile& profile, const std::string& section) override;
  bool LoadOwnSettings(Profile& profile, const std::string& section) override;
  CSmartObject& AllCycles();
  void ChangeStandardCount(int count);

  double MatchReference(const CFindPeaks& finder) const;
  void LocateStandards(CFindPeaks& finder, CModel& model);
  void DropImpossiblePloidyMode();

  std::optional<StandardsUndo> standards_undo_;
};

}  // namespace dravex
