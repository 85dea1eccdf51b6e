/*
 * Builds and updates a DNA histogram model made of a G0G1 peak, a G2M peak tied to it by a ratio,
 * an S-phase between them, and optional debris and aggregates. SyncSheet edits a copy of the
 * wizard's settings, hands parts of it back as pages are left and the whole of it at Finish;
 * MakeModel then either builds a new definition or adjusts the present one. Both routes end in
 * FinishModel, which rewrites the report equations and keyword lines from the same settings. Those
 * texts refer to components by literal number, so they depend on the ids under which the
 * components are added. CheckG0G1Range compares the G1 range with the peaks found and may move the
 * range or lock G0G1 where it was last.
 */
#include "analysis/wizards/synch_wizard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/peaks/find_peaks.h"
#include "analysis/wizards/wizard_model.h"
#include "model/definition/model.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kVersion = 1;
constexpr int kRangeHalfWidth = 8;
constexpr int kDebrisMarkerHeight = 30;
constexpr int kG1MarkerHeight = 50;
constexpr int kDebrisLowerOffset = 5;
constexpr int kDebrisUpperOffset = 55;
constexpr int kAggregatesTopMargin = 10;
constexpr double kDebrisRate = 0.05;
constexpr double kStickiness = 0.9;
constexpr int kSPhaseHatch = 2;
// The sum of the G0G1, G2M and S-phase terms, which becomes T[0], the denominator of the phase
// percentages. Debris and aggregates are left out, so they don't dilute those percentages. The
// literals 5, 6 and 7 must agree with the ids given to the three components.
constexpr const char* kPhases = "(a[5,0]+a[6,0]+a[7,*])";

using Wizard = CSynchWizard;

// A negative bound means "not set" and is derived from the data: with the first shown channel at
// 10, the lower bound becomes 15 and the upper one 65. Zero counts as a real bound.
int DebrisLower(const SyncSettings& s, const WizardWork& work) {
  return s.debris_lower < 0 ? work.first_shown_channel() + kDebrisLowerOffset : s.debris_lower;
}
int DebrisUpper(const SyncSettings& s, const WizardWork& work) {
  return s.debris_upper < 0 ? work.first_shown_channel() + kDebrisUpperOffset : s.debris_upper;
}

// The look is taken from a named default rather than from the component's own name, which lets the
// spare components borrow the colour of the aggregates.
CComponent& AddComponent(CModelDefinition& definition, ComponentFields fields,
                         std::string_view look_of) {
  const ComponentColor look = CModelDefinition::GetDefaultComponentColor(look_of);
  fields.color = look.color;
  return definition.AddComponent(fields);
}

// Switches G0G1 between its two modes, for new and existing models alike. Adjusting floats the
// mean and SD and attaches the G1 range; locking fixes both and detaches the range. Both details
// must already exist, since the pointers are used unchecked.
void SetG0G1Details(CComponent& g0g1, const SyncSettings& s) {
  const bool adjust = s.mode == G0G1Mode::kAdjust;
  // Indexed by detail number, so the mean must stay detail 0 and the SD detail 1, as in the
  // report's m[5,0] and m[5,1].
  const double values[] = {s.g1_channel, s.g1_sd};
  for (const int index : {kMeanDetail, kSdDetail}) {
    CDetail& detail = *g0g1.GetDetail(index);
    detail.depend_code = adjust ? DependCode::kFloating : DependCode::kFixed;
    detail.estimated_value = detail.final_value = values[index];
  }
  g0g1.range_id = adjust ? Wizard::kG1Range : kNoRange;
}

ComponentCode ShapeOf(const SyncSettings& s) {
  return s.shape == SyncShape::kTrapezoids ? ComponentCode::kTrapezoid : ComponentCode::kRectangle;
}

int SpacingCode(const SyncSettings& s) { return s.spacing == SyncSpacing::kExponential ? 1 : 0; }

