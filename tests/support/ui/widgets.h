#pragma once

#include <functional>
#include <string_view>

#include <QAbstractButton>
#include <QDialog>

namespace dravex {

// Runs `use` on the next modal dialog, once that is showing. `use` must close the dialog, or have
// it closed; it may call WhenDialogOpens again for a dialog that it opens.
void WhenDialogOpens(std::function<void(QDialog&)> use);

// The visible button with this text (without its "&"). Throws when there is none.
QAbstractButton& FindButton(const QWidget& parent, std::string_view text);

// Saves a picture of the widget as $DRAVEX_SCREENSHOTS/<name>.png, when that variable is set.
void SaveScreenshot(QWidget& widget, std::string_view name);

}  // namespace dravex
