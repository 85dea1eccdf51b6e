#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/fm.h"
#include "datafiles/open_result.h"

namespace dravex {

struct EventParameter {
  std::string name;
  std::uint32_t range = 0;  // Values run from 0 to range - 1.
  std::uint16_t width = 0;  // In bytes.
  double log_range = 0.0;   // log10 of the range; 0 when the values are already logarithmic.
};

// How the events of a list-mode dataset lie in the file: one after the other, each with a value
// for every parameter.
struct EventLayout {
  std::size_t EventSize() const;
  std::vector<std::uint32_t> Ranges() const;

  std::vector<EventParameter> parameters;
  bool floating_point = false;
  bool big_endian = false;
  std::uint64_t data_begin = 0;
  std::int64_t event_count = 0;  // The whole events that the file holds.
};

struct EventDescription {
  OpenResult result = OpenResult::kOk;
  EventLayout layout;  // Only with kOk.
};

// From the keywords of the dataset that `file` has read.
EventDescription DescribeEvents(const CFM& file);

// The values are stored.
enum class DecadeMode {
  kComputed,  // As many decades as the parameter's range spans.
  kFourDecades,
};

// Which linear parameters are put on a logarithmic scale while they are read.
struct LogConversion {
  DecadeMode decades = DecadeMode::kFourDecades;
  std::vector<bool> convert;  // One for each parameter.
};

}  // namespace dravex