void AddRanges(CModelDefinition& definition, const SyncSettings& s, ChannelSpan debris) {
  // The range is added even when debris is off, merely marked unused. UpdateExistingModel needs it
  // there to switch debris on later.
  definition.AddRange({.id = Wizard::kDebrisRange,
                       .used = s.debris,
                       .name = "Debris",
                       .x_pos = debris.first,
                       .y_pos = kDebrisMarkerHeight,
                       .size = debris.last - debris.first,
                       .type_of_estimate = TypeOfEstimate::kDebris,
                       .color = CModelDefinition::GetDefaultComponentColor("Debris").color});
  // Centred on the whole channel of G1: a channel of 50.7 truncates to 50, so the range starts at
  // 42 and is 16 wide, ending at 58.
  definition.AddRange({.id = Wizard::kG1Range,
                       .used = true,
                       .name = "G1",
                       .x_pos = TruncateToInt(s.g1_channel) - kRangeHalfWidth,
                       .y_pos = kG1MarkerHeight,
                       .size = 2 * kRangeHalfWidth,
                       .color = CModelDefinition::GetDefaultComponentColor("G0G1").color});
}

// Its bounds are fixed at the debris range; the upper one is stored as the range's width.
void AddDebris(CModelDefinition& definition, const SyncSettings& s, ChannelSpan debris) {
  CComponent& component = AddComponent(definition,
                                       {.id = Wizard::kDebrisId,
                                        .active = s.debris,
                                        .name = "Debris",
                                        .code = ComponentCode::kAutoDebris,
                                        .range_id = Wizard::kDebrisRange,
                                        .num_compartments = 1},
                                       "Debris");
  AddOwnDetail(component, "Lower Bnd", DependCode::kFixed, debris.first);
  AddOwnDetail(component, "Rate Const", DependCode::kFixed, kDebrisRate,
               EstimateSource::kUserEntered);
  AddOwnDetail(component, "Upper Bnd", DependCode::kFixed, debris.last - debris.first);
}

// The aggregates, and the spare components that keep the cycle at its fixed ids.
void AddAggregates(CModelDefinition& definition, const SyncSettings& s, const WizardWork& work) {
  // Switched off, the component stays in the model with no compartments, so its id remains taken
  // and a later update can switch it on again.
  CComponent& aggregates = AddComponent(definition,
                                        {.id = Wizard::kAggregatesId,
                                         .active = s.aggregates,
                                         .name = "Aggregates",
                                         .code = ComponentCode::kAutoAggregate,
                                         .num_compartments = s.aggregates ? 1 : 0},
                                        "Aggregates");
  AddOwnDetail(aggregates, "Lower Bnd", DependCode::kFixed, work.first_shown_channel());
  AddOwnDetail(aggregates, "Stickiness", DependCode::kFixed, kStickiness);
  AddOwnDetail(aggregates, "Upper Bnd", DependCode::kFixed,
               work.last_shown_channel() - kAggregatesTopMargin);
  // Half the G2M to G0G1 ratio, so a ratio of 2.0 gives 1.0 and 1.9 gives 0.95.
  // UpdateExistingModel applies the same rule when the ratio changes.
  AddOwnDetail(aggregates, "Linearity", DependCode::kFixed, s.ratio / 2,
               EstimateSource::kUserEntered);

  for (int id = Wizard::kAggregatesId + 1; id < Wizard::kG0G1Id; ++id) {
    AddComponent(definition, {.id = id, .name = "Spare", .code = ComponentCode::kGaussian},
                 "Aggregates");
  }
}

// Never off the data.
void CentreOn(CModRange& range, int channel, int channels) {
  // The floor of 0 keeps the bounds of std::clamp in order when the range is wider than the data;
  // such a range starts at 0. With 256 channels and a size of 16 the highest start is 240, so a
  // peak at 250 gives 240 instead of 242, and a peak at 5 gives 0 instead of -3.
  const int highest = std::max(channels - range.size, 0);
  range.x_pos = std::clamp(channel - range.size / 2, 0, highest);
}

// The fit starts from the estimates, which must be where the peak was last seen.
void LockWhereLastSeen(CComponent& g0g1) {
  for (const int index : {kMeanDetail, kSdDetail}) {
    CDetail& detail = *g0g1.GetDetail(index);
    detail.depend_code = DependCode::kFixed;
    detail.estimated_value = detail.final_value;
  }
  g0g1.range_id = kNoRange;
}

