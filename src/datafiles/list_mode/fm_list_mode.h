#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "datafiles/data.h"
#include "datafiles/gates/gate_info.h"
#include "datafiles/list_mode/event_layout.h"
#include "platform/text/numbers.h"

namespace dravex {

class CFMListMode;

// What the user is asked while a list-mode file is read.
class ListModeDialogs {
 public:
  virtual ~ListModeDialogs() = default;

  // The parameter to analyse, or nothing on Cancel. The log conversion may be changed meanwhile.
  virtual std::optional<int> ChooseParameter(CFMListMode& reader, int preselected) = 0;
  // Lets the user enable and draw the gates. What was changed stays, however the dialog ends.
  virtual void DefineGates(CFMListMode& reader) = 0;
};

// Turns the events of a list-mode dataset into histograms: one parameter for the analysis, and two
// for the plot of each gate.
//
// The gates form a chain. Each is drawn on the events that passed those before it, and the
// analysed histogram takes the events that passed all. Events are never kept, but one pass over
// the file fills the plots and the histogram together.
class CFMListMode {
 public:
  static constexpr int kGateCount = 3;

  // `regate` is called when the user has changed a gate's region.
  CFMListMode(const CFM& file, CData& histogram, ListModeDialogs& dialogs,
              const GatePlotFactory& make_gate_plot, const std::function<void()>& regate);

  // The file's keywords and the analysed histogram must have been read before.
  void Serialize(Archive& archive);

  // The steps of reading a file, in their order.
  OpenResult PrepareEvents();
  bool ChooseParameter();
  // The gate choice, and which plots the next AccumulateHistograms fills.
  void SetUpGates();
  // Bins the events that pass every enabled gate into `histogram` and, in the same pass, those
  // that reach each gate into its plot, where SetUpGates asked for it.
  bool AccumulateHistograms(CData& histogram);
  void ClearDisabledGateHistograms();

  // Bins the events that pass the enabled ones among the first `gate_count` gates.
  bool AccumulateHistogram(CData& histogram, int gate_count);
  // Fills a gate's histogram with the events that reach the gate, and hands it to the plot.
  bool BuildGateHistogram(int index);
  void SetGateGraphsDisplayed(bool displayed);
  void SetGateHistogramsBuilt(bool built);

  int parameter_count() const { return SizeOf(layout_.parameters); }
  // Empty for a parameter that does not exist.
  std::string GetParameterName(int index) const;
  int analysis_parameter() const { return analysis_parameter_; }
  std::uint32_t AnalysisRange() const;

  const LogConversion& log_conversion() const { return log_conversion_; }
  void SetLogConversion(LogConversion conversion);

  CGateInfo& gate(int index) { return *gates_.at(static_cast<std::size_t>(index)); }
  const CGateInfo& gate(int index) const { return *gates_.at(static_cast<std::size_t>(index)); }

  std::int64_t event_count() const { return layout_.event_count; }
  // The events that passed this gate and all before it; 0 for a disabled gate.
  std::int64_t EventsInGate(int index) const {
    return gate_counters_.at(static_cast<std::size_t>(index));
  }

  bool suppress_prompts() const { return suppress_prompts_; }
  void set_suppress_prompts(bool suppress) { suppress_prompts_ = suppress; }

 private:
  // A histogram that a pass fills, with the events that passed the enabled ones among the first
  // `gate_count` gates.
  struct Filling {
    CData* histogram = nullptr;
    int gate_count = 0;
  };

  bool Accumulate(std::span<const Filling> fillings);
  void PrepareGateHistogram(CGateInfo& target) const;
  void ShowGateHistogram(CGateInfo& target) const;
  void SerializeLayout(Archive& archive, int version);
  void SerializeGates(Archive& archive);
  void RecoverGateCounters();

  const CFM& file_;
  CData& histogram_;
  ListModeDialogs& dialogs_;
  std::array<std::unique_ptr<CGateInfo>, kGateCount> gates_;
  std::array<std::int64_t, kGateCount> gate_counters_{};
  std::array<bool, kGateCount> plots_to_fill_{};
  EventLayout layout_;
  LogConversion log_conversion_;
  TieToggle ties_;
  int analysis_parameter_ = 2;
  bool suppress_prompts_ = false;
  bool choice_confirmed_ = false;  // Someone chose the analysis parameter for this layout.
  bool reuse_choices_ = false;     // The file now being read needs no dialogs.
};

}  // namespace dravex
