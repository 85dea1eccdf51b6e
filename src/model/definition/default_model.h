#pragma once

#include "model/definition/model_definition.h"

namespace dravex {

// Fills `definition` with what a new model starts from: one diploid cycle without debris or
// aggregates, ten ranges, the fit settings and a short report.
void BuildDefaultDefinition(CModelDefinition& definition);

}  // namespace dravex
