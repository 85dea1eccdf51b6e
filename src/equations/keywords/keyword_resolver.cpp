/*
 * Finds the text for a keyword reference in an equation and lists the program values that are
 * stored with a result. Both tasks read kProgramValues, whose rows join a reference name, a
 * storage name and a function that makes the text from the sources. The texts are made at each
 * call and not kept, so they follow the fitter, model, data file and settings. GetKeywordText goes
 * on from the table to the model's ranges and then to the data file's keywords.
 */
#include "equations/keywords/keyword_resolver.h"

#include <algorithm>
#include <initializer_list>

#include "datafiles/fm1p.h"
#include "equations/keywords/setting_names.h"
#include "equations/program_values.h"
#include "model/definition/model.h"
#include "model/fitter/non_lin.h"
#include "objectmodel/properties/smart_properties.h"
#include "objectmodel/utilities/number_formatter.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

using In = const KeywordResolver::Sources&;
using namespace auto_setting;

constexpr std::string_view kRange = "RANGE";
constexpr std::size_t kShortestRangeName = 8;

std::string Whole(int value) { return CNumberFormatter::IntToText(value); }
std::string Cut(double value) { return CNumberFormatter::DoubleToText(value, 2); }
std::string Rounded(double value, int decimals = 2) {
  return CNumberFormatter::DoubleToTextTrim(value, decimals);
}

// The index often comes from a stored setting, so it is checked before the list is read; one
// outside the list gives `otherwise`.
std::string Pick(int index, std::initializer_list<const char*> texts, const char* otherwise) {
  return IsIndexOf(texts, index) ? texts.begin()[index] : otherwise;
}

int IntSetting(In in, std::string_view name, int fallback) {
  return in.program.GetAutoAnalysisSettings().GetIntProperty(name, fallback);
}

double RealSetting(In in, std::string_view name, double fallback) {
  return in.program.GetAutoAnalysisSettings().GetDoubleProperty(name, fallback);
}

PeakFinderValues Peaks(In in) { return in.program.GetPeakFinderValues(); }
const AutoDebrisSettings& Debris(In in) { return in.model.auto_debris_settings(); }

// Null when the first cycle has no S phase; ModelShape and ModelCompartments each have an answer
// for that.
const CComponent* FirstSPhase(In in) {
  return in.model.definition().GetCycleComponent(0, CyclePhase::kS);
}

