#pragma once

#include <functional>
#include <memory>

#include <QWidget>
#include <QWindow>

namespace dravex {

class CMainFrame;
class ResizeBar;

// What stands around the report while it is edited inside another program's window: the toolbar,
// the keys of the commands it offers, and a hatched border whose handles resize the report's
// place. The report view is the main window's, lent for the time.
class CInPlaceFrame final : public QWidget {
 public:
  // `on_resized` hears of each place that the user gives the frame with its border, in the
  // container's pixels; the container has the last word, through SetItemRect.
  explicit CInPlaceFrame(CMainFrame& frame, std::function<void(const QRect&)> on_resized = {});
  ~CInPlaceFrame() override;

  // Inside the X11 window `container`, or, for 0, in a window of our own. False when Qt cannot
  // reach such a window.
  bool Activate(WId container);
  // The frame's place in the container's window, in the pixels of that window.
  void SetItemRect(const QRect& rect);
  QRect ItemRect() const;

 private:
  friend class ResizeBar;

  void CreateToolbar();
  void AddKeys();
  void OnResized();

  CMainFrame& frame_;
  std::function<void(const QRect&)> on_resized_;
  ResizeBar* resize_bar_;
  std::unique_ptr<QWindow> container_;
};

}  // namespace dravex
