// What a gated list-mode file makes: the analysed histogram, the plot of every gate and the gate
// counters, for every combination of the three gates, as a digest of all their counts. The answers
// were taken from the reader that made a pass over the file for each plot and for the histogram,
// so that a faster reader must give every count as it did, ties and all.

#include <random>
#include <set>

#include "datafiles/data_file_fixture.h"
#include "support/samples.h"

namespace dravex {
namespace {

// FNV-1a, over 32-bit words.
class Digest {
 public:
  void Add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      value_ = (value_ ^ ((word >> (8 * i)) & 0xFF)) * 16777619U;
    }
  }
  void Add(const CData& data) {
    Add(data.IsValid());
    Add(static_cast<std::uint64_t>(data.size()));
    for (int axis = 0; axis < 3; ++axis) Add(static_cast<std::uint64_t>(data.shift(Axis{axis})));
    for (const CData::Count count : data.Counts()) Add(count);
  }
  std::uint32_t value() const { return value_; }

 private:
  std::uint32_t value_ = 2166136261U;
};

// A triangle, a box and a polygon with a notch, on parameters that overlap.
void SetGates(TestDataFile& data, int enabled) {
  data.SetGate(0, 0, 1, {0, 0, 0, 0});
  data.plot(0).vertices = {{0, 0}, {100, 0}, {0, 100}};
  data.SetGate(1, 2, 3, {20, 10, 110, 90});
  data.SetGate(2, 1, 3, {0, 0, 0, 0});
  data.plot(2).vertices = {{10, 10}, {120, 10}, {120, 120}, {60, 40}, {10, 120}};
  for (int gate = 0; gate < CFMListMode::kGateCount; ++gate) {
    data.file.GetGate(gate).SetEnabled((enabled >> gate & 1) != 0);
  }
}

// The counters, and a digest of the histogram and of each plot.
std::string Outcome(TestDataFile& data) {
  const CFMListMode& reader = data.file.list_mode();
  std::string outcome =
      Format("%d %d %d", reader.EventsInGate(0), reader.EventsInGate(1), reader.EventsInGate(2));
  Digest histogram;
  histogram.Add(data.file.histogram());
  outcome += Format(" %08x", histogram.value());
  for (int gate = 0; gate < CFMListMode::kGateCount; ++gate) {
    Digest plot;
    plot.Add(data.file.GetGate(gate).histogram());
    plot.Add(data.plot(gate).events_shown);
    plot.Add(data.plot(gate).displayed);
    outcome += Format(" %08x", plot.value());
  }
  return outcome;
}

// 20,000 events of four parameters, uniform over their range, so that a quarter of the values at
// 256 channels, and an eighth in the plots, lie halfway between two channels.
std::string EvenlySpreadEvents(FcsValues format) {
  FcsBuilder fcs = FcsBuilder::ListMode({"FSC", "SSC", "FL", "DNA"}, format);
  std::minstd_rand random(7);
  for (int i = 0; i < 20'000 * 4; ++i) {
    fcs.AddValues({static_cast<double>(random() % format.range)});
  }
  return fcs.Build();
}

class GatedResults : public DataFileFixture {};

