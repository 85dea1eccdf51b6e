#pragma once

#include <functional>

#include "propertyui/rows/property_item.h"

class QWidget;

namespace dravex {

// The widget in a row's "Current Value" cell. What the user does there goes to the row at once.
struct RowEditor {
  QWidget* widget = nullptr;
  std::function<void()> refresh;  // Shows what the row's editor holds.
};

// A heading gives an editor without a widget.
RowEditor MakeRowEditor(CPropertyItem& row);

}  // namespace dravex
