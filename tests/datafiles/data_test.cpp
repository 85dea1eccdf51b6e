/*
 * Checks how a histogram record sizes its grid, counts events, rebins, stores itself and tells its
 * listeners of new counts. Events reach a record in two steps: AddEvents counts a block given as
 * columns and leaves open ties in a PendingTies, and SettleTies then places them with a TieToggle
 * that the caller keeps. Since the toggle lasts from one event to the next, the expected channels
 * depend on the order of the values. The storage tests compare or damage the exact bytes of a
 * record.
 */
#include "datafiles/data.h"

#include <gmock/gmock.h>

#include "datafiles/rebin.h"
#include "support/stored_form.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using ::testing::ElementsAre;
using Counts = std::vector<CData::Count>;

// Counts one event, whose values are given a parameter at a time, as a block of one.
void AddEvent(CData& data, const Counts& event, TieToggle& ties) {
  // A block is given as one column per parameter, so for a single event a pointer to each value
  // will do. The pointers lead into `event`, which has to outlive the call.
  std::vector<const std::uint32_t*> columns;
  for (const std::uint32_t& value : event) columns.push_back(&value);
  PendingTies pending;
  data.AddEvents(columns, 1, nullptr, pending);
  data.SettleTies(pending, ties);
}

// The channels in which `values` land, one after the other.
std::vector<int> ChannelsOf(const Counts& values, std::uint32_t range, int channels) {
  CData data(channels);
  data.ComputeEventShifts({&range, 1});
  TieToggle ties;
  std::vector<int> result;
  for (const std::uint32_t value : values) {
    // Clearing the counts leaves a single 1 to find, while the toggle is kept so that ties
    // alternate from one value to the next.
    data.ZeroCounts();
    AddEvent(data, {value}, ties);
    const Counts counts = data.Counts();
    // An event that was not counted would give `channels`, which is no valid channel.
    result.push_back(static_cast<int>(std::ranges::find(counts, 1U) - counts.begin()));
  }
  return result;
}

// A version-2 record of the counts 0, 40, 80, 0 that reads through `map`.
Bytes RecordWithMap(std::string_view map) {
  return Hex(std::string("02000000 01000000 00000000 03000000 04000000 00 00"
                         "00000000 04000000 00000000 00000000"
                         "00000000 00000000 00000000 00000000 00000000 00000000 01000000") +
             std::string(map) + "0400 00000000 28000000 50000000 00000000 0000");
}

TEST(HistogramRecord, ResizingKeepsCountsAndOpensTheWindow) {
  CData data(Counts{1, 2, 3, 4});
  data.SetSize(2);
  EXPECT_THAT(data.Counts(), ElementsAre(1, 2));
  EXPECT_EQ(data.GetAt(2), 0U);
  EXPECT_EQ(data.GetAt(-1), 0U);

  // The 128 * 128 cells give a last channel of 16383, but clamping limits the window to one row,
  // so -5 to 500 becomes 0 to 127.
  data.SetSize(128, 128);
  EXPECT_EQ(data.dimensions(), CData::Dimensions::kTwo);
  EXPECT_EQ(data.last_channel(), 16383);
  data.SetChannelRange(-5, 500);
  data.ClampChannelRange();
  EXPECT_EQ(data.first_channel(), 0);
  EXPECT_EQ(data.last_channel(), 127);
}

TEST(HistogramRecord, AGridThatIsTooLargeIsReportedAndInvalid) {
  TestHost host;
  // This asks for 2^33 cells, more than a 32-bit size can hold. The host is set up first so that
  // it catches the prompt.
  const CData data(65536, 65536, 2);
  EXPECT_FALSE(data.IsValid());
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre("Array size exceeded.  May crash."));
}

