/*
 * Builds small list-mode files, opens them through the fixture's data file and checks the
 * channels, gate counters and plots that result. Opening asks for a parameter and for the gates
 * through `dialogs`, whose hooks let a test act before the events are read. Enabled gates narrow
 * the events one after the other, and those that pass them all fill the histogram. Gates, hooks
 * and dialog answers last from one Open to the next within a test, so the order of the steps
 * matters. The last tests check the polygon regions on their own.
 */
#include <cmath>
#include <filesystem>

#include "datafiles/data_file_fixture.h"
#include "support/stored_form.h"

namespace dravex {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ListMode : public DataFileFixture {
 protected:
  // 1,000 events at each side of both edges of the FSC channels 10 to 20, half of them with high
  // SSC.
  static FcsBuilder EventsAroundTheGate() {
    FcsBuilder fcs = FcsBuilder::ListMode({"FSC", "SSC", "DNA"});
    // At eight values a cell, these FSC values fall in cells 9, 10, 20 and 21. SSC 120 and 160 are
    // cells 15 and 20, both inside kTenToTwenty, but only 15 is inside kLowHalf. DNA 400 and 800
    // land in channels 100 and 200 of 256, which tells the two halves apart in the histogram.
    for (const double fsc : {79, 80, 167, 168}) {
      fcs.AddEvents({fsc, 120, 400}, 500).AddEvents({fsc, 160, 800}, 500);
    }
    return fcs;
  }

  static std::vector<std::int64_t> Counters(const CFM1P& data_file) {
    const CFMListMode& reader = data_file.list_mode();
    return {reader.EventsInGate(0), reader.EventsInGate(1), reader.EventsInGate(2)};
  }

  void ConvertToLog(DecadeMode decades) {
    // The hook runs while the parameter is being chosen, so the conversion is set before the
    // events are read. `decades` is captured by value because the hook outlives this call. The
    // list marks the first parameter alone.
    dialogs.while_choosing = [decades](CFMListMode& reader) {
      reader.SetLogConversion({decades, {true}});
    };
  }

