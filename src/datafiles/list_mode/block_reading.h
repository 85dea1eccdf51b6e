#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace dravex {

// Fills `block` with the bytes at `offset`; false when they could not all be read.
using ReadBlock = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> block)>;
using VisitBlock = std::function<void(std::span<const std::uint8_t> block)>;

// Reads the `length` bytes from `begin` in blocks of `block_size` and calls `visit` with each,
// in their order. False when a block could not be read: `visit` has then seen every block before
// it and no other. With more than two blocks and `beside`, a thread of its own reads the next
// blocks into a few buffers while `visit` works on one before; it has ended when this returns or
// throws, and an exception that `read` throws comes from here.
bool ForEachBlock(std::uint64_t begin, std::uint64_t length, std::uint64_t block_size,
                  const ReadBlock& read, const VisitBlock& visit, bool beside = true);

}  // namespace dravex
