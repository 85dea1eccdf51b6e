/*
 * Answers the report objects' requests for user input with Qt dialogs. It has no data members, so
 * nothing is remembered between calls: what a dialog starts from comes in through the arguments,
 * and the outcome is the return value, which is empty after Cancel.
 */
#pragma once

#include "report/objects/report_dialogs.h"

namespace dravex {

// Runs each dialog modally over the window in front.
class QtReportDialogs final : public ReportDialogs {
 public:
  std::optional<Color> ChooseColor(Color color) override;
  std::optional<StyledFont> ChooseFont(const StyledFont& style) override;
  std::optional<StyledText> EditText(const StyledText& text, FlashComments comments) override;
  std::optional<ArrowStyle> EditArrow(const ArrowStyle& style) override;
  std::optional<ScaleSettings> EditScales(const ScaleSettings& settings,
                                          bool two_parameters) override;
  std::optional<ModelColors> EditColors(const ModelColors& colors) override;
  std::optional<double> ChooseZoom(double factor) override;
  std::optional<std::string> EditKeywords(const std::string& text, const CFM* source,
                                          KeywordBlock& block) override;
};

}  // namespace dravex
