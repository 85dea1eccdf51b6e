// Generates the report and the named results of a standard model, in the equation language.
//
// A[c,n] is an area, M[c,n] a parameter, Y[c,from,to] the events of a component and S[from,to]
// those of the histogram between two channels. T[k] holds the events of cycle k; with n cycles,
// T[n] is their sum and T[n+1] a scratch value.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/definition/model.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr const char* kEmptyLine = R"("")";
constexpr const char* kNotApplicable = R"("n/a")";
// Lies below the component ids of the cycles, so it matches no G1 and fails the test in IfDiploid.
constexpr int kNoDiploid = -1;

std::string AsKeyword(std::string_view name) { return ReplaceAll(name, " ", "_"); }

std::string PercentLine(std::string_view label, std::string_view expression) {
  return Format(R"("%s: ";%s;" %%")", label, expression);
}

// The language ignores case. Both spellings stay, so that stored reports regenerate unchanged.
std::string MeanOf(int id) { return Format("m[%d,0]", id); }
std::string CapitalMeanOf(int id) { return Format("M[%d,0]", id); }
std::string CvOf(int id) { return Format("m[%d,1]*100/m[%d,0]", id, id); }

std::string ShareOfNonDebris(int id) {
  // The debris is taken out of the divisor, while aggregates stay in it.
  return Format("a[%d,0]*100/(a[*,*]-a[%d,*])", id, kDebrisId);
}

// Where the diploid G1 is expected, by the chosen reference; empty without one.
std::string ReferenceFor(PloidyMode mode) {
  if (mode == PloidyMode::kExternalReference) return "F[[ExtRefMean]]*F[[DipToStdRatio]]";
  if (mode != PloidyMode::kStandard1 && mode != PloidyMode::kStandard2) return {};
  // Standard 1 has id 2 and standard 2 has id 3.
  const int standard = kFirstStandardId + (mode == PloidyMode::kStandard2 ? 1 : 0);
  return MeanOf(standard) + "*F[[DipToStdRatio]]";
}

// Where the fit will find a peak, also when it is tied to another.
std::optional<double> ExpectedPosition(const CModelDefinition& definition, const CComponent& peak) {
  const CDetail* mean = peak.GetDetail(kMeanDetail);
  if (!mean) return std::nullopt;
  // A floating or fixed mean is its own position, so the controller is looked up for a dependent
  // one alone.
  if (mean->depend_code != DependCode::kDependent) return mean->final_value;
  const CComponent* controller = definition.FindComponent(mean->depend_component_id);
  const CDetail* controlling = controller ? controller->GetDetail(mean->depend_detail_id) : nullptr;
  // With the controller at 50, a multiplier of 2 and nothing added, the position is 100. A tie of
  // the controller itself is not followed, and a missing controller leaves the peak's own value.
  return controlling ? controlling->final_value * mean->multiply + mean->add : mean->final_value;
}

// Writes the sections of the report in their order, each with its keywords.
class ReportWriter {
 public:
  // Keeps references to the model and the sink, so the writer must not outlive them. Both callers
  // use it as a temporary.
  ReportWriter(const CModel& model, KeywordLineSink& keywords, const ReportSetup& setup)
      : model_(model),
        definition_(model.definition()),
        keywords_(keywords),
        shown_channels_(setup.shown_channels),
        reference_(ReferenceFor(setup.ploidy_mode)),
        cycles_(definition_.Cycles()),
        cycle_count_(definition_.CountCellCycles()) {
    // The position found indexes `cycles_`. Without a diploid cycle the id stays at kNoDiploid,
    // and the ratios to it become "n/a".
    if (const auto diploid = definition_.FindDiploidCycle()) diploid_g1_ = cycles_[*diploid].g1->id;
  }

  // Replaces the keyword lines, and returns the report lines.
  std::vector<std::string> Write() && {
    // Write runs on an expiring writer because it moves the lines out and the terms of the sums
    // pile up in members; a second run would double them.
    keywords_.ClearKeywordLines();
    WriteHeading();
    // Must come before the cycles and the S-phase totals: it defines the T values that they divide
    // by, and fills the lists of terms that the totals join.
    WriteCycleTotals();
    for (int k = 0; k < cycle_count_; ++k) WriteCycle(k);
    WriteSPhaseTotals();
    WriteTotalBackground();
    for (int n = 0; n < model_.number_of_standards(); ++n) WriteStandard(n);
    if (model_.number_of_standards() > 0) Line(kEmptyLine);
    if (model_.apoptosis()) WriteApoptosis();
    WriteSummary();
    keywords_.AddComponentKeywords();
    keywords_.AddUserKeywords();
    return std::move(lines_);
  }

