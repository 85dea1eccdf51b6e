#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/definition/model.h"
#include "platform/text/numbers.h"

// Stand-ins for what a model needs of its surroundings, and models built with them.
namespace dravex {

struct FixedPeaks final : PeakList {
  struct Peak {
    int channel;
    int width;
  };

  ChannelSpan SearchedChannels() const override { return channels; }
  int GetValidPeakChannel(int i) const override {
    return IsIndexOf(peaks, i) ? peaks[i].channel : -1;
  }
  int GetValidPeakWidth(int i) const override { return IsIndexOf(peaks, i) ? peaks[i].width : -1; }

  ChannelSpan channels{0, 255};
  std::vector<Peak> peaks;
};

// Keeps each keyword line as "name=expression".
struct RecordedKeywords final : KeywordLineSink {
  void ClearKeywordLines() override { lines.clear(); }
  void AddKeyword(std::string_view name, std::string_view expression) override {
    lines.push_back(Format("%s=%s", name, expression));
  }
  void AddComponentKeywords() override { lines.emplace_back("<components>"); }
  void AddUserKeywords() override { lines.emplace_back("<user>"); }

  std::vector<std::string> lines;
};

// A cycle with a CV of 4 % and a G2 tied to its G1.
inline CycleLayout CycleAt(int g1, std::string name = "Dip",
                           PloidyClass ploidy = PloidyClass::kDiploid) {
  return {.name = std::move(name),
          .ploidy = ploidy,
          .g1_position = g1,
          .g1_sd = g1 * 0.04,
          .g2m_position = 2 * g1,
          .g2m_dependency = DependCode::kDependent};
}

inline void BuildStandardModel(CModel& model, const std::vector<CycleLayout>& cycles,
                               const FixedPeaks& peaks = {}) {
  model.BuildDefaultComponents(peaks, {});
  for (const CycleLayout& cycle : cycles) model.AddCycle(cycle);
  model.SetName(model.BuildModelCode());
}

inline CDetail& DetailOf(CModel& model, int component_id, int index) {
  return *model.definition().FindComponent(component_id)->GetDetail(index);
}

}  // namespace dravex