TEST(HistogramRecord, EventsGoToTheNearestChannelAndTiesAlternate) {
  // Four values share a channel: 5 is 1.25 and goes to 1, 7 is 1.75 and goes to 2, and 6 is 1.5, a
  // tie that goes up, then down, then up.
  EXPECT_THAT(ChannelsOf({4, 5, 7, 6, 6, 6}, 1024, 256), ElementsAre(1, 1, 2, 2, 1, 2));
  EXPECT_THAT(ChannelsOf({1, 1, 2}, 512, 256), ElementsAre(1, 0, 1));
  // 1023 / 4 is 255.75 and would round to 256, so it is limited to the last channel.
  EXPECT_THAT(ChannelsOf({1023}, 1024, 256), ElementsAre(255));
  EXPECT_THAT(ChannelsOf({512}, 513, 256), ElementsAre(255));
  // At 2^24 values a channel, adding half a channel to 0xFFFFFFFE in 32 bits would wrap round to
  // channel 0.
  EXPECT_THAT(ChannelsOf({0x80000000, 0xFFFFFFFE}, 0xFFFFFFFF, 256), ElementsAre(128, 255));
}

// A histogram filled beside others learns the toggle's state at its first tie only at the end.
TEST(HistogramRecord, TiesCountedBeforeTheirTurnFollowTheToggle) {
  // At four values a channel, each 6 ties between channels 1 and 2, and 5 goes to 1. If the toggle
  // starts at up, the three 6s go to 2, 1, 2 and leave it at down. With `some`, one 6 and the 5
  // count, so it flips once.
  const Counts values = {6, 6, 6, 5};
  const std::uint8_t all[] = {1, 1, 1, 1};
  const std::uint8_t some[] = {1, 0, 0, 1};
  const struct {
    const std::uint8_t* passing;
    bool round_down;
    Counts channels_1_and_2;
    bool round_down_after;
  } cases[] = {
      {nullptr, false, {2, 2}, true},
      {all, true, {3, 1}, false},
      {some, false, {1, 1}, true},
      {some, true, {2, 0}, false},
  };
  for (const auto& test : cases) {
    CData data(256);
    const std::uint32_t range = 1024;
    data.ComputeEventShifts({&range, 1});
    const std::uint32_t* column = values.data();
    PendingTies pending;
    data.AddEvents({&column, 1}, values.size(), test.passing, pending);
    TieToggle ties{test.round_down};
    data.SettleTies(pending, ties);
    EXPECT_EQ((Counts{data.GetAt(1), data.GetAt(2)}), test.channels_1_and_2);
    EXPECT_EQ(ties.round_down, test.round_down_after);
    EXPECT_EQ(data.Total(), test.passing == some ? 2U : 4U);
  }
}

TEST(HistogramRecord, AnEventNeverSpillsIntoTheNextRow) {
  CData data(4, 4);
  // X is read from parameter 1 and Y from parameter 0, so the event lies at X 9, Y 2. X has to be
  // limited to 3 before the index is formed: 9 + 4 * 2 = 17 is past the 16 cells.
  data.SetEventParameters(1, 0);
  TieToggle ties;
  AddEvent(data, {2, 9}, ties);
  EXPECT_EQ(data.GetAt(3 + 4 * 2), 1U);
  EXPECT_EQ(data.size(), 16);
}

TEST(HistogramRecord, ThreeParametersAndRecordsWithoutCellsCountSafely) {
  TieToggle ties;
  CData cube(4, 4, 2);
  cube.SetEventParameters(0, 1, 2);
  AddEvent(cube, {1, 2, 1}, ties);
  // X runs fastest, then Y, then Z, which makes this cell 25.
  EXPECT_EQ(cube.GetAt(1 + 4 * (2 + 4 * 1)), 1U);
  EXPECT_EQ(cube.Total(), 1U);

  CData empty;
  AddEvent(empty, {5}, ties);
  EXPECT_EQ(empty.size(), 0);
}

TEST(HistogramRecord, RebinningSumsOrCentres) {
  const struct {
    RebinMode mode;
    Counts values;
    Counts expected;
  } cases[] = {
      {RebinMode::kSum, {1, 2, 3, 4, 5, 6, 7}, {3, 7, 11, 0, 0, 0, 0}},
      {RebinMode::kCentred, {2, 3, 2, 2, 2, 2}, {4, 4, 5, 0, 0, 0}},
      {RebinMode::kCentred, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {2, 3, 4, 0, 0, 0, 0, 0, 0}},
      {RebinMode::kSum, {UINT32_MAX, 9, 0, 0, 0, 0}, {UINT32_MAX, 0, 0, 0, 0, 0}},
  };
  // Taken by value, because RebinChannels works in place. The 3 is the number of channels wanted,
  // so seven channels form groups of two and the seventh is dropped from the sums. Centred groups
  // share their border channels: 2 + 2, 1 + 2 + 1 and 1 + 2 + 2, where the 3 splits into 2 and 1
  // and the last channel stays whole. Sums stop at UINT32_MAX.
  for (auto test : cases) {
    RebinChannels(test.mode, test.values, 3);
    EXPECT_EQ(test.values, test.expected);
  }
}