// G0G1, a G2M at the ratio to it, and an S-phase between the two.
void AddCycle(CModelDefinition& definition, const SyncSettings& s) {
  CComponent& g0g1 = AddComponent(definition,
                                  {.id = Wizard::kG0G1Id,
                                   .active = true,
                                   .name = "G0G1",
                                   .code = ComponentCode::kGaussian,
                                   .num_compartments = 1},
                                  "G0G1");
  AddOwnDetail(g0g1, "Mean", DependCode::kFloating, s.g1_channel);
  AddOwnDetail(g0g1, "SD", DependCode::kFloating, s.g1_sd);
  // Must follow the two additions above, because it looks the details up. It replaces the floating
  // codes when the mode is locked.
  SetG0G1Details(g0g1, s);

  CComponent& g2m = AddComponent(definition,
                                 {.id = Wizard::kG2MId,
                                  .active = true,
                                  .name = "G2M",
                                  .code = ComponentCode::kGaussian,
                                  .num_compartments = 1},
                                 "G2M");
  // Mean and SD are both multiplied by the ratio, which keeps the CV of G2M equal to that of G0G1.
  // A mean of 50 with SD 2 and a ratio of 1.9 gives 95 and 3.8, both 4 percent.
  AddTiedDetail(g2m, "Mean", DependCode::kDependent, {Wizard::kG0G1Id, kMeanDetail, s.ratio},
                s.g1_channel * s.ratio);
  AddTiedDetail(g2m, "SD", DependCode::kDependent, {Wizard::kG0G1Id, kSdDetail, s.ratio},
                s.ratio * s.g1_sd);

  CComponent& s_phase = AddComponent(definition,
                                     {.id = Wizard::kSPhaseId,
                                      .active = true,
                                      .name = "S-Phase",
                                      .code = ShapeOf(s),
                                      .num_compartments = s.compartments,
                                      .special_code = SpacingCode(s),
                                      .hatch = kSPhaseHatch},
                                     "S-Phase");
  // Four ties describe the two edges of the S-phase: first mean and SD of G0G1, then those of G2M.
  // It has no position of its own and follows the peaks during a fit.
  AddTiedDetail(s_phase, "Mean", DependCode::kDependent, {Wizard::kG0G1Id, kMeanDetail});
  AddTiedDetail(s_phase, "SD", DependCode::kDependent, {Wizard::kG0G1Id, kSdDetail});
  AddTiedDetail(s_phase, "Mean", DependCode::kDependent, {Wizard::kG2MId, kMeanDetail});
  AddTiedDetail(s_phase, "SD", DependCode::kDependent, {Wizard::kG2MId, kSdDetail});
}

}  // namespace

// A product that would fall past the data is shown at the last channel. Fractions within the last
// channel are kept, since the limit is kLastChannel + 1.
double CSynchWizard::G2MChannel(double g1_channel, double ratio) {
  const double channel = g1_channel * ratio;
  return channel >= kLastChannel + 1 ? kLastChannel : channel;
}

bool CSynchWizard::ShowSheet(WizardDialogs& dialogs, const WizardWork& work, bool can_edit) {
  // The sheet works on its own copy of the settings, and the complete copy comes back through
  // Finish only if the dialog returns true.
  SyncSheet sheet(*this, work, can_edit);
  if (!dialogs.RunSyncSheet(sheet)) return false;
  sheet.Finish();
  return true;
}

void CSynchWizard::MakeModel(const WizardWork& work) const {
  if (settings_.start == WizardStart::kAdjustModel) {
    UpdateExistingModel(work);
  } else {
    BuildNewModel(work);
  }
}

void CSynchWizard::ResetToDefaults(const WizardWork& work) {
  const SyncSettings defaults;
  const bool active = active_;
  settings_ = defaults;
  active_ = active;
  // The first valid peak is taken as G1. With no valid peak the default channel stays.
  if (work.peaks.valid_count() > 0) settings_.g1_channel = work.peaks.GetValidPeakChannel(0);
  settings_.ratio = work.model.linearity();
  // Stored as explicit channels, so from here on the bounds no longer follow the first shown
  // channel of other data.
  settings_.debris_lower = work.first_shown_channel() + kDebrisLowerOffset;
  settings_.debris_upper = work.first_shown_channel() + kDebrisUpperOffset;
}

