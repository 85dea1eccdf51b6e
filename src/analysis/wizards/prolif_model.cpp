// The model of the Proliferation Wizard, its report lines and its keyword lines.

#include <cmath>
#include <string>

#include "analysis/wizards/prolif_wizard.h"
#include "analysis/wizards/wizard_model.h"
#include "model/definition/model.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// The lower boundary stays at this value in a new model, because the detail that takes it is
// fixed.
constexpr double kBackgroundLowerBoundary = 10.0;
// A starting value, since the lower SD floats; ApplyBackground puts it back on every adjustment.
constexpr double kBackgroundLowerSd = 22.5;
// Marker heights alternate so that neighbours differ: the parent at 70, id 2 at 60, id 3 at 70.
constexpr int kParentMarkerHeight = 70;
constexpr int kEvenMarkerHeight = 60;
constexpr int kOddMarkerHeight = 70;

using Wizard = CProlifWizard;

// A generation's share of its precursors: one cell of generation g came from 2^(g-1) halvings.
int Divisor(int id) { return 1 << (id - 1); }

// Generation ids run without a gap, so with a first id of 2 and five generations the last id is 6.
int LastGenerationId(const ProlifSettings& settings) {
  return Wizard::kFirstGenerationId + settings.generations - 1;
}

// There is no lower bound check: an id below the first generation also passes, so callers hand in
// generation ids.
bool IsModelled(int id, const ProlifSettings& settings) {
  return id - Wizard::kFirstGenerationId < settings.generations;
}

// The SD of a generation follows the parent's, or lies on the line between the background's
// lower SD and the parent's when cytokinesis is asymmetric.
void TieGenerationSd(CDetail& sd, const ProlifSettings& settings) {
  // Code and component must change together. The detail number is the same in both cases, so the
  // component id alone decides whether the tie points into the background or the parent.
  const bool interpolated = settings.interpolates_sds();
  sd.depend_code = interpolated ? DependCode::kInterpolate : DependCode::kDependent;
  sd.depend_component_id = interpolated ? Wizard::kBackgroundId : Wizard::kParentId;
  sd.depend_detail_id = kSdDetail;
}

void TieGenerationMean(CDetail& mean, const ProlifSettings& settings) {
  // Written for both options, so that adjusting a model can turn a floating mean back into a
  // dependent one and the other way round.
  mean.depend_code =
      settings.option == ProlifOption::kFloating ? DependCode::kFloating : DependCode::kDependent;
  // Negative because a generation lies below the one it is tied to: with the parent at 200 and a
  // spacing of 30, the first generation is at 170 and the second at 140.
  mean.add = -settings.spacing;
}

// "T[5]=A[3,*]+A[4,*]" and "T[6]=A[3,*]/4+A[4,*]/8": the cells from the start of true
// proliferation on, and their precursors. Without such generations both are 0: an empty sum would
// not compile, and T[5] and T[6] would keep what the last sample left in them.
std::string UpperGenerationsLine(const ProlifSettings& settings, bool precursors) {
  std::string line = precursors ? "T[6]=" : "T[5]=";
  const int last = LastGenerationId(settings);
  // With ids 2 to 6 modelled and a start at 8, the line becomes "T[5]=0" or "T[6]=0".
  if (settings.start_generation > last) return line + "0";
  for (int id = settings.start_generation; id <= last; ++id) {
    if (id > settings.start_generation) line += "+";
    line += precursors ? Format("A[%d,*]/%d", id, Divisor(id)) : Format("A[%d,*]", id);
  }
  return line;
}

// The wizard's own colours decide, whatever the profile keeps under these names.
CComponent& AddComponent(CModelDefinition& definition, ComponentFields fields,
                         const Wizard::Colors& colors) {
  // The component id doubles as the index into the colour table, unchecked here, so a new
  // component needs a colour slot of its own.
  fields.color = colors[fields.id];
  CComponent& component = definition.AddComponent(fields);
  component.color = colors[fields.id];
  component.hatch = kNoHatch;
  return component;
}

