#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QAbstractButton>
#include <QDialog>

#include "platform/qt/convert.h"

namespace dravex {

// Runs `use` on the next modal dialog, once that is showing. `use` must close the dialog, or have
// it closed; it may call WhenDialogOpens again for a dialog that it opens.
void WhenDialogOpens(std::function<void(QDialog&)> use);

// The visible button with this text (without its "&"). Throws when there is none.
QAbstractButton& FindButton(const QWidget& parent, std::string_view text);

// The visible widget of this kind with this accessible name. Throws when there is none.
template <class Widget = QWidget>
Widget& FindNamed(const QWidget& parent, std::string_view name) {
  for (Widget* widget : parent.findChildren<Widget*>()) {
    if (widget->isVisibleTo(&parent) && widget->accessibleName() == ToQt(name)) return *widget;
  }
  throw std::runtime_error("There is no " + std::string(Widget::staticMetaObject.className()) +
                           " named " + std::string(name));
}

// Saves a picture of the widget as $DRAVEX_SCREENSHOTS/<name>.png, when that variable is set.
void SaveScreenshot(QWidget& widget, std::string_view name);

}  // namespace dravex