TEST_F(GatedResults, EveryCombinationOfGatesGivesTheCountsItGave) {
  const struct {
    FcsValues format;
    int resolution;
    std::vector<std::string> outcomes;  // With the gates enabled as the bits of the index.
  } cases[] = {
      {{1024, 16},
       256,
       {"0 0 0 4976d047 9d4d4b25 9d4d4b25 9d4d4b25", "6318 0 0 fb20b239 f151c7b7 9d4d4b25 9d4d4b25",
        "0 9078 0 a8fdeda3 9d4d4b25 f88806ad 9d4d4b25",
        "6318 2808 0 74df611f f151c7b7 5d0e4661 9d4d4b25",
        "0 0 9722 62e7afbd 9d4d4b25 9d4d4b25 8c0c1251",
        "6318 0 2866 05bc4825 f151c7b7 9d4d4b25 014f27c7",
        "0 9078 6368 9be7da15 9d4d4b25 f88806ad c8d75676",
        "6318 2808 1841 0adf40ca f151c7b7 5d0e4661 94cc40eb"}},
      {{1024, 16},
       1024,
       {"0 0 0 4a347540 9d4d4b25 9d4d4b25 9d4d4b25", "6318 0 0 e59ab2aa f151c7b7 9d4d4b25 9d4d4b25",
        "0 9078 0 4f65c980 9d4d4b25 f88806ad 9d4d4b25",
        "6318 2808 0 0259863a f151c7b7 5d0e4661 9d4d4b25",
        "0 0 9722 bd6821ea 9d4d4b25 9d4d4b25 8c0c1251",
        "6318 0 2866 216ec6de f151c7b7 9d4d4b25 014f27c7",
        "0 9078 6368 81980e06 9d4d4b25 f88806ad c8d75676",
        "6318 2808 1841 3cf05ff5 f151c7b7 5d0e4661 94cc40eb"}},
      {{262144, 32, true, true},
       256,
       {"0 0 0 c044fc33 9d4d4b25 9d4d4b25 9d4d4b25", "6335 0 0 f79a80c2 bc4d53f9 9d4d4b25 9d4d4b25",
        "0 9034 0 978a7a33 9d4d4b25 3918a44f 9d4d4b25",
        "6335 2859 0 294d229e bc4d53f9 dd34b3c5 9d4d4b25",
        "0 0 9718 1b314e51 9d4d4b25 9d4d4b25 af9dee95",
        "6335 0 2909 2d0018c6 bc4d53f9 9d4d4b25 9b8c4d57",
        "0 9034 6375 30cb5832 9d4d4b25 3918a44f 20e0e010",
        "6335 2859 1888 41e3bf87 bc4d53f9 dd34b3c5 4825175a"}},
  };
  for (const auto& test : cases) {
    const Path path = host.folder.Write("spread.fcs", EvenlySpreadEvents(test.format));
    std::vector<std::string> outcomes;
    for (int enabled = 0; enabled < 8; ++enabled) {
      TestDataFile data;
      data.dialogs.parameter = 3;
      SetGates(data, enabled);
      ASSERT_EQ(data.file.OpenDataFile(path, test.resolution), OpenResult::kOk);
      outcomes.push_back(Outcome(data));
    }
    EXPECT_EQ(outcomes, test.outcomes) << test.format.range << " " << test.resolution;
  }
}

// A moved region reads the file again, but keeps the first plot; the dialog builds each plot as
// its gate is drawn, before the file is read through the gates.
TEST_F(GatedResults, RegatingAndDrawingGiveTheCountsTheyGave) {
  const Path path = host.folder.Write("spread.fcs", EvenlySpreadEvents({1024, 16}));
  std::vector<std::string> outcomes;
  {
    TestDataFile data;
    data.dialogs.parameter = 3;
    SetGates(data, 7);
    ASSERT_EQ(data.file.OpenDataFile(path, 256), OpenResult::kOk);
    data.plot(0).vertices = {{0, 0}, {110, 0}, {0, 80}};
    data.plot(0).regate();
    outcomes.push_back(Outcome(data));
    data.plot(1).SetBox(0, 0, 127, 60);
    data.plot(1).regate();
    outcomes.push_back(Outcome(data));
  }
  {
    TestDataFile data;
    data.dialogs.parameter = 3;
    SetGates(data, 5);
    data.dialogs.while_defining_gates = [](CFMListMode& reader) {
      ASSERT_TRUE(reader.BuildGateHistogram(0));
      ASSERT_TRUE(reader.BuildGateHistogram(2));
    };
    ASSERT_EQ(data.file.OpenDataFile(path, 256), OpenResult::kOk);
    outcomes.push_back(Outcome(data));
  }
  EXPECT_THAT(outcomes, ::testing::ElementsAre("5527 2457 1605 5304aee8 f151c7b7 2cc744cc 7c804020",
                                               "5527 2608 1603 5bff94cc f151c7b7 2cc744cc eb85c1d5",
                                               "6318 0 2866 06591fb5 65362695 9d4d4b25 6d1bbfc3"));
}

