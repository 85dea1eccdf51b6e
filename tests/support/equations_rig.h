/*
 * Runs the equations and the fitter on made-up histograms, with one object standing in for the
 * document, the page, the fit's surroundings and the list of found peaks. Counts go into the data
 * file's histogram, which the fitter reads by pointer; the model supplies the report equations,
 * and the page's blocks record the lines they are given. The answers to the equations' questions
 * about folders, versions and reports are fixed, so that results can be compared with constants.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "equations/equation_blocks.h"
#include "equations/equations.h"
#include "equations/program_values.h"
#include "equations/user_equations.h"
#include "model/definition/model.h"
#include "model/fitter/non_lin.h"
#include "support/curves.h"
#include "support/test_data_file.h"
#include "support/test_host.h"

namespace dravex {

struct RecordedBlock final : EquationBlock {
  void ClearLines() override { lines.clear(); }
  void AddLine(std::string line) override { lines.push_back(std::move(line)); }
  void RecalcExtent() override { lines_fitted = lines.size(); }

  std::vector<std::string> lines;
  // The number of lines at the last RecalcExtent. Lines added later do not change it, so a block
  // with three fitted lines and a fourth added afterwards still has 3 here.
  std::size_t lines_fitted = 0;
};

// Equations with a model, a fitter, a data file and a page. It plays the document for them.
struct EquationsRig : ProgramValues, EquationPage, FitContext, PeakList {
  static constexpr int kChannels = 256;

  EquationsRig() { equations.SetPage(this); }

  void SetCounts(const std::vector<CData::Count>& counts) {
    file.OpenWithoutFile("Sample");
    file.histogram().SetCounts(counts);
    // The fitter gets the address of the histogram inside `file`, not of `counts`, which may be a
    // temporary.
    fitter.SetData(&file.histogram());
  }

  // Builds a standard model of up to three cycles, two standards and apoptosis, and fits it to a
  // histogram of its kind.
  bool FitStandardModel(int cycles, PloidyMode ploidy_mode = PloidyMode::kNone) {
    const std::pair<const char*, int> kCycles[] = {{"Dip", 60}, {"An1", 78}, {"An2", 96}};
    model.SetNumberOfStandards(2, ApplySwitch::kNo);
    model.SetApoptosis(true, ApplySwitch::kNo);
    model.BuildDefaultComponents(*this, {});
    // Centred on channel 0, so only the falling half of this broad peak lands in the histogram.
    std::vector<GaussianPeak> peaks = {{0.0, 25.0, 3000.0}};
    // The same positions that the model is offered through PeakList: channels 18, 30 and 42.
    for (int i = 0; i < 3; ++i) peaks.push_back({1.0 * GetValidPeakChannel(i), 1.5, 2000.0});
    for (int i = 0; i < cycles; ++i) {
      const int g1 = kCycles[i].second;
      const double sd = 0.03 * g1;
      model.AddCycle({.name = kCycles[i].first,
                      .ploidy = i == 0 ? PloidyClass::kDiploid : PloidyClass::kAneuploid,
                      .g1_position = g1,
                      .g1_sd = sd,
                      .g2m_position = 2 * g1});
      peaks.push_back({1.0 * g1, sd, 20000.0 / (i + 1)});
      // A wide Gaussian midway between G1 and G2M stands for S-phase. For "Dip" it lies at 90 with
      // a deviation of 18, between peaks at 60 and 120; the highest G2M, that of "An2" at 192,
      // still fits in 256 channels.
      peaks.push_back({1.5 * g1, 0.3 * g1, 3000.0});
      peaks.push_back({2.0 * g1, 2 * sd, 2500.0});
    }
    model.SetName(model.BuildModelCode());
    const std::vector<int> counts = RoundedGaussians(peaks, kChannels);
    SetCounts({counts.begin(), counts.end()});
    model.BuildReportEquations(equations, {.ploidy_mode = ploidy_mode});
    equations.LoadReportEquations();
    return fitter.CalculateModel();
  }

  std::string Keyword(std::string_view name) const {
    return file.GetAnalysisKeyword(name).value_or("(absent)");
  }

  std::string GetDataFolder() const override { return "/data/"; }
  std::string GetReportFolder() const override { return "/reports/"; }
  std::string GetReportPath() const override { return "/reports/last.dvx"; }
  std::string GetAutomaticReportName() const override { return "next.dvx"; }
  double GetReportVersion() const override { return 7.1; }
  AnalysisState GetAnalysisState() const override { return AnalysisState::kAutomatic; }
  PeakFinderValues GetPeakFinderValues() const override { return peak_finder; }
  const CSmartProperties& GetAutoAnalysisSettings() const override { return settings; }
  const CDVAllUserEquations* GetUserEquations() const override { return &user_equations; }

  std::vector<EquationBlock*> EquationBlocks() override {
    std::vector<EquationBlock*> found;
    // The pointers lead into `blocks` and are collected anew on each call; resizing the vector can
    // make earlier ones dangle.
    for (RecordedBlock& block : blocks) found.push_back(&block);
    return found;
  }

  FitOptions GetFitOptions() const override { return {}; }
  std::optional<ChannelSpan> PeakBoundsAt(int /*channel*/) const override { return {}; }
  void EstimateStartingValues() override {}
  void DiagnoseFit(CNonLin& /*fitter*/, FitPurpose /*purpose*/) override {}
  void UpdateEquationsAndKeywords() override { equations.Recalculate(); }
  bool NotifyAnalysisComplete(bool /*fitted*/) override { return true; }
  void SerializeEquations(Archive& archive) override { equations.Serialize(archive); }

  // The two standards and apoptosis.
  ChannelSpan SearchedChannels() const override { return {1, kChannels - 1}; }
  int GetValidPeakChannel(int index) const override { return 18 + 12 * index; }
  int GetValidPeakWidth(int /*index*/) const override { return 4; }

  TestHost host;
  TestDataFile data;
  // Refers into `data`, which therefore has to be declared first.
  CFM1P& file = data.file;
  CSmartProperties settings;
  PeakFinderValues peak_finder;
  CDVAllUserEquations user_equations{"User Equations"};
  // One block, not a block made from the value 1, as a number does not convert to RecordedBlock.
  std::vector<RecordedBlock> blocks{1};
  CModel model;
  // Built from `model` and the rig itself, and `equations` in turn from this fitter and `file`, so
  // the order of these members matters.
  CNonLin fitter{model, *this};
  CEquations equations{fitter, file, *this};
};

}  // namespace dravex
