#pragma once

#include "model/definition/parts/channel_span.h"
#include "platform/geometry.h"
#include "platform/storage/files.h"

namespace dravex {

// Hears what happens to the document: the window, the batches, the companion, a container.
class DocumentObserver {
 public:
  virtual ~DocumentObserver() = default;

  // Anything that is shown may have changed, the title and the modified mark included.
  virtual void OnViewsUpdated() {}
  // Other data, another report or an empty page is about to take the place of what is there.
  virtual void OnContentsLeaving() {}
  virtual void OnDataOpened() {}
  // The page has other objects now, read from a file or from a container.
  virtual void OnPageRead() {}
  virtual void OnReportOpened(const Path& /*path*/) {}
  virtual void OnReportSaved(const Path& /*path*/) {}
  virtual void OnRangeMoved(int /*range_index*/) {}
  virtual void OnScaleMoved(ChannelSpan /*channels*/) {}
  virtual void OnAnalysisComplete() {}
  // Follows OnAnalysisComplete unless a result database asked to stop.
  virtual void OnAnalysisAccepted() {}
  virtual void OnCutOffsEdited() {}
};

enum class WindowState { kHidden, kShown, kMinimized, kRestored, kMaximized };

// What the document's operations ask of the window that shows it.
class DocumentWindow {
 public:
  virtual ~DocumentWindow() = default;

  // How far the page is scrolled, in page units.
  virtual Point ScrollPosition() const = 0;
  virtual void RepaintNow() = 0;
  virtual void Activate(WindowState state) = 0;
};

}  // namespace dravex