// Reports from other systems bring paths with backslashes.
std::string FileTitle(In in) {
  const std::string& path = in.data_file.histogram().source_path();
  // "C:\data\run.fcs" and "/data/run.fcs" both give "run.fcs". A path without a separator is
  // returned whole.
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string Date(In /*in*/) {
  // The clock is read once for both parts, so the day and the month cannot come from either side
  // of midnight.
  const TimePoint now = Host().clock.Now();
  return Whole(ToLocalTime(now).day) + FormatTime(now, "-%b-%Y");
}

std::string Time(In /*in*/) {
  const LocalTime now = ToLocalTime(Host().clock.Now());
  // The parts are not padded: five minutes and seven seconds past nine reads "9:5:7".
  return Format("%d:%d:%d", now.hour, now.minute, now.second);
}

std::string AnalysisText(In in) {
  // The texts stand in the order of the analysis state's numeric values, so a change to that
  // enumeration must be made here too.
  return Pick(static_cast<int>(in.program.GetAnalysisState()),
              {"Not analyzed", "Manual analysis", "Automatic analysis"}, "Unknown analysis state");
}

// A model's code starts with its number of cycles, and has the second one's ploidy further on.
std::string PloidyIndex(In in) {
  constexpr std::size_t kSecondPloidyPosition = 10;
  const std::string& code = in.model.GetName();
  // A code starting with 1, an empty one and one without a leading digit all give "0". For a
  // leading 2, the eleventh character decides: T gives "1", H gives "-1", and any other, or a
  // shorter code, falls through to "2". A leading 3 gives "3".
  if (code.empty() || code[0] == '1' || !IsDigit(code[0])) return "0";
  if (code[0] == '2' && code.size() > kSecondPloidyPosition) {
    if (code[kSecondPloidyPosition] == 'T') return "1";
    if (code[kSecondPloidyPosition] == 'H') return "-1";
  }
  return code.substr(0, 1);
}

bool IsGated(In in, int gate) {
  // The file type is tested first, so a gate is asked for only in list-mode data. Gates count from
  // zero here, while the keyword names count from one.
  return in.data_file.IsListMode() && in.data_file.GetGate(gate).enabled();
}

std::string GateParameters(In in, int index) {
  if (!IsGated(in, index)) return "Off";
  const CFMListMode& reader = in.data_file.list_mode();
  const CGateInfo& gate = reader.gate(index);
  return reader.GetParameterName(gate.x_parameter()) + " vs. " +
         reader.GetParameterName(gate.y_parameter());
}

std::string GatePercent(In in, int index) {
  const CFMListMode& reader = in.data_file.list_mode();
  // A gate that is off counts as zero percent, and the test of the event count keeps the division
  // below from having a zero divisor. With 2500 of 10000 events in the gate the value is 25.
  if (!IsGated(in, index) || reader.event_count() <= 0) return Rounded(0.0);
  return Rounded(static_cast<double>(reader.EventsInGate(index)) * 100.0 /
                 static_cast<double>(reader.event_count()));
}

std::string ShapeSetting(In in) {
  // The setting holds a position in this list, so the order of the texts must stay as it is.
  return Pick(IntSetting(in, kSPhaseShape, 0), {"Rectangle", "Trapezoid", "Polynomial"}, "Unknown");
}

std::string PloidyModeSetting(In in) {
  return Pick(IntSetting(in, kPloidyMode, 0),
              {"First cycle is diploid", "Based on external reference", "Based on standard 1",
               "Based on standard 2"},
              "");
}

// Reads the shape from the model's own component, where ShapeSetting reads it from the automatic
// analysis settings; the two can differ. A component code other than the two tested here counts as
// a rectangle.
std::string ModelShape(In in) {
  const CComponent* s_phase = FirstSPhase(in);
  if (!s_phase) return "Unknown";
  if (s_phase->code == ComponentCode::kTrapezoid) return "Trapezoid";
  return s_phase->code == ComponentCode::kPolynomial ? "Polynomial" : "Rectangle";
}

std::string ModelCompartments(In in) {
  const CComponent* s_phase = FirstSPhase(in);
  return Whole(s_phase ? s_phase->num_compartments : 1);
}

// One row of the table. The function is a plain pointer, so a lambda in the table cannot capture
// anything and takes all it needs from its argument. Those that choose between two literals must
// name std::string as their return type, or they would return const char* and not fit the pointer.
struct ProgramValue {
  std::string_view reference;  // Its name in equations, in any case; empty for none.
  std::string_view keyword;    // The name it is stored under; empty for none.
  std::string (*text)(In);
};

// clang-format off
constexpr ProgramValue kProgramValues[] = {
    {"FILE", "DV_FILE", FileTitle},
    {"FILEPATH", "DV_FILEPATH", [](In in) { return in.program.GetDataFolder(); }},
    {"MODEL", "DV_MODEL", [](In in) { return in.model.GetName(); }},
    {"RCS", "DV_RCS", [](In in) { return Rounded(in.fitter.rcs(), 3); }},
    {"VERSION", "DV_VERSION", [](In in) { return Rounded(in.program.GetReportVersion()); }},
    {"DATE", "DV_DATE", Date},
    {"TIME", "DV_TIME", Time},
    {"REPORT", "DV_REPORT", [](In in) { return in.program.GetReportPath(); }},
    {"REPORTPATH", "DV_REPORTPATH", [](In in) { return in.program.GetReportFolder(); }},
    {"ANALYSIS", "DV_ANALYSIS", AnalysisText},
    {"", "DV_PLOIDYINDEX", PloidyIndex},
    {"", "DV_USERLOGIN", [](In) { return Host().profile.GetString(kLoginSection, kUserNameKey); }},
    {"GATE1", "DV_GATE1", [](In in) { return GateParameters(in, 0); }},
    {"", "DV_GATE1_PERCENT", [](In in) { return GatePercent(in, 0); }},
    {"GATE2", "DV_GATE2", [](In in) { return GateParameters(in, 1); }},
    {"", "DV_GATE2_PERCENT", [](In in) { return GatePercent(in, 1); }},
    {"", "DV_GATE3", [](In in) { return GateParameters(in, 2); }},
    {"", "DV_GATE3_PERCENT", [](In in) { return GatePercent(in, 2); }},
    {"", "DV_AUTODEBRIS_RESOLUTION", [](In in) { return Whole(Debris(in).resolution); }},
    {"", "DV_AUTODEBRIS_FIRSTCUT", [](In in) { return Whole(Debris(in).first_cut); }},
    {"", "DV_AUTODEBRIS_SECONDCUT", [](In in) { return Whole(Debris(in).second_cut); }},
    {"", "DV_AUTODEBRIS_THIRDCUT", [](In in) { return Whole(Debris(in).third_cut); }},
    {"", "CF_PF_STATE",
     [](In in) -> std::string { return Peaks(in).is_default ? "Default" : "User-defined"; }},
    {"", "CF_PF_LOWCV", [](In in) { return Cut(Peaks(in).low_cv); }},
    {"", "CF_PF_HIGHCV", [](In in) { return Cut(Peaks(in).high_cv); }},
    {"", "CF_PF_RISE", [](In in) { return Cut(Peaks(in).rel_height); }},
    {"", "CF_PF_PCNTSTART", [](In in) { return Cut(Peaks(in).pcnt_start_channel); }},
    {"", "CF_PF_CC", [](In in) { return Cut(Peaks(in).cc_threshold); }},
    {"", "CF_AUTODEBRIS", [](In in) -> std::string {
       // Only the value 1 means on here and for the aggregates, and 1 is also the fallback.
       return IntSetting(in, kAutoDebris, 1) == 1 ? "AutoDebris" : "Debris Off"; }},
    {"", "CF_AUTOAGGREGATE", [](In in) -> std::string {
       return IntSetting(in, kAutoAggregates, 1) == 1 ? "AutoAggregates" : "Aggregates Off"; }},
    {"", "CF_APOPTOSIS", [](In in) -> std::string {
       // Unlike the two settings above, any value but zero means on, and the fallback is off.
       return IntSetting(in, kApoptosis, 0) != 0 ? "Apoptosis On" : "Apoptosis Off"; }},
    {"", "CF_NUMSTANDARDS", [](In in) { return Whole(in.model.number_of_standards()); }},
    {"", "CF_G2G1RATIO", [](In in) { return Cut(RealSetting(in, kLinearity, 2.0)); }},
    {"", "CF_SPHASE_DI_THRESHOLD",
     [](In in) { return Rounded(RealSetting(in, kSPhaseDIThreshold, 1.3)); }},
    {"", "CF_SPHASE_SHAPE", ShapeSetting},
    {"", "CF_SPHASE_COMPARTMENTS",
     [](In in) { return Whole(IntSetting(in, kSPhaseCompartments, 1)); }},
    {"", "CF_G2M_THRESHOLD", [](In in) { return Cut(RealSetting(in, kG2MThreshold, 15.0)); }},
    {"", "CF_TET_RANGE", [](In in) { return Rounded(RealSetting(in, kTetraploidSlop, 6.0)); }},
    {"PloidyMode", "CF_PLOIDY_MODE", PloidyModeSetting},
    {"DipToStdRatio", "CF_PLOIDY_DIP_STD_RATIO",
     [](In in) { return Rounded(RealSetting(in, kDiploidToStandardRatio, 1.0)); }},
    {"ExtRefMean", "CF_EXTERNAL_REFERENCE_MEAN",
     [](In in) { return Rounded(RealSetting(in, kExternalReferenceMean, -1.0)); }},
    {"", "CF_MOD_S_SHAPE", ModelShape},
    {"", "CF_MOD_S_COMPARTMENTS", ModelCompartments},
    {"MODELPATH", "", [](In in) { return in.model.GetModelFolder(); }},
    {"LinearityFactor", "", [](In in) { return Cut(in.model.linearity()); }},
    {"AUTONAMEREPORT", "", [](In in) { return in.program.GetAutomaticReportName(); }},
};
// clang-format on

}  // namespace

