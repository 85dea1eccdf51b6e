// The objects that the user adds to the page.

#include <algorithm>
#include <utility>

#include "analysis/assessment/fit_dx.h"
#include "app/document/report_page.h"
#include "datafiles/fm1p.h"
#include "platform/text/numbers.h"
#include "report/graph/drag_zoom_graph.h"
#include "report/objects/blocks/drag_fit_dx.h"
#include "report/objects/blocks/drag_keywords.h"
#include "report/objects/page_geometry.h"
#include "report/objects/shapes/drag_arrow.h"
#include "report/objects/shapes/drag_picture.h"
#include "report/objects/shapes/drag_solid_rect.h"

namespace dravex {
namespace {

using enum DragObjectType;

// Positions and sizes here are in page units, 1000 to the inch, so kIndent is half an inch.
constexpr int kIndent = 500;
constexpr Size kShapeSize{1000, 1000};
constexpr Size kTextSize{2000, 500};
constexpr Size kKeywordsSize{3000, 1000};
constexpr Size kBitmapSize{2000, 2000};
constexpr int kZoomGraphSize = 2000;
constexpr int kXZoomGraphIndent = 1250;

// A picture's extent is in hundredths of a millimetre.
int ShownExtent(int extent) { return std::max(TruncateToInt(extent * 10.0 / 25.4), kUnitsPerInch); }

}  // namespace

// Every new object appears at the same place near the top left of what the user is looking at, so
// it is found at once: half an inch below the top of what the view shows, which at no scroll is the
// top of the border above the page. Several may lie over one another until the user moves them
// apart; stepping each past the others would carry it off the page on a full report.
Rect ReportPage::PlaceFor(Size size, Point scroll) {
  const int visible_top = scroll.y - kBorder;
  // The border is taken off vertically but not sideways. A text of 2000 by 500 at no scroll gets
  // left 500, right 2500, top 500 - kBorder and bottom 1000 - kBorder.
  return Rect{0, 0, size.width, size.height}.Moved(scroll.x + kIndent, visible_top + kIndent);
}

// Content goes between the window and the rectangle in T's constructor, for what a type needs
// beyond its place, such as a bitmap or the diagnostics. The result is not on the page until the
// caller hands it to objects_.
template <class T, class... Arguments>
std::unique_ptr<T> ReportPage::MakeObject(DragObjectType type, const Rect& rect,
                                          Arguments&&... content) {
  return std::make_unique<T>(window(), std::forward<Arguments>(content)..., rect, PageRect(),
                             DefaultSubId(type));
}

template <class T>
T* ReportPage::SelectedObject(DragObjectType type) const {
  // The cast alone is not enough: a CDragKeywords is a CDragText too, so the type must match as
  // well. Without a window there is no selection, and the paste methods then add a new object.
  auto* selected = window_ ? dynamic_cast<T*>(window_->selected_object()) : nullptr;
  return selected && selected->Matches(type, kAnySubId) ? selected : nullptr;
}

// Texts and keyword blocks are edited before they join the page, and cancelling gives false. The
// other types listed here are added at once. A type not listed gives false and leaves the page as
// it was.
bool ReportPage::Insert(DragObjectType type, Point scroll) {
  const Rect rect = PlaceFor(kShapeSize, scroll);
  std::unique_ptr<CDrag> object;
  switch (type) {
    case kText: {
      auto text = MakeObject<CDragText>(type, PlaceFor(kTextSize, scroll));
      text->set_comments_enabled(true);
      return InsertAfterEditing(std::move(text), type);
    }
    case kKeywords: {
      auto keywords = MakeObject<CDragKeywords>(type, PlaceFor(kKeywordsSize, scroll));
      // The source must be set before the editing below. For blocks already on the page,
      // RelinkReportObjects sets it.
      keywords->set_keyword_source(&sources_.data_file);
      return InsertAfterEditing(std::move(keywords), type);
    }
    case kLine:
      object = MakeObject<CDragLine>(type, rect);
      break;
    case kArrow:
      object = MakeObject<CDragArrow>(type, rect);
      break;
    case kSolidRect:
      object = MakeObject<CDragSolidRect>(type, rect);
      break;
    case kSolidEllipse:
      object = MakeObject<CDragSolidEllipse>(type, rect);
      break;
    case kFitDiagnostics:
      object = MakeObject<CDragFitDX>(type, rect, &sources_.diagnostics);
      break;
    default:
      return false;
  }
  objects_.AddObject(std::move(object), type);
  return true;
}

bool ReportPage::InsertAfterEditing(std::unique_ptr<CDragText> text, DragObjectType type) {
  // During editing the object belongs to this function alone, so a cancelled one is destroyed on
  // return and objects_ has never seen it.
  text->EditProperties({});
  if (text->edit_cancelled()) return false;
  objects_.AddObject(std::move(text), type);
  return true;
}

CDragZoomGraph& ReportPage::AddZoomGraph(const Rect& rect) {
  // objects_ owns the graph from here on, and the reference stays good only as long as it keeps
  // it. LinkZoomGraph adds the overlay and the estimates, as RelinkReportObjects does for zoom
  // graphs already on the page.
  auto& zoom_graph = objects_.AddObject(MakeObject<CDragZoomGraph>(kZoomGraph, rect), kZoomGraph);
  zoom_graph.SetLimits(LimitRect());
  zoom_graph.graph().SetXTitle("Channels");
  zoom_graph.graph().SetYTitle("Number");
  LinkZoomGraph(zoom_graph);
  return zoom_graph;
}

// The new graph hangs directly below the main one with the same width: a main graph from 500 to
// 5000 across with its bottom at 4000 gives {500, 4000, 5000, 6000}.
void ReportPage::InsertYZoomGraph(int zoom_factor) {
  const Rect above = graph_->GetRect();
  CDragZoomGraph& zoom_graph =
      AddZoomGraph({above.left, above.bottom, above.right, above.bottom + kZoomGraphSize});
  zoom_graph.graph().set_y_zoom_factor(zoom_factor);

  const AxisScale& main = graph().x_scale();
  AxisScale& own = zoom_graph.graph().x_scale();
  // Both graphs should cover the same channels. An automatic limit stays automatic here too, while
  // a fixed one is copied as the value the main graph shows at this moment.
  own.auto_minimum = main.auto_minimum;
  own.auto_maximum = main.auto_maximum;
  if (!main.auto_minimum) own.minimum = main.shown_minimum;
  if (!main.auto_maximum) own.maximum = main.shown_maximum;
  // Through this, an edit of the new graph's scales arrives in OnNotify, as one of the main graph
  // does.
  Connect(zoom_graph, CDragGraph::kScalesEdited);
}

// A square that starts 1250 units right of the main graph's left edge, level with its top.
void ReportPage::InsertXZoomGraph(ChannelSpan channels) {
  const Rect around = graph_->GetRect();
  CDragZoomGraph& zoom_graph = AddZoomGraph(Rect{0, 0, kZoomGraphSize, kZoomGraphSize}.Moved(
      around.left + kXZoomGraphIndent, around.top));
  AxisScale& own = zoom_graph.graph().x_scale();
  // With automatic limits left on, the graph would not be held to the given channels.
  own.auto_minimum = own.auto_maximum = false;
  own.minimum = channels.first;
  own.maximum = channels.last;
  // The square shares its area with the main graph, so their order decides which of them covers
  // the other.
  objects_.SendToBack(zoom_graph);
}

// A format other than text or bitmap is taken as a metafile. The result is false when the
// clipboard yields no content of that format.
bool ReportPage::Paste(const Clipboard& clipboard, ClipboardFormat format, Point scroll) {
  if (format == ClipboardFormat::kText) {
    std::optional<std::string> text = clipboard.GetText();
    return text && PasteText(std::move(*text), scroll);
  }
  if (format == ClipboardFormat::kBitmap) {
    std::optional<Bitmap> bitmap = clipboard.GetBitmap();
    return bitmap && PasteBitmap(std::move(*bitmap), scroll);
  }
  std::optional<Metafile> metafile = clipboard.GetMetafile();
  return metafile && PasteMetafile(std::move(*metafile), scroll);
}

bool ReportPage::PasteText(std::string text, Point scroll) {
  auto* target = SelectedObject<CDragText>(kText);
  if (!target) {
    target = &objects_.AddObject(MakeObject<CDragText>(kText, PlaceFor(kTextSize, scroll)), kText);
    target->set_comments_enabled(true);
  }
  // One call fills both a selected text, whose old words are replaced, and the one just added.
  target->SetText(std::move(text));
  return true;
}

bool ReportPage::PasteBitmap(Bitmap bitmap, Point scroll) {
  if (auto* selected = SelectedObject<CDragBitmap>(kBitmap)) {
    selected->SetBitmap(std::move(bitmap));
  } else {
    // A new bitmap gets a square of 2000 units whatever its own proportions are.
    const Rect rect = PlaceFor(kBitmapSize, scroll);
    objects_.AddObject(MakeObject<CDragBitmap>(kBitmap, rect, std::move(bitmap)), kBitmap);
  }
  return true;
}

bool ReportPage::PasteMetafile(Metafile metafile, Point scroll) {
  if (auto* selected = SelectedObject<CDragMetafile>(kMetafile)) {
    // SetMetafile may refuse the picture, and its answer becomes the result of the paste.
    return selected->SetMetafile(std::move(metafile));
  }
  // The extents have to be read before the metafile is moved into the object. An extent of 5080,
  // which is 50.8 mm, becomes 2000 units; a very small one is raised to one inch.
  const Rect rect =
      PlaceFor({ShownExtent(metafile.x_extent), ShownExtent(metafile.y_extent)}, scroll);
  objects_.AddObject(MakeObject<CDragMetafile>(kMetafile, rect, std::move(metafile)), kMetafile);
  return true;
}

}  // namespace dravex
