// What a double-click on each part of a graph changes.

#include "platform/text/numbers.h"
#include "report/graph/graph.h"
#include "report/graph/scale_settings.h"
#include "report/objects/report_dialogs.h"

namespace dravex {

// Takes over a chosen font but keeps the Y texts upright, since the new font replaces the old
// direction as well. The size goes through SetFontSize, which limits it and renews the layout. Ten
// points are stored as 138 units, or 9.94 points, so rounding gives back 10 where truncation would
// give 9.
void CGraph::SetStyle(GraphPart part, const StyledFont& style) {
  TextStyle& own = Style(part);
  own.font = style.font;
  own.color = style.color;
  if (part == GraphPart::kYTitle || part == GraphPart::kYAxis) {
    own.font.escapement = own.font.orientation = Font::kUpwards;
  }
  // Truncating both ways would shrink the font each time its dialog is confirmed.
  SetFontSize(part, RoundHalfAway(style.font.EmSize() / kUnitsPerPoint));
}

void CGraph::EditTitle(GraphPart title, ReportDialogs& dialogs) {
  // A reference, so the confirmed text goes straight into the title that was shown. Without
  // confirmation, text and style stay as they were.
  std::string& text = title == GraphPart::kXTitle ? x_title_ : y_title_;
  const StyledText shown{text, {Style(title).font, Style(title).color}};
  if (const auto edited = dialogs.EditText(shown, FlashComments::kHidden)) {
    text = edited->text;
    SetStyle(title, edited->style);
  }
}

void CGraph::EditAxisFont(GraphPart axis, ReportDialogs& dialogs) {
  if (const auto chosen = dialogs.ChooseFont({Style(axis).font, Style(axis).color})) {
    SetStyle(axis, *chosen);
  }
}

bool CGraph::EditScales(ReportDialogs& dialogs) {
  // The data must be tested first, because the dimension checks dereference it.
  if (!data_ || !(IsOneParameter() || IsTwoParameter())) return false;
  const auto resolution = [this](Axis axis) {
    return ScaleSettings::Resolution{data_->channels(axis), data_->OriginalChannels(axis)};
  };
  const ScaleSettings shown{.x = x_,
                            .y = y_,
                            .smooth = smoothing_.passes > 0,
                            .y_zoom_factor = y_zoom_factor_,
                            .enhance = levels_.enhance,
                            .rainbow = levels_.rainbow,
                            .y_resolution = resolution(Axis::kY),
                            .x_resolution = resolution(Axis::kX)};
  const std::optional<ScaleSettings> edited = dialogs.EditScales(shown, IsTwoParameter());
  if (!edited) return false;

  x_ = edited->x;
  y_ = edited->y;
  y_zoom_factor_ = edited->y_zoom_factor;
  levels_.enhance = edited->enhance;
  levels_.rainbow = edited->rainbow;
  // The dialog knows smoothing only as on or off. Setting it without a change would turn, say, 3
  // passes into 1 at each confirmation.
  if (edited->smooth != shown.smooth) SetSmoothingPasses(edited->smooth ? 1 : 0);
  // Follows the smoothing, because automatic maxima are taken from the histogram that data() then
  // returns.
  UpdateScales();
  return true;
}

}  // namespace dravex
