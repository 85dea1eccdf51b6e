#pragma once

#include <optional>
#include <string>

#include "platform/geometry.h"

namespace dravex {

// The fit diagnostics have new values.
inline constexpr int kDiagnosticsChangedMessage = 519;

struct DiagnosticRow {
  std::string name;
  std::string value;
  Color color = kWhite;  // The grade, as a traffic-light colour.

  bool operator==(const DiagnosticRow&) const = default;
};

// The grades of the current fit, as the box on the report page lists them.
class DiagnosticRows {
 public:
  virtual ~DiagnosticRows() = default;

  // Rows are numbered from 0; nothing past the last.
  virtual std::optional<DiagnosticRow> GetDiagnosticRow(int index) const = 0;
};

}  // namespace dravex
