/*
 * Covers the small helpers that stand on their own: splitting text, formatting numbers, reading
 * lines, validation messages, a checksum and numerical routines. The expected values are mostly
 * worked out by hand or well known. A test host is set up only where a helper reports to the user,
 * so that its message can be read back.
 */
#include "objectmodel/utilities/utilities.h"

#include <gmock/gmock.h>

#include <cmath>

#include "objectmodel/utilities/crc16.h"
#include "objectmodel/utilities/number_formatter.h"
#include "objectmodel/utilities/numerics.h"
#include "objectmodel/utilities/string_tokenizer.h"
#include "objectmodel/utilities/validation_base.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

// Takes the method as a pointer, so that words and fields are cut from the same text by the same
// loop. The brackets make empty pieces visible.
std::string Pieces(const char* text, std::string (CStringTokenizer::*next)()) {
  std::string pieces;
  for (CStringTokenizer tokens(text, ","); tokens.HasMoreTokens();)
    pieces += '<' + (tokens.*next)() + '>';
  return pieces;
}

TEST(Tokenizer, WordsSkipDelimitersAndFieldsKeepThem) {
  EXPECT_EQ(Pieces(",a,,b,", &CStringTokenizer::NextToken), "<a><b>");
  EXPECT_EQ(Pieces(",a,,b,", &CStringTokenizer::NextField), "<><a><><b><>");

  CStringTokenizer tokens("ab", ",");
  tokens.NextToken();
  EXPECT_EQ(tokens.GetRemainder(), "b");
}

TEST(NumberFormatter, CutsTheExtraDecimal) {
  // The number is formatted with one decimal more than asked for, and the last digit is then cut
  // off: 1.239 loses its 9, while 1.9996 becomes 2.000 first and so gives 2.00.
  EXPECT_EQ(CNumberFormatter::DoubleToText(1.239, 2), "1.23");
  EXPECT_EQ(CNumberFormatter::DoubleToText(1.9996, 2), "2.00");
  EXPECT_EQ(CNumberFormatter::DoubleToText(2.7, 0), "2");
  // This variant rounds, so 2.7 gives 3 where the other gives 2.
  EXPECT_EQ(CNumberFormatter::DoubleToTextTrim(2.7, 0), "3");
}

TEST(Utilities, AnyTwoLineEndBytesAreOneLineEnd) {
  std::vector<std::string_view> lines;
  // ReadTextLine takes the line off the front of the text and returns nothing at the end. The two
  // line feeds after "cd" count as one line end, so the empty line comes from the "\r\n" that
  // follows.
  for (std::string_view text = "ab\r\ncd\n\n\r\nx"; const auto line = ReadTextLine(text);)
    lines.push_back(*line);
  EXPECT_THAT(lines, ElementsAre("ab", "cd", "", "x"));
}

TEST(Utilities, GaussiansAreEquallyHighAtTheirCrossover) {
  const auto height = [](double x, double mean, double sd, double area) {
    // The factor of 1 over the root of 2 pi is left out, as it is the same for both curves.
    return area / sd * std::exp(-0.5 * (x - mean) * (x - mean) / (sd * sd));
  };
  // With 4, both curves are equally wide and the squared term of the equation for x vanishes; 6
  // keeps it.
  for (const double sd : {4.0, 6.0}) {
    const double x = GaussianCrossover(100, 4, 2000, 120, sd, 1000);
    EXPECT_NEAR(height(x, 100, 4, 2000), height(x, 120, sd, 1000), 1e-6);
  }
  // Identical curves are equally high everywhere; the shared mean is returned.
  EXPECT_EQ(GaussianCrossover(100, 4, 1, 100, 4, 1), 100);
}

TEST(Utilities, OnlyAFailedValidationIsShown) {
  TestHost host;
  const CValidationBase validation("CData");
  validation.Report("fine", CValidationBase::Status::kPassed);
  validation.Report("size", CValidationBase::Status::kFailure);
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre("Validation Failure: size for CData"));
}

// 0x2189 is the published check value of this CRC variant for the digits 1 to 9.
TEST(Numerics, Crc16IsKermit) { EXPECT_EQ(Crc16OfString("123456789"), 0x2189); }

TEST(Numerics, SavitzkyGolayGivesTheClassicWeightsOrSaysWhyNot) {
  TestHost host;
  EXPECT_THAT(
      CNumerics::SavitzkyGolay(2, 2, 0, 2).value(),
      Pointwise(DoubleNear(1e-12), {-3 / 35.0, 12 / 35.0, 17 / 35.0, 12 / 35.0, -3 / 35.0}));
  // One neighbour and the point itself make two points, too few for the three coefficients of a
  // parabola.
  EXPECT_FALSE(CNumerics::SavitzkyGolay(1, 0, 0, 2));
  // The two sides together overflow an int, and the arguments must still be refused.
  EXPECT_FALSE(CNumerics::SavitzkyGolay(INT32_MAX, INT32_MAX, 0, 2));
  EXPECT_THAT(host.prompts.TakeTexts(), ElementsAre("Bad args in savgo1", "Bad args in savgo1"));
}

TEST(Numerics, DrawsAreRepeatableAndNormal) {
  // The smallest int is the awkward seed, since its negative does not fit in an int.
  CNumerics first(INT32_MIN);
  CNumerics second(INT32_MIN);
  EXPECT_EQ(first.UniformRandom(), second.UniformRandom());

  constexpr int kDraws = 20000;
  double sum = 0.0;
  double squares = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    const double draw = first.GaussianRandom(0, 1);
    sum += draw;
    squares += draw * draw;
  }
  // The mean of 20000 draws has a standard error of about 0.007 and the mean square one of 0.01,
  // so 0.03 leaves room for chance. The fixed seed makes the outcome repeatable.
  EXPECT_NEAR(sum / kDraws, 0.0, 0.03);
  EXPECT_NEAR(squares / kDraws, 1.0, 0.03);
}

}  // namespace
}  // namespace dravex
