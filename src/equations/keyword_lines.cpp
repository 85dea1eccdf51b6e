/*
 * Keeps keyword lines as single strings of the form "{name}{expression}" and evaluates them in the
 * order they were added. The adding methods put a prefix before the name that tells its source.
 * EvaluateKeywordLines splits each string at its braces, runs the expression and stores the output
 * under the name.
 */
#include <utility>

#include "datafiles/fm1p.h"
#include "equations/equations.h"
#include "equations/keywords/keyword_prefixes.h"
#include "equations/program_values.h"
#include "equations/user_equations.h"
#include "model/definition/model.h"
#include "objectmodel/utilities/string_tokenizer.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

// The other lines are there only to set temporaries.
bool IsStoredName(std::string_view name) { return name.size() > 1 && !Contains(name, "Temp"); }

}  // namespace

void CEquations::AddKeywordLine(std::string_view name, std::string_view expression) {
  keyword_lines_.push_back(Format("{%s}{%s}", name, expression));
}

void CEquations::AddKeyword(std::string_view name, std::string_view expression) {
  // An empty name becomes one space, which IsStoredName rejects, so such a line is evaluated only
  // for its temporaries.
  AddKeywordLine(name.empty() ? " " : Format("%s%s", keyword_prefix::kAnalysis, name), expression);
}

void CEquations::AddComponentKeywords() {
  for (const auto& component : model_.definition().components()) {
    if (!component->active) continue;
    // A component "G1" with id 3 gives C_G1_AREA the expression "p[4];A[3,*]", and its details
    // M[3,0], M[3,1] and so on.
    const std::string stem = keyword_prefix::kComponent + component->name + "_";
    AddKeywordLine(stem + "AREA", Format("p[4];A[%d,*]", component->id));
    const int details = GetDetailCountForType(component->code, component->num_compartments);
    for (int detail = 0; detail < details; ++detail) {
      AddKeywordLine(stem + GetDetailName(component->code, detail),
                     Format("M[%d,%d]", component->id, detail));
    }
  }
}

void CEquations::AddUserKeywords() {
  const CDVAllUserEquations* equations = program_.GetUserEquations();
  if (!equations) return;
  for (const CDVUserEquation* equation : equations->GetChildren<CDVUserEquation>()) {
    const std::string name = equation->GetEquationName();
    if (!name.empty()) AddKeywordLine(keyword_prefix::kUser + name, equation->GetEquationText());
  }
}

std::string CEquations::GetKeywordEquation(std::string_view name) const {
  // The closing brace in the search text keeps a name from matching a longer one that begins with
  // it.
  const std::string start = Format("{%s%s}{", keyword_prefix::kAnalysis, name);
  for (const std::string& line : keyword_lines_) {
    if (line.starts_with(start)) return line.substr(start.size(), line.size() - start.size() - 1);
  }
  return {};
}

void CEquations::EvaluateKeywordLines() {
  for (const std::string& line : keyword_lines_) {
    CStringTokenizer fields(line, "{}");
    std::string name = fields.NextToken();
    // The expression runs even when its name is not stored, because later lines may read what it
    // sets.
    std::string output = EvaluateText(fields.NextToken());
    if (IsStoredName(name)) data_file_.SetAnalysisKeyword(std::move(name), std::move(output));
  }
}

}  // namespace dravex
