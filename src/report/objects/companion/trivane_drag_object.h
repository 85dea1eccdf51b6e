#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/drawing/bitmap.h"
#include "report/objects/blocks/drag_text.h"
#include "report/objects/companion/trivane_dispatch.h"

namespace dravex {

class CTrivaneAgent;

// A text on the page that the companion program fills, with a picture under the text. The
// companion hears when the object is dragged, double-clicked or destroyed.
//
// The object is connected while it has the companion's dispatch. A companion that stops answering
// is dropped, and the object goes on as a plain picture and text.
class CTrivaneDragObject final : public CDragText {
 public:
  // The picture's pixels, as the companion sends them: blue, green, red and a byte that is not
  // used, top row first.
  static constexpr int kBytesPerPixel = 4;

  CTrivaneDragObject();
  CTrivaneDragObject(ReportWindow* owner, const Rect& rect, const Rect& page);
  ~CTrivaneDragObject() override;

  // The number under which the agent and the companion know the object.
  int number() const { return static_cast<int>(type_id()); }

  void SetAgent(CTrivaneAgent* agent) { agent_ = agent; }
  bool IsConnected() const { return dispatch_ != nullptr; }
  void Attach(std::shared_ptr<CTrivaneDispatch> dispatch) { dispatch_ = std::move(dispatch); }
  void SetDocumentReference(DispatchRef document) { document_ = std::move(document); }

  const std::string& prog_id() const { return prog_id_; }
  void SetProgId(std::string prog_id) { prog_id_ = std::move(prog_id); }

  // In pixels; a picture read from a report has its size but no pixels until the companion sends
  // them again.
  Size picture_size() const { return picture_size_; }
  const std::optional<Bitmap>& picture() const { return picture_; }
  // False for a size that is not above 0 or too large, or too few bytes; the picture then stays
  // as it was. The object takes the picture's size on the screen.
  bool SetBitmap(int width, int height, std::span<const std::uint8_t> pixels);

  // Tells the companion, when connected. True when it wants the others told too, which one that
  // is not connected or does not answer also does.
  bool Notify(CompanionEvent event, std::int32_t a = 0, std::int32_t b = 0);

  // After a report was read: takes its number with the agent again, and connects to the companion,
  // starting it when it does not run.
  void Connect(CompanionLauncher& launcher);
  // Hands the companion our document and tells it the object's number.
  bool RegisterWithCompanion();

  void EditProperties(Point at) override;
  void Serialize(Archive& archive) override;

 protected:
  void DrawContent(Surface& surface) override;
  void EndTrack() override;

 private:
  void Drop(const std::shared_ptr<CTrivaneDispatch>& dispatch);

  std::shared_ptr<CTrivaneDispatch> dispatch_;
  CTrivaneAgent* agent_ = nullptr;
  DispatchRef document_;
  std::string prog_id_;
  std::optional<Bitmap> picture_;
  Size picture_size_;
};

}  // namespace dravex
