/*
 * Pins the archive's byte layout and its refusal of malformed input. Small serializable classes
 * are registered under stored names, then written and compared with hex listings, or loaded from
 * listings made by hand. Numbers in the listings are little-endian, so 0400 is 4.
 */
#include "platform/storage/archive.h"

#include <gtest/gtest.h>

#include "support/stored_form.h"

namespace dravex {
namespace {

using Cause = ArchiveError::Cause;

struct Node : Serializable {
  void Serialize(Archive& archive) override { archive.Objects(children); }
  std::vector<std::unique_ptr<Node>> children;
};
struct Late final : Node {};
struct Stranger final : Serializable {
  void Serialize(Archive& /*archive*/) override {}
};

const ClassRegistration<Node> kNode("Node");
const ClassRegistration<Late> kLate("Late");
const ClassRegistration<Stranger> kStranger("Other");

// Gives nullopt when the load succeeds; an exception of another type escapes and fails the test.
std::optional<Cause> FailureOf(const Bytes& bytes) {
  try {
    Node node;
    Load(node, bytes);
    return std::nullopt;
  } catch (const ArchiveError& error) {
    return error.cause();
  }
}

TEST(Archive, TextLengthGrowsInThreeSteps) {
  // A length up to 254 takes one byte. FF announces two more, and FFFF in those announces four, so
  // 0xFFFE already needs the longest form.
  const std::pair<std::size_t, const char*> cases[] = {
      {254, "FE"}, {255, "FF FF00"}, {0xFFFD, "FF FDFF"}, {0xFFFE, "FF FFFF FEFF0000"}};
  for (const auto& [length, listing] : cases) {
    std::string text(length, 'x');
    Archive writer = Archive::ForWriting();
    writer.Text(text);
    Bytes expected = Hex(listing);
    expected.resize(expected.size() + length, 'x');
    EXPECT_EQ(writer.Written(), expected) << length;

    std::string read;
    Archive::ForReading(expected).Text(read);
    EXPECT_EQ(read, text);
  }
}

TEST(Archive, ClassesAndObjectsShareOneIndexSequence) {
  Node root;
  for (int i = 0; i < 2; ++i) root.children.push_back(std::make_unique<Node>());
  for (int i = 0; i < 2; ++i) root.children.push_back(std::make_unique<Late>());
  // After the count 4, FFFF introduces a class with schema 1 and a name. Node becomes index 1 and
  // its objects 2 and 3; 0180 is 0x8001, class 1 again. Late is then 4, hence 0480.
  EXPECT_EQ(Store(root), Hex("0400 FFFF 0100 0400 'Node' 0000 0180 0000"
                             "FFFF 0100 0400 'Late' 0000 0480 0000"));
}

TEST(Archive, LargeCountsAndIndexesComeBack) {
  Node root;
  // Late gets index 70002, after one class and 70000 objects, so both count and index outgrow 16
  // bits.
  for (int i = 0; i < 70000; ++i) root.children.push_back(std::make_unique<Node>());
  for (int i = 0; i < 2; ++i) root.children.push_back(std::make_unique<Late>());
  Node read;
  EXPECT_EQ(Load(read, Store(root)), 0U);
  ASSERT_EQ(read.children.size(), 70002U);
  EXPECT_TRUE(dynamic_cast<Late*>(read.children.back().get()));
}

TEST(Archive, RefusesForgedReferences) {
  const std::pair<const char*, Cause> cases[] = {
      {"FFFF FFFFFF7F", Cause::kEndOfFile},
      {"0100 0000", Cause::kBadClass},
      {"0100 FFFF 0100 0400 'Nope'", Cause::kBadClass},
      {"0100 FFFF 0100 0500 'Other'", Cause::kBadClass},
      {"0100 FFFF 0200 0400 'Node' 0000", Cause::kBadSchema},
      {"0100 0580", Cause::kBadIndex},
      {"0100 FFFF 0100 0400 'Node' 0100 0200", Cause::kBadIndex},  // Its own parent.
      {"0100 FFFF 0100 0400 'Node' 0100 0100", Cause::kBadIndex},  // A class as an object.
  };
  for (const auto& [listing, cause] : cases) EXPECT_EQ(FailureOf(Hex(listing)), cause) << listing;

  // Each repeat is a count of 1 and another Node, nested 100000 deep, so loading must stop with an
  // error before recursion exhausts the stack.
  std::string endless = "0100 FFFF 0100 0400 'Node'";
  for (int i = 0; i < 100000; ++i) endless += "0100 0180";
  EXPECT_EQ(FailureOf(Hex(endless)), Cause::kBadSchema);
}

}  // namespace
}  // namespace dravex
