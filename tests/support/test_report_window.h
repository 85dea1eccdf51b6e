/*
 * Lets tests drive report objects with no display and nobody at the dialogs. A test presets the
 * answers in `dialogs`, then works an object through TestReportWindow, which passes on the press,
 * move and release and counts the repaints and view updates asked for. When the object opens a
 * dialog, the preset value, or nullopt for a cancel, comes back at once.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "report/objects/drag.h"

namespace dravex {

// Each dialog gives the answer set here; with none, it is cancelled.
class ScriptedReportDialogs : public ReportDialogs {
 public:
  std::optional<Color> ChooseColor(Color /*color*/) override { return Answer(color); }
  std::optional<StyledFont> ChooseFont(const StyledFont& /*style*/) override {
    return Answer(font);
  }
  std::optional<StyledText> EditText(const StyledText& /*text*/, FlashComments comments) override {
    // Stored before Answer runs, so that `while_open` can already read it.
    last_comments = comments;
    return Answer(text);
  }
  std::optional<ArrowStyle> EditArrow(const ArrowStyle& /*style*/) override {
    return Answer(arrow);
  }
  std::optional<ScaleSettings> EditScales(const ScaleSettings& settings,
                                          bool /*two_parameters*/) override {
    return Changed(settings, change_scales);
  }
  std::optional<ModelColors> EditColors(const ModelColors& colors) override {
    return Changed(colors, change_colors);
  }
  std::optional<double> ChooseZoom(double /*factor*/) override { return Answer(zoom); }
  std::optional<std::string> EditKeywords(const std::string& /*text*/, const CFM* /*source*/,
                                          KeywordBlock& /*block*/) override {
    return Answer(keywords);
  }

  std::optional<Color> color;
  std::optional<StyledFont> font;
  std::optional<StyledText> text;
  std::optional<ArrowStyle> arrow;
  std::optional<std::string> keywords;
  std::optional<double> zoom;
  std::function<void(ScaleSettings&)> change_scales;
  std::function<void(ModelColors&)> change_colors;

  // Run by Answer after the opening is counted and before the preset value is copied, so it can
  // still change that value. Changed does not run it.
  std::function<void()> while_open;
  int times_opened = 0;
  FlashComments last_comments = FlashComments::kHidden;

 private:
  // `shown` is a copy, so the caller's settings stay as they were. A function that changes nothing
  // still counts as accepting the dialog; an unset one cancels it.
  template <class T>
  std::optional<T> Changed(T shown, const std::function<void(T&)>& change) {
    ++times_opened;
    if (!change) return std::nullopt;
    change(shown);
    return shown;
  }

  // T is the whole optional, returned as a copy, so one preset answer serves every later opening
  // too.
  template <class T>
  T Answer(const T& answer) {
    ++times_opened;
    if (while_open) while_open();
    return answer;
  }
};

// A window for report objects that needs no display.
class TestReportWindow final : public ReportWindow {
 public:
  void Invalidate() override { ++repaints; }
  void UpdateAllViews() override { ++view_updates; }
  ReportDialogs& Dialogs() override { return dialogs; }
  const Display& GetDisplay() const override { return display_; }

  // Presses on the object, moves and lets go. False when the object did not take the press.
  bool Drag(CDrag& object, Point from, Point to, bool shift = false) {
    // After a refused press there is no drag to continue or to end.
    if (!object.BeginTrack({from, shift})) return false;
    ContinueDrag({to, shift});
    EndDrag();
    return true;
  }

  void Paint(CDrag& object, Surface& surface) {
    painting_ = true;
    object.DrawWithChildren(surface);
    painting_ = false;
  }

  ScriptedReportDialogs dialogs;
  int repaints = 0;
  int view_updates = 0;

 private:
  class NoScreen final : public Display {
    Size MeasureText(std::string_view text, const Font& font) const override {
      return StandardTextMeasurer().MeasureText(text, font);
    }
    int PixelsPerInch() const override { return kDefaultPixelsPerInch; }
    // `draw` is not called, and callers have to manage without a bitmap.
    std::optional<Bitmap> Render(const Rect& /*frame*/,
                                 const std::function<void(Surface&)>& /*draw*/) const override {
      return std::nullopt;
    }
  };

  NoScreen display_;
};

inline constexpr Rect kTestPage{0, 0, 7750, 10500};

}  // namespace dravex