void AddBackground(CModelDefinition& definition, const ProlifSettings& s,
                   const Wizard::Colors& colors) {
  // The component is added even when the background is switched off, with no compartment.
  // ApplyBackground can then switch it on later without having to create it.
  CComponent& background = AddComponent(definition,
                                        {.id = Wizard::kBackgroundId,
                                         .active = s.background,
                                         .name = "Background",
                                         .code = ComponentCode::kRectangle,
                                         .num_compartments = s.background ? 1 : 0},
                                        colors);
  AddOwnDetail(background, "Lower boundary", DependCode::kFixed, kBackgroundLowerBoundary,
               EstimateSource::kUserEntered);
  AddOwnDetail(background, "Lower SD", DependCode::kFloating, kBackgroundLowerSd,
               EstimateSource::kUserEntered);
  // The upper edge and its SD follow the parent's mean and SD, so the rectangle reaches up to the
  // parent wherever the user puts it. The tie goes by id, as the parent is not yet added at this
  // point.
  AddTiedDetail(background, "Upper boundary", DependCode::kDependent,
                {Wizard::kParentId, kMeanDetail});
  AddTiedDetail(background, "Upper SD", DependCode::kDependent, {Wizard::kParentId, kSdDetail});
}

void AddParent(CModelDefinition& definition, const ProlifSettings& s,
               const Wizard::Colors& colors) {
  CComponent& parent = AddComponent(definition,
                                    {.id = Wizard::kParentId,
                                     .active = true,
                                     .name = "Parent",
                                     .code = ComponentCode::kGaussian,
                                     .range_id = 0,
                                     .num_compartments = 1},
                                    colors);
  AddOwnDetail(parent, "Mean", DependCode::kFixed, s.parent_position, EstimateSource::kUserEntered);
  // Floating is the state for an SD that is not locked; ApplyParentSd runs afterwards and fixes it
  // when the settings say so.
  AddOwnDetail(parent, "SD", DependCode::kFloating, s.parent_sd, EstimateSource::kOutsideIn);
}

// Every generation, modelled or not, each a spacing below the one before.
void AddGenerations(CModelDefinition& definition, const ProlifSettings& s,
                    const Wizard::Colors& colors) {
  const bool floating = s.option == ProlifOption::kFloating;
  // Creating every id up front means that a later change in the number of generations needs no new
  // components: UpdateExistingModel switches compartments between 0 and 1.
  for (int id = Wizard::kFirstGenerationId; id <= Wizard::kLastGenerationId; ++id) {
    CComponent& generation = AddComponent(definition,
                                          {.id = id,
                                           .active = true,
                                           .name = Format("Generation %d", id),
                                           .code = ComponentCode::kGaussian,
                                           .range_id = floating ? id - 1 : kNoRange,
                                           .num_compartments = IsModelled(id, s) ? 1 : 0},
                                          colors);
    // Each mean hangs on the id before it, which makes a chain that begins at the parent. Moving
    // the parent therefore moves all dependent generations along with it.
    AddTiedDetail(generation, "Mean", DependCode::kDependent, {id - 1, kMeanDetail});
    AddTiedDetail(generation, "SD", DependCode::kDependent, {Wizard::kParentId, kSdDetail});
    // The two calls replace the plain ties made above with the ones the settings ask for.
    // Adjusting a model uses the same two functions, so new and adjusted models get the same ties.
    TieGenerationMean(*generation.GetDetail(kMeanDetail), s);
    TieGenerationSd(*generation.GetDetail(kSdDetail), s);
  }
}

