#pragma once

#include <string_view>

#include <QPointer>

class QLabel;
class QWidget;

namespace dravex {

// A small window with one line of progress, for work that does not return to the event loop.
class CKmrStatusWnd {
 public:
  // Without an owner it belongs to the window in front.
  explicit CKmrStatusWnd(QWidget* owner = nullptr) : owner_(owner) {}
  CKmrStatusWnd(const CKmrStatusWnd&) = delete;
  CKmrStatusWnd& operator=(const CKmrStatusWnd&) = delete;
  ~CKmrStatusWnd() { Close(); }

  void Show(std::string_view text);
  void Close();

 private:
  void Create();

  QWidget* owner_;
  QPointer<QLabel> window_;
};

}  // namespace dravex
