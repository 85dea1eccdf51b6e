/*
 * Runs compiled equations against the current fit and stores texts in the data file as analysis
 * keywords. Recalculate fixes the order: the background remark, report lines, keyword lines, then
 * the program's own values. One machine serves every run, so an earlier line can leave temporaries
 * for a later one.
 */
#include "equations/equations.h"

#include <optional>
#include <utility>

#include "datafiles/fm1p.h"
#include "model/definition/model.h"
#include "model/fitter/non_lin.h"

namespace dravex {

CEquations::CEquations(const CNonLin& fitter, CFM1P& data_file, const ProgramValues& program)
    : fitter_(fitter),
      model_(fitter.model()),
      data_file_(data_file),
      program_(program),
      keywords_(fitter, data_file, program) {
  AddStandardKeywordsForModel();
}

std::string CEquations::Evaluate(const CompiledEquation& equation) {
  if (equation.error) return std::string(kCompilationError);
  // The items are made anew for each run, from the fit as it stands now.
  const FitItems items(model_.definition(), fitter_.data(), fitter_.centroids());
  std::optional<std::string> output = machine_.Run(equation.code, items, keywords_);
  return output ? std::move(*output) : std::string(kEvaluationError);
}

void CEquations::Recalculate() {
  StoreBackgroundInfo();
  // The report lines go first: the keyword lines of template models read their temporaries.
  EvaluateReportLines();
  AddStandardKeywordsForModel();
  EvaluateKeywordLines();
  AddProgramKeywords();
}

// The remark beside the figure for background, aggregates and debris.
void CEquations::StoreBackgroundInfo() {
  const auto is_active = [this](int id) {
    const CComponent* component = model_.definition().FindComponent(id);
    return component && component->active;
  };
  std::string remark;
  // Each part brings its own leading space: both missing gives " no debris no aggs", both active
  // stores an empty text.
  if (!is_active(kDebrisId)) remark += " no debris";
  if (!is_active(kAggregatesId)) remark += " no aggs";
  data_file_.SetAnalysisKeyword("BAD_INFO", remark);
}

void CEquations::AddProgramKeywords() {
  for (KeywordMap::Entry& keyword : keywords_.ProgramKeywords()) {
    data_file_.SetAnalysisKeyword(std::move(keyword.key), std::move(keyword.value));
  }
}

}  // namespace dravex
