// The Monte Carlo experiment on the S-phase fractions, and the lines and keywords that report it.

#include <chrono>
#include <utility>

#include "analysis/assessment/dlg_s_cut_offs.h"
#include "analysis/assessment/fit_dx.h"
#include "datafiles/fm.h"
#include "equations/equations.h"
#include "model/definition/model.h"
#include "model/fitter/non_lin.h"
#include "objectmodel/utilities/numerics.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

// Must not fall below kProgressSteps: RunExperiment takes a remainder by planned draws /
// kProgressSteps, which is 10 / 10 = 1 here and would be 0 for fewer draws.
constexpr int kFewestDraws = 10;
constexpr int kProgressSteps = 10;
// No floating detail may be exactly 0.
constexpr double kInPlaceOfZero = 0.01;

constexpr PerSPhase<const char*> kNames{{"Diploid S", "Aneuploid S", "Total S"}};
constexpr PerSPhase<const char*> kEquationKeywords{{"Dip_S", "TotalAneuploidS", "TotalS"}};

constexpr const char* kPloidyKeyword = "Z_PloidyStatus";
constexpr const char* kClassSuffix = "Class";
constexpr const char* kPValueSuffix = "PValue";
constexpr const char* kCutOffsSuffix = "Bnd";
constexpr const char* kDeviationSuffix = "Std";

// The spaces go out of the name, so "Diploid S" with "Class" gives Z_DiploidS_Class.
std::string Keyword(SPhase phase, std::string_view suffix) {
  return Format("Z_%s_%s", ReplaceAll(kNames[phase], " ", ""), suffix);
}

// Covers all three fractions, not just those of the present model, because the earlier fit may
// have been of the other ploidy and have written other keywords.
void RemoveAssessmentKeywords(CFM& data_file) {
  data_file.RemoveAnalysisKeyword(kPloidyKeyword);
  for (const SPhase phase : kSPhases) {
    for (const char* suffix : {kClassSuffix, kPValueSuffix, kCutOffsSuffix, kDeviationSuffix}) {
      data_file.RemoveAnalysisKeyword(Keyword(phase, suffix));
    }
  }
}

// A single cycle is aneuploid too when it is not the diploid one. A model without cycles counts as
// diploid.
bool IsAneuploid(const CModel& model) {
  const int cycles = model.definition().CountCellCycles();
  return cycles > 1 || (cycles == 1 && !model.definition().FindDiploidCycle());
}

// Reads the three fractions from the model through its keyword equations; a missing one gives 0.
class SPhaseReader {
 public:
  // Compiled once up front, since the same three equations are evaluated again for every draw. The
  // reader keeps a reference, so the equations must outlive it.
  explicit SPhaseReader(CEquations& equations) : equations_(equations) {
    for (const SPhase phase : kSPhases) {
      compiled_[phase] = Compile(equations.GetKeywordEquation(kEquationKeywords[phase]));
    }
  }

  // Reflects the parameters the model was last evaluated at, so EvaluateAt has to come first.
  double Percent(SPhase phase) { return StrToDouble(equations_.Evaluate(compiled_[phase])); }

 private:
  CEquations& equations_;
  PerSPhase<CompiledEquation> compiled_;
};

// A model that is slow to evaluate gets fewer draws.
int ChooseDrawCount(CNonLin& fitter) {
  constexpr int kTimedEvaluations = 5;
  // Whole seconds of the clock are compared, not the exact duration: a run from 10.9 s to 12.1 s
  // counts as 2 and gets 100 draws. A difference of 0 or 1 gives 200.
  const auto now = [] { return std::chrono::floor<std::chrono::seconds>(Host().clock.Now()); };
  const auto start = now();
  for (int i = 0; i < kTimedEvaluations; ++i) {
    fitter.EvaluateAt(fitter.solution().parameters, fitter.solution().coefficients);
  }
  const auto seconds = (now() - start).count();
  return seconds >= 3 ? kFewestDraws : seconds == 2 ? 100 : 200;
}

// Works on a copy, so the fitter's solution stays the centre of every draw. The model itself is
// left evaluated at the random values, and RunExperiment has to put it back.
void EvaluateRandomDraw(CNonLin& fitter, CNumerics& random) {
  FitSolution draw = fitter.solution();
  for (int i = 0; i < SizeOf(draw.parameters); ++i) {
    const double value = random.GaussianRandom(draw.parameters[i], draw.parameter_errors[i]);
    draw.parameters[i] = value == 0.0 ? kInPlaceOfZero : value;
  }
  for (int i = 0; i < SizeOf(draw.coefficients); ++i) {
    draw.coefficients[i] = random.GaussianRandom(draw.coefficients[i], draw.coefficient_errors[i]);
  }
  fitter.EvaluateAt(draw.parameters, draw.coefficients);
}

}  // namespace

