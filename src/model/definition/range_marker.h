#pragma once

#include <memory>
#include <string_view>

#include "platform/storage/archive.h"

namespace dravex {

// The draggable bar that shows a range on the report's graph, as far as the model deals with it.
class RangeMarker {
 public:
  virtual ~RangeMarker() = default;

  // Sets the label, and the id by which a dropped marker names its range.
  virtual void Identify(std::string_view label, int range_id) = 0;
  virtual void SetRangeUsed(bool used) = 0;
  // The marker's stored form, which lies inside its range's.
  virtual void Serialize(Archive& archive) = 0;
};

// Makes the markers of a model's ranges, and knows where they are shown: the window, the graph's
// rectangle, the default marker rectangle and what happens on a drag and a drop.
class RangeMarkerFactory {
 public:
  virtual ~RangeMarkerFactory() = default;

  virtual std::unique_ptr<RangeMarker> CreateMarker() = 0;
  // Gives these surroundings to a marker that CreateMarker made.
  virtual void SetUpMarker(RangeMarker& marker, bool relayout) = 0;
};

}  // namespace dravex