// One range on the parent, and one a spacing further down for each generation.
void AddRanges(CModelDefinition& definition, const ProlifSettings& s,
               const Wizard::Colors& colors) {
  const bool floating = s.option == ProlifOption::kFloating;
  // Truncating before halving keeps a range no wider than the spacing. A spacing of 35.7 gives a
  // half width of 17 and a size of 34, so with the parent at 200 its range starts at 183.
  const int half_width = TruncateToInt(s.spacing) / 2;
  definition.AddRange({.id = 0,
                       .used = true,
                       .name = "Parent",
                       .x_pos = TruncateToInt(s.parent_position) - half_width,
                       .y_pos = kParentMarkerHeight,
                       .size = 2 * half_width,
                       .color = colors[Wizard::kParentId]});
  // Ranges exist for all generations too, and stay unused unless the means float. Range ids are
  // one below the component ids, which leaves 0 for the parent and must match the range_id set in
  // AddGenerations.
  for (int id = Wizard::kFirstGenerationId; id <= Wizard::kLastGenerationId; ++id) {
    // Measured from the parent and truncated at the end, so rounding does not add up from one
    // generation to the next. With a parent at 200, a spacing of 35.7 and a half width of 17, id 2
    // starts at 147.3, stored as 147.
    const double left = s.parent_position - (id - 1) * s.spacing - half_width;
    definition.AddRange({.id = id - 1,
                         .used = floating && IsModelled(id, s),
                         .name = Format("Gen%d", id),
                         .x_pos = TruncateToInt(left),
                         .y_pos = id % 2 == 0 ? kEvenMarkerHeight : kOddMarkerHeight,
                         .size = 2 * half_width,
                         .color = colors[id]});
  }
}

// All cells without the background, which is component 0. It is the base of the parent's and the
// generations' percentages.
constexpr const char* kTotalLine = "T[0]=A[*,*]-A[0,0]";
// The divisors agree with Divisor(): 400 cells of id 3 count as 100 precursors. T[1] has to be set
// before the next line adds it into T[3].
constexpr const char* kFirstPrecursorsLine =
    "T[1]=A[1,*]+A[2,*]/2+A[3,*]/4+A[4,*]/8+A[5,*]/16+A[6,*]/32";
// T[3], the precursors, counts the parent and the generations up to the tenth however many are
// modelled, so that the proliferation index and the fractions mean the same for every model.
constexpr const char* kLaterPrecursorsLine =
    "T[2]=A[7,*]/64+A[8,*]/128+A[9,*]/256+A[10,*]/512;T[3]=T[1]+T[2]";

}  // namespace

// The components must be in place before ApplyParentSd, which looks the parent up by id and does
// nothing when it is missing. The equations come last and are written from the settings, not read
// back from the components.
void CProlifWizard::BuildNewModel(CModel& model, KeywordLineSink& keywords, int channels) const {
  CModelDefinition& definition = StartEmptyModel(model, kProlifModelName);
  AddBackground(definition, settings_, colors_);
  AddParent(definition, settings_, colors_);
  AddGenerations(definition, settings_, colors_);
  ApplyParentSd(definition);
  AddRanges(definition, settings_, colors_);
  FinishModel(model, keywords, channels);
}

