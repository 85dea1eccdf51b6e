#include "app/companion/companion_link.h"

#include <algorithm>

#include "app/document/dravex_doc.h"
#include "platform/host/host.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

// Two inches square, where every new object appears.
constexpr Size kSize{2000, 2000};

void Tell(const char* text) { Host().prompts.Tell({.text = text, .icon = MessageIcon::kNone}); }

}  // namespace

CompanionLink::CompanionLink(CDravexDoc& document) : document_(document) {
  document_.AddObserver(*this);
}

CompanionLink::~CompanionLink() { document_.RemoveObserver(*this); }

std::vector<std::string> CompanionLink::LaunchablePrograms() {
  std::vector<std::string> programs;
  const std::string listed =
      Host().profile.GetString(kCompanionSection, kLaunchableKey, std::string(kDefaultCompanion));
  for (const std::string& name : Split(listed, ',')) {
    std::string trimmed(Trim(name));
    if (!trimmed.empty()) programs.push_back(std::move(trimmed));
  }
  return programs;
}

std::int16_t CompanionLink::RegisterTrivane(const std::string& prog_id, std::int16_t /*kind*/) {
  Attachment attached;
  if (launcher_) {
    attached = launcher_->AttachRunning(prog_id);
  } else {
    attached.failure = Failure::kNotRunning;
  }
  switch (attached.failure) {
    case Failure::kUnknownProgram:
      Tell("Could not get class ID from program ID");
      return 0;
    case Failure::kNotRunning:
      Tell("Trivane not currently active");
      return 0;
    case Failure::kNoInterface:
      Tell("Could not obtain Trivane IDispatch");
      return 0;
    case Failure::kNone:
      break;
  }
  const std::int16_t number = AddToPage(std::move(attached.dispatch), prog_id, true);
  if (number == 0) Tell("Report could not be created");
  return number;
}

std::int16_t CompanionLink::RegisterTrivane2(const DispatchRef& object) {
  std::shared_ptr<CTrivaneDispatch> dispatch = launcher_ ? launcher_->AttachTo(object) : nullptr;
  if (!dispatch) return 0;
  return AddToPage(std::move(dispatch), std::string(kDefaultCompanion), false);
}

std::int16_t CompanionLink::AddToPage(std::shared_ptr<CTrivaneDispatch> dispatch,
                                      const std::string& prog_id, bool shows_prog_id) {
  ReportPage& page = document_.page();
  const Rect rect = ReportPage::PlaceFor(kSize, document_.ScrollPosition());
  std::unique_ptr<CTrivaneDragObject> object =
      agent_.AddObject(std::move(dispatch), page.window(), page.PageRect(), rect);
  if (!object) return 0;

  object->SetProgId(prog_id);
  if (shows_prog_id) object->SetText(prog_id);
  object->SetDocumentReference(DocumentReference());
  const DragObjectType number = object->type_id();
  CTrivaneDragObject& added = page.objects().AddObject(std::move(object), number);
  document_.UpdateAllViews();
  added.Notify(CompanionEvent::kYourNumber, static_cast<int>(number));
  return static_cast<std::int16_t>(number);
}

bool CompanionLink::UnregisterTrivane(int number) {
  CTrivaneDragObject* object = agent_.GetItem(number);
  if (!object) return false;
  if (!document_.page().objects().DeleteObject(*object)) agent_.RemoveAt(number, *object);
  document_.UpdateAllViews();
  return true;
}

bool CompanionLink::UpdateTextTrivane(int number, std::string text) {
  return agent_.UpdateText(number, std::move(text));
}

bool CompanionLink::UpdateDataTrivane(int number, int /*value*/,
                                      std::span<const std::uint8_t> /*data*/) {
  return agent_.UpdateData(number);
}

bool CompanionLink::UpdateBitmapTrivane(int number, int width, int height,
                                        std::span<const std::uint8_t> data) {
  return agent_.UpdateBitmap(number, width, height, data);
}

std::int32_t CompanionLink::GetXSizeTrivane(int number) const {
  const CTrivaneDragObject* object = agent_.GetItem(number);
  return object ? object->GetRect().Width() : 0;
}

std::int32_t CompanionLink::GetYSizeTrivane(int number) const {
  const CTrivaneDragObject* object = agent_.GetItem(number);
  return object ? object->GetRect().Height() : 0;
}

void CompanionLink::ConnectAll() {
  const std::vector<CTrivaneDragObject*> objects =
      document_.page().objects().FindAll<CTrivaneDragObject>(DragObjectType::kAny, kTrivaneSubId);
  // All take their numbers before any companion hears of one.
  for (CTrivaneDragObject* object : objects) {
    agent_.SetAt(object->number(), *object);
    object->SetDocumentReference(DocumentReference());
  }
  if (!launcher_) return;
  std::vector<WeakRef<CTrivaneDragObject>> remaining(objects.begin(), objects.end());
  for (const WeakRef<CTrivaneDragObject>& object : remaining) {
    if (object) object->Connect(*this);
  }
}

CompanionLauncher::Attachment CompanionLink::AttachRunning(const std::string& prog_id) {
  return launcher_->AttachRunning(prog_id);
}

std::shared_ptr<CTrivaneDispatch> CompanionLink::AttachTo(const DispatchRef& object) {
  return launcher_->AttachTo(object);
}

std::shared_ptr<CTrivaneDispatch> CompanionLink::Launch(const std::string& prog_id) {
  const std::vector<std::string> listed = LaunchablePrograms();
  if (std::ranges::find(listed, prog_id) == listed.end()) return nullptr;
  return launcher_->Launch(prog_id);
}

DispatchRef CompanionLink::DocumentReference() const {
  return launcher_ ? launcher_->DocumentReference() : DispatchRef{};
}

}  // namespace dravex
