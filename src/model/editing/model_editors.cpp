#include "model/editing/model_editors.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/editing/smart_model_definition.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr const char* kTreeDescription = "Edit the current model";

// What the keyword lines know of the components.
std::vector<std::pair<int, std::string>> IdsAndNames(const CModelDefinition& definition) {
  std::vector<std::pair<int, std::string>> components;
  for (const auto& component : definition.components()) {
    components.emplace_back(component->id, component->name);
  }
  return components;
}

struct LabelledCycle {
  std::string g1_name;
  PloidyClass ploidy;
};

std::vector<LabelledCycle> LabelledCycles(const CModelDefinition& definition) {
  const int count = definition.CountCellCycles();
  const std::vector<CellCycle> cycles = definition.Cycles();
  std::vector<LabelledCycle> labelled;
  labelled.reserve(count);
  for (int k = 0; k < count; ++k) {
    labelled.push_back({cycles[k].g1->name, definition.GetPloidyClass(k)});
  }
  return labelled;
}

// The keywords are named after the ploidy classes, which a model file does not hold. A cycle keeps
// the class of the one that was in its place, unless it has a new name that tells its own.
void ReclassifyCycles(CModelDefinition& definition, const std::vector<LabelledCycle>& before) {
  definition.RemoveAllPloidyClasses();
  const std::vector<LabelledCycle> now = LabelledCycles(definition);
  for (int k = 0; k < std::min(SizeOf(before), SizeOf(now)); ++k) {
    // Hypodiploid is the class of every name that tells nothing.
    if (now[k].g1_name == before[k].g1_name || now[k].ploidy == PloidyClass::kHypodiploid) {
      definition.SetPloidyClass(k, before[k].ploidy);
    }
  }
}

}  // namespace

FullModelEdit EditFullModel(CModel& model, ObjectEditor& editor, KeywordLineSink& keywords,
                            const ReportSetup& setup) {
  CModelDefinition& definition = model.definition();
  CSmartModelDefinition tree(model.GetName(), kTreeDescription);
  tree.SetString(property::kSmartFileName, model.GetName());
  tree.SetString(property::kSmartFilePath, model.GetModelFolder());
  tree.LoadFromModel(definition);
  if (!tree.Edit(editor)) return FullModelEdit::kCancelled;

  const auto components_before = IdsAndNames(definition);
  const std::vector<LabelledCycle> cycles_before = LabelledCycles(definition);
  tree.StoreToModel(definition);
  model.SetName(tree.GetStringProperty(property::kSmartFileName));
  model.SetModelFolder(tree.GetStringProperty(property::kSmartFilePath));
  if (IdsAndNames(definition) == components_before) return FullModelEdit::kConfirmed;

  ReclassifyCycles(definition, cycles_before);
  return model.BuildKeywordLines(keywords, setup) ? FullModelEdit::kConfirmedWithNewKeywords
                                                  : FullModelEdit::kConfirmed;
}

bool EditModelEquations(CModel& model, ObjectEditor& editor) {
  CSmartModelAllEquations equations;
  equations.LoadFromModel(model.definition());
  if (!equations.Edit(editor)) return false;
  equations.StoreToModel(model.definition());
  return true;
}

}  // namespace dravex
