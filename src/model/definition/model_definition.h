#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/definition/parts/component.h"
#include "model/definition/parts/mod_range.h"
#include "model/definition/parts/system.h"
#include "platform/storage/archive.h"

namespace dravex {

// Where the profile keeps the draw mode and, under each component's name, its colour and hatch.
inline constexpr std::string_view kColorsSection = "COLORS";
inline constexpr std::string_view kDrawModeKey = "DRAWMODE";

enum class PloidyClass {
  kUnknown = 0,
  kDiploid = 1,
  kAneuploid = 2,
  kTetraploid = 3,
  kHypodiploid = 4,
};

// A cycle's components have consecutive ids, in this order.
enum class CyclePhase { kG1 = 0, kG2 = 1, kS = 2 };

// The G1 is never null; the other two are in a cycle that breaks off.
struct CellCycle {
  CComponent* g1 = nullptr;
  CComponent* g2 = nullptr;
  CComponent* s = nullptr;
};

enum class LabelForm { kShort, kLong };  // "An1" or "Aneuploid 1".
enum class NameMatch { kEqualsNoCase, kContains };

struct ComponentColor {
  Color color = kBlack;
  int hatch = kNoHatch;
  bool from_profile = false;
};

// How the report's graph draws the model.
struct ModelDrawing {
  static constexpr int kTransparent = 1;
  static constexpr int kOpaque = 2;

  int outline_width = 0;  // The pen of the data's outline.
  Color outline_color = kBlack;
  int draw_mode = kTransparent;
};

// The content of a model: components, estimate ranges, fit settings, the lines of the report's
// equations block and a ploidy class for each cell cycle.
//
// Every lookup answers null, 0 or an empty text for what does not exist.
class CModelDefinition {
 public:
  // `markers` must outlive the definition. Without it the ranges have no markers, and their stored
  // form lacks the marker's: that serves for copies and for work without a report page.
  explicit CModelDefinition(RangeMarkerFactory* markers = nullptr);

  ModelDrawing& drawing() { return drawing_; }
  const ModelDrawing& drawing() const { return drawing_; }

  // Components. A colour that the profile holds for the name replaces the one given.
  CComponent& AddComponent(const ComponentFields& fields);
  void RemoveAllComponents() { components_.clear(); }
  const std::vector<std::unique_ptr<CComponent>>& components() const { return components_; }
  int GetComponentCount() const;
  CComponent* FindComponent(int id);
  const CComponent* FindComponent(int id) const;
  CComponent* FindComponentByName(std::string_view name, NameMatch match);
  const CComponent* FindComponentByName(std::string_view name, NameMatch match) const;
  void DeleteComponentData();

  // Cell cycles, numbered from 0 in the order of the components whose name contains "G1".
  std::vector<CellCycle> Cycles() const;
  CComponent* GetCycleComponent(int cycle, CyclePhase phase);
  const CComponent* GetCycleComponent(int cycle, CyclePhase phase) const;
  // The first cycle whose G1 has "Dip" in its name.
  std::optional<int> FindDiploidCycle() const;
  // Counts up to the first incomplete cycle. A counted cycle that has no ploidy class yet gets the
  // one that its G1's name suggests.
  int CountCellCycles() const;
  PloidyClass GetPloidyClass(int cycle) const;
  void SetPloidyClass(int cycle, PloidyClass ploidy);
  void RemoveAllPloidyClasses() { ploidy_classes_.clear(); }
  std::string GetPloidyName(int cycle) const;
  std::string GetPloidyLabel(int cycle, LabelForm form) const;

  // Ranges.
  CModRange& AddRange(const RangeFields& fields);
  void RemoveAllRanges() { ranges_.clear(); }
  const std::vector<std::unique_ptr<CModRange>>& ranges() const { return ranges_; }
  int GetRangeCount() const;
  CModRange* GetRange(int index);
  const CModRange* GetRange(int index) const;
  CModRange* GetComponentRange(int component_id);
  const CModRange* GetComponentRange(int component_id) const;
  CModRange* FindRangeByEstimateType(TypeOfEstimate type, int n);
  // Sets every marker up again, after the surroundings changed or the ranges were read.
  void UpdateRangeObjects();

  // Fit settings.
  double GetFitSetting(FitSetting setting) const;
  void SetFitSettings(std::span<const double> values);

  // Report lines.
  int AddEquation(std::string text);
  void RemoveAllEquations() { equations_.clear(); }
  const std::vector<std::string>& equations() const { return equations_; }

  // Takes over everything but the fit settings and the ploidy classes; range ids become positions.
  void Copy(const CModelDefinition& source);

  // The profile's entry for a component name, or else the built-in choice for it.
  static ComponentColor GetDefaultComponentColor(std::string_view name);
  static void SaveComponentColor(std::string_view name, Color color, int hatch);
  static void RemoveComponentColor(std::string_view name);

  void Serialize(Archive& archive);

 private:
  CComponent* FindCycleComponent(int cycle, CyclePhase phase) const;
  void SetUpMarker(const CModRange& range, bool relayout);

  RangeMarkerFactory* markers_;
  ModelDrawing drawing_;
  std::vector<std::unique_ptr<CComponent>> components_;
  mutable std::vector<PloidyClass> ploidy_classes_;  // Filled in by CountCellCycles.
  std::vector<std::unique_ptr<CModRange>> ranges_;
  std::vector<std::unique_ptr<CSystem>> fit_settings_;
  std::vector<std::string> equations_;
};

}  // namespace dravex
