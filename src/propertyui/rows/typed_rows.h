#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "propertyui/rows/property_item.h"

namespace dravex {

// A row whose value is typed into an edit box. Typing reports nothing.
class TypedPropertyItem : public CPropertyItem {
 public:
  const std::string& editor_text() const { return editor_text_; }
  void Type(std::string text) { editor_text_ = std::move(text); }

 protected:
  using CPropertyItem::CPropertyItem;

 private:
  std::string editor_text_;
};

class CTextPropertyItem final : public TypedPropertyItem {
 public:
  CTextPropertyItem(std::string_view caption, std::string_view description, std::string_view text,
                    bool multi_line);

  const std::string& GetValue();
  void SetValue(std::string text) { text_ = std::move(text); }

  bool multi_line() const { return multi_line_; }
  // Lets the user edit the text in a window of its own.
  void EditInDialog();

  bool password() const { return password_; }
  void SetPassword(bool password = true) { password_ = password; }

 private:
  void ShowValue() override { Type(text_); }
  bool ReadEditor() override;
  Value Snapshot() const override { return text_; }

  std::string text_;
  bool multi_line_;
  bool password_ = false;
};

// The limits of a row that takes any number.
inline constexpr int kNoIntMinimum = std::numeric_limits<int>::min();
inline constexpr int kNoIntMaximum = std::numeric_limits<int>::max();
inline constexpr double kNoRealMinimum = std::numeric_limits<double>::lowest();
inline constexpr double kNoRealMaximum = std::numeric_limits<double>::max();

// An integer within limits. A text that is no number reads as 0.
class CIntPropertyItem final : public TypedPropertyItem {
 public:
  CIntPropertyItem(std::string_view caption, std::string_view description, int value, int minimum,
                   int maximum, bool show_range);

  int GetValue();
  void SetValue(int value) { value_ = value; }
  void SetDescription(std::string_view description) override;

 private:
  void ShowValue() override;
  bool ReadEditor() override;
  std::string Validate() override;
  Value Snapshot() const override { return value_; }

  int value_;
  int minimum_;
  int maximum_;
  bool show_range_;
};

// A real number within limits. What is read back is the text, so confirming a page cuts each value
// to its row's decimals: the user gets what the page showed.
class CNumberPropertyItem final : public TypedPropertyItem {
 public:
  CNumberPropertyItem(std::string_view caption, std::string_view description, double value,
                      double minimum, double maximum, int precision, bool show_range);

  double GetValue();
  void SetValue(double value) { value_ = value; }
  void SetDescription(std::string_view description) override;

  // Keeps the decimals that are not shown, for as long as the user leaves the text as it is.
  void KeepHiddenDecimals() { keep_hidden_decimals_ = true; }

 private:
  void ShowValue() override { Type(TextOf(value_)); }
  bool ReadEditor() override;
  std::string Validate() override;
  Value Snapshot() const override { return value_; }

  std::string TextOf(double number) const;
  bool IsInRange(double number) const { return number >= minimum_ && number <= maximum_; }

  double value_;
  double minimum_;
  double maximum_;
  int precision_;
  bool show_range_;
  bool keep_hidden_decimals_ = false;
};

}  // namespace dravex
