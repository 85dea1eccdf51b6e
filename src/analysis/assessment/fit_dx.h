#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/assessment/s_cut_offs.h"
#include "analysis/assessment/s_phase_distribution.h"
#include "model/fitter/fit_context.h"
#include "report/objects/blocks/diagnostic_rows.h"

namespace dravex {

class Archive;
class CDlgSCutOffs;
class CEquations;
class CFM;
class CModel;
class CNonLin;

// The quality of the last fit, and the assessment of its S-phase.
//
// Six measures are graded Good, Fair or Poor against two thresholds each. The S-phase fractions get
// their errors from a Monte Carlo experiment, in which every unknown of the fit is drawn at random
// within its standard error, and are then classed by the cut-offs of the current tissue.
class CFitDX final : public DiagnosticRows {
 public:
  // The graded rows, in the order in which they are shown.
  enum Row { kCv, kCellNumber, kCellsPerChannel, kAneuploidFraction, kBad, kRcs, kRowCount };

  static constexpr Color kGoodColor = Rgb(0, 250, 0);
  static constexpr Color kFairColor = Rgb(250, 250, 0);
  static constexpr Color kPoorColor = Rgb(250, 0, 0);
  static constexpr Color kNotApplicableColor = Rgb(192, 192, 192);

  CFitDX();

  // For a sample that has not been fitted. The assessment keeps its number of lines, all blank;
  // the errors of the S-phase fractions and their distributions stay until the next fit.
  void ResetResults();

  // FitContext::DiagnoseFit calls these two, in this order: the first sets the temporaries that the
  // second's equations divide by. The second writes its results among the file's ANALYSIS keywords.
  void ComputeDiagnostics(const CModel& model, CEquations& equations);
  void BuildSPhaseDistribution(CNonLin& fitter, FitPurpose purpose, CEquations& equations,
                               const CDlgSCutOffs& cut_offs, CFM& data_file);

  // Takes those of the current tissue. Without one the cut-offs in use stay as they are.
  void LoadCutOffs(const CDlgSCutOffs& cut_offs);

  // The assessment is not part of the stored form. After a report has been read, AdoptReport must
  // be given the lines of its assessment text object, if it has one, and its model.
  void Serialize(Archive& archive);
  void AdoptReport(std::vector<std::string> assessment_lines, const CModel& model);

  std::optional<DiagnosticRow> GetDiagnosticRow(int index) const override;
  // False for a model of one cycle.
  bool HasAneuploidFraction() const { return !rows_[kAneuploidFraction].equation.empty(); }

  const std::vector<std::string>& assessment_lines() const { return assessment_lines_; }
  bool is_aneuploid() const { return aneuploid_; }
  double fitted_percent(SPhase phase) const { return fitted_[phase]; }
  double standard_deviation(SPhase phase) const { return deviations_[phase]; }
  const SPhaseDistribution& distribution(SPhase phase) const { return distributions_[phase]; }
  // How many draws the last experiment set out to make.
  int planned_draws() const { return planned_draws_; }

 private:
  struct Measure {
    std::string equation;
    double value = 0.0;
    double first_threshold = 0.0;
    double second_threshold = 0.0;
  };

  void ClearMeasures();
  void ClearSPhaseResults();
  void SerializeRow(Archive& archive, Row row);
  void RunExperiment(CNonLin& fitter, CEquations& equations);
  void BuildAssessmentText(CFM& data_file);
  void AssessSPhase(SPhase phase, CFM& data_file);

  std::array<Measure, kRowCount> rows_;

  bool aneuploid_ = false;
  bool assessment_active_ = false;
  PerSPhase<double> fitted_;
  PerSPhase<double> deviations_;
  PerSPhase<SPhaseDistribution> distributions_;
  int planned_draws_ = 100;

  std::string tissue_;
  bool cut_offs_set_ = false;
  PerSPhase<CutOffPair> cut_off_fractions_;
  std::vector<std::string> assessment_lines_;
};

}  // namespace dravex
