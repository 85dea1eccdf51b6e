#pragma once

#include <functional>
#include <memory>

#include "datafiles/gates/gate_info.h"
#include "report/gates/region.h"
#include "report/graph/drag_graph.h"

namespace dravex {

// The plot of a gate: a graph that the report page borrows, with the gate's region as its child.
// The graph keeps its address for the life of the gate; reading a report replaces the region.
class ReportGatePlot final : public GatePlot, private CNotifyTarget {
 public:
  static constexpr int kFirstSubId = 90;

  explicit ReportGatePlot(int index);
  // The GatePlotFactory of a document, and the way back from its gates.
  static std::unique_ptr<GatePlot> Create(int index);
  static ReportGatePlot& Of(CGateInfo& gate) { return dynamic_cast<ReportGatePlot&>(gate.plot()); }

  CDragGraph& object() { return object_; }
  CRegion& region() { return *region_; }

  // Off while the file is being read already: the gates are then applied when the user is done.
  bool regating_enabled() const { return regating_enabled_; }
  void set_regating_enabled(bool enabled) { regating_enabled_ = enabled; }

  void Reset() override;
  void SetDisplayed(bool displayed) override { object_.SetDisplayed(displayed); }
  void SetHistogram(CData& histogram) override;
  void SetAxisTitles(const std::string& x, const std::string& y) override;
  CAnalysisRegion BuildGateTest() const override { return region_->BuildGateTest(); }
  void SetRegateCallback(std::function<void()> regate) override { regate_ = std::move(regate); }
  void Serialize(Archive& archive) override;
  void SkipSeparateForm(Archive& archive) override;

 private:
  bool OnNotify(const Notification& notification) override;
  int SubId() const { return kFirstSubId + index_; }
  std::unique_ptr<CRegion> MakeDefaultRegion() const;
  void TakeOver(CRegion& region);
  void Regate() const;

  int index_;
  CDragGraph object_;
  CRegion* region_ = nullptr;  // A child of the graph.
  std::function<void()> regate_;
  bool regating_enabled_ = true;
};

}  // namespace dravex
