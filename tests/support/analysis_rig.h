/*
 * Joins the parts of an analysis (data file, graph, peak finder, model, fitter and equations) so
 * that a test can go from counts to results in a few calls. Load data first with Open, SetCounts
 * or SetPeaks, which hand the histogram to every part through TakeNewData. Then call
 * AnalyzeAutomatically or AnalyzeManually, which build the model and fit it, and read the results
 * with Keyword. The parts share one histogram and one model, and the rig itself answers the calls
 * that the fitter and the equations make to their surroundings.
 */
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/automatic/auto_settings.h"
#include "analysis/manual/manual_analysis.h"
#include "analysis/peaks/dv_peak_finder.h"
#include "analysis/peaks/find_peaks.h"
#include "analysis/peaks/simple_analysis.h"
#include "equations/equations.h"
#include "model/definition/model.h"
#include "model/fitter/non_lin.h"
#include "platform/text/numbers.h"
#include "report/graph/graph.h"
#include "support/curves.h"
#include "support/test_data_file.h"
#include "support/test_host.h"

namespace dravex {

// The whole way from a data file to the keywords of its analysis. It plays the document, without a
// report page.
struct AnalysisRig : ProgramValues, FitContext, CNotifyTarget {
  AnalysisRig() {
    // Makes the settings under root part of this notification tree, where GetData answers for the
    // user group.
    AddChild(root);
    peak_settings.Attach(finder);
  }

  // When the file cannot be opened, this returns before TakeNewData, so the graph, the finder and
  // the fitter are not set up for new data.
  bool Open(const Path& path, int resolution = CFM1P::kStandardResolution) {
    if (file.OpenDataFile(path, resolution) != OpenResult::kOk) return false;
    TakeNewData();
    return true;
  }

  void SetCounts(const std::vector<int>& counts) {
    file.OpenWithoutFile("Sample");
    file.histogram().SetCounts(std::vector<CData::Count>(counts.begin(), counts.end()));
    TakeNewData();
  }
  void SetPeaks(const std::vector<GaussianPeak>& peaks) { SetCounts(RoundedGaussians(peaks)); }

  // The order matters. The graph's scales come from the new counts, the histogram's channel range
  // comes from the x scale, and the finder's range comes from the histogram. Peaks are searched
  // last, when all of these are set.
  void TakeNewData() {
    CData& histogram = file.histogram();
    graph.SetData(histogram);
    graph.UpdateScales();
    histogram.SetChannelRange(graph.x_scale().shown_minimum, graph.x_scale().shown_maximum);
    estimates.SetData(&histogram);
    fitter.SetData(&histogram);
    finder.SetData(&histogram);
    finder.SetChannelRange(histogram.first_channel(), histogram.last_channel());
    finder.FindPeaks();
  }

  bool AnalyzeAutomatically() {
    // Searches again, because the finder's settings may have changed since the data was taken.
    // AnalyzeManually uses the peaks as they stand.
    finder.FindPeaks();
    return automatic.BuildModel(model, finder, equations) && Fit();
  }
  bool AnalyzeManually() { return manual.BuildModel(model, finder, equations) && Fit(); }

  // Clears the keywords and estimates of an earlier run before anything can fail, so a false
  // result does not leave old values behind. Starting values are set before the fitter checks the
  // data and calculates.
  bool Fit() {
    file.RemoveAnalysisKeywords();
    estimates.ClearResults();
    equations.LoadReportEquations();
    EstimateStartingValues();
    return fitter.CheckDataSufficient() && fitter.CalculateModel();
  }

  // Nothing for a keyword that is missing or no number.
  std::optional<double> Keyword(std::string_view name) const {
    return ParseDouble(file.GetAnalysisKeyword(name).value_or(""));
  }
  const CComponent& Component(std::string_view name) const {
    const CComponent* found =
        model.definition().FindComponentByName(name, NameMatch::kEqualsNoCase);
    if (!found) throw std::invalid_argument("No component " + std::string(name));
    return *found;
  }
  // Goes through Component to get the id, so an unknown name throws here as well.
  CModRange& Range(std::string_view component) {
    return *model.definition().GetComponentRange(Component(component).id);
  }

  std::any GetData(int query) const override {
    // Answers only the question about the user group, from a field that a test can set, and leaves
    // the others to the base class.
    return query == QUERY_USER_GROUP ? std::any(user_group) : CNotifyTarget::GetData(query);
  }

  std::string GetDataFolder() const override { return {}; }
  std::string GetReportFolder() const override { return {}; }
  std::string GetReportPath() const override { return {}; }
  std::string GetAutomaticReportName() const override { return {}; }
  double GetReportVersion() const override { return 0.0; }
  // The answer is kAutomatic even after AnalyzeManually.
  AnalysisState GetAnalysisState() const override { return AnalysisState::kAutomatic; }
  PeakFinderValues GetPeakFinderValues() const override { return finder.GetKeywordValues(); }
  const CSmartProperties& GetAutoAnalysisSettings() const override { return automatic; }
  const CDVAllUserEquations* GetUserEquations() const override { return nullptr; }

  FitOptions GetFitOptions() const override { return {}; }
  std::optional<ChannelSpan> PeakBoundsAt(int channel) const override {
    return finder.PeakBoundsAt(channel);
  }
  void EstimateStartingValues() override {
    // The ranges are estimated before the initial values, both from the same estimates, which Fit
    // has cleared beforehand.
    model.EstimateAllRanges(estimates);
    model.SetInitialEstimates(estimates);
  }
  void DiagnoseFit(CNonLin& /*fitter*/, FitPurpose /*purpose*/) override {}
  // Fit does not recalculate the equations itself. That happens here, when the rig is called as
  // the fit's context.
  void UpdateEquationsAndKeywords() override { equations.Recalculate(); }
  bool NotifyAnalysisComplete(bool /*fitted*/) override { return true; }
  void SerializeEquations(Archive& archive) override { equations.Serialize(archive); }

  TestHost host;
  UserGroup user_group = UserGroup::kAdvanced;
  TestDataFile data;
  // A reference into data, which therefore has to be declared before it.
  CFM1P& file = data.file;
  CGraph graph;
  CFindPeaks finder;
  CSimpleAnalysis estimates;
  CModel model;
  // The declaration order counts from here on: the fitter needs the model, and the equations need
  // the fitter and the file.
  CNonLin fitter{model, *this};
  CEquations equations{fitter, file, *this};
  CSmartObject root{"Root"};
  // root owns the three settings objects, and these are references to them. Being declared after
  // finder, root is destroyed before it, so peak_settings does not outlive the finder it is
  // attached to.
  CDVAutoSettings& automatic = *root.AddChild(std::make_unique<CDVAutoSettings>());
  CDVPeakFinder& peak_settings = *root.AddChild(std::make_unique<CDVPeakFinder>());
  CDVManualAnalysis& manual = *root.AddChild(std::make_unique<CDVManualAnalysis>());
};

}  // namespace dravex
