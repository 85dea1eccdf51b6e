// Whole analyses of sample files, against the results of an independent calculation.
#include <gtest/gtest.h>

#include "support/analysis_rig.h"
#include "support/samples.h"

namespace dravex {
namespace {

class SampleAnalysisTest : public testing::Test, protected AnalysisRig {
 protected:
  // A skip or a failed assertion in SetUp keeps the test body from running. The check for empty
  // rows matters because both tests loop over them and would pass on an empty table without
  // comparing anything.
  void SetUp() override {
    if (!SamplesFolder()) GTEST_SKIP() << "No sample files";
    rows = ReadTable(*SamplesFolder() / "analysis.tsv");
    ASSERT_FALSE(rows.empty());
    data.dialogs.while_choosing = [this](CFMListMode& reader) {
      // Goes through every parameter without stopping, so the last match wins. If none matches,
      // the dialog's choice stays as it was.
      for (int index = 0; index < reader.parameter_count(); ++index) {
        if (file.GetParameterKeyword(index, 'N') == "FL3 INT LIN") data.dialogs.parameter = index;
      }
    };
  }

  // One rig serves all rows, so the dataset index goes back to 0 before each file is opened. A
  // file that fails to open is not analyzed.
  bool Analyze(const TableRow& row) {
    file.set_dataset_index(0);
    return Open(*SamplesFolder() / row.at("file")) && AnalyzeAutomatically();
  }

  std::vector<TableRow> rows;
};

TEST_F(SampleAnalysisTest, MeetsTheIndependentResults) {
  for (const TableRow& row : rows) {
    SCOPED_TRACE(row.at("file"));
    ASSERT_TRUE(Analyze(row));
    EXPECT_EQ(model.GetName(), row.at("model"));
    for (const auto& [name, expected] : row) {
      // An empty cell means that the table has no expected value for that keyword.
      if (!name.starts_with("Z_") || expected.empty()) continue;
      // A missing keyword counts as -1.0, which lies outside the tolerance of any result from zero
      // upwards.
      EXPECT_NEAR(Keyword(name).value_or(-1.0), StrToDouble(expected), 0.02) << name;
    }
  }
}

TEST_F(SampleAnalysisTest, DoesNotDependOnWhatCameBefore) {
  std::vector<FitSolution> forwards;
  for (const TableRow& row : rows) {
    ASSERT_TRUE(Analyze(row));
    forwards.push_back(fitter.solution());
  }
  // The backward pass gives the files other predecessors: with A, B and C, B first follows A and
  // then C. The results are compared without a tolerance, so any state left from the file before
  // shows up.
  for (int index = SizeOf(rows) - 1; index >= 0; --index) {
    SCOPED_TRACE(rows[index].at("file"));
    ASSERT_TRUE(Analyze(rows[index]));
    EXPECT_EQ(fitter.solution().parameters, forwards[index].parameters);
    EXPECT_EQ(fitter.solution().coefficients, forwards[index].coefficients);
  }
}

}  // namespace
}  // namespace dravex
