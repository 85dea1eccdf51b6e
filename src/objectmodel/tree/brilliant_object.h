#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "objectmodel/tree/interval_timer.h"
#include "objectmodel/tree/smart_object.h"

namespace dravex {

// A container with a timer that gives background processes their steps, and that reports its state
// to any status display linked to it.
class CBrilliantObject : public TreeClass<CBrilliantObject, CSmartObject>, public CIntervalTimer {
 public:
  static constexpr TreeClassInfo kClass{"CBrilliantObject"};
  static constexpr int kLowestPriority = 10;

  CBrilliantObject();

  // The object gets up to max(1, 10 - priority) steps at every tick, for as long as it lives.
  void AddProcess(CSmartObject& object, int priority = kLowestPriority);
  // Runs at every tick, paused or not.
  void SetIdleWork(std::function<void()> work) { idle_work_ = std::move(work); }

  bool IsPaused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }

  void SetStatusPaneSize(int pane, int width);
  void SetStatusPaneText(int pane, std::string_view text);
  // Returns whether a display took it.
  bool SetStatusText(std::string_view text);
  void UpdateStatusPanes();

  void OnProcessTimer();

  bool Edit(ObjectEditor& /*editor*/) override { return false; }
  bool OnNotify(const Notification& notification) override;
  void Serialize(Archive& archive) override;

 private:
  struct Process {
    WeakRef<CSmartObject> object;
    int priority;
  };

  void OnTick(bool /*last*/) override { OnProcessTimer(); }

  std::vector<Process> processes_;
  std::function<void()> idle_work_;
  bool paused_ = false;
  bool in_tick_ = false;
  bool has_status_display_ = false;
};

// The root of the object tree, from which paths are resolved. Files cannot create one.
class CRootBrilliant final : public TreeClass<CRootBrilliant, CBrilliantObject> {
 public:
  static constexpr TreeClassInfo kClass{"CRootBrilliant", CBrilliantObject::kClass.id};

  CRootBrilliant();
  ~CRootBrilliant() override;

  // The newest root that still lives, or null.
  static CRootBrilliant* Current();
};

}  // namespace dravex
