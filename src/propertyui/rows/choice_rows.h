#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "propertyui/rows/property_item.h"

namespace dravex {

inline constexpr std::string_view kDefaultCheckText = "Enable";

class CBoolPropertyItem final : public CPropertyItem {
 public:
  CBoolPropertyItem(std::string_view caption, std::string_view description, bool state,
                    std::string_view check_text);

  bool GetValue();
  void SetValue(bool state) { state_ = state; }

  const std::string& check_text() const { return check_text_; }

  bool editor_checked() const { return editor_checked_; }
  // The user's click: it is read back and reported at once.
  void Check(bool checked);

 private:
  void ShowValue() override { editor_checked_ = state_; }
  bool ReadEditor() override { return std::exchange(state_, editor_checked_) != editor_checked_; }
  Value Snapshot() const override { return state_ ? 1 : 0; }

  bool state_;
  bool editor_checked_ = false;
  std::string check_text_;
};

// One of a list of texts. The selection is given by text or by position; a read-back gives both.
// A text that is not among the entries shows no selection and reads back as it was.
class CPropertyComboItem final : public CPropertyItem {
 public:
  CPropertyComboItem(std::string_view caption, std::string_view description,
                     std::vector<std::string> entries);

  const std::string& GetValue();
  int GetIndex();  // -1 for none.
  void SetText(std::string_view text);
  void SetIndex(int index);

  const std::vector<std::string>& entries() const { return entries_; }
  void SetEntries(std::vector<std::string> entries);

  bool typing_allowed() const { return typing_allowed_; }
  void AllowTyping() { typing_allowed_ = true; }
  // Adds the entries that the profile holds for this caption, and keeps new ones there.
  void RememberUserEntries();

  int editor_index() const { return editor_index_; }
  const std::string& editor_text() const { return editor_text_; }
  // The user's choice, which is reported at once.
  void Select(int index);
  void Type(std::string text);

 private:
  void ShowValue() override;
  bool ReadEditor() override;
  Value Snapshot() const override { return editor_text_ + '\n' + std::to_string(editor_index_); }

  int PositionOfValue() const;
  void AddEntry(const std::string& text);
  void LoadUserEntries();
  void SaveUserEntries();

  std::string text_;
  int index_ = -1;
  std::vector<std::string> entries_;
  int editor_index_ = -1;
  std::string editor_text_;
  bool typing_allowed_ = false;
  bool remember_entries_ = false;
};

}  // namespace dravex
