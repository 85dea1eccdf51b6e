/*
 * Checks the report blocks that show text: free text, keyword templates, equations, the model's
 * legend and the fit diagnostics. A block is placed on a test page, gets its content from an edit,
 * a file, a model or a row source, and is then drawn on a recording surface. The surface keeps
 * texts, rectangles and fills for comparison, and its own text measurements give the expected
 * sizes, so no font metrics are written into the tests. Dialog answers are set on the window
 * before the edit that uses them.
 */
#include <gmock/gmock.h>

#include "datafiles/fm.h"
#include "model/definition/model_definition.h"
#include "report/objects/blocks/drag_equations.h"
#include "report/objects/blocks/drag_fit_dx.h"
#include "report/objects/blocks/drag_keywords.h"
#include "report/objects/blocks/drag_legend.h"
#include "report/objects/drag_doc_master.h"
#include "support/recording_surface.h"
#include "support/stored_form.h"
#include "support/test_host.h"
#include "support/test_report_window.h"

namespace dravex {
namespace {

using ::testing::ElementsAre;

constexpr Rect kPlace{1000, 2000, 4000, 3000};
// Lies 10 units inside the top-left corner. Blocks that fit themselves keep that corner, so the
// point stays on them after a resize.
constexpr PointerEvent kClick{{1010, 2010}};

class ReportBlocks : public ::testing::Test {
 protected:
  void Place(CDrag& block) {
    block.SetOwner(&window_);
    block.SetPage(kTestPage);
    block.SetRect(kPlace);
  }

  // Draws the block and checks that its text lies inside it.
  std::vector<std::string> Shown(CDrag& block) {
    // The surface records for the whole test, and each test calls this once, so the strings
    // returned belong to a single drawing. A block that sizes itself must have done so before, or
    // the checks below fail.
    block.Draw(surface_);
    for (const auto& text : surface_.texts) {
      const Size size = surface_.MeasureText(text.text, text.font);
      EXPECT_TRUE(block.GetRect().Contains(text.at)) << text.text;
      EXPECT_LE(text.at.x + size.width, block.GetRect().right) << text.text;
      EXPECT_LE(text.at.y + size.height, block.GetRect().bottom) << text.text;
    }
    return surface_.Strings();
  }