  // Both edges belong to the gate, and values are cut down to their cell, not rounded: at a range
  // of 1,024, cells 10 to 20 hold the values 80 to 167.
  static constexpr Rect kTenToTwenty{10, 10, 20, 20};
  static constexpr Rect kLowHalf{0, 0, 127, 17};
};

TEST_F(ListMode, ValuesAreDecodedAndLimitedToTheirRange) {
  // In the first case a channel holds 1,024 values, so 51712 is 50.5 and its two ties go to 51 and
  // 50. A range of 10000 gives 64 values a channel, and 16000 is limited to 9999, channel 156. At
  // a range of 1024 the bits above the range are dropped first: 0x8190 becomes 0x190 = 400,
  // channel 100. The float just below 0.5 must stay at 0, although adding 0.5 to it in single
  // precision gives 1.
  const struct {
    FcsValues format;
    std::vector<double> values;
    Channels expected;
  } cases[] = {
      {{262144, 32, true, true},
       {51200, 102400, 51712, 51712, -3.7, 300000},
       {{50, 2}, {100, 1}, {51, 1}, {0, 1}, {255, 1}}},
      {{256, 32, true}, {std::nan(""), HUGE_VAL, 9.5, 9.4}, {{0, 1}, {255, 1}, {10, 1}, {9, 1}}},
      // Halves round up, and nothing just below one does; eight or more values at a time.
      {{256, 32, true},
       {0.49999997, 254.49998, 254.5, 2.5, -0.5, 1e-45, -0.0, 7.999999, 0.5, 1.5},
       {{0, 4}, {1, 1}, {2, 1}, {3, 1}, {8, 1}, {254, 1}, {255, 1}}},
      {{10000, 16}, {1984, 3968, 16000}, {{31, 1}, {62, 1}, {156, 1}}},
      {{1024, 16, false, true}, {0x8190, 0x0FFF}, {{100, 1}, {255, 1}}},
      {{256, 8}, {200}, {{200, 1}}},
      {{1 << 24, 24, false, true}, {0x120000}, {{0x12, 1}}},
      {{4294967296, 32}, {0xC0000000}, {{192, 1}}},
      {{4294967296, 32, true}, {0xC0000000}, {{192, 1}}},
  };
  for (const auto& test : cases) {
    FcsBuilder fcs = FcsBuilder::ListMode({"Other", "DNA"}, test.format);
    for (const double value : test.values) fcs.AddEvents({1, value});
    // The reader has to find the events without the offsets in the header.
    fcs.data_offsets_in_header = false;
    ASSERT_EQ(Open(fcs), OpenResult::kOk);
    EXPECT_EQ(Occupied(), test.expected) << test.format.range << " " << test.format.bits;
  }
}

// Floats that lie close together in an event are decoded eight events at a time, the last
// parameters through the event's last 32 bytes; any number of events gives the values of one at a
// time.
TEST_F(ListMode, FloatsOfManyParametersGiveTheValuesOfEachAlone) {
  const std::vector<std::string> names = {"A", "B", "C", "D", "E", "F", "G", "H", "FSC", "DNA"};
  // 1000 is a multiple of eight, while 1003 leaves three events over.
  for (const int events : {1000, 1003}) {
    for (const bool big_endian : {false, true}) {
      FcsBuilder fcs = FcsBuilder::ListMode(names, {1024, 32, true, big_endian});
      Channels expected;
      std::int64_t passed = 0;
      for (int i = 0; i < events; ++i) {
        const double fsc = 60 + (i * 13) % 130 + 0.5;
        const double dna = 70 + (i * 7) % 110 + 0.25 * (i % 4);
        // The extreme and constant values ahead of FSC and DNA would show up in the counts if
        // columns were mixed up.
        std::vector<double> event = {-1e9, std::nan(""), 1e9, 3.5, 0, 1023.5, 7, i % 1024 + 0.0};
        event.push_back(fsc);
        event.push_back(dna);
        fcs.AddEvents(event);
        // Halves round up; the gate takes the cells 10 to 20 of values shifted by 3.
        const auto value = [](double x) { return static_cast<int>(std::floor(x + 0.5)); };
        // For example, event 2 has FSC 86.5 and DNA 84.5, which round to 87 and 85. Both lie
        // inside, so channel 85 gains a count.
        const auto inside = [](int v) { return v >= 80 && v <= 167; };
        if (inside(value(fsc)) && inside(value(dna))) {
          ++expected[value(dna)];
          ++passed;
        }
      }
      dialogs.parameter = 9;
      SetGate(0, 8, 9, kTenToTwenty);
      ASSERT_EQ(Open(fcs, 1024), OpenResult::kOk);
      EXPECT_EQ(Occupied(), expected) << events << " " << big_endian;
      EXPECT_THAT(Counters(file), ElementsAre(passed, 0, 0)) << events << " " << big_endian;
      // The plot of the first gate shows the events before that gate is applied, so it holds them
      // all.
      EXPECT_EQ(plot(0).events_shown, static_cast<std::uint64_t>(events));
    }
  }
}

TEST_F(ListMode, ParametersHaveTheirOwnWidthsRangesAndNames) {
  FcsBuilder fcs = FcsBuilder::ListMode({"A", "B"});
  // One event is now three bytes of A and one byte of B. Without $P2R the range follows from the 8
  // bits, so the histogram has 256 channels although 1024 are asked for.
  fcs.Set("$P1B", "24").Remove("$P1N").Set("$P2B", "8").Remove("$P2R");
  fcs.Set("$P2S", "DAPI").Set("P2LNAME", "DNA").data = "\1\2\3\x40";
  ASSERT_EQ(Open(fcs, 1024), OpenResult::kOk);
  EXPECT_EQ(file.histogram().channels(), 256);
  EXPECT_EQ(Occupied(), (Channels{{0x40, 1}}));
  EXPECT_EQ(file.list_mode().GetParameterName(0), "P1");
  // The name joins $P2N, $P2S and P2LNAME; a parameter without $PnN is named by its number, and an
  // index past the last one gives an empty name.
  EXPECT_EQ(file.list_mode().GetParameterName(1), "B-DAPI-DNA");
  EXPECT_EQ(file.list_mode().GetParameterName(2), "");
}

TEST_F(ListMode, AFileCutShortKeepsItsWholeEvents) {
  const std::string whole = FcsBuilder::ListMode({"A", "B"}).AddEvents({0, 40}, 50000).Build();
  // An event takes four bytes, so the five missing bytes cost the last event and part of the one
  // before it.
  ASSERT_EQ(Open(whole.substr(0, whole.size() - 5)), OpenResult::kOk);
  EXPECT_EQ(Occupied(), (Channels{{10, 49998}}));
  EXPECT_EQ(file.list_mode().event_count(), 49998);
}

TEST_F(ListMode, AFileCutShortWhileItIsReadIsRefused) {
  // Nine blocks of events; the cut lies in the first, the second or the seventh.
  const std::string whole = FcsBuilder::ListMode({"A", "B"}).AddEvents({0, 40}, 300'000).Build();
  for (const std::size_t kept : {whole.size() / 20, whole.size() / 6, whole.size() * 3 / 4}) {
    SCOPED_TRACE(kept);
    // The file shrinks after its layout has been read, so the reader meets an end that it did not
    // expect. It must then refuse the file instead of keeping the events read so far.
    dialogs.while_choosing = [&](CFMListMode&) { std::filesystem::resize_file(file.path(), kept); };
    EXPECT_EQ(Open(whole), OpenResult::kBadListMode);
  }
  // The hook refers to `kept`, which is gone after the loop, and would cut the file again.
  dialogs.while_choosing = {};
  ASSERT_EQ(Open(whole), OpenResult::kOk);
  EXPECT_EQ(Occupied(), (Channels{{10, 300'000}}));
}

TEST_F(ListMode, LinearParametersAreConvertedToLog) {
  FcsBuilder fcs = FcsBuilder::ListMode({"FL"}).AddEvents({1023}).AddEvents({102}, 100);
  ConvertToLog(DecadeMode::kFourDecades);
  ASSERT_EQ(Open(fcs, 1024), OpenResult::kOk);
  // The reference is used again after further calls of Open, so the file has to keep the same
  // histogram object.
  const CData& data = file.histogram();
  EXPECT_EQ(data.GetAt(1023), 1U);
  // Over four decades, a tenth of 1,024 lies at three quarters of the scale: 102.4 is where
  // channel 768 begins. Values are spread over their step, so 102 falls on both sides of it.
  EXPECT_EQ(data.GetAt(767) + data.GetAt(768), 100U);
  EXPECT_NEAR(data.GetAt(767), 40, 15);  // 102 to 102.4 of the step from 102 to 103.

  ConvertToLog(DecadeMode::kComputed);
  ASSERT_EQ(Open(fcs, 1024), OpenResult::kOk);
  // Computed decades span log10(1024), about 3.01, so 102 goes to 1024 * 2.0086 / 3.0103 = 683.25.
  EXPECT_EQ(data.GetAt(683) + data.GetAt(684), 100U);

  // $P1E says that the parameter is logarithmic already, so it is not converted again even though
  // the hook still asks for it.
  ASSERT_EQ(Open(fcs.Set("$P1E", "4,1"), 1024), OpenResult::kOk);
  EXPECT_EQ(data.GetAt(102), 100U);

  dialogs.while_choosing = nullptr;
  ASSERT_EQ(Open(FcsBuilder::ListMode({"A", "B"}).AddEvents({1, 1})), OpenResult::kOk);
  // The choice is not carried over to a file with another layout; there is one flag for each of
  // its parameters.
  EXPECT_THAT(file.list_mode().log_conversion().convert, ElementsAre(false, false));
}

TEST_F(ListMode, OnlyAConfirmedChoiceForTheSameLayoutIsReused) {
  FcsBuilder fcs = FcsBuilder::ListMode({"A", "B", "C"}).AddEvents({4, 8, 12});
  file.SetSuppressPrompts(true);
  // Neither a cancelled dialog nor parameter 3, which is past the last index 2, may be remembered,
  // so the third attempt asks again.
  dialogs.cancel = true;
  EXPECT_EQ(Open(fcs), OpenResult::kBadListMode);
  dialogs.cancel = false;
  dialogs.parameter = 3;
  EXPECT_EQ(Open(fcs), OpenResult::kBadListMode);
  dialogs.parameter = 1;
  EXPECT_EQ(Open(fcs), OpenResult::kOk);
  // This answer is not asked for: the confirmed parameter 1 is used again, and its value 8 gives
  // channel 2. That leaves three questions in all.
  dialogs.parameter = 0;
  EXPECT_EQ(Open(fcs), OpenResult::kOk);
  EXPECT_EQ(dialogs.times_asked, 3);
  EXPECT_EQ(Occupied(), (Channels{{2, 1}}));

  // Another range is another layout, so the question returns and parameter 0 is taken, whose value
  // 4 gives channel 1.
  EXPECT_EQ(Open(fcs.Set("$P3R", "512")), OpenResult::kOk);
  EXPECT_EQ(Occupied(), (Channels{{1, 1}}));
}

TEST_F(ListMode, GatesFormAChainThatSkipsDisabledOnes) {
  SetGate(0, 0, 1, kTenToTwenty);
  ASSERT_EQ(Open(EventsAroundTheGate()), OpenResult::kOk);
  EXPECT_EQ(Occupied(), (Channels{{100, 1000}, {200, 1000}}));

  // Gate 1 stays disabled, so gate 2 takes its events straight from gate 0. Of those 2,000 it
  // keeps the half with SSC in cell 15, all of them at DNA 400.
  SetGate(2, 2, 1, kLowHalf);
  ASSERT_EQ(Open(EventsAroundTheGate()), OpenResult::kOk);
  EXPECT_EQ(Occupied(), (Channels{{100, 1000}}));
  EXPECT_THAT(Counters(file), ElementsAre(2000, 0, 1000));
  EXPECT_EQ(plot(0).events_shown, 4000U);
  EXPECT_EQ(plot(2).events_shown, 2000U);
  EXPECT_EQ(plot(2).titles.first, "DNA");
  EXPECT_TRUE(plot(2).displayed);
  EXPECT_FALSE(plot(1).displayed);
  EXPECT_FALSE(file.GetGate(1).histogram().IsValid());

  // Plain counts are no list-mode data, so the gate plots are hidden and the shift left by the
  // last file is cleared.
  ASSERT_EQ(Open("1 2 3"), OpenResult::kOk);
  EXPECT_FALSE(plot(0).displayed);
  EXPECT_EQ(file.histogram().shift(), 0);
}

TEST_F(ListMode, GatesAndTiesHoldAcrossTheBlocksOfALargeFile) {
  // A quarter of the events pass, and every DNA value lies halfway between channels 100 and 101.
  FcsBuilder fcs = FcsBuilder::ListMode({"FSC", "SSC", "DNA"});
  // Divisible by eight, so that the quarter that passes splits evenly between two channels.
  constexpr int kEvents = 100'000;
  for (int i = 0; i < kEvents; ++i) fcs.AddEvents({i % 4 == 0 ? 80.0 : 79.0, 15 * 8, 402});
  SetGate(0, 0, 1, kTenToTwenty);
  ASSERT_EQ(Open(fcs), OpenResult::kOk);
  EXPECT_THAT(Counters(file), ElementsAre(kEvents / 4, 0, 0));
  // An even split shows that events outside the gate leave the toggle alone. If they flipped it
  // too, it would be back in the same state at every fourth event, and all counts would land in
  // one channel.
  EXPECT_EQ(Occupied(), (Channels{{100, kEvents / 8}, {101, kEvents / 8}}));
  EXPECT_EQ(plot(0).events_shown, static_cast<std::uint64_t>(kEvents));
}

TEST_F(ListMode, GatesOnParametersThatTheFileLacksAreMadeSafe) {
  SetGate(0, 7, 1, kTenToTwenty);
  // Gate 0 is set before the file is opened and ends up disabled, as the file has no parameter 7.
  // Gate 1 is set while the gates are being defined, and its parameters -1 and 9 are limited to
  // the first and the last one. Its box then keeps FSC 80 and 167 with DNA 400, which is cell 50;
  // DNA 800 is cell 100 and falls outside.
  dialogs.while_defining_gates = [this](CFMListMode&) { SetGate(1, -1, 9, {10, 0, 20, 60}); };
  ASSERT_EQ(Open(EventsAroundTheGate()), OpenResult::kOk);
  EXPECT_FALSE(file.GetGate(0).enabled());
  EXPECT_EQ(plot(1).titles, (std::pair<std::string, std::string>("FSC", "DNA")));
  EXPECT_EQ(Occupied(), (Channels{{100, 1000}}));
}

TEST_F(ListMode, AReopenedReportKeepsItsCountersAndRegatesWithoutQuestions) {
  SetGate(0, 0, 1, kTenToTwenty);
  SetGate(2, 2, 1, kLowHalf);
  ASSERT_EQ(Open(EventsAroundTheGate(), 512), OpenResult::kOk);

  TestDataFile reopened;
  Load(reopened.file, Store(file));
  EXPECT_THAT(Counters(reopened.file), ElementsAre(2000, 0, 1000));
  EXPECT_EQ(reopened.file.list_mode().event_count(), 4000);

  int updates = 0;
  reopened.file.set_regated_handler([&] { ++updates; });
  // Moving the left edge to cell 9 lets FSC 79 in, so 3,000 events pass instead of 2,000, and half
  // of them pass gate 2. At 512 channels their DNA value of 400 is channel 200.
  reopened.plot(0).SetBox(9, 10, 20, 20);
  reopened.plot(0).regate();
  EXPECT_THAT(Counters(reopened.file), ElementsAre(3000, 0, 1500));
  EXPECT_EQ(reopened.file.histogram().GetAt(200), 1500U);
  EXPECT_EQ(reopened.dialogs.times_asked, 0);
  EXPECT_FALSE(reopened.file.GetSuppressPrompts());
  EXPECT_EQ(updates, 1);
  EXPECT_THAT(host.status.panes[0], ElementsAre("Re-gating listmode file...", "Done"));
  EXPECT_THAT(host.prompts.shown, IsEmpty());
}

TEST_F(ListMode, RegatingWithoutTheFileKeepsTheData) {
  SetGate(0, 0, 1, kTenToTwenty);
  ASSERT_EQ(Open(EventsAroundTheGate()), OpenResult::kOk);
  const Bytes before = Store(file);

  // The first attempt finds a file whose text cannot be read, the second finds no file. Both must
  // fail before the counts, counters or plots are touched, because the stored bytes are compared
  // afterwards.
  host.folder.Write("sample.fcs", "FCS3.0");
  file.Regate();
  std::filesystem::remove(file.path());
  file.Regate();
  EXPECT_EQ(Store(file), before);
  EXPECT_TRUE(plot(0).displayed);
  EXPECT_THAT(
      host.prompts.TakeTexts(),
      ElementsAre("Error reading the text keywords",
                  Format("File could not be opened\n%s: No such file or directory.", file.path())));
  EXPECT_THAT(host.status.panes[0], ::testing::Not(::testing::Contains("Done")));
}

// The points from (0, 0) to (6, 4) that a polygon on a 256 by 256 grid contains.
std::vector<std::string> Picture(const std::vector<Point>& polygon) {
  // Vertices may lie outside the grid. Only its top left corner is drawn, one string for each row
  // of y.
  const CAnalysisRegion region(polygon, 256, 256);
  std::vector<std::string> rows(5);
  for (std::uint32_t y = 0; y < rows.size(); ++y) {
    for (std::uint32_t x = 0; x < 7; ++x) rows[y] += region.Contains(x, y) ? '#' : '.';
  }
  return rows;
}

TEST(AnalysisRegion, HoldsItsInteriorAndItsOutline) {
  // The slanted side runs along x + y = 4 and belongs to the region, so row 0 holds x from 0 to 4
  // and row 4 holds just x = 0.
  EXPECT_THAT(Picture({{-4, -4}, {8, -4}, {-4, 8}}),
              ElementsAre("#####..", "####...", "###....", "##.....", "#......"));
  EXPECT_THAT(Picture({{0, 0}, {6, 0}, {6, 9}, {5, 9}, {5, 2}, {1, 2}, {1, 9}, {0, 9}}),
              ElementsAre("#######", "#######", "#######", "##...##", "##...##"));
}

TEST(AnalysisRegion, DegeneratePolygons) {
  // A box one channel high keeps its upper row without the right end, and a line of two points
  // holds nothing.
  EXPECT_THAT(Picture({{1, 1}, {5, 1}, {5, 2}, {1, 2}}),
              ElementsAre(".......", ".####..", ".......", ".......", "......."));
  EXPECT_THAT(Picture({{0, 0}, {4, 4}}), ::testing::Each("......."));
  // The differences between these coordinates do not fit in 32 bits, yet the triangle must still
  // cover the whole picture.
  EXPECT_THAT(Picture({{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {0, INT32_MAX}}),
              ::testing::Each("#######"));
}

}  // namespace
}  // namespace dravex
