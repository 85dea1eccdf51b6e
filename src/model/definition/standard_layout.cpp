// Builds the standard layout: five fixed components, then three for each cell cycle.
#include <algorithm>
#include <cstdint>
#include <string>

#include "model/definition/model.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// These defaults are in place as soon as the layout is built. SetInitialEstimates may replace them
// later, but a debris or single peak component whose range is unused keeps them.
constexpr double kDebrisRate = 0.05;
constexpr double kStickiness = 0.9;
constexpr double kSinglePeakSd = 2.0;

// Heights of the range markers, staggered so that neighbours do not cover each other.
constexpr int kMarkerStep = 10;
// AddCyclePeak takes the range count modulo this. Four ranges exist before the first cycle, so its
// G1 marker gets level 4 % 3 = 1 and height 60 + 10 = 70, and its G2 marker level 2 and height 25
// + 20 = 45.
constexpr int kMarkerLevels = 3;
constexpr int kDebrisMarkerHeight = 20;
constexpr int kG2MarkerHeight = 25;
constexpr int kStandardMarkerHeight = 30;
constexpr int kApoptosisMarkerHeight = 40;
constexpr int kG1MarkerHeight = 60;

// Appends a component under the next id, in the colour that goes with its name.
CComponent& AddNext(CModelDefinition& definition, ComponentFields fields) {
  const ComponentColor look = CModelDefinition::GetDefaultComponentColor(fields.name);
  // The id is the component's place in the order of the Add calls. Ids such as kDebrisId and
  // kFirstCycleId rely on that order, so moving a call renumbers what follows it.
  fields.id = definition.GetComponentCount();
  fields.color = look.color;
  fields.hatch = look.hatch;
  return definition.AddComponent(fields);
}

// Appends a component of one compartment with the range that estimates it.
CComponent& AddWithRange(CModelDefinition& definition, const std::string& name, ComponentCode code,
                         RangeFields range) {
  // The id is taken before either part is added, so the component can name a range that does not
  // exist yet. Nothing may add a range between here and AddRange, or the two would no longer
  // match.
  range.id = definition.GetRangeCount();
  CComponent& component = AddNext(definition, {.active = range.used,
                                               .name = name,
                                               .code = code,
                                               .range_id = range.id,
                                               .num_compartments = 1});
  // The component has to come first, because AddNext is what finds the colour that both share.
  range.color = component.color;
  definition.AddRange(range);
  return component;
}

// Names the component itself as the one it depends on. Details are later found by index, so the
// order of these calls is part of a component's layout.
void AddOwnDetail(CComponent& component, DependCode code, double value,
                  EstimateSource source = EstimateSource::kOutsideIn) {
  component.AppendDetail({.depend_code = code,
                          .depend_component_id = component.id,
                          .estimate_source = source,
                          .estimated_value = value,
                          .final_value = value});
}

// A position and an SD, each `multiply` times that of the peak `anchor`.
struct Following {
  int anchor = 0;
  // Stored with the details as a factor and not applied here: position and sd must already be the
  // finished starting values.
  double multiply = 1.0;
  double position = 0.0;
  double sd = 0.0;
  // Applies to the position alone; the SD is kDependent whatever stands here.
  DependCode position_code = DependCode::kDependent;
};

void AddFollowingDetails(CComponent& component, const Following& following) {
  const auto add = [&](DependCode code, int anchor_detail, double value) {
    component.AppendDetail({.depend_code = code,
                            .depend_component_id = following.anchor,
                            .depend_detail_id = anchor_detail,
                            .multiply = following.multiply,
                            .estimated_value = value,
                            .final_value = value});
  };
  add(following.position_code, kMeanDetail, following.position);
  add(DependCode::kDependent, kSdDetail, following.sd);
}

void AddDebris(CModelDefinition& definition, bool on, ChannelSpan channels) {
  CComponent& debris = AddWithRange(definition, "Debris", ComponentCode::kAutoDebris,
                                    {.used = on,
                                     .name = "Debris",
                                     .x_pos = channels.first,
                                     .y_pos = kDebrisMarkerHeight,
                                     .size = channels.last,
                                     .type_of_estimate = TypeOfEstimate::kDebris});
  AddOwnDetail(debris, DependCode::kFixed, channels.first);
  AddOwnDetail(debris, DependCode::kFixed, kDebrisRate, EstimateSource::kUserEntered);
  AddOwnDetail(debris, DependCode::kFixed, channels.last);
}

void AddAggregates(CModelDefinition& definition, bool on, ChannelSpan channels, double linearity) {
  // Aggregates have no range. Switched off, they still take an id but get zero compartments, which
  // makes SetInitialEstimates pass over them.
  CComponent& aggregates = AddNext(definition, {.active = on,
                                                .name = "Aggregates",
                                                .code = ComponentCode::kAutoAggregate,
                                                .num_compartments = on ? 1 : 0});
  AddOwnDetail(aggregates, DependCode::kFixed, channels.first);
  AddOwnDetail(aggregates, DependCode::kFixed, kStickiness);
  AddOwnDetail(aggregates, DependCode::kFixed, channels.last);
  // A linearity of 1.96 gives 0.98. Marked as entered by the user, this value survives
  // SetInitialEstimates, while the details above get theirs from AggregateStart.
  AddOwnDetail(aggregates, DependCode::kFixed, linearity / 2, EstimateSource::kUserEntered);
}