KeywordResolver::KeywordResolver(const CNonLin& fitter, const CFM1P& data_file,
                                 const ProgramValues& program)
    : sources_{fitter, fitter.model(), data_file, program} {}

std::string KeywordResolver::GetKeywordText(std::string_view name) const {
  for (const ProgramValue& value : kProgramValues) {
    // Rows without a reference name hold an empty text there. Without the first test an empty name
    // would match such a row and return an unrelated value.
    if (!name.empty() && EqualsNoCase(name, value.reference)) return value.text(sources_);
  }
  if (std::optional<std::string> part = FindRangePart(name)) return *part;
  if (std::optional<std::string> keyword = FindFileKeyword(name)) return *keyword;
  // Reached only when neither a range nor a file keyword fitted. "RANGE1", with six characters,
  // gives "Error", while "RANGE1WIDTH" is long enough to be returned as it stands.
  if (Contains(name, kRange) && name.size() < kShortestRangeName) return "Error";
  return std::string(name);
}

std::vector<KeywordMap::Entry> KeywordResolver::ProgramKeywords() const {
  std::vector<KeywordMap::Entry> keywords;
  for (const ProgramValue& value : kProgramValues) {
    // Rows such as MODELPATH serve references only and are not stored.
    if (value.keyword.empty()) continue;
    keywords.push_back({std::string(value.keyword), value.text(sources_)});
  }
  return keywords;
}

