#include "datafiles/list_mode/fm_list_mode.h"

#include <algorithm>
#include <vector>

#include "datafiles/gates/gate_lookup.h"
#include "datafiles/list_mode/block_reading.h"
#include "datafiles/list_mode/event_decoder.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/vector_state.h"

namespace dravex {
namespace {

// Small enough for a block to be still in the processor's cache when it is decoded.
constexpr std::size_t kBlockBytes = std::size_t{128} * 1024;
constexpr int kStoredEventsPerBlock = 1024;

// A gate during one pass over the events.
class GateTest {
 public:
  GateTest(CGateInfo& gate, std::span<const std::uint32_t> ranges, std::int64_t& counter)
      : lookup_(gate.plot().BuildGateTest(), gate.histogram().shift(Axis::kX),
                gate.histogram().shift(Axis::kY), LargestValue(ranges, gate.x_parameter()),
                LargestValue(ranges, gate.y_parameter())),
        x_parameter_(static_cast<std::size_t>(gate.x_parameter())),
        y_parameter_(static_cast<std::size_t>(gate.y_parameter())),
        counter_(&counter) {}

  // Of the events of the decoded block that passed the gates before (`before`), keeps in
  // `passing` those that lie inside, and counts them. Values are cut down to the plot's channels
  // here, although the plot itself rounds them.
  void Test(const EventDecoder& decoder, const std::uint8_t* before,
            std::span<std::uint8_t> passing) const {
    *counter_ += lookup_.KeepInside(decoder.Columns()[x_parameter_],
                                    decoder.Columns()[y_parameter_], before, passing);
  }

 private:
  static std::uint32_t LargestValue(std::span<const std::uint32_t> ranges, int parameter) {
    return ranges[static_cast<std::size_t>(parameter)] - 1;
  }