// For each list-mode dataset of the instrument files and each combination of gates, a digest of
// the outcomes of every parameter, at 256 and 1,024 channels.
TEST_F(GatedResults, InstrumentFilesGiveTheCountsTheyGave) {
  const std::optional<Path> samples = SamplesFolder();
  if (!samples) GTEST_SKIP() << "No sample files";
  const std::map<std::string, std::string> expected = {
      {"instruments/float-big-endian.fcs 1",
       "061e2aea e63d5f0e 57c3bb67 09e2afd2 94186289 21d2b630 4da5d729 5478fd70"},
      {"instruments/float-range-1000.fcs 1",
       "2bd9d8b3 d7328b53 57f42cc5 2f847585 e69ee1c5 2ff5e685 4b027945 73895b45"},
      {"instruments/int16-big-endian.fcs 1",
       "925129d8 30d59f06 6adaeaaf c3129b70 8ab62a50 f035b8d1 2725d104 181f29a6"},
      {"instruments/int24-big-endian.fcs 1",
       "a689d544 845f4e42 316f3657 c7898e06 e1d5cf9a 47b50a43 3e6cdbcb 2c73ebed"},
      {"instruments/int32-range-2e24.fcs 1",
       "18a82e2c bc7e1564 ea4463c5 58b26f05 d1f68fc5 1f7f2c05 02212dc5 e9c416c5"},
      {"instruments/mixed-widths.fcs 1",
       "bdf969cc 9fdec2fb 39edec1b 2b1a585b 316ac51b d7d2c05b eebc14db e2d2ac9b"},
      {"instruments/offsets-in-text.fcs 1",
       "061e2aea e63d5f0e 57c3bb67 09e2afd2 94186289 21d2b630 4da5d729 5478fd70"},
      {"nuclei/188-15.LMD 1",
       "5ce09092 23079057 548fb315 578f8620 897b034a 76f7f64c a5eb5e72 18a9dacd"},
      {"nuclei/188-15.LMD 2",
       "169c3454 ff3a4ae9 d5828cbb a7781e59 d999c511 d7284e6c 04a2c8a8 7a343359"},
      {"nuclei/248+S.LMD 1",
       "3c15c18b a481a1b2 e74c07c2 1940bab5 3b022422 d7e42f84 1bcb8a86 8ed6c440"},
      {"nuclei/248+S.LMD 2",
       "df5718b6 3aabfa95 227fc1d7 cbd3ff0e 92b28af0 04be1f8d e073ca9f a5f7db8e"},
      {"nuclei/597.LMD 1",
       "776b5abf 1dffa15e a83acb11 a5a7b6e9 31a41690 95c02d1b 07e35e75 b7644c56"},
      {"nuclei/597.LMD 2",
       "d35858f1 bf0e656d 3f0f1d03 777f8159 50d3dedb 34230b3c 083fb960 3e3b04b9"},
      {"nuclei/734.LMD 1",
       "d7354695 5f5572f7 a3989ecb de39b381 8efea805 27d7dfed b8b7ff17 0a1d083e"},
      {"nuclei/734.LMD 2",
       "63e59f8b a42fd6fd 7f53ac8e cafce328 c5d2bc69 dfc6701a 7efa52f5 2498e468"},
      {"nuclei/SM239.LMD 1",
       "e595d066 59d007fd 5aef0be1 5b2669e9 8d9a2655 8d3c5718 b7e2f723 5d291d2b"},
      {"nuclei/SM239.LMD 2",
       "2c75393f 672cdbf5 4fe4ed87 2e4613a7 7bb44600 fc10f753 8b96baed 76b8b487"},
  };

  std::map<std::string, std::vector<int>> parameters;
  for (const TableRow& row : ReadTable(*samples / "expected.tsv")) {
    parameters[row.at("file") + " " + row.at("dataset")].push_back(StrToInt(row.at("parameter")));
  }
  std::map<std::string, std::string> digests;
  for (const auto& [dataset, analysed] : parameters) {
    const std::string name = dataset.substr(0, dataset.find(' '));
    const int index = StrToInt(dataset.substr(dataset.find(' ') + 1)) - 1;
    std::string line;
    for (int enabled = 0; enabled < 8; ++enabled) {
      Digest digest;
      for (const int parameter : analysed) {
        for (const int resolution : {256, 1024}) {
          TestDataFile data;
          data.file.set_dataset_index(index);
          data.dialogs.parameter = parameter - 1;
          SetGates(data, enabled);
          const OpenResult result = data.file.OpenDataFile(*samples / name, resolution);
          digest.Add(static_cast<std::uint64_t>(result));
          const std::string outcome = Outcome(data);
          for (const char c : outcome) digest.Add(static_cast<std::uint8_t>(c));
        }
      }
      line += Format("%s%08x", line.empty() ? "" : " ", digest.value());
    }
    digests[dataset] = line;
  }
  EXPECT_EQ(digests, expected);
}

}  // namespace
}  // namespace dravex
