// The models made from templates have fixed component ids: debris 0 and 8, the diploid G1, G2 and S
// 1 to 3, two aneuploid cycles 4 to 6 and 10 to 12, an extra population 13 and aggregates 14. Their
// report lines leave the areas of the three cycles in T[0] to T[2], and the sum of those in T[3].

#include <initializer_list>

#include "equations/equations.h"
#include "model/definition/model.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

struct FixedKeyword {
  const char* name;
  const char* expression;
};

constexpr FixedKeyword kFixedKeywords[] = {
    {"DIPLOID", "T[0]*100/T[3]"},
    {"DIPG0G1", "A[1,0]*100/T[0]"},
    {"DIPG2M", "A[2,0]*100/T[0]"},
    {"DIPS", "A[3,*]*100/T[0]"},
    {"DIPCV", "m[1,1]*100/m[1,0]"},
    {"DIPG1MEAN", "m[1,0]"},
    {"DIPG2MEAN", "m[2,0]"},
    {"DIPG1G2RATIO", "m[2,0]/m[1,0]"},
    {"ANEUPLOID1", "T[1]*100/(T[3])"},
    {"AN1G0G1", "A[4,0]*100/T[1]"},
    {"AN1G2M", "A[5,0]*100/T[1]"},
    {"AN1S", "A[6,*]*100/T[1]"},
    {"AN1CV", "M[4,1]*100/M[4,0]"},
    {"AN1G1MEAN", "M[4,0]"},
    {"AN1G2MEAN", "M[5,0]"},
    {"AN1G1G2RATIO", "m[5,0]/m[4,0]"},
    {"AN1DI", "M[4,0]/M[1,0]"},
    {"ANEUPLOID2", "T[2]*100/(T[3])"},
    {"AN2G0G1", "A[10,0]*100/T[2]"},
    {"AN2G2M", "A[11,0]*100/T[2]"},
    {"AN2S", "A[12,*]*100/T[2]"},
    {"AN2CV", "m[10,1]*100/m[10,0]"},
    {"AN2G1MEAN", "M[10,0]"},
    {"AN2G2MEAN", "M[11,0]"},
    {"AN2G1G2RATIO", "m[11,0]/m[10,0]"},
    {"AN2DI", "M[10,0]/M[1,0]"},
    {"TOTS", "(A[3,*]+A[6,*]+A[12,*])*100/T[3]"},
    {"EXTRAPOP", "A[13,0]*100/A[*,*]"},
    {"DEBRIS", "(A[0,0]+A[8,0])*100/A[*,*]"},
    {"AGGS", "A[14,*]*100/A[*,*]"},
    {"TOTAL", "A[*,*]"},
    {"RCS", "[RCS]"},
};

// Peaks that a template may or may not have.
struct OptionalPeak {
  const char* name;
  const char* component;
};

constexpr OptionalPeak kOptionalPeaks[] = {
    {"APOP", "Other/Apoptosis"},
    {"STANDARD1", "Standard 1"},
    {"STANDARD2", "Standard 2"},
};

// The curves that count as background.
constexpr const char* kAllBackground = "T[9]=Y[0,@]+Y[8,@]+Y[14,@]";
constexpr const char* kDebrisOnly = "T[9]=Y[0,@]+Y[8,@]";

// Windows of channels.
constexpr const char* kDiploidCycle = "M[1,0],M[2,0]";
constexpr const char* kDiploidToItsDouble = "M[1,0],2*M[1,0]";
constexpr const char* kSecondCycle = "M[4,0],M[5,0]";
constexpr const char* kThirdCycle = "M[10,0],M[11,0]";
constexpr const char* kTwoCycles = "M[1,0],M[5,0]";
constexpr const char* kThreeCycles = "M[1,0],M[11,0]";

std::string_view TemplateKind(std::string_view model_name) {
  for (const std::string_view kind : {"DIP", "TET", "AN1", "AN2"}) {
    if (Contains(model_name, kind)) return kind;
  }
  return "DIP";
}

}  // namespace

void CEquations::AddStandardKeywordsForModel() {
  const std::string& name = model_.GetName();
  const bool from_template = name.starts_with("F_") || name.starts_with("P_");
  if (from_template && !model_.HasStandardLayout()) AddStandardKeywords();
}

void CEquations::AddStandardKeywords() {
  ClearKeywordLines();
  for (const FixedKeyword& keyword : kFixedKeywords) AddKeyword(keyword.name, keyword.expression);
  for (const OptionalPeak& peak : kOptionalPeaks) {
    const CComponent* component =
        model_.definition().FindComponentByName(peak.component, NameMatch::kContains);
    if (!component) continue;
    AddKeyword(peak.name, Format("a[%d,0]*100/(a[*,*]-a[0,*]-a[8,*])", component->id));
    AddKeyword(Format("%sMEAN", peak.name), Format("M[%d,0]", component->id));
  }
  AddBackgroundKeywords();
}

// The percentage of the events in a window that the background curves account for.
void CEquations::AddBackgroundKeywords() {
  const auto add = [this](const char* curves, const char* window,
                          std::initializer_list<const char*> names) {
    AddKeyword("", ReplaceAll(curves, "@", window));
    for (const char* name : names) AddKeyword(name, Format("T[9]*100/S[%s]", window));
  };

  const std::string_view kind = TemplateKind(model_.GetName());
  if (kind == "DIP") {
    add(kAllBackground, kDiploidCycle, {"TOTALBAD", "DIPBAD"});
    add(kDebrisOnly, kDiploidCycle, {"SDEBRIS"});
    return;
  }
  const char* all_cycles = kind == "AN2" ? kThreeCycles : kTwoCycles;
  add(kAllBackground, kind == "TET" ? kDiploidToItsDouble : kDiploidCycle, {"DIPBAD"});
  add(kAllBackground, kSecondCycle, {"ANPBAD"});
  if (kind == "AN2") add(kAllBackground, kThirdCycle, {"ANP2BAD"});
  add(kAllBackground, all_cycles, {"TOTALBAD"});
  add(kDebrisOnly, all_cycles, {"SDEBRIS"});
}

}  // namespace dravex