 private:
  // Debris and aggregates as a share of the events in a window: the B.A.D.
  struct Background {
    // Assigns the scratch value, so it has to be evaluated before `percent`, which reads it.
    std::string definition;
    std::string percent;
  };

  void Line(std::string text) { lines_.push_back(std::move(text)); }
  void Keyword(std::string_view name, std::string_view expression) {
    keywords_.AddKeyword(name, expression);
  }
  void Percent(std::string_view label, std::string_view name, std::string_view expression) {
    // The line and the keyword share one expression, so the printed and the named result agree.
    Line(PercentLine(label, expression));
    Keyword(name, expression);
  }
  void Value(std::string_view label, std::string_view name, std::string_view expression) {
    Line(Format(R"("%s: ";%s)", label, expression));
    Keyword(name, expression);
  }

  std::string IfDiploid(std::string expression) const {
    // The caller has already built the expression, with -1 as the id when there is no diploid;
    // such a text is dropped here and does not reach the report.
    return diploid_g1_ >= kFirstCycleId ? std::move(expression) : kNotApplicable;
  }

  Background BackgroundBetween(std::string_view from, std::string_view to) const {
    // With two cycles, T[0] and T[1] are the cycles, T[2] their sum and T[3] the scratch value.
    // The next window overwrites it, so a definition and its percentage belong together.
    const int scratch = cycle_count_ + 1;
    return {Format("T[%d]=Y[%d,%s,%s]+Y[%d,%s,%s]", scratch, kDebrisId, from, to, kAggregatesId,
                   from, to),
            Format("T[%d]*100/S[%s,%s]", scratch, from, to)};
  }

  bool WillBeFitted(const CComponent& g2) const {
    if (!g2.active) return false;
    const std::optional<double> position = ExpectedPosition(definition_, g2);
    // An active G2 counts as fitted when the channels or its position are unknown; it is ruled out
    // by a known position outside known channels.
    return !shown_channels_ || !position || shown_channels_->Contains(*position);
  }

  void WriteHeading() {
    Line(R"("File analyzed: ";[FILE])");
    Line(R"("Date analyzed: ";[DATE])");
    Line(R"("Model: ";[model])");
    Line(R"("Analysis type: ";[ANALYSIS])");
    Line(R"(" ")");
    Line(R"("Ploidy Mode: ";[PloidyMode])");
    // Without a reference the heading ends here, and WriteCvAndDnaIndex leaves out the index based
    // on it.
    if (reference_.empty()) return;
    Line(R"("Diploid Reference at ";)" + reference_);
    Keyword("Diploid Reference", reference_);
  }

  void WriteCycleTotals() {
    std::string text;
    std::vector<std::string> totals;
    for (int k = 0; k < cycle_count_; ++k) {
      // Ids come from the standard layout: cycle 1 has G1 8, G2 9 and S 10, which gives
      // T[1]=A[8,0]+A[9,0]+A[10,*].
      const int g1 = kFirstCycleId + k * kComponentsPerCycle;
      text += Format("T[%d]=A[%d,0]+A[%d,0]+A[%d,*];", k, g1, g1 + 1, g1 + 2);
      totals.push_back(Format("T[%d]", k));
      all_s_.push_back(Format("A[%d,*]", g1 + 2));
      // The lists for all cycles are filled above this test, so the diploid is in them but not in
      // the aneuploid ones. Without a diploid, both kinds hold the same terms.
      if (g1 == diploid_g1_) continue;
      aneuploid_totals_.push_back(totals.back());
      aneuploid_s_.push_back(all_s_.back());
    }
    // The sum goes last, after the values it adds: for two cycles it is T[2]=T[0]+T[1].
    text += Format("T[%d]=%s", cycle_count_, Join(totals, "+"));
    Line(text);
    // The assignments go to the sink as well, since the keyword expressions also refer to T.
    Keyword("AllCycleEventsTemp", text);
    Keyword("TotalSTemp", Join(all_s_, "+"));
  }