// "RANGE", the position of one of the model's ranges, and "LEFT", "RIGHT" or "NAME".
std::optional<std::string> KeywordResolver::FindRangePart(std::string_view name) const {
  // The comparison is case-sensitive, unlike that of the table's references: "range1LEFT" is not
  // taken for a range.
  if (!name.starts_with(kRange)) return std::nullopt;
  name.remove_prefix(kRange.size());
  // In "RANGE12LEFT" the digits end at 2, which leaves "12" as the position and "LEFT" as the
  // part. When nothing but digits follows, the search returns npos, and the minimum turns that
  // into the length of the text.
  const std::size_t digits = std::min(name.find_first_not_of("0123456789"), name.size());
  const CModRange* range = sources_.model.definition().GetRange(StrToInt(name.substr(0, digits)));
  // No result here is not an error yet: the caller goes on to look for a file keyword of the same
  // name.
  if (!range) return std::nullopt;
  const std::string_view part = name.substr(digits);
  if (part == "LEFT") return Whole(range->x_pos);
  // The right end is the last channel inside the range: a start of 100 and a size of 50 give 149.
  if (part == "RIGHT") return Whole(range->x_pos + range->size - 1);
  if (part == "NAME") return range->name;
  return std::nullopt;
}

std::optional<std::string> KeywordResolver::FindFileKeyword(std::string_view name) const {
  const CFM& file = sources_.data_file;
  if (!file.is_open()) return std::nullopt;
  std::optional<std::string> text = file.GetKeyword(name);
  // A TEXT keyword hides an ANALYSIS keyword of the same name. The test is whether it exists, so
  // one with an empty value is still the answer.
  return text ? text : file.GetAnalysisKeyword(name);
}

}  // namespace dravex