// Accepts a model by its name alone and then prepares the settings for adjusting it. The fitted
// G0G1 position and SD are read back, so that an update starts from the last fit and not from
// older settings. If the component or a detail is missing, the matching setting keeps its value.
bool CSynchWizard::CheckCurrentModel(const CModel& model) {
  if (model.GetName() != kSyncModelName) {
    Host().prompts.Tell(
        {"The Sync Wizard can't edit this model. It was not created by the wizard"});
    return false;
  }
  settings_.start = WizardStart::kAdjustModel;
  const CComponent* g0g1 = model.definition().FindComponent(kG0G1Id);
  const CDetail* mean = g0g1 ? g0g1->GetDetail(kMeanDetail) : nullptr;
  const CDetail* sd = g0g1 ? g0g1->GetDetail(kSdDetail) : nullptr;
  if (mean) settings_.g1_channel = ToTwoDecimals(mean->final_value);
  if (sd) settings_.g1_sd = ToTwoDecimals(sd->final_value);
  return true;
}

void CSynchWizard::BuildNewModel(const WizardWork& work) const {
  CModelDefinition& definition = StartEmptyModel(work.model, kSyncModelName);
  // Resolved once and passed on, so that the debris range and the fixed bounds of the debris
  // component can't differ.
  const ChannelSpan debris{DebrisLower(settings_, work), DebrisUpper(settings_, work)};
  AddRanges(definition, settings_, debris);
  AddDebris(definition, settings_, debris);
  AddAggregates(definition, settings_, work);
  AddCycle(definition, settings_);
  FinishModel(work);
}

void CSynchWizard::UpdateExistingModel(const WizardWork& work) const {
  const SyncSettings& s = settings_;
  CModelDefinition& definition = work.model.definition();
  CComponent* g0g1 = definition.FindComponent(kG0G1Id);
  // Tested before anything is changed: a model without G0G1, its two details or two ranges is left
  // exactly as it was.
  if (!g0g1 || g0g1->GetDetailCount() < 2 || definition.GetRangeCount() < 2) return;
  g0g1->active = true;
  SetG0G1Details(*g0g1, s);

  if (CComponent* g2m = definition.FindComponent(kG2MId)) {
    g2m->active = true;
    for (const auto& detail : g2m->details()) {
      // Only the multiplier changes. The ties to G0G1 stay, so the fit derives the new G2M mean
      // and SD from them.
      if (detail->id == kMeanDetail || detail->id == kSdDetail) detail->multiply = s.ratio;
    }
  }
  if (CComponent* s_phase = definition.FindComponent(kSPhaseId)) {
    s_phase->active = true;
    s_phase->code = ShapeOf(s);
    s_phase->num_compartments = s.compartments;
    s_phase->special_code = SpacingCode(s);
  }
  CComponent* debris = definition.FindComponent(kDebrisId);
  // The range is found through the component's own range_id, so the component and its range are
  // switched together. The range keeps its present position; the debris bounds in the settings are
  // used only for a new model.
  CModRange* debris_range = debris ? definition.GetRange(debris->range_id) : nullptr;
  if (!debris_range) return;
  debris->active = s.debris;
  debris_range->used = s.debris;
  if (CComponent* aggregates = definition.FindComponent(kAggregatesId)) {
    aggregates->active = s.aggregates;
    aggregates->num_compartments = s.aggregates ? 1 : 0;
    if (CDetail* linearity = aggregates->GetDetail(kLinearityDetail)) {
      linearity->estimated_value = linearity->final_value = s.ratio / 2;
    }
  }
  FinishModel(work);
}

void CSynchWizard::FinishModel(const WizardWork& work) const {
  // Equations are appended one by one, so without this an update would add a second report below
  // the old one.
  work.model.definition().RemoveAllEquations();
  BuildReportEquations(work.model.definition());
  BuildKeywordLines(work.keywords);
}

