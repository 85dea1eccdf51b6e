#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/document/range_markers.h"
#include "model/definition/parts/channel_span.h"
#include "platform/drawing/clipboard.h"
#include "report/graph/drag_graph.h"
#include "report/objects/drag_doc_master.h"

namespace dravex {

class CDragEquations;
class CDragLegend;
class CDragNonLin;
class CDragText;
class CDragZoomGraph;
class CFindPeaks;
class CFitDX;
class CFM1P;
class CModel;
class CNonLin;
class CScale;
class CSimpleAnalysis;

// The part of the histogram that the main graph shows. Its channels are those that are analysed.
struct DisplayRange {
  static DisplayRange Of(const CGraph& graph);

  ChannelSpan channels;
  int lowest_count = 0;
  int highest_count = 0;
};

// What the page shows. All of it must outlive the page.
struct PageSources {
  CFM1P& data_file;
  CModel& model;
  CNonLin& fitter;
  CFindPeaks& peak_finder;
  CSimpleAnalysis& estimates;
  CFitDX& diagnostics;
  RangeMarkers& range_markers;
};

// Hears of the changes on the page that matter to the analysis.
class PageListener {
 public:
  virtual ~PageListener() = default;

  virtual void OnGraphRescaled(const CGraph& graph) = 0;
  virtual void OnScaleDragged(const DisplayRange& range) = 0;
  virtual void OnScaleDropped(ChannelSpan channels) = 0;
  // The range has its new position already.
  virtual void OnRangeDropped(int range_index) = 0;
};

// In hundredths of an inch, as reports store it.
struct PageLayout {
  Size graph_size{450, 400};
  Point graph_origin{50, 50};
  Size page_size{775, 1025};
};

// What is drawn over the histogram.
struct PageLayers {
  bool fitted_model = false;
  bool estimates = false;
  bool ranges = false;
};

// The report page: the objects that every report has, those that the user adds, and the plots of
// the gates. It is laid out from the start, with or without a window.
class ReportPage final : public CDrawable, private CNotifyTarget {
 public:
  // How far objects can be dragged above, below and left of the page.
  static constexpr int kBorder = 500;

  ReportPage(const PageSources& sources, PageListener& listener);

  // The window in which the objects are selected, dragged and edited; null for none.
  ReportWindow* window() const { return window_.get(); }
  void SetWindow(ReportWindow* window);

  CDragDocMaster& objects() { return objects_; }
  CDragGraph& graph_object() { return *graph_; }
  CGraph& graph() { return graph_->graph(); }
  CScale& scale() { return *scale_; }
  CDragText& assessment() { return *assessment_; }
  CDragEquations& results() { return *results_; }
  CDragLegend& legend() { return *legend_; }
  // Those of the model's ranges; they take the pointer while they are drawn.
  std::vector<CRange*> RangeObjects() const;
  // A marker that is not drawn takes no input either: unseen, it would move a range or open a
  // dialog from a bare corner of the page.
  bool AreRangesDrawn() const;

  PageLayout& layout() { return layout_; }
  Rect PageRect() const;
  // The page with its border and the strip to its right.
  Rect LimitRect() const;
  // Takes the printable area of a sheet, in page units, and tells the objects.
  void SetPageSize(Size size);

  const PageLayers& layers() const { return layers_; }
  void SetLayers(const PageLayers& layers);
  bool IsScaleActive() const;
  void ShowScale();
  // Zooms the graph to the scale rectangle, and hides that.
  void ApplyScale();

  // Has every object follow what it shows.
  void Update(bool show_assessment);
  void PlaceRangeObjects();
  void PlaceLegend(bool left_side);
  void RefreshKeywordObjects();
  void ResetTitle();

  // Draws nothing until there are data.
  void Draw(Surface& surface) override;
  Rect ItemRect() const override { return PageRect(); }

  // An object that every report needs, and that the file lacks, is made anew. The oldest reports
  // hold the scale rectangle after the others.
  void Serialize(Archive& archive, bool has_separate_scale);
  // Completes the reading, once the model has been read too.
  void RelinkReportObjects();

  // Adding objects (page_insertion.cpp). `scroll` is how far the page is scrolled.
  // Where a new object of this size appears, inserted, pasted or placed by a companion.
  static Rect PlaceFor(Size size, Point scroll);
  // A text, keywords, a line, an arrow, a rectangle, an ellipse or the fit diagnostics. False when
  // the user cancelled the new object's dialog.
  bool Insert(DragObjectType type, Point scroll);
  void InsertYZoomGraph(int zoom_factor);
  void InsertXZoomGraph(ChannelSpan channels);
  // Into the selected object when that is of the same kind, else into a new one.
  bool Paste(const Clipboard& clipboard, ClipboardFormat format, Point scroll);

 private:
  bool OnNotify(const Notification& notification) override;

  template <class T>
  T* FindFixedObject(DragObjectType type, int sub_id) const;
  template <class T>
  T& AddFixedObject(std::unique_ptr<T> object, DragObjectType type, const Rect& rect);
  void FindOrCreateFixedObjects();
  void FindOrCreateGraph();
  void AddGatePlots();
  void PlaceGatePlots();
  void SetUpRangeMarkers();
  void LinkZoomGraph(CDragZoomGraph& zoom_graph);
  void DrawAnalysisLayers(Surface& surface);
  void ShowDraggedRect(const Rect& rect) const;
  DisplayRange RangeUnder(const Rect& rect) const;

  template <class T, class... Arguments>
  std::unique_ptr<T> MakeObject(DragObjectType type, const Rect& rect, Arguments&&... content);
  template <class T>
  T* SelectedObject(DragObjectType type) const;
  bool InsertAfterEditing(std::unique_ptr<CDragText> text, DragObjectType type);
  CDragZoomGraph& AddZoomGraph(const Rect& rect);
  bool PasteText(std::string text, Point scroll);
  bool PasteBitmap(Bitmap bitmap, Point scroll);
  bool PasteMetafile(Metafile metafile, Point scroll);

  PageSources sources_;
  PageListener& listener_;
  WeakRef<ReportWindow> window_;
  PageLayout layout_;
  PageLayers layers_;
  CDragDocMaster objects_;

  // The objects that cannot be deleted. Only reading a report replaces them.
  CDragGraph* graph_ = nullptr;
  CDragNonLin* overlay_ = nullptr;
  CScale* scale_ = nullptr;
  CDragText* title_ = nullptr;
  CDragEquations* results_ = nullptr;
  CDragText* assessment_ = nullptr;
  CDragLegend* legend_ = nullptr;
};

}  // namespace dravex
