/*
 * Connects a text and picture on the page with an object in the companion program. Connect finds
 * or starts the program, checks its version and registers; after that Notify carries page events
 * out, while SetBitmap and the inherited SetText bring content in. A call through the dispatch can
 * serve calls coming back, which may delete this object or replace its dispatch. So the methods
 * that call out hold their own shared_ptr copy and a WeakRef to the object, and test the latter
 * before they touch a member again.
 */
#include "report/objects/companion/trivane_drag_object.h"

#include <cstddef>
#include <cstdint>

#include "platform/host/host.h"
#include "report/objects/companion/trivane_agent.h"

namespace dravex {
namespace {

const ClassRegistration<CTrivaneDragObject> kRegistration("CTrivaneDragObject");

constexpr std::int16_t kOldestVersion = 100;
constexpr std::int16_t kPrepareMode = 1;

void Tell(const char* text) { Host().prompts.Tell({.text = text, .icon = MessageIcon::kNone}); }

int PixelsToUnits(int pixels, int pixels_per_inch) {
  // Multiplying first, in 64 bits, keeps the fraction and avoids an overflow: 48 pixels at 96 per
  // inch give half of kUnitsPerInch.
  return static_cast<int>(std::int64_t{pixels} * kUnitsPerInch / pixels_per_inch);
}

}  // namespace

CTrivaneDragObject::CTrivaneDragObject() : CDragText(kTrivaneSubId) {}

CTrivaneDragObject::CTrivaneDragObject(ReportWindow* owner, const Rect& rect, const Rect& page)
    : CDragText(owner, rect, page, kTrivaneSubId) {}

// The number goes first, so that nothing the companion does meanwhile can reach this object.
CTrivaneDragObject::~CTrivaneDragObject() {
  if (agent_) agent_->RemoveAt(number(), *this);
  if (const std::shared_ptr<CTrivaneDispatch> dispatch = std::move(dispatch_)) {
    dispatch->SayGoodbye();
  }
}

bool CTrivaneDragObject::SetBitmap(int width, int height, std::span<const std::uint8_t> pixels) {
  const std::int64_t pixel_count = std::int64_t{width} * height;
  // Dividing the byte count avoids an overflowing product: 2 by 2 pixels need 16 bytes, and with
  // 15 the quotient 3 is below 4. Surplus bytes are ignored.
  if (width <= 0 || height <= 0 || !Bitmap::IsPossibleSize(width, height) ||
      static_cast<std::uint64_t>(pixels.size()) / kBytesPerPixel <
          static_cast<std::uint64_t>(pixel_count)) {
    Tell("Illegal bitmap data.");
    return false;
  }
  Bitmap picture(Size{width, height});
  std::span<std::uint32_t> target = picture.pixels();
  for (std::size_t i = 0; i < target.size(); ++i) {
    const std::uint8_t* bgrx = &pixels[i * kBytesPerPixel];
    // The fourth byte is dropped and the pixel made opaque: bytes 0x10, 0x20, 0x30 become
    // 0xFF302010.
    target[i] = 0xFF000000U | std::uint32_t{bgrx[2]} << 16 | std::uint32_t{bgrx[1]} << 8 | bgrx[0];
  }
  picture_ = std::move(picture);
  picture_size_ = {width, height};

  const int resolution =
      GetOwner() ? GetOwner()->GetDisplay().PixelsPerInch() : kDefaultPixelsPerInch;
  const Rect& rect = GetRect();
  // The top-left corner stays; the other edges follow from the pixel size at the display's
  // resolution.
  SetRect({rect.left, rect.top, rect.left + PixelsToUnits(width, resolution),
           rect.top + PixelsToUnits(height, resolution)});
  return true;
}

bool CTrivaneDragObject::Notify(CompanionEvent event, std::int32_t a, std::int32_t b) {
  // A copy, since the companion may delete this object before it answers.
  const std::shared_ptr<CTrivaneDispatch> dispatch = dispatch_;
  if (!dispatch) return true;
  const WeakRef<CDrag> self(this);
  const std::optional<bool> answer = dispatch->Notify(event, a, b);
  // One that did not answer is told nothing more, and the user learns that it is not.
  if (!answer && self && dispatch_ == dispatch) {
    Drop(dispatch);
    Tell("Trivane did not answer, and is no longer told what happens to its object on the page.");
  }
  // Only a local is used, since the object may be gone here. No answer counts as true, so that
  // NotifyAll goes on to the next object.
  return answer.value_or(true);
}

void CTrivaneDragObject::Drop(const std::shared_ptr<CTrivaneDispatch>& dispatch) {
  // A call coming back may have attached another dispatch meanwhile, and that one is kept.
  if (dispatch_ == dispatch) dispatch_.reset();
}

void CTrivaneDragObject::Connect(CompanionLauncher& launcher) {
  // This has to come before registration, because SetAt may change the number that the companion
  // is given.
  if (agent_) agent_->SetAt(number(), *this);
  const WeakRef<CDrag> self(this);

  std::shared_ptr<CTrivaneDispatch> dispatch = launcher.AttachRunning(prog_id_).dispatch;
  // One that is busy with other work is left to it.
  if (dispatch && dispatch->IsBusy().value_or(true)) dispatch.reset();
  if (!self) return;
  if (!dispatch) dispatch = launcher.Launch(prog_id_);
  if (!self) return;
  if (!dispatch) return Tell("Error launching Trivane.  ");

  // Set before the requests below, so that calls coming back meanwhile find the object connected.
  dispatch_ = dispatch;
  dispatch->Prepare(kPrepareMode);
  if (!self) return;
  const std::optional<std::int16_t> version = dispatch->GetVersion();
  if (!self) return;
  if (!version) return Drop(dispatch);
  if (*version < kOldestVersion) {
    Drop(dispatch);
    return Tell("Old version of Trivane client.  Take old versions off of disk and try again.");
  }
  // The message is for a refusal: when there was no answer, RegisterWithCompanion has already
  // dropped the dispatch and the last test fails.
  if (!RegisterWithCompanion() && self && dispatch_ == dispatch) {
    Tell("Error Trivane registering with Dravex.  Close Dravex and Trivane and try again.");
  }
}

bool CTrivaneDragObject::RegisterWithCompanion() {
  const std::shared_ptr<CTrivaneDispatch> dispatch = dispatch_;
  if (!dispatch) return false;
  const WeakRef<CDrag> self(this);
  const std::optional<bool> accepted =
      dispatch->Register(document_, static_cast<std::int16_t>(number()));
  if (!self) return false;
  if (!accepted) {
    Drop(dispatch);
    return false;
  }
  // The companion may delete the object during this call, so the result below comes from the local
  // answer.
  if (*accepted) Notify(CompanionEvent::kYourNumber, number());
  return *accepted;
}

void CTrivaneDragObject::EditProperties(Point /*at*/) {
  Notify(CompanionEvent::kDoubleClicked, grab_offset().x, grab_offset().y);
}

void CTrivaneDragObject::EndTrack() {
  Notify(CompanionEvent::kDragEnded, grab_offset().x, grab_offset().y);
}

void CTrivaneDragObject::DrawContent(Surface& surface) {
  // The picture is drawn first, so that the text lies over it.
  if (picture_) surface.DrawBitmap(GetRect(), *picture_);
  CDragText::DrawContent(surface);
}

// The picture's pixels are not stored: the companion sends them again once it is connected.
void CTrivaneDragObject::Serialize(Archive& archive) {
  CDragText::Serialize(archive);
  archive.Version(1);
  archive.Text(prog_id_);
  archive.Int32(picture_size_.width);
  archive.Int32(picture_size_.height);
  // The size just read does not belong to the pixels held before, so those are dropped.
  if (archive.IsReading()) picture_.reset();
}

}  // namespace dravex