void CSynchWizard::BuildKeywordLines(KeywordLineSink& keywords) const {
  keywords.ClearKeywordLines();
  // Comes first because the keywords below divide by T[0] and T[1]. As T[1] is set equal to T[0],
  // DIPLOID comes to 100 and TOTS equals DIPS. With a[5,0] = 600, a[6,0] = 100 and a[7,*] = 300,
  // T[0] is 1000 and the three phases read 60, 10 and 30.
  keywords.AddKeyword("", Format("T[0]=%s;T[1]=T[0]", kPhases));
  keywords.AddKeyword("DIPLOID", "T[0]*100/T[1]");
  keywords.AddKeyword("DIPG0G1", "a[5,0]*100/T[0]");
  keywords.AddKeyword("DIPG2M", "a[6,0]*100/T[0]");
  keywords.AddKeyword("DIPS", "a[7,*]*100/T[0]");
  keywords.AddKeyword("DIPCV", "m[5,1]*100/m[5,0]");
  keywords.AddKeyword("DIPG1MEAN", "m[5,0]");
  keywords.AddKeyword("DIPG2MEAN", "m[6,0]");
  keywords.AddKeyword("DIPG1G2RATIO", "m[6,0]/m[5,0]");
  keywords.AddKeyword("TOTS", "a[7,*]*100/T[1]");
  // Debris and aggregates are percentages of the total A[*,*], not of T[0], so they don't add up
  // to 100 with the phases.
  keywords.AddKeyword("DEBRIS", "a[0,0]*100/A[*,*]");
  keywords.AddKeyword("AGGS", "a[1,*]*100/A[*,*]");
  // Names count from 1 but compartments from 0: DIPS_C1 reads a[7,0].
  for (int k = 1; k <= settings_.compartments; ++k) {
    keywords.AddKeyword(Format("DIPS_C%d", k), Format("a[7,%d]*100/T[0]", k - 1));
  }
  keywords.AddComponentKeywords();
  keywords.AddUserKeywords();
}

void CSynchWizard::BuildReportEquations(CModelDefinition& definition) const {
  const SyncSettings& s = settings_;
  const bool means = s.means == MeanReport::kCompute;
  const auto add = [&](std::string line) { definition.AddEquation(std::move(line)); };
  // Joins one report line from quoted text and expressions separated by semicolons. For G0G1 it
  // gives "  ";a[5,0]*100/T[0];" %", and with means on, ;"     Mean: ";m[5,0] is appended to the
  // same line.
  const auto percent = [&](const char* fraction, const char* mean) {
    return "\"  \";" + std::string(fraction) + "*100/T[0];\" %\"" +
           (means ? ";\"     Mean: \";" + std::string(mean) : std::string());
  };
  add("\"Sync Wizard Model\"");
  add("\" \"");
  add("\"File: \";[FILE]");
  add("\"Date acquired: \";[$DATE]");
  add("\"Date analyzed: \";[DATE]");
  // Must precede the phase lines, which divide by T[0].
  add(Format("T[0]=%s;T[3]=%s;T[1]=0;T[2]=0", kPhases, kPhases));
  add("\"G0G1: \"");
  add(percent("a[5,0]", "m[5,0]"));
  if (s.report_cv) add("\"  CV: \";m[5,1]*100/m[5,0];\" %\"");
  add("\"G2M: \"");
  add(percent("a[6,0]", "m[6,0]"));
  add("\"  G2/G1: \";m[6,0]/m[5,0]");
  add("\"S-Phase: \"");
  add(percent("a[7,*]", "n[7]"));
  if (s.percents == PercentReport::kAllCompartments) {
    add("\" \"");
    for (int k = 1; k <= s.compartments; ++k) {
      add(Format("\"  Compartment %d:  \";a[7,%d]*100/T[0];", k, k - 1) + "\" %\"");
    }
  }
  add("\" \"");
  if (s.debris) add("\"Debris: \";A[0,0]*100/A[*,*];\" %\"");
  if (s.aggregates) add("\"Aggregates: \";A[1,*]*100/A[*,*];\" %\"");
  add("\"Modeled Events: \";p[0];A[*,*]");
  add("\"RCS: \";[RCS]");
}

