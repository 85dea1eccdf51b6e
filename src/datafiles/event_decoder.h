#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "datafiles/event_layout.h"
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

  // One value for each parameter of the layout, valid until the next call.
  std::span<const std::uint32_t> DecodeEvent(const std::uint8_t* event);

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

  std::uint32_t ToLogScale(const Field& field, double value);

  const EventLayout& layout_;
  const LogConversion& conversion_;
  CNumerics random_;
  std::vector<Field> fields_;
  std::vector<std::uint32_t> values_;
};

}  // namespace dravex
