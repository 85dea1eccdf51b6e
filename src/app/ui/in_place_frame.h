#pragma once

#include <memory>

#include <QWidget>
#include <QWindow>

namespace dravex {

class CMainFrame;
class ResizeBar;

// What stands around the report while it is edited inside another program's window: the toolbar,
// and a hatched border whose handles resize the report's place. The report view is the main
// window's, lent for the time.
class CInPlaceFrame final : public QWidget {
 public:
  explicit CInPlaceFrame(CMainFrame& frame);
  ~CInPlaceFrame() override;

  // Inside the X11 window `container`, or, for 0, in a window of our own. False when Qt cannot
  // reach such a window.
  bool Activate(WId container);
  // Places the frame in the container's window, in its pixels.
  void SetItemRect(const QRect& rect);

 private:
  void CreateToolbar();

  CMainFrame& frame_;
  ResizeBar* resize_bar_;
  std::unique_ptr<QWindow> container_;
};

}  // namespace dravex
