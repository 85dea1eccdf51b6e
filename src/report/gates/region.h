#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/gates/analysis_region.h"
#include "report/gates/region_shapes.h"
#include "report/objects/drag.h"

namespace dravex {

// The polygon of a gate, as a child of the gate's plot: it has a label, and handles to move a
// vertex, to resize it from a corner and to rotate it.
//
// Every vertex is kept twice: on the page, where it is drawn and dragged, and in channels of the
// gate's histogram, where events are tested. The last vertex repeats the first. The object's page
// is the plot area, which no edit leaves.
class CRegion final : public CDrag {
 public:
  // The channels at the edges of the plot area.
  struct DataLimits {
    int left = 0;
    int right = 63;
    int bottom = 0;
    int top = 63;

    bool operator==(const DataLimits&) const = default;
  };

  CRegion();
  // A rectangle over `rect`, with the label at its top-left corner.
  CRegion(const Rect& rect, const Rect& plot_area, std::string label, int sub_id);

  // Replaces the polygon by that shape over the same bounds.
  void SetShape(RegionShape shape);
  void SetVertex(int index, Point point);
  const std::vector<Point>& vertices() const { return vertices_; }
  const Rect& bounds() const { return bounds_; }

  const DataLimits& data_limits() const { return data_limits_; }
  // The polygon stays where it is on the page, so it now encloses other channels.
  void SetDataLimits(const DataLimits& limits);
  Point DataPoint(Point logical) const;
  CAnalysisRegion BuildGateTest() const;

  // Called after every drag but that of the label.
  void SetRegateCallback(std::function<void()> regate) { regate_ = std::move(regate); }

  void Remap(const Rect& old_frame, const Rect& new_frame) override;
  void EditProperties(Point at) override;
  void Draw(Surface& surface) override;
  void Serialize(Archive& archive) override;

 protected:
  void SyncRect() override;
  bool HitTest(Point at) override;
  void UpdateSize(Point press) override;
  void TrackTo(Point corner) override;
  void EndTrack() override;
  PointerShape GetTrackCursor() const override;

 private:
  // What a drag takes hold of. The values are stored; the corners are in CornerHandles' order.
  enum class Grip {
    kLabel,
    kVertex,
    kBody,
    kTopLeft,
    kTopRight,
    kBottomLeft,
    kBottomRight,
    kRotation,
  };

  // Each step of a drag starts from this, so that truncation cannot pile up.
  struct DragStart {
    std::vector<Point> vertices;
    Rect bounds;
    Point label;
    Point press;
    std::size_t label_anchor = 0;  // The corner of the bounds that the label keeps to.
  };

  void UpdateDataPoints();
  Rect RotationHandle() const;
  std::optional<Grip> GripAt(Point at);
  bool IsRotating() const { return IsTracking() && grip_ == Grip::kRotation; }
  Point InsidePage(Point point) const;
  Rect InsidePage(const Rect& rect) const;

  void PlaceLabel(Point corner);
  void DragVertex(Point pointer);
  void DragBody(Point distance);
  void DragCorner(Point pointer);
  void Rotate(Point pointer);
  void ShowBounds() const;
  void DrawHandles(Surface& surface) const;

  RegionShape shape_ = RegionShape::kNone;
  std::vector<Point> vertices_;
  std::vector<Point> data_vertices_;
  Rect bounds_;
  DataLimits data_limits_;
  std::function<void()> regate_;

  std::string label_;
  Rect label_rect_;
  StyledFont style_{.font = {.height = -138, .weight = Font::kBoldWeight}};
  Size minimum_size_{138, 138};
  Size handle_size_{83, 83};

  Grip grip_ = Grip::kLabel;
  int active_vertex_ = -1;
  DragStart start_;
  double angle_ = 0.0;

  // Of the last drag, as they are stored.
  Size start_size_;
  Point label_offset_;
  Point bounds_grab_;
  int nearest_handle_ = -1;
};

}  // namespace dravex
