#pragma once

#include <string>
#include <string_view>

#include "equations/keywords/setting_names.h"
#include "model/definition/model_services.h"
#include "objectmodel/tree/smart_object.h"

namespace dravex {

class CModel;

// What the upper bound of the S-phase follows. Only kOnG1 differs from the G2-M.
enum class SPhaseDependency { kOnG2M = 0, kOnG1 = 1, kSwitchedOff = 2 };

struct CycleSettings {
  std::string name;  // "Dip", "An1" and so on.
  PloidyClass ploidy = PloidyClass::kUnknown;
  int g1_position = 0;
  double g1_sd = 0.0;
  bool g2m_active = true;
  DependCode g2m_dependency = DependCode::kFloating;
  int g2m_position = 0;
  double g2_g1_ratio = 2.0;
  int tet_position = 0;  // A tetraploid G1 that was found in place of this cycle's G2-M.
  bool s_phase_active = true;
  SPhaseDependency s_phase_dependency = SPhaseDependency::kOnG2M;
  SPhaseShape s_phase_shape = SPhaseShape::kRectangle;
  int s_phase_compartments = 1;

  void ForEach(auto visit) {
    visit("CycleName", name);
    visit("Ploidy", ploidy);
    visit("G1Position", g1_position);
    visit("G1SD", g1_sd);
    visit("G2MActive", g2m_active);
    visit("G2MDependency", g2m_dependency);
    visit("G2MPosition", g2m_position);
    visit("G2G1Ratio", g2_g1_ratio);
    visit("TetPosition", tet_position);
    visit("SPhaseActive", s_phase_active);
    visit("SPhaseDependency", s_phase_dependency);
    visit(auto_setting::kSPhaseShape, s_phase_shape);
    visit(auto_setting::kSPhaseCompartments, s_phase_compartments);
  }
};

// The values are the positions in the "G2M" row.
enum class G2MState { kDisabled, kVisible, kIndistinct };

// "Dip" for a diploid cycle, "An" for any other that is classified, else empty.
std::string_view GetPloidyLabel(PloidyClass ploidy);

// One cell cycle of an automatic or a manual analysis.
class CDVCycle final : public TreeClass<CDVCycle, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CDVCycle", 40669};

  CDVCycle();
  // "Cycle1" for `number` 1.
  explicit CDVCycle(int number);

  // Values that no enumeration has, as a file may bring them, read as the defaults.
  CycleSettings GetSettings() const;
  void SetSettings(const CycleSettings& settings);

  // Appends the cycle's three components and two ranges.
  void ApplyToModel(CModel& model) const;

  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;
};

}  // namespace dravex
