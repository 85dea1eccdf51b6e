/*
 * Turns painting, pointer input and menu steps into calls on the document and its page. A press is
 * offered to the scale, then to the range markers, then to the other objects, and the first to
 * take it ends the search. Presses are dropped while a command is busy or there is no data. Steps
 * that change the page report it through NotePageEdited, while a new zoom only updates the views.
 */
#include "app/view/dravex_view.h"

#include <algorithm>

#include "report/graph/markers/scale.h"

namespace dravex {
namespace {

constexpr Color kDeskColor = Rgb(171, 176, 184);
constexpr int kShadowOffset = 125;
constexpr int kHintIndent = 250;
constexpr int kHintFontHeight = -166;

}  // namespace

CDravexView::CDravexView(CDravexDoc& document, ReportWindow& window)
    : document_(document), window_(window), objects_(window, document.page().objects()) {
  document_.page().SetWindow(&window_);
  document_.UpdateAllViews();
}

// The document outlives the view, so its page must not keep a pointer to the window.
CDravexView::~CDravexView() { document_.page().SetWindow(nullptr); }

void CDravexView::OnDraw(Surface& surface, const Rect& visible) {
  DrawDesk(surface, visible);
  // With drawing disabled, the desk and an empty sheet are still painted.
  if (IsDrawingEnabled()) document_.page().Draw(surface);
}

void CDravexView::DrawDesk(Surface& surface, const Rect& visible) const {
  const Rect page = document_.page().PageRect();
  const Rect shadow = page.Moved(kShadowOffset, kShadowOffset);
  // Painted from back to front: the sheet covers the shadow but for a strip of kShadowOffset at
  // its right and bottom.
  surface.FillRect(visible, kDeskColor);
  surface.FillRect(shadow, kBlack);
  surface.FillRect(page, kWhite);

  const Font font{.height = kHintFontHeight};
  Point at{shadow.right + kHintIndent, shadow.top};
  for (const char* line : {"Use the shift key", "to move objects out here."}) {
    surface.DrawText(at, line, font, kBlack, TextAlign::kLeft);
    at.y += surface.MeasureText(line, font).height;
  }
}

void CDravexView::OnButtonDown(const PointerEvent& press) {
  if (!document_.HasData() || document_.command().IsBusy()) return;
  if (document_.page().scale().BeginTrack(press)) {
    document_.SetAnalysisState(AnalysisState::kManual);
  } else if (OfferToRanges(press)) {
    document_.SetAnalysisState(AnalysisState::kNotAnalyzed);
  } else {
    objects_.HitTestObjects(press);
  }
}

// Ranges that are not drawn cannot be grabbed. Where markers overlap, the earlier one in the list
// gets the press, as the search stops there.
bool CDravexView::OfferToRanges(const PointerEvent& press) {
  return document_.page().AreRangesDrawn() &&
         std::ranges::any_of(document_.page().RangeObjects(),
                             [&](CRange* marker) { return marker->BeginTrack(press); });
}

// The markers are asked first: they all lie on the graph, which would take every click.
void CDravexView::OnDoubleClick(const PointerEvent& click) {
  if (!document_.HasData() || document_.command().IsBusy()) return;
  const bool on_marker = document_.page().AreRangesDrawn() &&
                         std::ranges::any_of(document_.page().RangeObjects(), [&](CRange* marker) {
                           return marker->DoubleClickAt(click);
                         });
  if (on_marker || objects_.DoubleClickObjects(click)) document_.NotePageEdited();
}

void CDravexView::SettleModes() {
  if (document_.command().IsBusy()) return;
  if (document_.HasData() && document_.page().IsScaleActive() &&
      document_.current_command() != CommandId::kSetScaling) {
    document_.LeaveScaleMode();
  }
  if (document_.current_command() != CommandId::kReport) shows_tools_ = false;
}

void CDravexView::DeleteSelected() {
  if (document_.command().IsBusy() || !HasSelection()) return;
  // The count shows whether an object really went; if none did, the page is not noted as edited.
  const std::size_t before = document_.page().objects().Objects().size();
  objects_.DeleteSelected();
  if (document_.page().objects().Objects().size() != before) document_.NotePageEdited();
}

void CDravexView::BringSelectedToFront() {
  objects_.BringSelectedToFront();
  document_.NotePageEdited();
}

void CDravexView::SendSelectedToBack() {
  objects_.SendSelectedToBack();
  document_.NotePageEdited();
}

void CDravexView::Insert(DragObjectType type) {
  // The scroll position is passed along so that the object can be placed by what is in sight.
  if (document_.page().Insert(type, document_.ScrollPosition())) document_.NotePageEdited();
}

void CDravexView::SetZoom(double percent) {
  // The factor is set first, so that the equations are laid out and the scroll ranges computed
  // from the new one.
  document_.zoom().SetFactor(percent);
  document_.equations().RelayoutEquationObjects();
  document_.UpdateAllViews();
}

void CDravexView::EditZoom() {
  // A dialog that gives no value leaves the zoom as it is.
  if (const auto percent = window_.Dialogs().ChooseZoom(document_.zoom().factor()))
    SetZoom(*percent);
}

void CDravexView::EditColors() {
  if (EditModelColors(document_.model().definition(), document_.user_group(), window_.Dialogs())) {
    document_.NotePageEdited();
  }
}

}  // namespace dravex
