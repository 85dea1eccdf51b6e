#include "datafiles/list_mode/block_reading.h"

#include <gmock/gmock.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace dravex {
namespace {

using ::testing::ElementsAreArray;

constexpr std::uint64_t kBlockSize = 4096;
constexpr std::uint64_t kBegin = 100;

// The byte at each offset of the file tells its block, so that a block that was handed over
// before it was whole, or one read into the buffer of another, shows.
std::uint8_t ByteAt(std::uint64_t offset) {
  return static_cast<std::uint8_t>(((offset - kBegin) / kBlockSize) * 7 + 1);
}

struct Reading {
  std::uint64_t length = 0;
  std::optional<std::uint64_t> failing_block;  // Whose read comes up short.
  bool throws = false;                         // The failing read throws instead.

  std::atomic<std::uint64_t> reads{0};
  std::vector<std::uint64_t> visited;  // The first offset of each block, by its first byte.

  bool Run(const VisitBlock& also = {}) {
    const ReadBlock read = [&](std::uint64_t offset, std::span<std::uint8_t> block) {
      ++reads;
      if ((offset - kBegin) / kBlockSize == failing_block) {
        if (throws) throw std::runtime_error("unreadable");
        return false;
      }
      // Byte by byte and slowly, so that a pass that does not wait for the whole block sees it.
      for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = ByteAt(offset + i);
        if (i % 512 == 0) std::this_thread::yield();
      }
      return true;
    };
    return ForEachBlock(kBegin, length, kBlockSize, read, [&](std::span<const std::uint8_t> block) {
      const std::uint64_t offset = kBegin + visited.size() * kBlockSize;
      // Now and then the pass is slow, so that the reading gets as far ahead as it may, and
      // a buffer written again before the pass is done with it shows.
      if (visited.size() % 50 == 3) std::this_thread::sleep_for(std::chrono::milliseconds(3));
      EXPECT_EQ(block.size(), std::min(kBlockSize, kBegin + length - offset));
      for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i] != ByteAt(offset + i)) {
          ADD_FAILURE() << "byte " << i << " of the block at " << offset;
          break;
        }
      }
      // No more than a fixed number of blocks are read ahead of the one visited.
      EXPECT_LE(reads.load(), visited.size() + 32);
      visited.push_back(offset);
      if (also) also(block);
    });
  }

  std::vector<std::uint64_t> Offsets(std::uint64_t blocks) const {
    std::vector<std::uint64_t> offsets;
    for (std::uint64_t i = 0; i < blocks; ++i) offsets.push_back(kBegin + i * kBlockSize);
    return offsets;
  }
};

TEST(ForEachBlock, VisitsTheBlocksInOrderUpToOneThatCannotBeRead) {
  const struct {
    std::uint64_t length;
    std::optional<std::uint64_t> failing_block;
    std::uint64_t visited;
  } cases[] = {
      {0, {}, 0},
      {kBlockSize, {}, 1},
      {2 * kBlockSize - 1, {}, 2},
      {2 * kBlockSize, 1, 1},  // Read in turn.
      {200 * kBlockSize + 17, {}, 201},
      {200 * kBlockSize, 0, 0},
      {200 * kBlockSize, 1, 1},
      {200 * kBlockSize, 97, 97},
      {200 * kBlockSize + 17, 200, 200},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(::testing::Message()
                 << test.length << " bytes, failing block " << test.failing_block.value_or(0));
    Reading reading{.length = test.length, .failing_block = test.failing_block};
    EXPECT_EQ(reading.Run(), !test.failing_block.has_value());
    EXPECT_THAT(reading.visited, ElementsAreArray(reading.Offsets(test.visited)));
    // Nothing is read after a block that could not be.
    EXPECT_EQ(reading.reads.load(), test.failing_block ? *test.failing_block + 1 : test.visited);
  }
}

TEST(ForEachBlock, AnExceptionOfTheReadOrTheVisitEndsTheReading) {
  for (const std::uint64_t length : {2 * kBlockSize, 100 * kBlockSize}) {
    Reading read_throws{.length = length, .failing_block = 1, .throws = true};
    EXPECT_THROW(read_throws.Run(), std::runtime_error);
    EXPECT_THAT(read_throws.visited, ElementsAreArray(read_throws.Offsets(1)));

    Reading visit_throws{.length = length};
    EXPECT_THROW(visit_throws.Run([&](std::span<const std::uint8_t>) {
      if (visit_throws.visited.size() == 2) throw std::runtime_error("stopped");
    }),
                 std::runtime_error);
    // The reading thread has ended: no read comes after the pass is left.
    const std::uint64_t reads = visit_throws.reads.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(visit_throws.reads.load(), reads);
    EXPECT_LE(reads, 33U);
  }
}

}  // namespace
}  // namespace dravex