// Adjusts the components in place instead of rebuilding them, so colours and range widths stay as
// the model has them. A component, detail or range that cannot be found is skipped, and the rest
// is still updated.
void CProlifWizard::UpdateExistingModel(CModel& model, KeywordLineSink& keywords,
                                        int channels) const {
  const ProlifSettings& s = settings_;
  const bool floating = s.option == ProlifOption::kFloating;
  CModelDefinition& definition = model.definition();
  ApplyBackground(definition);
  ApplyParentSd(definition);

  CComponent* parent = definition.FindComponent(kParentId);
  CModRange* parent_range = parent ? definition.GetRange(parent->range_id) : nullptr;
  if (CDetail* mean = parent ? parent->GetDetail(kMeanDetail) : nullptr) {
    // The mean is fixed in a new model, so no fit would carry the new position over; estimate and
    // result are both set to it.
    mean->estimated_value = mean->final_value = s.parent_position;
  }
  if (parent_range) {
    // Recentres the range by its own size, which may differ from the width AddRanges would give
    // it: size 40 and position 200 give a start of 180.
    parent_range->x_pos = TruncateToInt(s.parent_position) - parent_range->size / 2;
  }

  // Generation ranges follow directly after the parent's. If the parent has range 0, id 2 has
  // range 1; if the parent has range 3, id 2 has range 4. Without a parent the count starts from
  // 0.
  const int first_range = parent ? parent->range_id : 0;
  for (int id = kFirstGenerationId; id <= kLastGenerationId; ++id) {
    CComponent* generation = definition.FindComponent(id);
    if (!generation) continue;
    generation->num_compartments = IsModelled(id, s) ? 1 : 0;
    const int range_id = first_range + id - 1;
    CModRange* range = definition.GetRange(range_id);
    // Needs the compartment count set above: a range is used when the means float and its
    // generation is modelled.
    if (range) range->used = floating && generation->num_compartments == 1;
    // Generations that are not modelled keep their range id while the means float; the used flag
    // and the empty compartment keep them out.
    generation->range_id = floating && range ? range_id : kNoRange;
    // The ties are redone for all generations found, modelled or not, because option, spacing and
    // cytokinesis may each have changed since the model was made.
    if (CDetail* mean = generation->GetDetail(kMeanDetail)) TieGenerationMean(*mean, s);
    if (CDetail* sd = generation->GetDetail(kSdDetail)) TieGenerationSd(*sd, s);
  }
  FinishModel(model, keywords, channels);
}

// Needed when a model is adjusted; a new one gets the same values in AddBackground. The lower SD
// goes back to its starting value, so an earlier fit does not carry over.
void CProlifWizard::ApplyBackground(CModelDefinition& definition) const {
  CComponent* background = definition.FindComponent(kBackgroundId);
  if (!background) return;
  background->active = settings_.background;
  background->num_compartments = settings_.background ? 1 : 0;
  if (CDetail* lower_sd = background->GetDetail(kLowerSdDetail)) {
    lower_sd->estimated_value = lower_sd->final_value = kBackgroundLowerSd;
  }
}

// Locked, the SD is fixed at the user's value; unlocked, it floats and is estimated from outside
// in. The value in the settings is written in both cases, as the final SD or as the start. New and
// adjusted models both pass through here.
void CProlifWizard::ApplyParentSd(CModelDefinition& definition) const {
  CComponent* parent = definition.FindComponent(kParentId);
  CDetail* sd = parent ? parent->GetDetail(kSdDetail) : nullptr;
  if (!sd) return;
  const bool locked = settings_.lock_sd;
  sd->depend_code = locked ? DependCode::kFixed : DependCode::kFloating;
  sd->estimate_source = locked ? EstimateSource::kUserEntered : EstimateSource::kOutsideIn;
  sd->estimated_value = sd->final_value = settings_.parent_sd;
}

void CProlifWizard::FinishModel(CModel& model, KeywordLineSink& keywords, int channels) const {
  // An adjusted model still has its old report, and the new lines are appended, so without this
  // step the report would appear twice.
  model.definition().RemoveAllEquations();
  BuildReportEquations(model.definition(), channels);
  BuildKeywordLines(keywords);
}

