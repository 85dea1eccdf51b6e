#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "analysis/automatic/cycle.h"

namespace dravex {

inline constexpr int kCustomTemplate = 0;
inline constexpr int kMaxManualCycles = 4;

// One cycle of a template.
struct CyclePattern {
  PloidyClass ploidy;
  G2MState g2m;
  SPhaseDependency s_phase;
};

// A common combination of cell cycles, in the order of their G1 channels.
struct ModelTemplate {
  std::string_view name;
  // A visible G2-M becomes an indistinct one when the settings force all to be dependent.
  std::vector<CyclePattern> cycles;
};

// By number. The first is "Custom", which has no cycles of its own.
std::span<const ModelTemplate> ModelTemplates();

// The numbers of "Custom" and of the templates with that many cycles, the plainest first.
std::vector<int> TemplatesOfferedFor(int cycle_count);

// The template of a model whose cycles have these classes, the diploid one first.
int DetectTemplate(std::span<const PloidyClass> ploidies);

// The number of a template that exists.
int TemplateNamed(std::string_view name);

}  // namespace dravex