void CFitDX::BuildSPhaseDistribution(CNonLin& fitter, FitPurpose purpose, CEquations& equations,
                                     const CDlgSCutOffs& cut_offs, CFM& data_file) {
  // The fractions and their errors are those of this fit or none: a model that cannot be assessed
  // must not pass on the figures of the sample before it.
  ClearSPhaseResults();
  // Happens even when the assessment is off, so that the file does not keep a class from an
  // earlier fit.
  RemoveAssessmentKeywords(data_file);
  aneuploid_ = IsAneuploid(fitter.model());
  assessment_active_ = cut_offs.assessment_active() && purpose != FitPurpose::kCandidate;
  // A model without the standard layout has no S-phase to draw: it is assessed on empty
  // histograms, which leave every class in doubt.
  if (assessment_active_ && fitter.model().HasStandardLayout()) {
    // A cancelled experiment is assessed on the draws it made.
    RunExperiment(fitter, equations);
    // An aneuploid model gets deviations for its aneuploid and total fractions, and the diploid
    // one stays 0. In a diploid model the total is the diploid fraction, so both share one
    // deviation.
    const SPhase own = aneuploid_ ? SPhase::kAneuploid : SPhase::kDiploid;
    deviations_[own] = distributions_[own].StandardDeviation();
    deviations_[SPhase::kTotal] =
        aneuploid_ ? distributions_[SPhase::kTotal].StandardDeviation() : deviations_[own];
    // Must precede BuildAssessmentText, which classes the draws by these cut-offs and prints their
    // tissue.
    LoadCutOffs(cut_offs);
  }
  BuildAssessmentText(data_file);
}

void CFitDX::RunExperiment(CNonLin& fitter, CEquations& equations) {
  CModelerStatus& status = fitter.status();
  status.SetLine1("Creating S-Phase probability distribution");
  SPhaseReader reader(equations);
  // Read before the first draw, while the model still stands at the fitted solution.
  for (const SPhase phase : kSPhases) fitted_[phase] = reader.Percent(phase);
  planned_draws_ = ChooseDrawCount(fitter);

  CNumerics random;
  int draws = 0;
  // The test comes at the end, so at least one draw is made even if a stop was already requested.
  do {
    // With 200 planned draws the line changes at every 20th, in steps of 10 %.
    if (draws % (planned_draws_ / kProgressSteps) == 0) {
      status.SetLine2(Format("Percent done: %.0f%%", draws * 100.0 / planned_draws_));
    }
    EvaluateRandomDraw(fitter, random);
    for (const SPhase phase : kSPhases) distributions_[phase].AddDraw(reader.Percent(phase));
  } while (++draws < planned_draws_ && !status.stop_requested());

  // Returns the model to the fitted solution; otherwise later readers would see the last random
  // draw.
  fitter.EvaluateAt(fitter.solution().parameters, fitter.solution().coefficients);
}

void CFitDX::BuildAssessmentText(CFM& data_file) {
  if (!assessment_active_) {
    assessment_lines_ = {"S-Phase Assessment not active."};
    return;
  }
  const std::string model_type = aneuploid_ ? "Aneuploid" : "Diploid";
  assessment_lines_ = {"S-Phase Assessment:"};
  if (!cut_offs_set_) assessment_lines_.emplace_back("NOTE: S-PHASE CUTOFFS HAVE NOT BEEN SET.");
  assessment_lines_.insert(assessment_lines_.end(),
                           {" ", "Tissue Type: " + tissue_, "Model type: " + model_type});
  data_file.SetAnalysisKeyword(kPloidyKeyword, model_type);

  if (aneuploid_) {
    AssessSPhase(SPhase::kAneuploid, data_file);
    AssessSPhase(SPhase::kTotal, data_file);
  } else {
    AssessSPhase(SPhase::kDiploid, data_file);
  }
  // All three are written, also those that were not computed: a diploid sample reports 0.00 for
  // the aneuploid fraction.
  for (const SPhase phase : kSPhases) {
    data_file.SetAnalysisKeyword(Keyword(phase, kDeviationSuffix),
                                 Format("%.2f", deviations_[phase]));
  }
}

void CFitDX::AssessSPhase(SPhase phase, CFM& data_file) {
  const std::optional<SPhaseClass> result =
      distributions_[phase].Classify(cut_off_fractions_[phase]);
  // The keywords of this fraction then stay absent, because BuildSPhaseDistribution has removed
  // the old ones.
  if (!result) {
    assessment_lines_.emplace_back("S-Phase cutoffs are invalid.");
    return;
  }
  assessment_lines_.insert(assessment_lines_.end(),
                           {Format("%s: %s", kNames[phase], result->name),
                            "    Calculated p-value: p<" + result->p_value,
                            "    S-Phase Cutoff(s): " + result->cut_offs, " "});
  data_file.SetAnalysisKeyword(Keyword(phase, kClassSuffix), result->name);
  data_file.SetAnalysisKeyword(Keyword(phase, kPValueSuffix), result->p_value);
  data_file.SetAnalysisKeyword(Keyword(phase, kCutOffsSuffix), result->cut_offs);
}

// The histograms are not in the stored form, so those of an earlier fit are emptied rather than
// shown with this report. The ploidy is not stored either and is worked out again from the model.
void CFitDX::AdoptReport(std::vector<std::string> assessment_lines, const CModel& model) {
  assessment_lines_ = std::move(assessment_lines);
  distributions_ = {};
  aneuploid_ = IsAneuploid(model);
}

}  // namespace dravex