  GateLookup lookup_;
  std::size_t x_parameter_;
  std::size_t y_parameter_;
  std::int64_t* counter_;
};

// Calls `visit` with the bytes of each block of events and their number, in their order, while
// the next blocks are read where `beside`. False when the file could not be read to the end.
template <class Visit>
bool ForEachBlockOfEvents(const CFM& file, const EventLayout& layout, bool beside, Visit visit) {
  const std::size_t event_size = layout.EventSize();
  if (event_size == 0) return false;
  const std::uint64_t length = static_cast<std::uint64_t>(layout.event_count) * event_size;
  const std::uint64_t block_size = std::max<std::size_t>(kBlockBytes / event_size, 1) * event_size;
  return ForEachBlock(
      layout.data_begin, length, block_size,
      [&file](std::uint64_t offset, std::span<std::uint8_t> block) {
        return file.ReadAt(offset, block);
      },
      [&](std::span<const std::uint8_t> block) { visit(block.data(), block.size() / event_size); },
      beside);
}

// One member of every parameter, stored as an array of its own.
template <class Value, class Transfer>
void SerializeColumn(Archive& archive, std::vector<EventParameter>& parameters,
                     Value EventParameter::*member, Transfer transfer) {
  std::vector<Value> column(parameters.size());
  std::ranges::transform(parameters, column.begin(), member);
  archive.Collection(column, 1, [&](Value& value) { (archive.*transfer)(value); });
  column.resize(parameters.size());
  for (std::size_t i = 0; i < column.size(); ++i) parameters[i].*member = std::move(column[i]);
}

void SerializeLogConversion(Archive& archive, LogConversion& conversion) {
  archive.Enum(conversion.decades);
  if (conversion.decades != DecadeMode::kComputed) conversion.decades = DecadeMode::kFourDecades;
  std::vector<int> flags(conversion.convert.begin(), conversion.convert.end());
  archive.Collection(flags, sizeof(int), [&](int& flag) { archive.Int32(flag); });
  conversion.convert.assign(flags.begin(), flags.end());
}

}  // namespace

CFMListMode::CFMListMode(const CFM& file, CData& histogram, ListModeDialogs& dialogs,
                         const GatePlotFactory& make_gate_plot, const std::function<void()>& regate)
    : file_(file), histogram_(histogram), dialogs_(dialogs) {
  int index = 0;
  for (std::unique_ptr<CGateInfo>& gate : gates_) {
    gate = std::make_unique<CGateInfo>(index, make_gate_plot(index));
    gate->plot().SetRegateCallback(regate);
    ++index;
  }
}

OpenResult CFMListMode::PrepareEvents() {
  EventDescription description = DescribeEvents(file_);
  if (description.result != OpenResult::kOk) return description.result;

  if (description.layout.Ranges() != layout_.Ranges()) {
    choice_confirmed_ = false;
    SetGateHistogramsBuilt(false);
  }
  if (description.layout.parameters.size() != layout_.parameters.size()) {
    log_conversion_.convert.assign(description.layout.parameters.size(), false);
  }
  layout_ = std::move(description.layout);
  reuse_choices_ = suppress_prompts_ && choice_confirmed_;
  gate_counters_ = {};
  ties_ = {};
  return OpenResult::kOk;
}

bool CFMListMode::ChooseParameter() {
  if (!reuse_choices_) {
    const int preselected = std::max(std::min(analysis_parameter_, parameter_count() - 1), 0);
    const std::optional<int> choice = dialogs_.ChooseParameter(*this, preselected);
    if (!choice || !IsIndexOf(layout_.parameters, *choice)) return false;
    analysis_parameter_ = *choice;
    choice_confirmed_ = true;
  }
  histogram_.SetEventParameters(analysis_parameter_);
  return true;
}

void CFMListMode::SetUpGates() {
  if (!reuse_choices_) {
    for (const std::unique_ptr<CGateInfo>& gate : gates_) {
      if (gate->enabled() && gate->LimitParameters(parameter_count())) gate->SetEnabled(false);
    }
    dialogs_.DefineGates(*this);
  }
  for (const std::unique_ptr<CGateInfo>& gate : gates_) {
    gate->plot().SetDisplayed(gate->enabled());
    // Only the first plot does not depend on any region, and can be kept when one was moved.
    const bool current = gate->index() == 0 && gate->built() && gate->histogram().IsValid();
    plots_to_fill_[static_cast<std::size_t>(gate->index())] = gate->enabled() && !current;
  }
}

bool CFMListMode::AccumulateHistograms(CData& histogram) {
  std::vector<Filling> fillings;
  for (const std::unique_ptr<CGateInfo>& gate : gates_) {
    if (!plots_to_fill_[static_cast<std::size_t>(gate->index())]) continue;
    PrepareGateHistogram(*gate);
    fillings.push_back({&gate->histogram(), gate->index()});
  }
  fillings.push_back({&histogram, kGateCount});
  plots_to_fill_ = {};
  if (!Accumulate(fillings)) return false;
  for (std::size_t i = 0; i + 1 < fillings.size(); ++i) {
    CGateInfo& filled = gate(fillings[i].gate_count);
    ShowGateHistogram(filled);
    filled.set_built(true);
  }
  return true;
}

bool CFMListMode::AccumulateHistogram(CData& histogram, int gate_count) {
  const Filling filling{&histogram, gate_count};
  return Accumulate({&filling, 1});
}

bool CFMListMode::BuildGateHistogram(int index) {
  CGateInfo& target = gate(index);
  PrepareGateHistogram(target);
  if (!AccumulateHistogram(target.histogram(), index)) return false;
  ShowGateHistogram(target);
  return true;
}

void CFMListMode::PrepareGateHistogram(CGateInfo& target) const {
  target.LimitParameters(parameter_count());
  target.histogram().SetSize(CGateInfo::kHistogramSize, CGateInfo::kHistogramSize);
}

void CFMListMode::ShowGateHistogram(CGateInfo& target) const {
  target.plot().SetAxisTitles(GetParameterName(target.x_parameter()),
                              GetParameterName(target.y_parameter()));
  target.plot().SetHistogram(target.histogram());
}

// One pass over the events fills every histogram. Each event is decoded once, each gate tested
// once, and each histogram counts the events that passed the gates before its own place in the
// chain. The tie toggle runs through the histograms one after the other, as if each had a pass of
// its own: a histogram's ties wait for those of the ones before it to be known.
bool CFMListMode::Accumulate(std::span<const Filling> fillings) {
  if (layout_.parameters.empty()) return false;
  const WaitCursor wait;
  ReleaseUpperVectorState();
  const std::vector<std::uint32_t> ranges = layout_.Ranges();
  EventDecoder decoder(layout_, log_conversion_, Host().clock.RandomSeed());

  int tested = 0;
  for (const Filling& filling : fillings) tested = std::max(tested, filling.gate_count);
  gate_counters_ = {};
  // By their place in the chain; none for a gate that is not tested.
  std::array<std::optional<GateTest>, kGateCount> tests;
  for (const std::unique_ptr<CGateInfo>& gate : gates_) {
    if (gate->index() >= tested || !gate->enabled()) continue;
    // A gate that was only just enabled may still be set up for another file.
    gate->LimitParameters(parameter_count());
    gate->histogram().ComputeEventShifts(ranges);
    decoder.Include(gate->x_parameter());
    decoder.Include(gate->y_parameter());
    const auto index = static_cast<std::size_t>(gate->index());
    tests[index].emplace(*gate, ranges, gate_counters_[index]);
  }

  std::vector<PendingTies> ties(fillings.size());
  for (const Filling& filling : fillings) {
    CData& histogram = *filling.histogram;
    histogram.ZeroCounts();
    histogram.ComputeEventShifts(ranges);
    decoder.Include(histogram.event_parameter(Axis::kX));
    if (histogram.channels(Axis::kY) > 0) decoder.Include(histogram.event_parameter(Axis::kY));
    if (histogram.channels(Axis::kZ) > 0) decoder.Include(histogram.event_parameter(Axis::kZ));
  }

  // For each place in the chain, which events of the block passed the gates before it: 1 or 0,
  // or none when all did.
  std::array<std::vector<std::uint8_t>, kGateCount> passed;
  std::array<const std::uint8_t*, kGateCount + 1> passing_before{};
  std::vector<std::uint8_t> all;  // Before the first gate that is tested.
  // A pass through no gate takes half the time of the reading, and a reader beside it would mostly
  // wait to be woken: it reads in turn. Through gates, the reading beside the pass is the gain.
  const bool beside = std::ranges::any_of(tests, [](const auto& test) { return test.has_value(); });
  const bool read = ForEachBlockOfEvents(
      file_, layout_, beside, [&](const std::uint8_t* events, std::size_t count) {
        decoder.DecodeBlock(events, count);
        for (std::size_t i = 0; i < tests.size(); ++i) {
          passing_before[i + 1] = passing_before[i];
          if (!tests[i]) continue;
          if (passing_before[i] == nullptr && all.size() < count) all.assign(count, 1);
          passed[i].resize(count);
          tests[i]->Test(decoder, passing_before[i] != nullptr ? passing_before[i] : all.data(),
                         passed[i]);
          passing_before[i + 1] = passed[i].data();
        }
        for (std::size_t i = 0; i < fillings.size(); ++i) {
          const auto place = static_cast<std::size_t>(fillings[i].gate_count);
          fillings[i].histogram->AddEvents(decoder.Columns(), count, passing_before.at(place),
                                           ties[i]);
        }
      });
  for (std::size_t i = 0; i < fillings.size(); ++i)
    fillings[i].histogram->SettleTies(ties[i], ties_);
  return read;
}

void CFMListMode::ClearDisabledGateHistograms() {
  for (const std::unique_ptr<CGateInfo>& gate : gates_) {
    if (gate->enabled()) continue;
    gate->histogram().RemoveCounts();
    gate->plot().SetHistogram(gate->histogram());
  }
}

void CFMListMode::SetGateGraphsDisplayed(bool displayed) {
  for (const std::unique_ptr<CGateInfo>& gate : gates_) gate->plot().SetDisplayed(displayed);
}

void CFMListMode::SetGateHistogramsBuilt(bool built) {
  for (const std::unique_ptr<CGateInfo>& gate : gates_) gate->set_built(built);
}

std::string CFMListMode::GetParameterName(int index) const {
  if (!IsIndexOf(layout_.parameters, index)) return {};
  return layout_.parameters[static_cast<std::size_t>(index)].name;
}

std::uint32_t CFMListMode::AnalysisRange() const {
  if (!IsIndexOf(layout_.parameters, analysis_parameter_)) return 0;
  return layout_.parameters[static_cast<std::size_t>(analysis_parameter_)].range;
}

void CFMListMode::SetLogConversion(LogConversion conversion) {
  log_conversion_ = std::move(conversion);
  log_conversion_.convert.resize(layout_.parameters.size());
}

void CFMListMode::Serialize(Archive& archive) {
  SerializeLayout(archive, archive.Version(3, 1));
  SerializeGates(archive);
  if (!archive.IsReading()) return;
  choice_confirmed_ = file_.is_open() && IsIndexOf(layout_.parameters, analysis_parameter_);
  RecoverGateCounters();
}

// A stored layout names the parameters and recognises the next file; it never decodes events.
void CFMListMode::SerializeLayout(Archive& archive, int version) {
  EventLayout layout = layout_;
  LogConversion conversion = log_conversion_;
  int event_count = SaturateToInt(layout.event_count);
  int analysis_parameter = analysis_parameter_;

  archive.ReservedInt32(SaturateToInt(static_cast<std::int64_t>(layout.EventSize())));
  archive.Int32(event_count);
  layout.parameters.resize(archive.Count32(layout.parameters.size(), sizeof(std::uint32_t)));
  archive.Int32(analysis_parameter);
  archive.ReservedInt32(kStoredEventsPerBlock);
  if (version >= 3) {
    archive.Flag(layout.floating_point);
    SerializeLogConversion(archive, conversion);
    SerializeColumn(archive, layout.parameters, &EventParameter::log_range, &Archive::Double);
  }
  SerializeColumn(archive, layout.parameters, &EventParameter::range, &Archive::UInt32);
  SerializeColumn(archive, layout.parameters, &EventParameter::width, &Archive::UInt16);
  SerializeColumn(archive, layout.parameters, &EventParameter::name, &Archive::Text);
  if (!archive.IsReading()) return;

  layout_ = std::move(layout);
  layout_.event_count = std::max(event_count, 0);
  analysis_parameter_ = analysis_parameter;
  choice_confirmed_ = false;
  SetLogConversion(std::move(conversion));
}

void CFMListMode::SerializeGates(Archive& archive) {
  const std::size_t stored = archive.Count(gates_.size(), sizeof(std::uint16_t));
  archive.Require(stored <= gates_.size());
  for (std::size_t i = 0; i < gates_.size(); ++i) {
    if (i < stored) {
      archive.ObjectInPlace(*gates_[i]);
    } else {
      gates_[i]->Reset();
    }
  }
}

// The counters are not stored, but what passed a gate is what the next histogram was made of.
void CFMListMode::RecoverGateCounters() {
  const CData* next = &histogram_;
  for (std::size_t i = gates_.size(); i-- > 0;) {
    const bool enabled = gates_[i]->enabled();
    gate_counters_[i] = enabled ? static_cast<std::int64_t>(next->Total()) : 0;
    if (enabled) next = &gates_[i]->histogram();
  }
}

}  // namespace dravex