void CProlifWizard::BuildKeywordLines(KeywordLineSink& keywords) const {
  const ProlifSettings& s = settings_;
  keywords.ClearKeywordLines();
  // The lines without a keyword name assign the T[] values that the ratios below read, so they
  // have to stay in front. T[1] must also come before T[2] and T[3].
  keywords.AddKeyword("", kTotalLine);
  keywords.AddKeyword("", kFirstPrecursorsLine);
  keywords.AddKeyword("", kLaterPrecursorsLine);
  keywords.AddKeyword("", UpperGenerationsLine(s, false));
  keywords.AddKeyword("", UpperGenerationsLine(s, true));
  keywords.AddKeyword("PROLIF_INDEX", "T[0]/T[3]");
  keywords.AddKeyword("UPPER_GEN_PROLIF_INDEX", "T[5]/T[6]");
  keywords.AddKeyword("NONPROLIF_FRACTION", "A[1,0]/T[3]");
  keywords.AddKeyword("PRECURSOR_FREQUENCY", "p[6];T[6]/T[3]");
  keywords.AddKeyword("DIVISION_ERROR", "M[2,1]/M[1,1]");
  keywords.AddKeyword("GEN_SPACING", "M[1,0]-M[2,0]");
  // The inner quotes make the value literal text in the expression, as with the labels of the
  // report.
  keywords.AddKeyword("START_TRUE_PROLIFERATION", Format("\"%d\"", s.start_generation));
  keywords.AddKeyword("PROLIF_CYTOKINESIS", s.interpolates_sds() ? "\"On\"" : "\"Off\"");
  keywords.AddKeyword("PROLIF_PARENT", "A[1,0]*100/T[0]");
  keywords.AddKeyword("PROLIF_PARENT_MEAN", "M[1,0]");
  // Stops at the last modelled generation. As the list was cleared first, reducing five
  // generations to three leaves no lines behind for the two dropped.
  for (int id = kFirstGenerationId; id <= LastGenerationId(s); ++id) {
    const std::string name = Format("PROLIF_GEN%d", id);
    keywords.AddKeyword(name, Format("A[%d,0]*100/T[0]", id));
    keywords.AddKeyword(name + "_MEAN", Format("M[%d,0]", id));
  }
  keywords.AddComponentKeywords();
  keywords.AddUserKeywords();
}

// The report sets the same T[] values as the keyword lines, from the same strings, but spreads
// them between the printed lines. Each assignment has to stay above the first line that reads it:
// T[0] before the percentages, T[3] before the proliferation index, T[5] and T[6] before the upper
// generation figures.
void CProlifWizard::BuildReportEquations(CModelDefinition& definition, int channels) const {
  const ProlifSettings& s = settings_;
  const auto add = [&](std::string line) { definition.AddEquation(std::move(line)); };
  add(s.interpolates_sds() ? "\"Proliferation Wizard Cytokinesis Model\""
                           : "\"Proliferation Wizard Basic Model\"");
  add(kTotalLine);
  add("\"File: \";[FILE]");
  add("\"Date acquired: \";[$DATE]");
  add("\"Date analyzed: \";[DATE]");
  add(kFirstPrecursorsLine);
  add("\"Parent: \";A[1,0]*100/T[0];\" %\";\" at \";M[1,0]");
  add(UpperGenerationsLine(s, false));
  add(UpperGenerationsLine(s, true));
  for (int id = kFirstGenerationId; id <= LastGenerationId(s); ++id) {
    // For id 3 this gives "Generation 3: ";A[3,0]*100/T[0];" %";" at ";M[3,0], the share of cells
    // without background and the fitted mean.
    add(Format("\"Generation %d: \";A[%d,0]*100/T[0];", id, id) + "\" %\";\" at \";" +
        Format("M[%d,0]", id));
  }
  // T[3] is completed here, and the index and the nonproliferative fraction below divide by it.
  add(kLaterPrecursorsLine);
  add("\"Proliferation Index: \";T[0]/T[3]");
  add("\"Nonproliferative Fraction: \";A[1,*]/T[3]");
  add("\"Division Error Index: \";M[2,1]/M[1,1]");
  add("\"Spacing of generations: \";M[1,0]-M[2,0]");
  add("\"\"");
  add(Format("\"For cells at generation >= %d:\"", s.start_generation));
  add("\"Upper Generation P.I.: \";T[5]/T[6]");
  add("\"Precursor Frequency: \";p[6];T[6]/T[3]");
  add("\"\"");
  // The base here is A[*,*], which includes the background, whereas the shares above are taken
  // from T[0], which leaves it out. The percentages therefore need not add up to 100.
  if (s.background) add("\"Background: \";A[0,0]*100/A[*,*];\" %\"");
  add(Format("\"Number of Cells Analyzed: \";p[0];s[0,%d]", channels));
  add("\"Reduced Chi-Square: \";[RCS]");
}

}  // namespace dravex
