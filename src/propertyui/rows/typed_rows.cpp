#include "propertyui/rows/typed_rows.h"

#include <algorithm>

#include "objectmodel/utilities/number_formatter.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

std::string WithRange(std::string_view description, const std::string& minimum,
                      const std::string& maximum) {
  return Format("%s (%s to %s)", description, minimum, maximum);
}

std::string RangeError(const std::string& minimum, const std::string& maximum,
                       const std::string& value) {
  return Format("The value must be between %s and %s.  It has been set to %s.", minimum, maximum,
                value);
}

std::string IntText(int number) { return CNumberFormatter::IntToText(number); }

}  // namespace

CTextPropertyItem::CTextPropertyItem(std::string_view caption, std::string_view description,
                                     std::string_view text, bool multi_line)
    : TypedPropertyItem(PropertyKind::kText, caption, description),
      text_(text),
      multi_line_(multi_line) {}

const std::string& CTextPropertyItem::GetValue() {
  ReadBack();
  return text_;
}

void CTextPropertyItem::EditInDialog() {
  if (auto text = Host().prompts.EnterText({.text = editor_text()})) {
    SetValue(std::move(*text));
    CommitValue();
  }
}

bool CTextPropertyItem::ReadEditor() {
  return std::exchange(text_, editor_text()) != editor_text();
}

CIntPropertyItem::CIntPropertyItem(std::string_view caption, std::string_view description,
                                   int value, int minimum, int maximum, bool show_range)
    : TypedPropertyItem(PropertyKind::kInteger, caption, {}),
      value_(value),
      minimum_(minimum),
      maximum_(maximum),
      show_range_(show_range) {
  SetDescription(description);
}

int CIntPropertyItem::GetValue() {
  ReadBack();
  return value_;
}

void CIntPropertyItem::SetDescription(std::string_view description) {
  CPropertyItem::SetDescription(
      show_range_ ? WithRange(description, IntText(minimum_), IntText(maximum_)) : description);
}

void CIntPropertyItem::ShowValue() { Type(IntText(value_)); }

bool CIntPropertyItem::ReadEditor() {
  const int typed = StrToInt(editor_text());
  return std::exchange(value_, typed) != typed;
}

std::string CIntPropertyItem::Validate() {
  if (value_ >= minimum_ && value_ <= maximum_) return {};
  value_ = std::min(std::max(value_, minimum_), maximum_);
  return RangeError(IntText(minimum_), IntText(maximum_), IntText(value_));
}

CNumberPropertyItem::CNumberPropertyItem(std::string_view caption, std::string_view description,
                                         double value, double minimum, double maximum,
                                         int precision, bool show_range)
    : TypedPropertyItem(PropertyKind::kReal, caption, {}),
      value_(value),
      minimum_(minimum),
      maximum_(maximum),
      precision_(precision),
      show_range_(show_range) {
  SetDescription(description);
}

double CNumberPropertyItem::GetValue() {
  ReadBack();
  return value_;
}

void CNumberPropertyItem::SetDescription(std::string_view description) {
  CPropertyItem::SetDescription(
      show_range_ ? WithRange(description, TextOf(minimum_), TextOf(maximum_)) : description);
}

bool CNumberPropertyItem::ReadEditor() {
  const double typed = StrToDouble(editor_text());
  // A limit may be finer than the row's decimals: 0.005 shows as "0.00", which must not be refused
  // at every OK.
  const bool untouched = editor_text() == TextOf(value_) && IsInRange(value_);
  if (untouched && (keep_hidden_decimals_ || !IsInRange(typed))) return false;
  return std::exchange(value_, typed) != typed;
}

std::string CNumberPropertyItem::Validate() {
  if (IsInRange(value_)) return {};
  value_ = std::min(std::max(value_, minimum_), maximum_);
  return RangeError(TextOf(minimum_), TextOf(maximum_), TextOf(value_));
}

std::string CNumberPropertyItem::TextOf(double number) const {
  return CNumberFormatter::DoubleToText(number, precision_);
}

}  // namespace dravex
