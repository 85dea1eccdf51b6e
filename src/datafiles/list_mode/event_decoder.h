#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "datafiles/list_mode/event_layout.h"
#include "objectmodel/utilities/numerics.h"

namespace dravex {

// Turns the bytes of an event into values from 0 to each parameter's range - 1. Only the parameters
// that were asked for are decoded: a pass needs a few of what may be dozens.
class EventDecoder {
 public:
  // `layout` and `conversion` must outlive the decoder. `seed` starts the dither.
  EventDecoder(const EventLayout& layout, const LogConversion& conversion, int seed);

  // A parameter that does not exist is ignored.
  void Include(int parameter);

  // Decodes `count` events that follow each other at `events`. A parameter at a time, so that the
  // loop over the events knows its width, byte order and type beforehand.
  void DecodeBlock(const std::uint8_t* events, std::size_t count);

  // For each parameter of the layout, its values for the events of the block: 0 for those that
  // were not included. Valid until the next call.
  std::span<const std::uint32_t* const> Columns() const { return column_of_parameter_; }

 private:
  struct Field {
    std::size_t parameter = 0;
    std::size_t offset = 0;
    std::size_t width = 0;
    std::uint32_t top = 0;   // The range - 1.
    std::uint32_t mask = 0;  // Some instruments keep flags in the bits above the range.
    double decades = 0.0;    // Of the log conversion; 0 for none.
    double scale = 1.0;      // What a value is multiplied by before its logarithm is taken.
  };

  // Any field, one value at a time.
  std::uint32_t Decode(const Field& field, const std::uint8_t* event);
  std::uint32_t ToLogScale(const Field& field, double value);
  // Decodes the floats that lie close together in the event, for the events that it can; sets
  // decoded_ for them.
  void DecodeFloatsTogether(const std::uint8_t* events, std::size_t count);

  const EventLayout& layout_;
  const LogConversion& conversion_;
  CNumerics random_;
  std::vector<Field> fields_;
  std::size_t event_size_;
  std::vector<std::uint32_t> columns_;  // The values of the block, a field after the other.
  std::vector<std::uint32_t> zeros_;
  std::vector<const std::uint32_t*> column_of_parameter_;
  std::vector<std::size_t> decoded_;  // Of each field, the events of the block done so far.
};

}  // namespace dravex