TEST(HistogramRecord, StoredForm) {
  CData data(Counts{7, 70000});
  data.set_source_path("/a");
  data.set_shift(Axis::kX, 2);
  data.SetEventParameters(5);
  const std::string parameter =
      "00000000 00000000 12 'Molecules Per Cell' 0000000000000000 0000000000000000"
      "0000000000001040 00";
  const Bytes stored =
      Hex("03000000 01000000 00000000 01000000 02000000 00 02 '/a'"
          "00000000 02000000 00000000 00000000 05000000 00000000 00000000"
          "02000000 00000000 00000000 00000000 00000000 00" +
          parameter + parameter + parameter + "0200 07000000 70110100 0000");
  EXPECT_EQ(Store(data), stored);

  CData loaded;
  EXPECT_EQ(Load(loaded, stored), 0U);
  EXPECT_EQ(Store(loaded), stored);
  // Two channels at a shift of 2 stand for 2 << 2 = 8 original ones.
  EXPECT_EQ(loaded.OriginalChannels(), 8);
}

TEST(HistogramRecord, ImpossibleStoredValuesAreRefused) {
  CData data(4);
  // The offsets from 22 on hold only while the record has no source path, which is stored ahead of
  // them.
  const Bytes sound = Store(data);
  // The version, the resolution, the dimensions, the X channels and the X shift.
  for (const std::size_t offset : {0U, 16U, 22U, 26U, 50U}) {
    Bytes damaged = sound;
    // Fields are little-endian, so this is the highest byte and makes the value at least
    // 0x7F000000.
    damaged[offset + 3] = 0x7F;
    EXPECT_THROW(Load(data, damaged), ArchiveError) << offset;
    EXPECT_TRUE(data.IsValid());
  }
}

TEST(HistogramRecord, AStoredChannelMapRedistributesTheCounts) {
  // A map is a number of points, then pairs of a stored and a new channel. The points (3, 0) and
  // (0, 3) mirror the channels. Those of the last map share one stored channel, so there is
  // nothing to stretch and the counts become 0.
  const struct {
    std::string_view map;
    Counts expected;
  } cases[] = {
      {"01000000 00000000 00000000", {0, 40, 80, 0}},
      // Channels 0 to 1 stretched over 0 to 2 give 0, 20, 40, which is then scaled to the total.
      {"02000000 00000000 00000000 01000000 02000000", {0, 40, 80, 0}},
      {"02000000 03000000 00000000 00000000 03000000", {0, 80, 40, 0}},
      {"02000000 00000080 00000080 00000080 FFFFFF7F", {0, 0, 0, 0}},
  };
  for (const auto& test : cases) {
    CData data;
    Load(data, RecordWithMap(test.map));
    data.ApplyChannelMap();
    EXPECT_EQ(data.Counts(), test.expected) << test.map;
    // A copy must not apply the map again: mirrored twice, the third case would be back at 0, 40,
    // 80, 0.
    EXPECT_EQ(CData(data).Counts(), test.expected) << test.map;
  }
}

TEST(HistogramRecord, LinkedTargetsHearOfNewCounts) {
  struct Listener : CNotifyTarget {
    bool OnNotify(const Notification& notification) override {
      // The total is read during the call, so the new counts must be in place before the
      // notification is sent.
      totals.push_back(notification.DataAs<CData>()->Total());
      return true;
    }
    std::vector<std::uint64_t> totals;
  } listener;
  CData data;
  listener.Connect(data, CData::kDataReplaced);

  data.Copy(CData(Counts{2, 3}));
  const Bytes stored = Store(data);
  data.RemoveCounts();
  Load(data, stored);
  EXPECT_THAT(listener.totals, ElementsAre(5, 0, 5));
}

}  // namespace
}  // namespace dravex
