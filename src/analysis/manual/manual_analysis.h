#pragma once

#include <map>
#include <vector>

#include "analysis/automatic/auto_settings.h"
#include "analysis/manual/model_templates.h"

namespace dravex {

// The values are the positions in the "Range positions" row.
enum class RangeOption { kUseCurrent, kCompute };

struct ManualSettings : ModelSwitches {
  int num_cycles = 1;
  int model_template = 1;
  RangeOption range_option = RangeOption::kCompute;

  void ForEach(auto visit) {
    ModelSwitches::ForEach(visit);
    visit("NumCycles", num_cycles);
    visit("ModelTemplate", model_template);
    visit("RangeOption", range_option);
  }
};

// The model that the user chooses by hand: how many cell cycles, of which kinds, and which of the
// other components. Only the positions still come from the peaks that were found.
//
// Its children are the cycles. Standards, reference and tolerances are those of the automatic
// analysis, which must be a child of the same owner, and be added first.
class CDVManualAnalysis final : public TreeClass<CDVManualAnalysis, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CDVManualAnalysis", 47539};

  CDVManualAnalysis();

  // Always within what the analysis can work with.
  ManualSettings GetSettings() const;
  void CopyFromAutoSettings(const CDVAutoSettings& automatic);
  // Takes on a template's number of cycles and sets them up. "Custom" leaves them as they are.
  void ChooseTemplate(int number);

  // Takes over the structure and the range positions of `model`. False, with nothing changed, when
  // it is not a model that could be chosen here.
  bool InitFromModel(const CModel& model);
  // Returns whether the model was built. Its keyword lines are then new, and the caller drops the
  // results of the old ones.
  bool BuildModel(CModel& model, CFindPeaks& finder, KeywordLineSink& keywords);

  void Activate() override;
  void CopyFrom(const CDumbObject& source) override;
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  void SetSettings(const ManualSettings& settings);
  void SetSwitches(const ModelSwitches& switches);
  CDVAutoSettings* Automatic() const;
  void SetCycleCount(int count);
  void SetCycle(int index, const CyclePattern& pattern);
  void ResetDefaults();
  void OnRowEdited(CEditPropertyDlgBase& dialog, std::string_view caption);

  void InitFromTemplateModel(const CModel& model);
  void StoreRangePosition(const CModel& model, int component_id, int standard_layout_id);
  void ApplyRangePositions(CModel& model) const;

  // Where the ranges stood in the model last read, by their components' ids in the standard layout.
  std::map<int, RangeFields> range_positions_;
};

}  // namespace dravex
