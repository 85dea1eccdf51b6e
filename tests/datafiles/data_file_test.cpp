/*
 * Opens FCS files built in memory, plain lists of counts and, where they are installed, instrument
 * samples, and checks the result code, the keywords and the histogram. Most tests go through the
 * fixture's Open, which writes the contents to a file first, and then compare Occupied with the
 * few channels that should hold counts. The file object lives through a whole test and remembers
 * the dataset or histogram chosen, so the order of the openings matters wherever choices are
 * counted. Questions are answered from host.prompts.choices and dialogs.parameter, which are set
 * before the opening that needs them.
 */
#include "datafiles/data_file_fixture.h"
#include "support/samples.h"
#include "support/stored_form.h"

namespace dravex {
namespace {

using ::testing::ElementsAre;
using DataFile = DataFileFixture;

// At the default resolution of 256, four values share a channel: the event of 400 falls into
// channel 100, and one of 800 into channel 200.
FcsBuilder OneEvent(double value = 400) { return FcsBuilder::ListMode({"DNA"}).AddEvents({value}); }

std::string Repeated(std::string_view text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

TEST_F(DataFile, KeywordsAreParsedInTheirOrder) {
  FcsBuilder fcs = OneEvent();
  fcs.Set("$SRC", "").Set("$P1S", "FSC//H").Set("op", "M\xFCller").Set("$CYT", "\xC2\xB5");
  // The first character sets the separator. ZETA comes twice, whatever its case, and the later
  // value, 3, takes the place of the earlier one in the order. The last value counts although no
  // separator closes it.
  fcs.analysis = "|zeta|1|Alpha|2|ZETA|3|last|unclosed";
  ASSERT_EQ(Open(fcs), OpenResult::kOk);

  EXPECT_EQ(file.GetKeyword("$SRC"), "");
  EXPECT_EQ(file.GetKeyword("$p1s"), "FSC//H");
  // A lone byte FC is not valid UTF-8 and is read as Latin-1, which gives ü, while the next
  // keyword is valid UTF-8 already and stays as it is.
  EXPECT_EQ(file.GetKeyword("OP"), "Müller");
  EXPECT_EQ(file.GetKeyword("$CYT"), "µ");
  // Analysis keywords are stored in capitals and looked up exactly as given, unlike those read by
  // GetKeyword, which finds $P1S as $p1s.
  EXPECT_EQ(file.GetAnalysisKeyword("alpha"), std::nullopt);
  using Entry = KeywordMap::Entry;
  EXPECT_THAT(std::vector(file.analysis_keywords().begin(), file.analysis_keywords().end()),
              ElementsAre(Entry{"ZETA", "3"}, Entry{"ALPHA", "2"}, Entry{"LAST", "unclosed"}));
}

TEST_F(DataFile, ByteOrderAndLogDecadesComeFromKeywords) {
  // The rows show which keyword wins. $BYTEORD decides over $SYS, which counts only without it.
  // $P1E decides over LOG DECADES, even when it gives 0. LOG DECADES beats $P1M only for a
  // parameter marked as logarithmic, by its gain or by _P1G; the last row has no such mark and
  // takes 5 from $P1M.
  const struct {
    std::map<std::string, std::string> keywords;
    bool big_endian;
    double decades;
  } cases[] = {
      {{{"$BYTEORD", "2,1 "}, {"$P1E", "4,1"}}, true, 4},
      {{{"$BYTEORD", "3,4,1,2"}, {"$SYS", "HP"}}, false, 0},
      {{{"$SYS", "An HP 300"}, {"$P1E", "0,0"}, {"LOG DECADES", "3"}}, true, 0},
      {{{"LOG DECADES", "3"}, {"$P1N", "fl"}, {"FL GAIN", "LOG"}, {"$P1M", "5"}}, false, 3},
      {{{"LOG DECADES", "3"}, {"_P1G", "LOG"}, {"$P1M", "5"}}, false, 3},
      {{{"LOG DECADES", "3"}, {"$P1M", "5"}}, false, 5},
  };
  for (const auto& test : cases) {
    // Keywords left from the row before would otherwise decide this one.
    file.RemoveAllKeywords();
    for (const auto& keyword : test.keywords) file.SetKeyword(keyword.first, keyword.second);
    EXPECT_EQ(file.IsBigEndian(), test.big_endian);
    EXPECT_EQ(file.GetLogDecades(0), test.decades);
  }
}

TEST_F(DataFile, BadFilesGiveTheirCodeAndAnEmptyHistogram) {
  const std::string sound = OneEvent().Build();
  const auto histogram = [](FcsValues values) {
    return FcsBuilder::Histograms({"DNA"}, values).AddValues({1, 2, 3, 4});
  };
  // The replaced bytes are header fields: the one at 10 says where the TEXT segment begins, and
  // the two from 26 on say where DATA begins and ends. 90 and 80 make it end before it begins.
  const std::pair<std::string, OpenResult> cases[] = {
      {"", OpenResult::kNotValid},
      {"no digits", OpenResult::kNotValid},
      {"FCS3.0 12 34", OpenResult::kBadText},
      {sound.substr(3), OpenResult::kBadText},
      {std::string(sound).replace(10, 8, "       0"), OpenResult::kBadText},
      {sound.substr(0, 100), OpenResult::kBadText},
      {sound.substr(0, sound.size() - 1), OpenResult::kBadListMode},
      {std::string(sound).replace(26, 16, "      90      80"), OpenResult::kBadListMode},
      {OneEvent().Remove("$P1B").Build(), OpenResult::kBadListMode},
      {OneEvent().Set("$P1R", "0").Build(), OpenResult::kBadListMode},
      {OneEvent().Remove("$P1R").Set("$P1B", "24").Build(), OpenResult::kBadListMode},
      {histogram({5, 16}).Build(), OpenResult::kBadHistogram},
      {histogram({0, 16}).Build(), OpenResult::kBadHistogram},
      {Repeated("1 ", 65537), OpenResult::kBadHistogram},
      {histogram({4, 8}).Build(), OpenResult::kUnsupported},
      {histogram({4, 32, true}).Build(), OpenResult::kUnsupported},
      {OneEvent().Set("$MODE", "C").Build(), OpenResult::kUnsupported},
      {OneEvent().Set("$DATATYPE", "D").Build(), OpenResult::kUnsupported},
      {OneEvent().Set("$DATATYPE", "F").Build(), OpenResult::kUnsupported},
      {OneEvent().Set("$P1B", "10").Build(), OpenResult::kUnsupported},
  };
  for (const auto& [contents, expected] : cases) {
    // A sound file is opened before each bad one, so that a histogram left over from an earlier
    // opening would show.
    ASSERT_EQ(Open(sound), OpenResult::kOk);
    EXPECT_EQ(Open(contents), expected) << contents.substr(0, 300);
    EXPECT_FALSE(file.histogram().IsValid());
  }
  EXPECT_EQ(file.OpenDataFile(host.folder / "missing.fcs", 256), OpenResult::kCannotOpen);
  EXPECT_EQ(file.OpenDataFile(host.folder.path(), 256), OpenResult::kCannotOpen);
}

// A list-mode dataset whose DATA, as its keywords give it, ends at byte `end` of the file.
std::string WithDataTo(std::uint64_t end, FcsBuilder fcs) {
  // With the offsets out of the header, the reader has to take them from the keywords, where the
  // end is changed below.
  fcs.data_offsets_in_header = false;
  std::string text = fcs.Build();
  const std::string key = "/$ENDDATA/";
  // The new number has as many digits as the text it replaces, 12, so nothing after it moves.
  // $ENDDATA names the last byte itself, hence the 1 taken off: an end of 107374182400 is written
  // as 107374182399.
  text.replace(text.find(key) + key.size(), 12, Format("%012u", end - 1));
  return text;
}

// A sparse file costs its maker no disk space. Laid at a data file's name, it is refused as soon as
// its size says that it is no list of counts, and of an FCS file only its segments are read.
TEST_F(DataFile, AHugeSparseFileIsNeverReadToItsEnd) {
  constexpr std::uint64_t kHuge = std::uint64_t{100} << 30;
  const struct {
    const char* name;
    std::string start;
    OpenResult expected;
  } cases[] = {
      {"zeros.fcs", "", OpenResult::kCannotOpen},
      {"counts.asc", "10 20 30\n", OpenResult::kCannotOpen},
      {"large.asc", std::string(kMostCountListBytes + 1, ' ') + "10", OpenResult::kCannotOpen},
      {"grown.fcs", OneEvent().Build(), OpenResult::kOk},
      {"events.fcs", WithDataTo(kHuge, OneEvent()), OpenResult::kCannotOpen}};
  for (const auto& [name, start, expected] : cases) {
    const Path path = host.folder.Write(name, start);
    // The contents of large.asc are already over the limit for a count list and stay as written;
    // the others are stretched to 100 GiB without that much being stored.
    if (start.size() <= kMostCountListBytes) std::filesystem::resize_file(path, kHuge);
    EXPECT_EQ(file.OpenDataFile(path, 256), expected) << name;
    EXPECT_EQ(file.histogram().IsValid(), expected == OpenResult::kOk) << name;
    // In grown.fcs the added bytes lie outside the segments that its header and keywords name, so
    // it opens as if it had not grown.
    if (expected == OpenResult::kOk) continue;
    ASSERT_TRUE(file.file_error()) << name;
    EXPECT_EQ(file.file_error()->error_number(), EFBIG) << name;
    EXPECT_THAT(file.file_error()->what(), testing::HasSubstr(path.native())) << name;
  }
  EXPECT_EQ(Open("10 20 30\n"), OpenResult::kOk);
  // An opening that succeeds clears the error of the one before.
  EXPECT_FALSE(file.file_error());
}

TEST_F(DataFile, TheDatasetIsAskedForOnceAndRemembered) {
  FcsBuilder second = FcsBuilder::ListMode({"A ", "B"}).AddEvents({0, 800});
  second.data_offsets_in_header = false;
  const std::string both = OneEvent().Build(true) + second.Build();
  dialogs.parameter = 1;
  // Only one choice is queued for two openings, so the second must use the remembered dataset. The
  // parameter is B, whose 800 falls into channel 200.
  host.prompts.choices = {1};
  ASSERT_EQ(Open(both), OpenResult::kOk);
  ASSERT_EQ(Open(both), OpenResult::kOk);
  EXPECT_EQ(Occupied(), (Channels{{200, 1}}));
  ASSERT_EQ(host.prompts.choices_shown.size(), 1U);
  EXPECT_THAT(host.prompts.choices_shown[0].items,
              ElementsAre("1. FCS3.0:  DNA", "2. FCS3.0:  A, B"));

  // A chain that leads nowhere ends, and a single dataset makes the first the remembered one.
  dialogs.parameter = 0;
  ASSERT_EQ(Open(OneEvent().Set("$NEXTDATA", "9223372036854775807")), OpenResult::kOk);
  ASSERT_EQ(Open(both), OpenResult::kOk);
  // The first dataset is now the remembered one: its 400 shows in channel 100, and no further
  // question has been asked.
  EXPECT_EQ(Occupied(), (Channels{{100, 1}}));
  EXPECT_EQ(host.prompts.choices_shown.size(), 1U);
}

TEST_F(DataFile, ACountListIsPaddedAndReduced) {
  const std::string twos = Repeated("2\n", 299) + "2";
  ASSERT_EQ(Open(twos), OpenResult::kOk);
  // The 300 counts are padded to 512 and halved to 256 channels. The numbers fit even channels
  // that go whole to their half and odd ones split between both neighbours: channel 1 has 1 + 2 +
  // 1 = 4, channel 0 has 2 + 1 = 3, and channel 150 gets only the 1 from channel 299. The total
  // remains 600.
  Channels expected{{0, 3}, {150, 1}};
  for (int channel = 1; channel <= 149; ++channel) expected[channel] = 4;
  EXPECT_EQ(Occupied(), expected);
  EXPECT_EQ(file.histogram().OriginalChannels(), 512);
  EXPECT_TRUE(file.IsHistogramMode());

  // A finer resolution does not stretch the list: it is padded to 512 as before and then left
  // unreduced.
  ASSERT_EQ(Open(twos, 1024), OpenResult::kOk);
  EXPECT_EQ(file.histogram().channels(), 512);
  EXPECT_EQ(file.histogram().shift(), 0);
}

TEST_F(DataFile, AnyOtherCharacterSeparatesCounts) {
  ASSERT_EQ(Open("\xEF\xBB\xBF"
                 "12.5,70000\r\n99999999999 7\x7F 8"),
            OpenResult::kOk);
  // The byte order mark is skipped, the point splits 12.5 into two counts, and a number too large
  // for 32 bits becomes the largest that fits. The character 7F ends the list, so the 8 after it
  // is missing.
  EXPECT_EQ(Occupied(), (Channels{{0, 12}, {1, 5}, {2, 70000}, {3, UINT32_MAX}, {4, 7}}));

  ASSERT_EQ(file.OpenDataFile(host.folder.Write("list.txt", "Counts\n5 x6"), 256), OpenResult::kOk);
  EXPECT_EQ(Occupied(), (Channels{{0, 5}, {1, 6}}));

  // A number that straddles two blocks of the file.
  ASSERT_EQ(Open(std::string(8190, ' ') + "12345"), OpenResult::kOk);
  // The digits 12 stand at bytes 8190 and 8191 and 345 from 8192 on. A reader that forgot the
  // number at a block's end would give two counts.
  EXPECT_EQ(Occupied(), (Channels{{0, 12345}}));
}

TEST_F(DataFile, ReadyMadeHistogramsOfEveryWidthAndLength) {
  for (const int bits : {16, 24, 32}) {
    for (const bool big_endian : {false, true}) {
      std::vector<double> counts(32768);
      // Only the last channel is filled, so a lost or shifted value shows. The two low bytes
      // differ, so a wrong byte order shows as well. The histogram keeps its 32768 channels
      // although 1024 are asked for.
      counts[32767] = 0x1234;
      const auto fcs = FcsBuilder::Histograms({"DNA"}, {counts.size(), bits, false, big_endian});
      ASSERT_EQ(Open(FcsBuilder(fcs).AddValues(counts), 1024), OpenResult::kOk);
      EXPECT_EQ(Occupied(), (Channels{{32767, 0x1234}})) << bits << big_endian;
    }
  }
}

TEST_F(DataFile, OneOfSeveralHistogramsIsChosen) {
  FcsBuilder fcs = FcsBuilder::Histograms({"A", "B", "C"}, {2, 16}).AddValues({1, 0, 2, 0, 3, 0});
  // The first opening asks although prompts are suppressed, since nothing has been chosen yet, and
  // gets the third histogram. The second asks again, is cancelled and keeps that choice. The third
  // is suppressed and uses it without asking, which makes two questions in all.
  host.prompts.choices = {2, std::nullopt};
  for (const bool suppress : {true, false, true}) {
    file.SetSuppressPrompts(suppress);
    ASSERT_EQ(Open(fcs), OpenResult::kOk);
    EXPECT_EQ(Occupied(), (Channels{{0, 3}}));
  }
  ASSERT_EQ(host.prompts.choices_shown.size(), 2U);
  EXPECT_EQ(host.prompts.choices_shown[0].title, "Choose histogram for sample.fcs");

  // With a length that the histograms do not add up to, only the first can be trusted.
  ASSERT_EQ(Open(fcs.AddValues({0})), OpenResult::kOk);
  EXPECT_EQ(Occupied(), (Channels{{0, 1}}));
}

TEST_F(DataFile, StoredForm) {
  file.OpenWithoutFile("X");
  file.SetKeyword("K", "v");
  const Bytes stored = Store(file);
  const Bytes start =
      Hex("01000000 01000000 00 01'X' 01'X' 00 00 0100 01'K' 01'v' 0000"
          "02000000 0000 0000 00000000 FFFFFFFF 03000000");
  EXPECT_TRUE(AsChars(stored).starts_with(AsChars(start)));
  const Bytes list_mode =
      Hex("03000000 00000000 00000000 00000000 02000000 00040000 00000000 01000000"
          "0000 0000 0000 0000 0000 0300 FFFF 0100 0900 'CGateInfo'"
          "02000000 00000000 00000000 00000000 01000000 80000000 00000000 03000000");
  // The list-mode part is searched for anywhere in the bytes, as its position depends on what is
  // stored before it.
  EXPECT_NE(AsChars(stored).find(AsChars(list_mode)), std::string_view::npos);

  TestDataFile other;
  EXPECT_EQ(Load(other.file, stored), 0U);
  // Storing the loaded copy must give the same bytes, which also covers the parts that neither
  // pattern above spells out.
  EXPECT_EQ(Store(other.file), stored);
}

TEST_F(DataFile, InstrumentFilesAgreeWithAnIndependentReader) {
  const std::optional<Path> samples = SamplesFolder();
  if (!samples) GTEST_SKIP() << "No sample files";
  const std::vector<TableRow> rows = ReadTable(*samples / "expected.tsv");
  // With an empty table the loop would check nothing and the test would pass.
  ASSERT_FALSE(rows.empty());
  for (const TableRow& row : rows) {
    SCOPED_TRACE(row.at("file") + " " + row.at("dataset") + " " + row.at("name"));
    // The table counts datasets and parameters from 1, the program from 0.
    file.set_dataset_index(StrToInt(row.at("dataset")) - 1);
    dialogs.parameter = StrToInt(row.at("parameter")) - 1;
    ASSERT_EQ(file.OpenDataFile(*samples / row.at("file"), 256), OpenResult::kOk);

    const auto events = static_cast<double>(file.histogram().Total());
    double moment = 0.0;
    // The mean is weighted by the counts: 3 events in channel 10 and 1 in channel 14 give 44 / 4 =
    // 11.
    for (const auto& [channel, count] : Occupied()) moment += static_cast<double>(channel) * count;
    EXPECT_EQ(events, StrToDouble(row.at("events")));
    EXPECT_EQ(file.list_mode().event_count(), StrToInt(row.at("events")));
    EXPECT_NEAR(moment / events, StrToDouble(row.at("mean_channel")), 0.01);
  }
  EXPECT_EQ(file.OpenDataFile(*samples / "instruments/header-cut-short.fcs", 256),
            OpenResult::kBadText);
  EXPECT_EQ(file.OpenDataFile(*samples / "instruments/data-missing.fcs", 256),
            OpenResult::kBadListMode);
}

}  // namespace
}  // namespace dravex