// Makes sure that a valid peak lies within the G1 range. False comes back only when the user
// chooses to stop. A model without the expected component, details or range passes untouched.
bool CSynchWizard::CheckG0G1Range(CModel& model, CFindPeaks& peaks, int channels,
                                  WizardDialogs* dialogs) {
  CModelDefinition& definition = model.definition();
  CComponent* g0g1 = definition.FindComponent(kG0G1Id);
  CModRange* range = definition.GetRange(kG1Range);
  if (!g0g1 || g0g1->GetDetailCount() < 2 || !range) return true;
  // Clears earlier assignments so that the search below considers every valid peak.
  peaks.ClearAssignedFlags();
  if (settings_.mode == G0G1Mode::kLock) return true;

  const std::optional<int> nearest =
      peaks.FindNearestUnassignedValidPeak(range->x_pos + range->size / 2);
  const std::optional<int> channel =
      nearest ? std::optional(peaks.GetValidPeakChannel(*nearest)) : std::nullopt;
  // Both ends count as inside: a range from 42 to 58 accepts a peak at 58 but not one at 59.
  if (channel && range->x_pos <= *channel && *channel <= range->x_pos + range->size) return true;

  // Formatting first rounds to two decimals, so 50.996 becomes "51.00" before the conversion to a
  // whole channel.
  const int last_position = StrToInt(Format("%.2f", g0g1->GetDetail(kMeanDetail)->final_value));
  // Without dialogs the choice is made here: move the range if there is a peak to move it to,
  // otherwise lock G0G1.
  const SyncAdjustment choice = dialogs   ? dialogs->AdjustG0G1Range(channel, last_position)
                                : channel ? SyncAdjustment::kMoveRange
                                          : SyncAdjustment::kLockG0G1;
  switch (choice) {
    case SyncAdjustment::kMoveRange:
      if (channel) {
        CentreOn(*range, *channel, channels);
        return true;
      }
      // With no valid peak there is nowhere to move the range, so a request to move ends in a
      // lock.
      [[fallthrough]];
    case SyncAdjustment::kLockG0G1:
      // Kept in the settings as well as in the model, so later checks return early and a later
      // update doesn't set G0G1 floating again.
      settings_.mode = G0G1Mode::kLock;
      LockWhereLastSeen(*g0g1);
      return true;
    case SyncAdjustment::kStop:
      return false;
  }
  return true;
}

// One routine both reads and writes, so the order and types of these calls are the stored format.
// Moving, removing or inserting a field would misalign what follows it in existing archives; that
// includes the reserved field.
void CSynchWizard::Serialize(Archive& archive) {
  archive.Version(kVersion);
  archive.Flag(active_);
  archive.Enum(settings_.start);
  archive.Double(settings_.g1_channel);
  archive.Double(settings_.g1_sd);
  archive.Enum(settings_.mode);
  archive.Double(settings_.ratio);
  archive.Enum(settings_.shape);
  archive.Int32(settings_.compartments);
  archive.Enum(settings_.spacing);
  archive.Flag(settings_.debris);
  archive.Int32(settings_.debris_lower);
  archive.Int32(settings_.debris_upper);
  archive.Flag(settings_.aggregates);
  archive.Enum(settings_.percents);
  archive.Enum(settings_.means);
  archive.Int32(settings_.reserved);
  archive.Flag(settings_.report_cv);
  if (archive.IsReading()) Sanitize();
}

// Brings values read from an archive back into range. Each enum test names one value and maps
// anything else to the other, so an unknown number can't survive.
void CSynchWizard::Sanitize() {
  SyncSettings& s = settings_;
  const SyncSettings defaults;
  s.compartments = std::clamp(s.compartments, 1, SyncSettings::kMaxCompartments);
  if (s.start != WizardStart::kAdjustModel) s.start = WizardStart::kNewModel;
  if (s.mode != G0G1Mode::kLock) s.mode = G0G1Mode::kAdjust;
  if (s.shape != SyncShape::kTrapezoids) s.shape = SyncShape::kRectangles;
  if (s.spacing != SyncSpacing::kExponential) s.spacing = SyncSpacing::kEqual;
  if (s.percents != PercentReport::kComponentsOnly) s.percents = PercentReport::kAllCompartments;
  if (s.means != MeanReport::kOmit) s.means = MeanReport::kCompute;
  // Must run before the tests below: NaN compares false with <= 0.0 and would slip through. Once
  // zeroed, a bad SD or ratio is replaced by its default, while a bad G1 channel stays 0, which
  // RatioFor handles.
  for (double* value : {&s.g1_channel, &s.g1_sd, &s.ratio}) {
    if (!std::isfinite(*value)) *value = 0.0;
  }
  if (s.g1_sd <= 0.0) s.g1_sd = defaults.g1_sd;
  if (s.ratio <= 0.0) s.ratio = defaults.ratio;
}

// The wizard and the work are held by reference and must outlive the sheet.
SyncSheet::SyncSheet(CSynchWizard& wizard, const WizardWork& work, bool can_edit)
    : wizard_(wizard), work_(work), can_edit_(can_edit) {
  LoadPages();
}

