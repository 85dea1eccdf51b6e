#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "datafiles/data.h"
#include "report/graph/graph.h"
#include "report/graph/markers/cursor.h"
#include "report/ui/report_canvas.h"

namespace dravex {

// A small plot of the whole histogram on a wizard page, with a cursor that the user drags to a
// channel and lines that mark where the model will place its peaks.
class HistogramPreview final : public ReportCanvas {
 public:
  struct Marker {
    double channel = 0.0;
    Pen pen;
  };

  explicit HistogramPreview(Color curve_color, QWidget* parent = nullptr);

  // A copy, shown over all its channels; the document's own window is left alone.
  void SetHistogram(const CData& histogram);
  int channels() const { return data_ ? data_->channels() : 0; }
  void SetMarkers(std::vector<Marker> markers);
  // Without a channel no cursor shows.
  void SetCursorChannel(std::optional<double> channel);

  // While the cursor is dragged, and where it is dropped.
  std::function<void(int channel)> on_cursor_moved;
  std::function<void(int channel)> on_cursor_dropped;

  QSize sizeHint() const override { return {420, 240}; }

 protected:
  void Paint(Surface& surface) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int ChannelAt(const QMouseEvent& event) const;

  std::unique_ptr<CData> data_;
  CGraph graph_;
  CCursor cursor_;
  std::optional<double> cursor_channel_;
  std::vector<Marker> markers_;
  bool dragging_ = false;
};

}  // namespace dravex
