// The report of a gated list-mode file: what the report seeds hold of gates, and damage to the
// stored forms of its gate plots. With DRAVEX_SEED_FOLDER set to the full path of
// tests/fuzz/seeds/report, scripts/isolated build/quick/tests/fuzz/gated_report_test writes the
// report seed gated_list_mode.dvx there anew.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>

#include "report/gates/report_gate_plot.h"
#include "support/samples.h"
#include "support/stored_form.h"
#include "support/test_document.h"

namespace dravex {
namespace {

constexpr const char* kCorrupt =
    "Error opening report. May be unsupported version or corrupt. You should close and restart "
    "the program.";

class GatedReport : public testing::Test, public TestDocument {
 protected:
  // The example file through all three gates (side against forward scatter, forward scatter
  // against DNA, DNA against side scatter), each of another shape, and analysed.
  void OpenGatedExample() {
    list_mode_dialogs.parameter = 2;
    list_mode_dialogs.while_defining_gates = [](CFMListMode& reader) {
      constexpr struct {
        int x, y;
        RegionShape shape;
      } kGates[] = {{0, 1, RegionShape::kEllipse},
                    {2, 0, RegionShape::kRectangle},
                    {1, 2, RegionShape::kTriangle}};
      for (int index = 0; index < CFMListMode::kGateCount; ++index) {
        CGateInfo& gate = reader.gate(index);
        gate.SetEnabled(true);
        gate.SetParameters(kGates[index].x, kGates[index].y);
        ReportGatePlot::Of(gate).region().SetShape(kGates[index].shape);
      }
    };
    const Bytes events = ReadFile(SourceFolder() / "examples/tumour.fcs");
    ASSERT_EQ(command().OpenData(host.folder.Write("tumour.fcs", events), ReadErrors::kShown),
              OpenResult::kOk);
    ASSERT_TRUE(command().AutoAnalysis());
  }
};

TEST_F(GatedReport, HoldsThreeGatePlotsThatReadBack) {
  OpenGatedExample();
  const std::string gates = "[DV_GATE1_PERCENT];\" \";[DV_GATE2_PERCENT];\" \";[DV_GATE3_PERCENT]";
  const std::string shares = Evaluate(gates);
  ASSERT_TRUE(command().SaveReport("gated.dvx"));
  if (const char* seeds = std::getenv("DRAVEX_SEED_FOLDER")) {
    ReplaceFile(Path(seeds) / "gated_list_mode.dvx", ReadFile(host.folder / "gated.dvx"));
  }
  Restart();
  ASSERT_TRUE(command().OpenReport(host.folder / "gated.dvx"));
  EXPECT_EQ(Evaluate(gates), shares);
  for (int index = 0; index < CFMListMode::kGateCount; ++index) {
    EXPECT_TRUE(ReportGatePlot::Of(doc().data_file().GetGate(index)).object().displayed());
  }
}

// The top byte of a gate graph's width: refusing it once overflowed the layout of the plot that
// is reset for the empty report.
TEST_F(GatedReport, ADamagedGateGraphSizeIsRefused) {
  OpenGatedExample();
  Bytes report = doc().WriteReport();
  const Bytes graph = Store(ReportGatePlot::Of(doc().data_file().GetGate(1)).object().graph());
  const auto found = std::search(report.begin(), report.end(), graph.begin(), graph.end());
  ASSERT_NE(found, report.end());
  const auto width = static_cast<std::size_t>(found - report.begin()) + 4;
  report[width + 3] = 0x7F;

  EXPECT_FALSE(command().OpenReport(host.folder.Write("bad.dvx", report)));
  EXPECT_THAT(host.prompts.TakeTexts(), testing::ElementsAre(kCorrupt));
  EXPECT_FALSE(doc().HasData());
  OpenGatedExample();
}

}  // namespace
}  // namespace dravex
