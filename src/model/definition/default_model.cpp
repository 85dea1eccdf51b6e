/*
 * Replaces the components, ranges, fit settings and equations of a definition with a fixed
 * starting model. Only the mean and SD of the first peak float; the second peak and the S phase
 * are tied to other components, directly or through a chain. The parts refer to each other by
 * number: peaks name their ranges by id, and ties and report lines name components by id.
 * Reordering one table therefore means changing the others.
 */
#include "model/definition/default_model.h"

#include <array>
#include <initializer_list>

namespace dravex {
namespace {

constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 255);

// By position; FitSetting names those that are read. They are single-precision numbers widened:
// reports hold these very values, and a refit must take the same steps as the fit it repeats.
constexpr std::array<double, 11> kFitSettings = {0.001F, 0.0F, 0.0F,  0.0F,  0.01F, 10.0F,
                                                 1.2F,   2.0F, 0.05F, 10.0F, 5.0F};

// The first index is a component id from AddComponents: 0 for G0-G1, 1 for G2-M and 2 for S. At
// the starting estimates the %CV line would give 3*100/30 = 10.
constexpr std::array kReportLines = {
    R"("Date: ";[$DATE];" File: ";[FILE])",
    R"("Model:")",
    R"(" %G0-G1: ";A[0,0]*100/A[*,*];" at ";m[0,0])",
    R"(" %S:     ";A[2,*]*100/A[*,*])",
    R"(" %G2-M:  ";A[1,0]*100/A[*,*];" at ";m[1,0])",
    R"(" %CV:    ";M[0,1]*100/M[0,0])",
    R"("RCS: ";[RCS])",
};

// The ranges in use, 1 and 2, are the ones that the two peaks in AddComponents name as their
// range_id.
void AddRanges(CModelDefinition& definition) {
  using enum TypeOfEstimate;
  // Id, used, name, left edge, marker height, width, kind, colour.
  for (const RangeFields& range : std::initializer_list<RangeFields>{
           {0, false, "G1", 20, 75, 10, kGaussian, 0xFF00FF},
           {1, true, "D1", 68, 50, 15, kGaussian, kRed},
           {2, true, "D2", 136, 50, 20, kGaussian, kRed},
           {3, false, "B1", 20, 50, 10, kGaussian, kBlue},
           {4, false, "E1", 10, 30, 60, kDebris, 0xFF4040},
           {5, false, "A1", 95, 70, 10, kGaussian, 0x00FFFF},
           {6, false, "A2", 190, 70, 20, kGaussian, 0x00FFFF},
           {7, false, "T1", 150, 20, 20, kAggregate, 0xC000C0},
           {8, false, "E2", 240, 20, 10, kDebris, 0xFF4040},
           {9, false, "G2", 20, 25, 10, kGaussian, 0x800080},
       }) {
    definition.AddRange(range);
  }
}

DetailFields Floating(double estimate) { return {.multiply = 0.0, .estimated_value = estimate}; }

// The estimate is not worked out from the controller, so the caller must keep it in step: a
// controller at 30 with a multiplier of 2 needs 60.
DetailFields Following(int component, int detail, double multiply, double estimate) {
  return {.depend_code = DependCode::kDependent,
          .depend_component_id = component,
          .depend_detail_id = detail,
          .multiply = multiply,
          .estimated_value = estimate};
}

void AddComponents(CModelDefinition& definition) {
  constexpr int kG1 = 0;
  constexpr int kG2 = 1;
  const auto add = [&definition](ComponentFields fields,
                                 std::initializer_list<DetailFields> details) {
    // The id is the count before adding, so kG1 and kG2 are right only if the definition starts
    // empty and the peaks are added in this order.
    fields.id = definition.GetComponentCount();
    fields.active = true;
    fields.num_compartments = 1;
    CComponent& component = definition.AddComponent(fields);
    for (const DetailFields& detail : details) component.AppendDetail(detail);
  };

  add({.name = "Dip G0-G1", .range_id = 1, .color = kRed}, {Floating(30.0), Floating(3.0)});
  add({.name = "Dip G2-M", .range_id = 2, .color = kRed},
      {Following(kG1, kMeanDetail, 2.0, 60.0), Following(kG1, kSdDetail, 2.0, 6.0)});
  // The lower mean and SD come from G0-G1 and the upper pair from G2-M, in that order, so the S
  // phase starts between 30 and 60 and moves with both peaks.
  add({.name = "Dip S",
       .code = ComponentCode::kRectangle,
       .special_code = 1,
       .color = kBlue,
       .hatch = 2},
      {Following(kG1, kMeanDetail, 1.0, 30.0), Following(kG1, kSdDetail, 1.0, 3.0),
       Following(kG2, kMeanDetail, 1.0, 60.0), Following(kG2, kSdDetail, 1.0, 6.0)});
}

}  // namespace

void BuildDefaultDefinition(CModelDefinition& definition) {
  definition.drawing().outline_width = 0;
  definition.drawing().outline_color = kBlack;
  // Must come before AddComponents: with three components left over, the new G0-G1 would get id 3
  // while the ties still pointed to 0.
  definition.RemoveAllComponents();
  AddComponents(definition);
  definition.RemoveAllRanges();
  AddRanges(definition);
  definition.SetFitSettings(kFitSettings);
  definition.RemoveAllEquations();
  for (const char* line : kReportLines) definition.AddEquation(line);
}

}  // namespace dravex
