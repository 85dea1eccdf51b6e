/*
 * Builds the layout of one event from a file's keywords, parameter after parameter, and finds
 * where the events begin and how many there are. Parameters are read until one has no bit count;
 * anything that cannot be decoded ends the work with a result code and an empty layout.
 */
#include "datafiles/list_mode/event_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/text/numbers.h"

namespace dravex {
namespace {

// The index counts from 0 but keywords from 1, so index 0 without a name becomes P1.
std::string ParameterName(const CFM& file, int index) {
  std::string name = file.GetParameterKeyword(index, 'N').value_or(Format("P%d", index + 1));
  if (const auto stain = file.GetParameterKeyword(index, 'S')) name += "-" + *stain;
  if (const auto label = file.GetKeyword(Format("P%dLNAME", index + 1))) name += "-" + *label;
  return name;
}

// 0 for values that cannot be decoded.
std::uint16_t WidthInBytes(int bits, bool floating_point) {
  if (floating_point) return bits == 32 ? 4 : 0;
  if (bits == 0) return 2;
  const bool whole_bytes = bits == 8 || bits == 16 || bits == 24 || bits == 32;
  return static_cast<std::uint16_t>(whole_bytes ? bits / 8 : 0);
}

// Short values without a stated range are taken to use all their bits.
std::uint32_t ImpliedRange(int bits) { return bits <= 16 ? 1U << bits : 0; }

}  // namespace

std::size_t EventLayout::EventSize() const {
  std::size_t size = 0;
  for (const EventParameter& parameter : parameters) size += parameter.width;
  return size;
}

std::vector<std::uint32_t> EventLayout::Ranges() const {
  std::vector<std::uint32_t> ranges(parameters.size());
  std::ranges::transform(parameters, ranges.begin(), &EventParameter::range);
  return ranges;
}

EventDescription DescribeEvents(const CFM& file) {
  const std::string type = file.GetDataType();
  if (type != "I" && type != "F") return {.result = OpenResult::kUnsupported};
  EventLayout layout{.floating_point = type == "F", .big_endian = file.IsBigEndian()};

  for (int index = 0; const auto bits_text = file.GetParameterKeyword(index, 'B'); ++index) {
    const int bits = StrToInt(*bits_text);
    const std::uint16_t width = WidthInBytes(bits, layout.floating_point);
    if (width == 0) return {.result = OpenResult::kUnsupported};
    // Without a stated range, 8 bits imply 256, but 24 or 32 bits give 0 and are refused: the
    // decoder's top value, range - 1, would wrap around.
    const std::uint32_t range = file.GetParameterRange(index).value_or(ImpliedRange(bits));
    if (range == 0) return {.result = OpenResult::kBadListMode};
    // A parameter with log decades of its own gets a log_range of 0, so the decoder takes no
    // second logarithm; a linear range of 1024 gives about 3.01.
    layout.parameters.push_back(
        {.name = ParameterName(file, index),
         .range = range,
         .width = width,
         .log_range = file.GetLogDecades(index) > 0.0 ? 0.0 : std::log10(range)});
  }

  // "$TOT" is wrong in too many files to be believed.
  const std::optional<FileSegment>& data = file.data_segment();
  // With at least one parameter, each of nonzero width, the division by the event size below
  // cannot be by zero.
  if (layout.parameters.empty() || !data) return {.result = OpenResult::kBadListMode};
  layout.data_begin = data->begin;
  // A cut-off last event is dropped: 1003 bytes at 10 each make 100 events.
  layout.event_count = static_cast<std::int64_t>(file.BytesPresent(*data) / layout.EventSize());
  if (layout.event_count == 0) return {.result = OpenResult::kBadListMode};
  return {.layout = std::move(layout)};
}

}  // namespace dravex
