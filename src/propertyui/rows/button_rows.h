#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "propertyui/rows/property_item.h"

namespace dravex {

// A colour, chosen with a picker button.
class CColorPropertyItem final : public CPropertyItem {
 public:
  CColorPropertyItem(std::string_view caption, std::string_view description, Color color)
      : CPropertyItem(PropertyKind::kColor, caption, description), color_(color) {}

  Color GetValue();
  void SetValue(Color color) { color_ = color; }

  Color editor_color() const { return editor_color_; }
  // What the picker held when it closed. Having opened it counts as a change.
  void Pick(Color color);

 private:
  void ShowValue() override { editor_color_ = color_; }
  bool ReadEditor() override;
  Value Snapshot() const override { return static_cast<int>(color_); }

  Color color_;
  Color editor_color_ = kBlack;
  bool picker_opened_ = false;
};

// A row whose editor is a push button.
class PushPropertyItem : public CPropertyItem {
 public:
  const std::string& button_text() const { return button_text_; }
  virtual void Press() = 0;

 protected:
  PushPropertyItem(PropertyKind kind, std::string_view caption, std::string_view description,
                   std::string_view button_text)
      : CPropertyItem(kind, caption, description), button_text_(button_text) {}

 private:
  std::string button_text_;
};

// An action of the edited object. The action may refill the page.
class CButtonPropertyItem final : public PushPropertyItem {
 public:
  CButtonPropertyItem(std::string_view caption, std::string_view description,
                      std::string_view button_text, std::function<void()> action);

  void Press() override;

 private:
  std::function<void()> action_;
};

enum class PathMode { kFile, kFolder };

// A file or a folder, chosen in the file dialog. The description shows it.
class CFilePropertyItem final : public PushPropertyItem {
 public:
  // An empty button text stands for "File..." or "Folder...".
  CFilePropertyItem(std::string_view caption, std::string_view file, std::string_view folder,
                    PathMode mode, std::string_view filter, std::string_view button_text);

  // The folder in folder mode, else the file's name.
  const std::string& GetValue();
  const std::string& GetFolder();
  void SetValue(std::string_view file, std::string_view folder);

  void Choose();
  void Press() override { Choose(); }

 private:
  Value Snapshot() const override { return folder_ + '\n' + file_; }

  std::string file_;
  std::string folder_;
  std::string filter_;
  PathMode mode_;
};

}  // namespace dravex
