/*
 * Checks the text and number helpers at their edges: stored text in UTF-8 or Windows-1252,
 * splitting, formatting, parsing and rounding. The tests share no state and compare literal inputs
 * with exact results. The last one runs under a locale with a decimal comma, to show that the
 * locale does not reach the helpers.
 */
#include <gmock/gmock.h>

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "platform/host/clock.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "support/faults.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::ElementsAre;

TEST(StoredText, IsWindows1252WhenThatReadsBackTheSame) {
  EXPECT_EQ(EncodeStoredText("5 µm €"), "5 \xB5m \x80");
  EXPECT_EQ(EncodeStoredText("细胞"), "细胞");
  // In Windows-1252 these two characters would be the UTF-8 of another.
  EXPECT_EQ(EncodeStoredText("Ã©"), "Ã©");
  for (const char* text : {"", "plain", "5 µm €", "细胞", "Ã©", "😀"}) {
    EXPECT_EQ(DecodeStoredText(EncodeStoredText(text)), text);
  }
}

TEST(StoredText, MalformedUtf8IsWindows1252) {
  // Each input is malformed in its own way: an overlong form, a surrogate, and a character cut
  // short. The bytes are then read one by one, so C0 AF gives two characters.
  EXPECT_EQ(DecodeStoredText("\xC0\xAF"), "À¯");
  EXPECT_EQ(DecodeStoredText("\xED\xA0\x80"), "í\u00A0€");
  EXPECT_EQ(DecodeStoredText("a\xE2\x82"), "aâ‚");
}

TEST(Text, SplitsAndCuts) {
  EXPECT_THAT(SplitLines("a\r\nb\n\nc\rd\n"), ElementsAre("a", "b", "", "c", "d"));
  EXPECT_THAT(Split(",a,", ','), ElementsAre("", "a", ""));
  // µ takes two bytes in UTF-8, so a limit of 2 would split it; the whole character goes instead.
  EXPECT_EQ(Truncate("aµb", 2), "a");
}

TEST(Format, FollowsPrintfAndRefusesMismatches) {
  // 2.25 is exact in binary, so "%05.1f" rounds the tie to the even digit: 002.2, not 002.3.
  EXPECT_EQ(Format("%ld|%-4s|%05.1f|%%|%X|%c", 7, std::string("a"), 2.25F, 255U, 'z'),
            "7|a   |002.2|%|FF|z");
  // A negative width given through * aligns to the left, and an int is accepted for %f.
  EXPECT_EQ(Format("%*.*f", -6, 1, 2), "2.0   ");
  EXPECT_EQ(Format("%.0f", 1e40).size(), 41U);
  EXPECT_THROW(Format("%d", 1.5), std::invalid_argument);
  EXPECT_THROW(Format("%s"), std::invalid_argument);
  EXPECT_THROW(Format("none", 1), std::invalid_argument);
}

TEST(Parse, TakesDecimalNumbersOnly) {
  const std::pair<const char*, double> cases[] = {
      {" -1.5e2x", -150}, {".5", 0.5}, {"5.", 5}, {"1e", 1}, {"1,5", 1},        {"0x10", 0},
      {"inf", 0},         {"nan", 0},  {"-", 0},  {".", 0},  {"1e999", DBL_MAX}};
  for (const auto& [text, value] : cases) EXPECT_EQ(StrToDouble(text), value) << text;

  EXPECT_EQ(ParseDouble(" 2.5 "), 2.5);
  EXPECT_FALSE(ParseDouble("2.5 x"));
  EXPECT_EQ(StrToInt(" +12.9"), 12);
  // StrToInt clamps a number beyond its range, while ParseInteger gives no value for one.
  EXPECT_EQ(StrToInt("-99999999999999999999999"), INT32_MIN);
  EXPECT_FALSE(ParseInteger("99999999999999999999999"));
}

TEST(Conversions, AreDefinedForEveryDouble) {
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(RoundHalfAway(1e300), INT32_MAX);
  EXPECT_EQ(TruncateToInt(-INFINITY), INT32_MIN);
  EXPECT_EQ(TruncateToInt(NAN), 0);
}

TEST(Locale, DecimalCommaChangesNothing) {
  const GermanLocale german;
  if (!german.available()) GTEST_SKIP() << "needs de_DE.UTF-8, which scripts/test provides";
  // Without this probe the test would also pass if the locale had never taken effect.
  char by_printf[8];
  std::snprintf(by_printf, sizeof by_printf, "%.1f", 1.5);
  ASSERT_STREQ(by_printf, "1,5");

  ManualClock clock;
  clock.SetLocalTime({2005, 10, 7, 9, 5, 7});
  EXPECT_EQ(Format("%.2f", 1234.5), "1234.50");
  EXPECT_EQ(StrToDouble("1.25"), 1.25);
  EXPECT_EQ(FormatTime(clock.Now(), "%d-%b-%Y"), "07-Oct-2005");
}

}  // namespace
}  // namespace dravex
