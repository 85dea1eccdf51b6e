#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QFont>
#include <QMenu>
#include <QPushButton>

#include "platform/geometry.h"

namespace dravex {

// A popup menu of colour swatches.
class CColorMenu final : public QMenu {
 public:
  CColorMenu(const std::vector<Color>& colors, QWidget& owner);

  // Pops up in the middle of its owner. Returns the index of the chosen colour, or -1.
  int Show();
};

// A push button that shows a colour, one of a set of colours, or a font, and lets the user pick
// another. The setter that was called last decides which.
class CPickerButton final : public QPushButton {
 public:
  explicit CPickerButton(const QString& text, QWidget* parent = nullptr);

  void SetColor(Color color);
  void SetSwatches(std::vector<Color> swatches, int selected);
  void SetPickedFont(const QFont& font, Color color);

  Color color() const { return color_; }
  int swatch_index() const { return swatch_index_; }
  const QFont& picked_font() const { return picked_font_; }
  // Whether the picker was opened, whatever came of it.
  bool changed() const { return changed_; }

  void Open();
  void WhenClosed(std::function<void()> handler) { on_closed_ = std::move(handler); }

 private:
  enum class Mode { kFont, kColor, kSwatches };

  void PickColor();
  void PickFont();
  void SelectSwatch(int index);

  Mode mode_ = Mode::kColor;
  Color color_ = kBlack;
  std::vector<Color> swatches_;
  int swatch_index_ = 0;
  QFont picked_font_;
  bool changed_ = false;
  std::function<void()> on_closed_;
};

// A push button that shows only an icon.
class CIconButton final : public QPushButton {
 public:
  CIconButton(const QIcon& icon, int size, const QString& name);
};

}  // namespace dravex
