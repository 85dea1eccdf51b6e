#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "equations/keywords/keyword_resolver.h"
#include "equations/language/compiler.h"
#include "equations/language/virtual_machine.h"
#include "model/definition/model_services.h"

namespace dravex {

class Archive;
class EquationBlock;
class EquationPage;

// Turns the results of a fit into texts. It holds two kinds of lines in the equation language:
//
//  - report lines, whose outputs fill the equations blocks of the page;
//  - keyword lines, "{NAME}{expression}", whose outputs become ANALYSIS keywords of the data file.
//
// All evaluations share one set of temporaries, so a line can use what an earlier one computed.
class CEquations final : public KeywordLineSink {
 public:
  static constexpr std::string_view kCompilationError = "Error in compilation";
  static constexpr std::string_view kEvaluationError = "Error in evaluation";

  // All three must outlive the object. Model and histogram are the fitter's; `program` is not used
  // during construction.
  CEquations(const CNonLin& fitter, CFM1P& data_file, const ProgramValues& program);

  // Not owned. Without a page the report lines are not evaluated.
  void SetPage(EquationPage* page) { page_ = page; }

  // The equation's output, or one of the two error texts. For an equation that is needed many
  // times, keep what Compile returns and pass it to Evaluate.
  std::string EvaluateText(std::string_view text) { return Evaluate(Compile(text)); }
  std::string Evaluate(const CompiledEquation& equation);

  // Refills the equations blocks and stores all keywords. It follows every fit.
  void Recalculate();

  // Report lines (report_lines.cpp).

  // Takes the lines of the model's definition. A line `#include "name"` stands for the lines of
  // that file in the model folder, and sends the lines after it to the next block.
  void LoadReportEquations();
  void ClearEquationObjects();
  void RelayoutEquationObjects();
  // Only the report lines are stored.
  void Serialize(Archive& archive);

  // Keyword lines (keyword_lines.cpp).

  void ClearKeywordLines() override { keyword_lines_.clear(); }
  void AddKeyword(std::string_view name, std::string_view expression) override;
  void AddComponentKeywords() override;
  void AddUserKeywords() override;
  // The expression that AddKeyword was given for this name; empty when there is none.
  std::string GetKeywordEquation(std::string_view name) const;
  const std::vector<std::string>& keyword_lines() const { return keyword_lines_; }

 private:
  struct ReportLine {
    std::string text;
    std::uint16_t block = 0;
  };

  void StoreBackgroundInfo();
  void ReadIncludeFile(std::string_view line, std::uint16_t block);
  void EvaluateReportLines();
  std::vector<EquationBlock*> Blocks() const;

  void AddKeywordLine(std::string_view name, std::string_view expression);
  void EvaluateKeywordLines();
  void AddProgramKeywords();

  // The fixed keyword lines of models made from templates (template_keywords.cpp).
  void AddStandardKeywordsForModel();
  void AddStandardKeywords();
  void AddBackgroundKeywords();

  const CNonLin& fitter_;
  const CModel& model_;
  CFM1P& data_file_;
  const ProgramValues& program_;
  EquationPage* page_ = nullptr;
  KeywordResolver keywords_;
  VirtualMachine machine_;
  std::vector<ReportLine> report_lines_;
  std::vector<std::string> keyword_lines_;
};

}  // namespace dravex
