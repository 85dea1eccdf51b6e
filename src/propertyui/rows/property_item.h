#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace dravex {

class CPropertyGridCtrl;

enum class PropertyKind {
  kText,
  kChoice,
  kCheck,
  kInteger,
  kReal,
  kColor,
  kHeading,
  kButton,
  kPath,
};

// One line of a property page: a caption, a value and a description.
//
// While its page is open a row also has an editor, whose content the user changes and which is not
// yet the value. That content is kept here, and a widget only mirrors it, so a page behaves the
// same with and without a window. The value outlives the editor.
class CPropertyItem {
 public:
  CPropertyItem(const CPropertyItem&) = delete;
  CPropertyItem& operator=(const CPropertyItem&) = delete;
  virtual ~CPropertyItem() = default;

  PropertyKind kind() const { return kind_; }
  const std::string& caption() const { return caption_; }
  const std::string& description() const { return description_; }
  virtual void SetDescription(std::string_view description) { description_ = description; }

  bool IsEnabled() const { return enabled_; }
  void Enable(bool enabled);

  // Shows the value, entries and description after the edited object changed them.
  void CommitValue();

  // Takes the editor's content as the value. False when it had to be corrected: GetErrorText then
  // says how, and the editor keeps what was typed until CommitValue.
  bool ReadBack();
  const std::string& GetErrorText() const { return error_text_; }

  // Whether the last read-back found a new value.
  bool changed() const { return changed_; }
  // Whether the value differs from the one that the page was filled with.
  bool IsModified() const { return filled_with_ != Snapshot(); }

 protected:
  using Value = std::variant<std::monostate, int, double, std::string>;

  CPropertyItem(PropertyKind kind, std::string_view caption, std::string_view description)
      : kind_(kind), caption_(caption), description_(description) {}

  virtual void ShowValue() {}
  // Returns whether the value is a new one.
  virtual bool ReadEditor() { return false; }
  // Corrects the value and returns the complaint, or the empty text.
  virtual std::string Validate() { return {}; }
  virtual Value Snapshot() const { return {}; }

  void SetChanged() { changed_ = true; }
  void ReportEdited();

 private:
  friend class CPropertyGridCtrl;

  void OpenEditor(CPropertyGridCtrl& grid);
  void CloseEditor() { open_in_ = nullptr; }

  PropertyKind kind_;
  std::string caption_;
  std::string description_;
  std::string error_text_;
  Value filled_with_;
  bool changed_ = false;
  bool enabled_ = true;
  CPropertyGridCtrl* open_in_ = nullptr;  // Null without an editor.
};

// Separates groups of rows.
class CHeadingPropertyItem final : public CPropertyItem {
 public:
  CHeadingPropertyItem(std::string_view caption, std::string_view description)
      : CPropertyItem(PropertyKind::kHeading, caption, description) {}
};

}  // namespace dravex