  void WriteCycle(int k) {
    const CellCycle& cycle = cycles_[k];
    const std::string label = definition_.GetPloidyLabel(k, LabelForm::kShort);
    Percent(definition_.GetPloidyLabel(k, LabelForm::kLong), label,
            Format("T[%d]*100/T[%d]", k, cycle_count_));
    // The inner quotes make the name a text in the equation language, not an expression.
    Keyword(label + "_Ploidy", Format(R"("%s")", definition_.GetPloidyName(k)));

    WritePeak(*cycle.g1, k);
    WritePeak(*cycle.g2, k);

    const std::string s_share = Format("A[%d,*]*100/T[%d]", cycle.s->id, k);
    const std::string ratio = MeanOf(cycle.g2->id) + "/" + MeanOf(cycle.g1->id);
    Line(Format(R"("   %s: ";%s;" %%   G2/G1: ";%s)", cycle.s->name, s_share, ratio));
    Keyword(AsKeyword(cycle.s->name), s_share);
    Keyword(label + "_G2G1Ratio", ratio);

    WriteCvAndDnaIndex(cycle.g1->id, label);

    // Without a fitted G2 the window ends where the G2 would be.
    const std::string from = CapitalMeanOf(cycle.g1->id);
    // With a linearity of 2 and no fitted G2, cycle 0 uses the window from M[5,0] to 2.00*M[5,0].
    const std::string to = WillBeFitted(*cycle.g2) ? CapitalMeanOf(cycle.g2->id)
                                                   : Format("%.2f*%s", model_.linearity(), from);
    const Background background = BackgroundBetween(from, to);
    // The nameless line sets the scratch value and must directly precede the percentage. Neither
    // goes into the report lines.
    Keyword({}, background.definition);
    Keyword(label + "_BAD", background.percent);
    Line(kEmptyLine);
  }

  void WritePeak(const CComponent& peak, int k) {
    const std::string share = Format("A[%d,0]*100/T[%d]", peak.id, k);
    Line(Format(R"("   %s: ";%s;" %% at ";%s)", peak.name, share, MeanOf(peak.id)));
    Keyword(AsKeyword(peak.name), share);
    Keyword(AsKeyword(peak.name) + "_Mean", MeanOf(peak.id));
  }

  void WriteCvAndDnaIndex(int g1, const std::string& label) {
    Keyword(label + "_CV", CvOf(g1));
    // This text does not pass through Format, so its percent sign is single, unlike the doubled
    // ones elsewhere.
    std::string line = R"("   %CV: ";)" + CvOf(g1);
    // The diploid measured against itself would give 1, so its index is left out.
    if (g1 != diploid_g1_) {
      const std::string index = IfDiploid(MeanOf(g1) + "/" + MeanOf(diploid_g1_));
      Keyword(label + "_DI", index);
      line += R"(;"   DI: ";)" + index;
    }
    Line(line);
    if (reference_.empty()) return;
    // The reference is a product, so it needs the brackets; without them its second factor would
    // multiply the result and not divide it.
    Value("   DI based on reference", label + "_REF_DI", Format("%s/(%s)", MeanOf(g1), reference_));
  }

  void WriteSPhaseTotals() {
    constexpr const char* kAneuploidS = "TotalAneuploidS";
    if (cycle_count_ == 1) {
      // The S phase of a single cycle has id 5 + 2 = 7. The aneuploid lists are empty if that
      // cycle is the diploid, and joining them would leave a division without operands. No report
      // line is written for this case.
      Keyword(kAneuploidS, "A[7,*]*100/T[0]");
    } else {
      const std::string events = Join(aneuploid_totals_, "+");
      // Aneuploid S is a share of the aneuploid cycles' events, whereas the fraction below relates
      // those events to all cycles.
      Percent("Total Aneuploid S-Phase", kAneuploidS,
              Format("(%s)*100/(%s)", Join(aneuploid_s_, "+"), events));
      Keyword("TotalAneuploidFraction", Format("(%s)*100/T[%d]", events, cycle_count_));
    }
    // Takes in the diploid S phase too, and is written for a single cycle as well.
    Percent("Total S-Phase", "TotalS", Format("(%s)*100/T[%d]", Join(all_s_, "+"), cycle_count_));
  }

  void WriteTotalBackground() {
    const Background background = BackgroundBetween(CapitalMeanOf(kFirstCycleId), "H[]");
    // Goes ahead of TotalBAD, which reads the scratch value set here.
    Keyword("TotalBADTemp", background.definition);
    // The report line carries the assignment in front of its text, so the scratch value is set
    // before the percentage in the same line uses it.
    Line(Format(R"(%s;"Total B.A.D.: ";%s;" %%  ";[BAD_INFO])", background.definition,
                background.percent));
    Keyword("TotalBAD", background.percent);
    Line(kEmptyLine);
  }

