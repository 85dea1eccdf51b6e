#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/fm1p.h"

namespace dravex {

// A gate's plot that is nothing but its polygon, in channels of the gate's histogram.
class PolygonGatePlot final : public GatePlot {
 public:
  void Reset() override {
    displayed = false;
    SetBox(0, 0, CGateInfo::kHistogramSize - 1, CGateInfo::kHistogramSize - 1);
  }
  void SetDisplayed(bool shown) override { displayed = shown; }
  void SetHistogram(CData& histogram) override { events_shown = histogram.Total(); }
  void SetAxisTitles(const std::string& x, const std::string& y) override { titles = {x, y}; }
  CAnalysisRegion BuildGateTest() const override {
    return {vertices, CGateInfo::kHistogramSize, CGateInfo::kHistogramSize};
  }
  void SetRegateCallback(std::function<void()> callback) override { regate = std::move(callback); }
  void Serialize(Archive& archive) override {
    archive.Collection(vertices, sizeof(Point), [&](Point& p) { archive.Coordinates(p); });
  }
  void SkipSeparateForm(Archive& archive) override { Serialize(archive); }

  void SetBox(int low_x, int low_y, int high_x, int high_y) {
    vertices = {{low_x, low_y}, {high_x, low_y}, {high_x, high_y}, {low_x, high_y}};
  }

  std::vector<Point> vertices;
  bool displayed = false;
  std::uint64_t events_shown = 0;
  std::pair<std::string, std::string> titles;
  std::function<void()> regate;
};

// Takes the preselected parameter and leaves the gates alone, unless told otherwise.
class ScriptedListModeDialogs final : public ListModeDialogs {
 public:
  std::optional<int> ChooseParameter(CFMListMode& reader, int preselected) override {
    ++times_asked;
    if (while_choosing) while_choosing(reader);
    if (cancel) return std::nullopt;
    return parameter.value_or(preselected);
  }
  void DefineGates(CFMListMode& reader) override {
    if (while_defining_gates) while_defining_gates(reader);
  }

  std::optional<int> parameter;
  bool cancel = false;
  std::function<void(CFMListMode&)> while_choosing;
  std::function<void(CFMListMode&)> while_defining_gates;
  int times_asked = 0;
};

// A data file that needs no report page. Opening a file needs a TestHost.
struct TestDataFile {
  PolygonGatePlot& plot(int gate) {
    return static_cast<PolygonGatePlot&>(file.GetGate(gate).plot());
  }

  // Enables a gate that passes the channels of `box`, its right and bottom edges included.
  void SetGate(int gate, int x_parameter, int y_parameter, Rect box) {
    file.GetGate(gate).SetEnabled(true);
    file.GetGate(gate).SetParameters(x_parameter, y_parameter);
    plot(gate).SetBox(box.left, box.top, box.right, box.bottom);
  }

  ScriptedListModeDialogs dialogs;
  CFM1P file{dialogs, [](int) { return std::make_unique<PolygonGatePlot>(); }};
};

}  // namespace dravex
