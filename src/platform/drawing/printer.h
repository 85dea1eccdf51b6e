#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/drawing/surface.h"

namespace dravex {

// A sheet of the chosen printer, in page units.
struct PrinterPage {
  Size printable;
  Rect margins;  // The width of the strip along each edge that the printer cannot reach.
};

// Prints one page. Position (0, 0) is the corner of the printable area.
class Printer {
 public:
  using DrawPage = std::function<void(Surface&)>;

  virtual ~Printer() = default;

  // Nothing when there is no printer.
  virtual std::optional<PrinterPage> Page() = 0;
  // Lets the user choose the paper and its orientation; false when cancelled.
  virtual bool SetUp() = 0;

  // Both return whether the page was printed, and tell the user themselves when it could not be.
  virtual bool Print(const std::string& title, const DrawPage& draw) = 0;
  // The dialog can also write a PDF, so it needs no printer.
  virtual bool PrintWithDialog(const std::string& title, const DrawPage& draw) = 0;
  virtual void Preview(const std::string& title, const DrawPage& draw) = 0;
};

}  // namespace dravex