  void WriteStandard(int n) {
    const int id = kFirstStandardId + n;
    // Names count from 1 and ids from 2: n = 0 gives "Stnd1" for component 2.
    const std::string key = Format("Stnd%d", n + 1);
    const std::string share = ShareOfNonDebris(id);
    const std::string index = IfDiploid(CapitalMeanOf(id) + "/" + CapitalMeanOf(diploid_g1_));
    Line(PercentLine(Format("Stnd %d", n + 1), share) +
         Format(R"(;" at ";%s;"   DI: ";%s)", CapitalMeanOf(id), index));
    Keyword(key, share);
    Keyword(key + "_DI", index);
    Keyword(key + "_Mean", MeanOf(id));

    // The inverse of the index above: a standard at 25 and a diploid G1 at 50 give an index of 0.5
    // and a ratio of 2.
    const std::string ratio = IfDiploid(CapitalMeanOf(diploid_g1_) + "/" + CapitalMeanOf(id));
    Line(Format(R"("   Dip G1 Ratio: ";%s;"   %%CV: ";%s)", ratio, CvOf(id)));
    Keyword(key + "_DipG1Ratio", ratio);
  }

  void WriteApoptosis() {
    // Taken without the debris, like the shares of the standards, so it does not add up with the
    // summary's percentages.
    const std::string share = ShareOfNonDebris(kApoptosisId);
    Line(kEmptyLine);
    Line(PercentLine("Apoptosis", share) + R"(;"   Mean: ";)" + CapitalMeanOf(kApoptosisId));
    Keyword("Apoptosis", share);
    Keyword("Apoptosis_Mean", CapitalMeanOf(kApoptosisId));
    Line(kEmptyLine);
  }

  void WriteSummary() {
    // This share and the next are of the whole modeled area, debris included.
    Percent("Debris", "Debris", Format("A[%d,0]*100/A[*,*]", kDebrisId));
    Percent("Aggregates", "Aggregates", Format("A[%d,*]*100/A[*,*]", kAggregatesId));
    Value("Modeled events", "ModeledEvents", "p[0];A[*,*]");
    Value("All cycle events", "AllCycleEvents", Format("p[0];T[%d]", cycle_count_));
    // The 1 counts both ends: channels 50 to 149 are 149 - 50 + 1 = 100.
    Value("Cycle events per channel", "CycleEventsPerChannel",
          Format("p[0];T[%d]/(H[]-%s+1)", cycle_count_, CapitalMeanOf(kFirstCycleId)));
    Value("RCS", "RCS", "[RCS]");
    Keyword("LinearityFactor", "[LinearityFactor]");
  }

  const CModel& model_;
  const CModelDefinition& definition_;
  KeywordLineSink& keywords_;
  std::optional<ChannelSpan> shown_channels_;
  std::string reference_;
  // Declared after `definition_`, because members are initialized in the order of declaration and
  // this one is read from it.
  std::vector<CellCycle> cycles_;
  int cycle_count_;
  int diploid_g1_ = kNoDiploid;
  std::vector<std::string> lines_;
  // The terms of the sums over cycles.
  std::vector<std::string> all_s_;
  // Filled by WriteCycleTotals in step with the aneuploid totals, one entry for each cycle other
  // than the diploid.
  std::vector<std::string> aneuploid_s_;
  std::vector<std::string> aneuploid_totals_;
};

}  // namespace

bool CModel::BuildReportEquations(KeywordLineSink& keywords, const ReportSetup& setup) {
  // Tested before anything is removed, so a model with another layout keeps its equations. The
  // writer depends on the layout's fixed ids.
  if (!HasStandardLayout()) return false;
  definition_.RemoveAllEquations();
  // Write returns the lines by value, so they outlive the temporary writer during the loop. The
  // writer has finished reading the definition before the first equation is added.
  for (std::string& line : ReportWriter(*this, keywords, setup).Write()) {
    definition_.AddEquation(std::move(line));
  }
  return true;
}

bool CModel::BuildKeywordLines(KeywordLineSink& keywords, const ReportSetup& setup) const {
  if (!HasStandardLayout()) return false;
  // The returned lines are dropped; what counts is what the sink received. The stored equations
  // stay as they are.
  ReportWriter(*this, keywords, setup).Write();
  return true;
}

}  // namespace dravex
