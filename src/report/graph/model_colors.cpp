/*
 * Runs the colour dialog on a copy of the model's component colours and writes the result back on
 * acceptance. The user's profile holds the defaults: it supplies a draw mode the model lacks, and
 * is filled or cleared by the two helpers, for the components of this model.
 */
#include "report/graph/model_colors.h"

#include "model/definition/model_definition.h"
#include "platform/host/host.h"
#include "report/objects/report_dialogs.h"

namespace dravex {
namespace {

void StoreDefaults(const CModelDefinition& model) {
  // The batch has a name so that it lives until the function returns and spans the draw mode as
  // well.
  const Profile::Batch batch(Host().profile);
  for (const auto& component : model.components()) {
    CModelDefinition::SaveComponentColor(component->name, component->color, component->hatch);
  }
  Host().profile.WriteInt(kColorsSection, kDrawModeKey, model.drawing().draw_mode);
}

void RemoveDefaults(const CModelDefinition& model) {
  const Profile::Batch batch(Host().profile);
  for (const auto& component : model.components()) {
    CModelDefinition::RemoveComponentColor(component->name);
  }
  Host().profile.RemoveKey(kColorsSection, kDrawModeKey);
}

}  // namespace

bool EditModelColors(CModelDefinition& model, UserGroup user, ReportDialogs& dialogs) {
  int& draw_mode = model.drawing().draw_mode;
  // Zero or less means that no mode is set yet. The profile's mode, or transparent, then goes into
  // the model through the reference.
  if (draw_mode <= 0) {
    draw_mode = Host().profile.GetInt(kColorsSection, kDrawModeKey, ModelDrawing::kTransparent);
  }
  ModelColors shown{.opaque = draw_mode == ModelDrawing::kOpaque};
  for (const auto& component : model.components()) {
    shown.items.push_back({component->name, component->color, component->hatch});
  }
  const std::optional<ModelColors> edited = dialogs.EditColors(shown);
  if (!edited) return false;
  const int chosen_mode = edited->opaque ? ModelDrawing::kOpaque : ModelDrawing::kTransparent;
  // The profile is the user's own, so whoever is logged in may clear the defaults in it. The
  // colours on the page stay as they are.
  if (edited->reset_all) {
    draw_mode = chosen_mode;
    RemoveDefaults(model);
    return true;
  }
  // This comes after the reset, which therefore works for a model without components too.
  if (model.components().empty()) return false;

  draw_mode = chosen_mode;
  for (std::size_t i = 0; i < model.components().size(); ++i) {
    // Items are matched by position, not by name, so the dialog must keep their order and number;
    // at() throws if one is lacking.
    model.components()[i]->color = edited->items.at(i).color;
    model.components()[i]->hatch = edited->items.at(i).hatch;
  }
  // Others are not asked at all. Declining still keeps the new colours in this model.
  if (user == UserGroup::kAdministrator &&
      Host().prompts.Confirm("Do you want to apply these color settings to all models?")) {
    StoreDefaults(model);
  }
  return true;
}

}  // namespace dravex