// A standard or the apoptosis peak, with its range over one of the valid peaks.
void AddSinglePeak(CModelDefinition& definition, const std::string& name, RangeFields range,
                   const PeakList& peaks, int peak_index) {
  const int channel = peaks.GetValidPeakChannel(peak_index);
  range.size = peaks.GetValidPeakWidth(peak_index);
  // The subtraction is done in 64 bits and then saturated, so it cannot overflow. A peak at
  // channel 100 with width 9 gets a range that starts at 100 - 4 = 96.
  range.x_pos = SaturateToInt(std::int64_t{channel} - range.size / 2);
  CComponent& peak = AddWithRange(definition, name, ComponentCode::kGaussian, range);
  AddOwnDetail(peak, DependCode::kFloating, channel);
  AddOwnDetail(peak, DependCode::kFloating, kSinglePeakSd);
}

// A G1 or a G2 without its details, with a range one SD to each side.
CComponent& AddCyclePeak(CModelDefinition& definition, const std::string& name, bool on,
                         int position, double sd, int lowest_marker) {
  // At least one channel, so the range is never narrower than two. Position 200 and SD 3.4 give a
  // half width of 3, a start of 197 and a size of 6.
  const std::int64_t half_width = std::max(RoundHalfAway(sd), 1);
  const int level = definition.GetRangeCount() % kMarkerLevels;
  return AddWithRange(definition, name, ComponentCode::kGaussian,
                      {.used = on,
                       .name = name,
                       .x_pos = SaturateToInt(position - half_width),
                       .y_pos = lowest_marker + level * kMarkerStep,
                       .size = SaturateToInt(2 * half_width)});
}

// A NaN fails the comparison and becomes 1.0 as well, whereas std::max(sd, 1.0) would pass it on.
double AtLeastOneChannel(double sd) { return sd >= 1.0 ? sd : 1.0; }

ComponentCode CodeOf(SPhaseShape shape) {
  if (shape == SPhaseShape::kRectangle) return ComponentCode::kRectangle;
  return shape == SPhaseShape::kTrapezoid ? ComponentCode::kTrapezoid : ComponentCode::kPolynomial;
}

}  // namespace

// Has to run before AddCycle, since ids are counted from the emptied definition. Ploidy classes
// are not cleared here; RebuildStandardModel does that itself.
void CModel::BuildDefaultComponents(const PeakList& peaks, const StandardNames& standard_names) {
  definition_.RemoveAllComponents();
  definition_.RemoveAllRanges();
  definition_.RemoveAllEquations();

  AddDebris(definition_, auto_debris_, peaks.SearchedChannels());
  AddAggregates(definition_, auto_aggregates_, peaks.SearchedChannels(), linearity_);
  // Unused standards are added too, switched off, so that Apoptosis and the cycles keep the same
  // ids however many standards are in use.
  for (int n = 0; n < kMaxStandards; ++n) {
    const std::string& label = standard_names[n];
    // A label names the range only. The component keeps its plain name, by which AddNext looks up
    // the colour.
    AddSinglePeak(definition_, Format("Standard %d", n + 1),
                  {.used = n < number_of_standards_,
                   .name = label.empty() ? Format("Stnd%d", n + 1) : label,
                   .y_pos = kStandardMarkerHeight + n * kMarkerStep},
                  peaks, n);
  }
  // Takes the first valid peak after those of the standards in use: with one standard that is
  // index 1.
  AddSinglePeak(definition_, "Apoptosis",
                {.used = apoptosis_, .name = "Apop", .y_pos = kApoptosisMarkerHeight}, peaks,
                number_of_standards_);
}

void CModel::AddCycle(const CycleLayout& cycle) {
  // Counted before the new G1 is added, so the count is the index of the coming cycle.
  definition_.SetPloidyClass(definition_.CountCellCycles(), cycle.ploidy);
  const double g1_position = cycle.g1_position;
  const double g2_position = cycle.g2m_position;
  const double g1_sd = AtLeastOneChannel(cycle.g1_sd);
  // The ratio multiplies the SD as given, before the minimum applies: 0.8 with ratio 2 gives a G1
  // SD of 1.0 and a G2 SD of 1.6, not 2.0.
  const double g2_sd = AtLeastOneChannel(cycle.g2_g1_ratio * cycle.g1_sd);

  CComponent& g1 = AddCyclePeak(definition_, cycle.name + " G1", true, cycle.g1_position, g1_sd,
                                kG1MarkerHeight);
  AddOwnDetail(g1, DependCode::kFloating, g1_position);
  AddOwnDetail(g1, DependCode::kFloating, g1_sd);

  CComponent& g2 = AddCyclePeak(definition_, cycle.name + " G2", cycle.g2m_active,
                                cycle.g2m_position, g2_sd, kG2MarkerHeight);
  // G1 must already exist, as its id is the anchor. The references g1 and g2 are read after more
  // components are added, so AddComponent must return ones that stay valid.
  AddFollowingDetails(g2, {g1.id, cycle.g2_g1_ratio, g2_position, g2_sd, cycle.g2m_dependency});

  const int compartments = std::clamp(cycle.s_phase_compartments, 0, kMaxCompartments);
  CComponent& s =
      AddNext(definition_, {.active = cycle.s_phase_active,
                            .name = cycle.name + " S",
                            .code = CodeOf(cycle.s_phase_shape),
                            .num_compartments = cycle.s_phase_active ? compartments : 0});
  AddFollowingDetails(s, {g1.id, 1.0, g1_position, g1_sd});
  // S ends up with four details: a position and SD that follow G1, then a pair for the G2 side.
  // That second pair can hang on G1 through the ratio, which ReadCycle asks for when the diploid
  // G2 is hidden.
  if (cycle.s_phase_depends_on_g1) {
    AddFollowingDetails(s, {g1.id, cycle.g2_g1_ratio, g2_position, g2_sd});
  } else {
    AddFollowingDetails(s, {g2.id, 1.0, g2_position, g2_sd});
  }
}

}  // namespace dravex