  TestHost host_;
  TestReportWindow window_;
  RecordingSurface surface_;
};

TEST_F(ReportBlocks, ATextTakesAConfirmedEditAndNotesACancelledOne) {
  CDragText text(&window_, kPlace, kTestPage, 2);
  text.set_comments_enabled(true);
  // No answer has been set in the dialogs yet, so this edit counts as cancelled and the default
  // text stays.
  text.EditProperties({});
  EXPECT_TRUE(text.edit_cancelled());
  EXPECT_EQ(window_.dialogs.last_comments, FlashComments::kShown);
  EXPECT_EQ(text.text(), "Enter text here. \r\nUse Save to store text.");

  window_.dialogs.text = {"a\r\nb", {{.height = -167}, Rgb(200, 0, 0)}};
  text.EditProperties({});
  EXPECT_FALSE(text.edit_cancelled());
  EXPECT_THAT(Shown(text), ElementsAre("a", "b"));
  EXPECT_EQ(text.style(), window_.dialogs.text->style);

  EXPECT_EQ(text.RenderFormats(window_.GetDisplay()).text, "a\r\nb");
  // Without lines the block renders no text at all, rather than an empty string.
  text.SetLines({});
  EXPECT_FALSE(text.RenderFormats(window_.GetDisplay()).text);
}

TEST_F(ReportBlocks, ExpandsKeywordTemplates) {
  CFM file;
  file.SetKeyword("$TOT", "5000");
  file.SetKeyword("NESTED", "[$TOT]");
  // The same name in both sets: the file's own keyword has to win, so "hidden" must not show up.
  file.SetAnalysisKeyword("$TOT", "hidden");
  file.SetAnalysisKeyword("Z_Rcs", "1.2");
  CDragKeywords block;
  // With no source a keyword in brackets expands to nothing, unlike an unknown name in a file,
  // which is left as the bare name.
  EXPECT_EQ(block.ExpandTemplate("N=[$TOT]."), "N=.");

  block.set_keyword_source(&file);
  const std::pair<const char*, const char*> cases[] = {
      {"N=[$tot] [nope][]", "N=5000 nope"},
      {"[Z_Rcs] [z_rcs]", "1.2 z_rcs"},
      {"Dose] x", "Dose] x"},
      {"[$TOT]] [open", "5000] [open"},
      {"a[b[$TOT]c]", "a[b5000c]"},
      {"[nested]", "[$TOT]"},
  };
  // File keywords match in any case, analysis keywords only as written. The innermost pair of
  // brackets counts, so "a[b[$TOT]c]" becomes "a[b5000c]", and a bracket without a partner stays
  // as text. A value is not expanded again: "[nested]" gives "[$TOT]", not 5000.
  for (const auto& [text, expected] : cases) EXPECT_EQ(block.ExpandTemplate(text), expected);
}

TEST_F(ReportBlocks, AStoredKeywordsBlockFollowsTheNextFile) {
  CFM file;
  file.SetKeyword("$TOT", "5000");
  CDragDocMaster list;
  list.AddObject(std::make_unique<CDragKeywords>(&window_, kPlace, kTestPage, 16),
                 DragObjectType::kKeywords)
      .set_keyword_source(&file);
  window_.dialogs.keywords = "N=[$tot]";
  list.FindFirst()->EditProperties({});

  // Loading replaces the objects in the list, so the block has to be looked up again afterwards.
  // The new one shows its text before it gets a source; the template must have been stored too,
  // since the next refresh gives 72.
  Load(list, Store(list));
  auto& block = *list.FindFirst<CDragKeywords>();
  EXPECT_EQ(block.text(), "N=5000");
  file.SetKeyword("$TOT", "72");
  block.set_keyword_source(&file);
  block.Refresh();
  EXPECT_EQ(block.text(), "N=72");
}

TEST_F(ReportBlocks, AnEquationsBlockIsMovedButSizedByItsLinesAndFont) {
  CDragEquations block(8);
  Place(block);
  block.ClearLines();
  block.AddLine("A");
  block.AddLine("A longer line");
  block.RecalcExtent();
  const Rect fitted = block.GetRect();
  const int line_height = surface_.MeasureText("A", block.style().font).height;
  EXPECT_EQ(fitted.Height(), line_height / 3 + 2 * line_height);
  // Every line ends with a break here, the last one included; a text block puts breaks only
  // between its lines.
  EXPECT_EQ(block.RenderFormats(window_.GetDisplay()).text, "A\r\nA longer line\r\n");

  window_.dialogs.font = {{.height = -250}, kBlack};
  ASSERT_TRUE(block.DoubleClickAt(kClick));
  const Rect enlarged = block.GetRect();
  EXPECT_EQ(enlarged.TopLeft(), kPlace.TopLeft());
  EXPECT_GT(enlarged.Width(), fitted.Width());

  // A press this close to the corner moves the block by (-100, -100) and leaves its size alone.
  window_.Drag(block, kClick.at, {910, 1910});
  EXPECT_EQ(block.GetRect(), enlarged.Moved(-100, -100));
  EXPECT_THAT(Shown(block), ElementsAre("A", "A longer line"));
  EXPECT_TRUE(surface_.fills.empty()) << "no handles";
  EXPECT_TRUE(surface_.inverted.empty());
}

TEST_F(ReportBlocks, TheLegendListsActiveComponentsById) {
  CDragLegend legend(18);
  Place(legend);
  legend.ComputeSize();
  const Size letters = surface_.MeasureText("HH", legend.style().font);
  // With no model there are no rows: the height is zero and the width one and a half times that of
  // "HH".
  EXPECT_EQ(legend.GetRect(), (Rect{1000, 2000, 1000 + letters.width * 3 / 2, 2000}));

  CModelDefinition model;
  model.RemoveAllComponents();
  // Added out of order, to show that the ids decide the sequence. Id 1 is inactive, and id 4 is
  // not below the count of four, so neither is listed.
  model.AddComponent({.id = 2, .active = true, .name = "Dip S", .color = 0xFF, .hatch = 3});
  model.AddComponent({.id = 0, .active = true, .name = "Debris"});
  model.AddComponent({.id = 1, .active = false, .name = "Aggregates"});
  model.AddComponent({.id = 4, .active = true, .name = "Beyond the count"});
  legend.set_model(&model);
  legend.ComputeSize();

  EXPECT_THAT(Shown(legend), ElementsAre("Debris", "Dip S"));
  // The second row starts one text height down, and its colour box fills seven eighths of that
  // height.
  const int top = 2000 + letters.height;
  EXPECT_EQ(surface_.rectangles.at(1).rect,
            (Rect{1000, top, 1000 + letters.width, top + letters.height * 7 / 8}));
  EXPECT_EQ(surface_.rectangles.at(1).brush, (Brush{0xFF, Hatch::kBackwardDiagonal}));
}

TEST_F(ReportBlocks, TheDiagnosticsBoxFitsItselfToNewRows) {
  struct Rows : DiagnosticRows {
    std::optional<DiagnosticRow> GetDiagnosticRow(int index) const override {
      // An empty result marks the end of the rows. std::ssize is signed, like index, so the
      // comparison mixes no signs.
      if (index >= std::ssize(rows)) return std::nullopt;
      return rows[index];
    }
    std::vector<DiagnosticRow> rows;
  } source;
  CDragFitDX box(&window_, &source, kPlace, kTestPage, 19);
  box.Connect(window_, kDiagnosticsChangedMessage);
  const int letter = surface_.MeasureText("H", box.style().font).width;
  EXPECT_EQ(box.GetRect(), (Rect{1000, 2000, 1000 + 3 * letter, 2000}));

  source.rows = {{"%CV", "3.21", Rgb(0, 255, 0)}, {"Cell number", "12345", Rgb(255, 0, 0)}};
  // The box reads its rows again only on this message, which it receives because of Connect above.
  // The size must follow as well, since Shown checks the texts against it.
  EXPECT_TRUE(window_.Notify(kDiagnosticsChangedMessage));

  EXPECT_THAT(Shown(box), ElementsAre("3.21", "%CV", "12345", "Cell number"));
  EXPECT_EQ(surface_.rectangles.at(1).brush.color, Rgb(255, 0, 0));
  EXPECT_EQ(surface_.texts.at(1).at.x, surface_.rectangles.at(0).rect.right + letter);
}

}  // namespace
}  // namespace dravex
