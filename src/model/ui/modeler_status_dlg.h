#pragma once

#include <chrono>

#include <QPointer>

#include "model/fitter/fit_observer.h"

namespace dravex {

// The Modeler Status window: what the fitter is doing, a bar for the RCS of each iteration, and
// Cancel.
//
// It is application-modal, so that no command can change the model under the fit. Most fits are
// over within one frame, so it paints and handles events at most 30 times a second.
class CModelerStatusDlg final : public FitObserver {
 public:
  CModelerStatusDlg();
  ~CModelerStatusDlg() override;

  void Open() override;
  void Close() override;
  void Show(const FitProgress& progress) override;
  bool PumpMessages() override;

 private:
  class Window;

  QPointer<Window> window_;
  std::chrono::milliseconds next_frame_{0};
  bool frame_pending_ = false;  // The widgets have new contents that are yet to be painted.
};

}  // namespace dravex