// Replaces whatever was typed on the pages. The G2M channel isn't a setting, so it is derived
// again from G1 and the ratio.
void SyncSheet::LoadPages() {
  pages_ = wizard_.settings();
  g2m_channel_ = CSynchWizard::G2MChannel(pages_.g1_channel, pages_.ratio);
}

// Rejected text leaves the page as it was. The G2M channel isn't moved here but in LeaveG0G1, once
// the new G1 channel is handed over.
bool SyncSheet::TypeG1Channel(std::string_view text) {
  const std::optional<double> channel = ParseDouble(text);
  if (!channel || *channel <= 0.0 || *channel >= CSynchWizard::kLastChannel + 1) return false;
  pages_.g1_channel = *channel;
  return true;
}

bool SyncSheet::TypeRatio(std::string_view text) {
  const std::optional<double> ratio = ParseDouble(text);
  if (!ratio || *ratio <= 0.0) return false;
  pages_.ratio = *ratio;
  // Uses the wizard's G1 channel, not the page's, because LeaveG0G1 has handed it over by the time
  // the ratio is edited.
  g2m_channel_ = CSynchWizard::G2MChannel(wizard_.settings().g1_channel, *ratio);
  return true;
}

// Gives nothing for a G1 channel of 0 or less, which would make the division meaningless. With G1
// at 52, a G2M channel of 100 gives 1.923, rounded to 1.92.
std::optional<double> SyncSheet::RatioFor(double g2m_channel) const {
  const double g1_channel = wizard_.settings().g1_channel;
  if (g1_channel <= 0.0) return std::nullopt;
  return ToTwoDecimals(g2m_channel / g1_channel);
}

bool SyncSheet::TypeG2MChannel(std::string_view text) {
  const std::optional<double> channel = ParseDouble(text);
  if (!channel || *channel <= 0.0 || *channel >= CSynchWizard::kLastChannel + 1) return false;
  const std::optional<double> ratio = RatioFor(*channel);
  if (!ratio) return false;
  // The typed channel is kept rather than recomputed from the rounded ratio: with G1 at 52, 100
  // would otherwise turn into 99.84.
  g2m_channel_ = *channel;
  pages_.ratio = *ratio;
  return true;
}

// The cursor follows the drop even when no ratio can be formed; the ratio then stays as it was.
void SyncSheet::DropG2MCursor(int channel) {
  const std::optional<double> ratio = RatioFor(channel);
  g2m_channel_ = channel;
  if (ratio) pages_.ratio = *ratio;
}

void SyncSheet::LeaveStart() {
  // Going from adjusting to a new model drops the values read from the old one. LoadPages must
  // follow the reset, or Finish would write the stale pages back over it.
  if (pages_.start == WizardStart::kNewModel && adjusting()) {
    wizard_.ResetToDefaults(work_);
    LoadPages();
  }
}

bool SyncSheet::LeaveG0G1() {
  // A locked SD isn't estimated by the fit, so it must be usable as typed. The negated test also
  // refuses NaN. On refusal nothing has been handed over yet.
  if (pages_.mode == G0G1Mode::kLock && !(pages_.g1_sd > 0.0)) {
    Host().prompts.Tell({"Please enter a G0-G1 SD above 0."});
    return false;
  }
  SyncSettings& settings = wizard_.settings();
  settings.g1_channel = pages_.g1_channel;
  settings.g1_sd = pages_.g1_sd;
  settings.mode = pages_.mode;
  // Rebuilds the G2M page from the new G1 channel and the wizard's ratio. A ratio typed there
  // survives only if LeaveG2M handed it over first.
  g2m_channel_ = CSynchWizard::G2MChannel(settings.g1_channel, settings.ratio);
  pages_.ratio = settings.ratio;
  return true;
}

void SyncSheet::LeaveG2M() { wizard_.settings().ratio = pages_.ratio; }

void SyncSheet::Finish() {
  wizard_.settings() = pages_;
  // The pages may hold a count outside the permitted range. The same limits apply after reading an
  // archive, and the keyword and report loops run up to this count.
  wizard_.settings().compartments =
      std::clamp(pages_.compartments, 1, SyncSettings::kMaxCompartments);
}

}  // namespace dravex
