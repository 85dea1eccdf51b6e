#include "objectmodel/tree/brilliant_object.h"

#include <algorithm>
#include <array>
#include <string>

#include "objectmodel/links/smart_all_links.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

const TreeClassRegistration<CBrilliantObject> kRegistration;

constexpr int kProcessRate = 10;
constexpr int kSchedulerType = 2;
constexpr std::array kPaneSizes = {10, 8, 8, 8, 8, 4};

constexpr const char* kBusyStatusPane = "BusyStatusPane";
constexpr const char* kStatusSizeSent = "StatusSizeSent";
constexpr const char* kStatusMaxPanes = "StatusMaxPanes";

std::string PaneSizeName(int pane) { return Format("Status%dSize", pane); }
std::string PaneTextName(int pane) { return Format("Status%d", pane); }

std::vector<CRootBrilliant*>& LivingRoots() {
  static std::vector<CRootBrilliant*> roots;
  return roots;
}

}  // namespace

CBrilliantObject::CBrilliantObject() {
  SetInt("ProcessRate", kProcessRate);
  for (int pane = 1; pane <= SizeOf(kPaneSizes); ++pane)
    SetStatusPaneSize(pane, kPaneSizes[pane - 1]);
  SetInt(kBusyStatusPane, SizeOf(kPaneSizes));
  SetInt(property::kType, kSchedulerType);
  SetRate(kProcessRate, TimeUnit::kSecond);
  SetDuration(-1, TimeUnit::kSecond);
}

void CBrilliantObject::AddProcess(CSmartObject& object, int priority) {
  std::erase_if(processes_, [](const Process& process) { return !process.object; });
  if (std::ranges::any_of(processes_,
                          [&](const Process& p) { return p.object.get() == &object; })) {
    return;
  }
  auto place =
      std::ranges::find_if(processes_, [&](const Process& p) { return p.priority >= priority; });
  if (place != processes_.end() && place->priority == priority) place = processes_.end();
  processes_.insert(place, {&object, priority});
}

void CBrilliantObject::SetStatusPaneSize(int pane, int width) {
  SetInt(PaneSizeName(pane), width);
  SetFlag(kStatusSizeSent, false);
}

void CBrilliantObject::SetStatusPaneText(int pane, std::string_view text) {
  SetString(PaneTextName(pane), text);
}

bool CBrilliantObject::SetStatusText(std::string_view text) {
  std::string data(text);
  return Notify(NOTIFY_STATUS_TEXT, kModeWithData, &data);
}

void CBrilliantObject::UpdateStatusPanes() {
  has_status_display_ = has_status_display_ || SetStatusText("Ready");
  if (!has_status_display_) return;

  const auto pane_count = [this] {
    return std::min(GetIntProperty(kStatusMaxPanes), SizeOf(kPaneSizes));
  };
  if (!GetFlagProperty(kStatusSizeSent)) {
    Notify(NOTIFY_STATUS_MAX_PANES, kModeWithData);
    for (int pane = 1; pane <= pane_count(); ++pane) {
      if (!Find(PaneSizeName(pane))) continue;
      int width = GetIntProperty(PaneSizeName(pane));
      Notify(NOTIFY_STATUS_PANE_SIZE + pane - 1, kModeWithData, &width);
    }
    SetFlag(kStatusSizeSent, true);
  }
  for (int pane = 1; pane <= pane_count(); ++pane) {
    if (!Find(PaneTextName(pane))) continue;
    std::string text = GetStringProperty(PaneTextName(pane));
    Notify(NOTIFY_STATUS_PANE_TEXT + pane - 1, kModeWithData, &text);
  }
}

void CBrilliantObject::OnProcessTimer() {
  if (in_tick_) return;
  const ScopedValue ticking(in_tick_, true);
  if (idle_work_) idle_work_();
  SetStatusPaneText(GetIntProperty(kBusyStatusPane), paused_ ? "Pause" : "Run");
  UpdateStatusPanes();
  if (paused_) return;

  if (CSmartAllLinks* collector = CSmartAllLinks::Collector()) collector->ResolveLinks();
  if (!IsRunning()) return;
  // A copy, because a step may register or delete processes.
  for (const Process& process : std::vector(processes_)) {
    const int steps = std::max(1, kLowestPriority - process.priority);
    for (int step = 0; step < steps; ++step) {
      if (!process.object || !process.object->RunProcessStep(step)) break;
    }
  }
}

bool CBrilliantObject::OnNotify(const Notification& notification) {
  if (notification.message != NOTIFY_STATUS_MAX_PANES) return CSmartObject::OnNotify(notification);
  if (const int* count = notification.DataAs<int>()) SetInt(kStatusMaxPanes, *count);
  return true;
}

void CBrilliantObject::Serialize(Archive& archive) {
  CSmartObject::Serialize(archive);
  if (archive.IsReading()) SetInt(property::kType, kSchedulerType);
  archive.Version(0);
}

CRootBrilliant::CRootBrilliant() {
  constexpr int kRootImage = 9;
  LivingRoots().push_back(this);
  SetName("Root Object");
  SetInt(property::kImageSize, 1);
  SetInt(property::kImageIndex, kRootImage);
  SetFlag(property::kEditProperties, false);
  AddProcess(*this);
}

CRootBrilliant::~CRootBrilliant() { std::erase(LivingRoots(), this); }

CRootBrilliant* CRootBrilliant::Current() {
  return LivingRoots().empty() ? nullptr : LivingRoots().back();
}

}  // namespace dravex
