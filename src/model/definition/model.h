#pragma once

#include <string>
#include <string_view>

#include "model/definition/model_definition.h"
#include "model/definition/model_options.h"
#include "model/definition/model_services.h"
#include "platform/storage/archive.h"

namespace dravex {

// In the profile's kPathwaysSection: the folder of the model definition files.
inline constexpr std::string_view kModelFolderKey = "MODELS";

// Whether a switch is only remembered for the next model that is built, or also acts on the
// components and ranges of a standard model.
enum class ApplySwitch { kNo, kYes };

// The model being fitted: a definition, and the switches that belong to the model as a whole.
//
// Most models have the standard layout: debris, aggregates, two internal standards and apoptosis
// under the ids 0 to 4, then three components for each cell cycle. Switches, linearity and the
// generated report act on that layout only.
class CModel {
 public:
  // Starts with the default definition. `markers` must outlive the model.
  explicit CModel(RangeMarkerFactory* markers = nullptr, ModelOptionsSource options = {});

  // Back to the default definition. The switches, the linearity and the title stay.
  void ResetToDefaults();

  CModelDefinition& definition() { return definition_; }
  const CModelDefinition& definition() const { return definition_; }

  // The name as reported, which is empty until a model has been built.
  const std::string& GetName() const { return title_; }
  // The name that the layout rules test. It differs from GetName() only in a default model.
  const std::string& layout_name() const { return name_; }
  void SetName(std::string_view name);
  const std::string& GetModelFolder() const { return model_folder_; }
  void SetModelFolder(std::string_view folder) { model_folder_ = folder; }

  bool auto_debris() const { return auto_debris_; }
  bool auto_aggregates() const { return auto_aggregates_; }
  bool apoptosis() const { return apoptosis_; }
  int number_of_standards() const { return number_of_standards_; }
  void SetAutoDebris(bool on, ApplySwitch apply);
  void SetAutoAggregates(bool on, ApplySwitch apply);
  void SetApoptosis(bool on, ApplySwitch apply);
  void SetNumberOfStandards(int count, ApplySwitch apply);

  // The G2/G1 ratio. It is always stored; true when it also reached a parameter of the model.
  double linearity() const { return linearity_; }
  bool SetLinearity(double value);
  bool auto_linearity() const { return auto_linearity_; }
  void SetAutoLinearity(bool on) { auto_linearity_ = on; }

  // Always within the limits of AutoDebrisSettings.
  const AutoDebrisSettings& auto_debris_settings() const { return auto_debris_settings_; }
  void SetAutoDebrisSettings(const AutoDebrisSettings& settings);
  // Takes them from the program options; false when the model has none.
  bool LoadAutoDebrisSettings();

  bool HasStandardLayout() const;
  // The layout of models made from the templates of earlier versions.
  bool IsTemplateLayout() const;
  // The structure in a few letters, such as "1DA0n_DSD".
  std::string BuildModelCode() const;

  // Building the standard layout (standard_layout.cpp).

  // Replaces components, ranges and report lines by the five fixed components and their ranges.
  void BuildDefaultComponents(const PeakList& peaks, const StandardNames& standard_names);
  // Appends the three components and two ranges of a cell cycle, and stores its ploidy class.
  void AddCycle(const CycleLayout& cycle);
  // Turns a model of the template layout into a standard one, with its report lines and its name
  // (template_layout.cpp).
  void RebuildStandardModel(const PeakList& peaks, const StandardNames& standard_names,
                            KeywordLineSink& keywords, const ReportSetup& setup);

  // Generates the report lines and the keyword lines of a standard model (report_equations.cpp);
  // false, with nothing changed, for any other. Results that the data file holds from the previous
  // lines are for the caller to drop, or to keep when they came with a report.
  bool BuildReportEquations(KeywordLineSink& keywords, const ReportSetup& setup);
  // The same, but the report lines stay as they are.
  bool BuildKeywordLines(KeywordLineSink& keywords, const ReportSetup& setup) const;

  // Starting estimates (starting_estimates.cpp).

  // Analyses one range and stores the result in `analysis`. Returns a line that describes it,
  // which is empty when there was nothing to analyse.
  std::string EstimateInitialValues(RangeEstimator& analysis, int range_index) const;
  void EstimateAllRanges(RangeEstimator& analysis) const;
  // Moves the results into the details. False, after a message, when a used range has none.
  bool SetInitialEstimates(const RangeEstimator& analysis);

  // What the fitter runs at the start of a fit, in this order (fit_preparation.cpp).

  void UpdateActiveStates();
  void ResolveDependentDetails();
  void MirrorSingleCompartmentDetails();
  // Switches off what lies outside the histogram's channels and chooses the channels to fit.
  void SetFitRange(int first, int last);
  bool FindAutoAggregate();

  int fit_first_channel() const { return fit_channels_.first; }
  int fit_last_channel() const { return fit_channels_.last; }
  int aggregates_component_id() const { return aggregates_component_id_; }

  void Serialize(Archive& archive);

 private:
  bool ActsOnComponents(ApplySwitch apply) const;
  CComponent& SwitchComponent(int id, bool on);
  void SerializeSwitches(Archive& archive, int version);
  void ApplyStandardsOptions();

  ModelOptionsSource options_;
  CModelDefinition definition_;
  std::string name_;
  std::string title_;
  std::string model_folder_;
  bool auto_debris_ = true;
  bool auto_aggregates_ = true;
  bool apoptosis_ = false;
  bool auto_linearity_ = false;
  int number_of_standards_ = 0;
  double linearity_ = kIdealLinearity;
  AutoDebrisSettings auto_debris_settings_;
  ChannelSpan fit_channels_;
  bool aggregates_present_ = false;
  int aggregates_component_id_ = 0;
  // Nothing reads these two; they go back into the file as they came.
  int reserved_a_ = 0;
  int reserved_b_ = 1;
};

}  // namespace dravex
