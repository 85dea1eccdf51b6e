#pragma once

#include <span>
#include <vector>

#include "model/definition/model_definition.h"
#include "model/fitter/curves/aggregate_model.h"
#include "model/fitter/curves/debris_cut_table.h"
#include "model/fitter/fit_context.h"

namespace dravex {

// Prepares the two components whose curves come from the histogram itself, AutoDebris and
// AutoAggregate. Peaks that give no debris or no aggregates, as an internal standard may not, are
// cut out of the histogram first.
class HistogramSources {
 public:
  // `data` has the channels from 0 to the window's last.
  HistogramSources(const CModelDefinition& definition, const FitContext& context,
                   std::span<const double> data, ChannelSpan window, CDebrisCutTable& debris);

  void InitializeDebrisSystem();
  // Must follow InitializeDebrisSystem.
  void InitializeAggregateSystem();
  // Debris does not come from debris: derives it anew from the data less a first fitted curve.
  void RefineDebris(std::span<const double> debris_curve);

  CAggregateModel& aggregates() { return aggregates_; }

 private:
  const CComponent* FindActive(ComponentCode code) const;
  void RebuildDebris(std::vector<double> source);
  void ExcludePeaks(std::span<double> source, bool ComponentFields::*generates) const;
  void ExtrapolateBelowWindow(std::span<double> source) const;
  double Pivot() const;

  const CModelDefinition& definition_;
  const FitContext& context_;
  std::span<const double> data_;
  ChannelSpan window_;
  CDebrisCutTable& debris_;
  CAggregateModel aggregates_;
};

}  // namespace dravex
