/*
 * Evaluates the quality measures of a fit through the equation engine, grades each against two
 * thresholds, and passes them and the S-phase figures through an archive. ComputeDiagnostics
 * stores raw values, and GetDiagnosticRow grades them only when a row is asked for. Labels,
 * decimals and starting thresholds come from one constant table; the constructor copies the
 * thresholds into the object, where an archive can replace them.
 */
#include "analysis/assessment/fit_dx.h"

#include <utility>

#include "analysis/assessment/dlg_s_cut_offs.h"
#include "equations/equations.h"
#include "model/definition/model.h"
#include "platform/storage/archive.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kVersion = 2;
// Any negative value marks the aneuploid fraction as absent.
constexpr double kNotApplicable = -1.0;
constexpr CutOffPair kDefaultCutOffs{0.1, 0.2};

struct RowDefinition {
  const char* label;
  int decimals;
  double first_threshold;
  double second_threshold;
  bool first_is_good_limit;
  double units_per_threshold = 1.0;
};

// Indexed by CFitDX::Row, so the order of the two must agree.
constexpr std::array<RowDefinition, CFitDX::kRowCount> kRows = {{
    {"% CV", 2, 4.0, 8.0, true},
    {"Cell Number", 0, 10000.0, 20000.0, false},
    {"Avg. Cells Per Channel", 0, 100.0, 150.0, false},
    {"Aneuploid Fraction", 2, 0.15, 0.25, false, 100.0},  // A percentage, graded as a fraction.
    {"% B.A.D.", 2, 10.0, 20.0, true},
    {"RCS", 2, 3.0, 5.0, true},
}};

// The order of the two limits says whether less or more is better.
Color Grade(double value, double good, double poor) {
  // The limits themselves count as within. For % CV (good 4, poor 8), 8.0 is still Fair; for Cell
  // Number (good 20000, poor 10000), 15000 misses the first limit but meets the second, so it is
  // Fair.
  const bool less_is_better = good <= poor;
  const auto within = [&](double limit) {
    return less_is_better ? value <= limit : value >= limit;
  };
  if (within(good)) return CFitDX::kGoodColor;
  return within(poor) ? CFitDX::kFairColor : CFitDX::kPoorColor;
}

}  // namespace

CFitDX::CFitDX() {
  for (int row = 0; row < kRowCount; ++row) {
    rows_[row].first_threshold = kRows[row].first_threshold;
    rows_[row].second_threshold = kRows[row].second_threshold;
  }
  rows_[kRcs].equation = "[rcs]";
  cut_off_fractions_.values.fill(kDefaultCutOffs);
  ClearMeasures();
}

void CFitDX::ResetResults() {
  ClearMeasures();
  fitted_ = {};
  for (std::string& line : assessment_lines_) line.clear();
}

void CFitDX::ClearMeasures() {
  for (Measure& row : rows_) row.value = 0.0;
  // A plain 0 would be graded Poor; the mark makes the row show a grey n/a.
  rows_[kAneuploidFraction].value = kNotApplicable;
}

void CFitDX::ClearSPhaseResults() {
  fitted_ = {};
  deviations_ = {};
  distributions_ = {};
}

void CFitDX::ComputeDiagnostics(const CModel& model, CEquations& equations) {
  const auto measure = [&](Row row, std::string equation) {
    // Without an equation the row keeps what ClearMeasures gave it, and the empty equation is
    // stored all the same.
    if (!equation.empty()) rows_[row].value = StrToDouble(equations.EvaluateText(equation));
    rows_[row].equation = std::move(equation);
  };
  const auto set_temporaries = [&](std::string_view keyword) {
    equations.EvaluateText(equations.GetKeywordEquation(keyword));
  };

  ClearMeasures();
  measure(kRcs, rows_[kRcs].equation);
  if (!model.HasStandardLayout()) return;

  // The resulting text is dropped: the call is made for the temporaries it sets, so it has to stay
  // ahead of the measures after it.
  set_temporaries("AllCycleEventsTemp");
  measure(kCellNumber, equations.GetKeywordEquation("AllCycleEvents"));
  measure(kCellsPerChannel, equations.GetKeywordEquation("CycleEventsPerChannel"));
  measure(kAneuploidFraction, equations.GetKeywordEquation("TotalAneuploidFraction"));
  set_temporaries("TotalBADTemp");
  measure(kBad, equations.GetKeywordEquation("TotalBAD"));
  if (model.definition().FindComponent(kFirstCycleId)) {
    measure(kCv, Format("m[%d,1]*100/m[%d,0]", kFirstCycleId, kFirstCycleId));
  }
}

std::optional<DiagnosticRow> CFitDX::GetDiagnosticRow(int index) const {
  if (!IsIndexOf(rows_, index)) return std::nullopt;
  const RowDefinition& definition = kRows[index];
  const Measure& row = rows_[index];
  if (index == kAneuploidFraction && row.value < 0.0) {
    return DiagnosticRow{definition.label, "n/a", kNotApplicableColor};
  }

  double good = row.first_threshold;
  double poor = row.second_threshold;
  // Aneuploid Fraction holds 0.15 and 0.25, so good becomes 0.25 and poor 0.15. A value of 18 is
  // shown as 18.00 but graded as 0.18, which is Fair.
  if (!definition.first_is_good_limit) std::swap(good, poor);
  return DiagnosticRow{definition.label, Format("%.*f", definition.decimals, row.value),
                       Grade(row.value / definition.units_per_threshold, good, poor)};
}

void CFitDX::LoadCutOffs(const CDlgSCutOffs& cut_offs) {
  const CSCutOffs* current = cut_offs.GetCurrentCutOffs();
  if (!current) return;
  tissue_ = current->tissue;
  cut_offs_set_ = current->is_set;
  // The table holds percentages, the assessment works on fractions: 5.0 becomes 0.05.
  for (const SPhase phase : kSPhases) {
    cut_off_fractions_[phase] = {current->percent[phase].low / 100.0,
                                 current->percent[phase].high / 100.0};
  }
}

void CFitDX::Serialize(Archive& archive) {
  // The order of the calls below is the stored format, so nothing may be moved or inserted without
  // a new version.
  const int version = archive.Version(kVersion, 1);
  for (double& percent : fitted_.values) archive.Double(percent);
  for (double& deviation : deviations_.values) archive.Double(deviation);
  for (const Row row : {kCv, kCellNumber, kRcs, kBad}) SerializeRow(archive, row);
  for (CutOffPair& pair : cut_off_fractions_.values) {
    archive.Double(pair.low);
    archive.Double(pair.high);
  }
  // Version 1 ends here; the two remaining rows then keep the values they had.
  if (version < 2) return;
  for (const Row row : {kCellsPerChannel, kAneuploidFraction}) SerializeRow(archive, row);
}

void CFitDX::SerializeRow(Archive& archive, Row row) {
  archive.Text(rows_[row].equation);
  archive.Double(rows_[row].value);
  archive.Double(rows_[row].first_threshold);
  archive.Double(rows_[row].second_threshold);
}

}  // namespace dravex
