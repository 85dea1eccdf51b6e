#pragma once

#include <span>

#include "analysis/automatic/cycle.h"
#include "analysis/automatic/standards.h"
#include "equations/keywords/setting_names.h"
#include "model/definition/model_services.h"

// What the automatic and the manual analysis share: the switches of a standard model, and the
// steps that come before and after each has placed the peaks in its own way.
namespace dravex {

class CFindPeaks;
class CModel;

struct ModelSwitches {
  static constexpr const char* kNumberOfStandards = "NumberOfStandards";

  bool auto_debris = true;
  bool auto_aggregates = true;
  bool apoptosis = false;
  double linearity = 2.0;  // The G2/G1 ratio.
  int number_of_standards = 0;
  SPhaseShape s_phase_shape = SPhaseShape::kRectangle;

  void ForEach(auto visit) {
    visit(auto_setting::kAutoDebris, auto_debris);
    visit(auto_setting::kAutoAggregates, auto_aggregates);
    visit(auto_setting::kApoptosis, apoptosis);
    visit(auto_setting::kLinearity, linearity);
    visit(kNumberOfStandards, number_of_standards);
    visit(auto_setting::kSPhaseShape, s_phase_shape);
  }

  // Replaces values that cannot be, as a file or the profile may bring them.
  void LimitSwitches();

  // The three check rows, and the row of the linearity; the pages differ in the others.
  void AddCheckRows(CEditPropertyDlgBase& dialog) const;
  void AddLinearityRow(CEditPropertyDlgBase& dialog) const;
  void ReadSharedRows(CEditPropertyDlgBase& dialog);
};

// A position or a width in whole channels, small enough for sums of them not to overflow.
int ToChannel(double position);

// Empties the model down to the five fixed components, and frees all peaks for assignment.
void StartStandardModel(CModel& model, CFindPeaks& finder, const ModelSwitches& switches,
                        const StandardNames& standard_names);

// Moves the range of a component that has one.
void PlaceRange(CModel& model, int component_id, int x_pos, int size);
void SetStandardGeneration(CModel& model, int index, const StandardSettings& standard);

// Appends the cycles, the first diploid one before the others, and places the debris range.
void AddCycles(CModel& model, const CFindPeaks& finder, std::span<CDVCycle* const> cycles);

// Generates the report and the keyword lines, and names the model by its code.
void FinishStandardModel(CModel& model, const CFindPeaks& finder, KeywordLineSink& keywords,
                         PloidyMode ploidy_mode);

}  // namespace dravex
