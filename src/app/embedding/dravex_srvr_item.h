#pragma once

#include <functional>

#include "app/document/document_observer.h"
#include "platform/geometry.h"
#include "platform/storage/bytes.h"

namespace dravex {

class CDravexDoc;
class TextMeasurer;

// The report as another program's document holds it: its bytes in the container's storage, and a
// picture of the page that the container scales into its frame.
class CDravexSrvrItem final : private DocumentObserver {
 public:
  // The extent that containers are given, whatever the page: 3 by 4 inches.
  static constexpr Size kExtent{3000, 4000};

  // `on_changed` runs after each change that the container's copy lacks.
  CDravexSrvrItem(CDravexDoc& document, std::function<void()> on_changed);
  ~CDravexSrvrItem() override;

  // The container's copy is up to date afterwards.
  Bytes Save();
  // False while an operation runs, and for bytes that are no report; the user is told why.
  bool Load(ByteView bytes);
  // In hundredths of a millimetre, as a screen of this resolution shows kExtent.
  static Size GetExtent(int pixels_per_inch_x, int pixels_per_inch_y);
  // A placeable metafile of the whole page.
  Bytes DrawPage(const TextMeasurer& measurer);
  // For changes that redraw one object alone, such as a drag: call it now and then.
  void CheckForChanges();

 private:
  void OnViewsUpdated() override;

  CDravexDoc& document_;
  std::function<void()> on_changed_;
  bool was_modified_ = false;
};

}  // namespace dravex
