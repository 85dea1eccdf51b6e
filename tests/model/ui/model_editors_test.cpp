/*
 * Drives the quick and the full model editor through real Qt dialogs, with mouse clicks on list
 * items and buttons. A handler for the next dialog is set up before the step that opens it; it
 * does its work there and confirms, and handlers nest as the dialogs do. The fixture builds the
 * model that both tests edit, and the checks read the model after the outermost editor has
 * returned.
 */
#include "model/editing/model_editors.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>

#include "propertyui/ui/qt_object_editor.h"
#include "support/model_doubles.h"
#include "support/test_host.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

// Clicks the item with this text, in whichever list or tree of the dialog has it.
void ClickItem(QDialog& dialog, const char* text) {
  for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel& items = *view->model();
    // The search starts at the first top-level item, goes down into child items and stops at the
    // first exact match.
    const QModelIndexList found = items.match(items.index(0, 0), Qt::DisplayRole, text, 1,
                                              Qt::MatchExactly | Qt::MatchRecursive);
    // A dialog can hold several views, for instance on pages that are not showing; a click is only
    // useful in a visible one that has the item.
    if (!view->isVisible() || found.isEmpty()) continue;
    // The click goes to the item's place in the viewport, so the item has to be scrolled into view
    // before its rectangle is asked for.
    view->scrollTo(found.front());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(found.front()).center());
    return;
  }
  ADD_FAILURE() << "No item " << text;
}

// Edits an item of a list: `use` gets the dialog that opens, which is then confirmed.
void EditItem(QDialog& list, const char* item, const std::function<void(QDialog&)>& use) {
  ClickItem(list, item);
  // This must come before the click on "Edit...", because the handler has to be waiting when the
  // dialog opens.
  WhenDialogOpens([&use](QDialog& dialog) {
    use(dialog);
    FindButton(dialog, "OK").click();
  });
  FindButton(list, "Edit...").click();
}

class ModelEditorWindowsTest : public testing::Test {
 protected:
  ModelEditorWindowsTest() {
    FixedPeaks peaks;
    // The two peaks lie at 50 and 70, the same positions as the two cycles of the model, the
    // second of which is aneuploid.
    peaks.peaks = {{50, 5}, {70, 7}};
    BuildStandardModel(model_, {CycleAt(50), CycleAt(70, "An1", PloidyClass::kAneuploid)}, peaks);
    model_.BuildReportEquations(keywords_, {});
  }

  TestHost host_;
  CModel model_;
  RecordedKeywords keywords_;
  QtObjectEditor editor_;
};

TEST_F(ModelEditorWindowsTest, ConfirmingTheQuickEditorNamesTheModel) {
  // A name of its own shows that confirming the editor replaces it with the generated one.
  model_.SetName("Mine");
  WhenDialogOpens([](QDialog& dialog) {
    SaveScreenshot(dialog, "quick_model_editor");
    FindButton(dialog, "OK").click();
  });
  EXPECT_TRUE(EditQuickModel(model_, editor_, UserGroup::kAdvanced));
  EXPECT_EQ(model_.GetName(), "2DA0n_DSD_ASD");
}

TEST_F(ModelEditorWindowsTest, EveryPageOfTheFullEditorCanBeReached) {
  // Makes a handler that only takes a screenshot. It captures the name by value, since it runs
  // after this lambda has returned.
  const auto look_at = [](const char* name) {
    return [name](QDialog& dialog) { SaveScreenshot(dialog, name); };
  };
  WhenDialogOpens([&](QDialog& root) {
    SaveScreenshot(root, "model_editor");
    EditItem(root, "Components", [&](QDialog& list) {
      EditItem(list, "Dip G2", [](QDialog& page) {
        SaveScreenshot(page, "model_component");
        ClickItem(page, "Mean");
        SaveScreenshot(page, "model_detail");
      });
      // "Dip G2" was the item last clicked in this list, and its copy is what the final check
      // finds as component 11, "Dip G3".
      FindButton(list, "Copy").click();
      SaveScreenshot(list, "model_components");
    });
    EditItem(root, "Ranges",
             [&](QDialog& list) { EditItem(list, "Dip G1", look_at("model_range")); });
    EditItem(root, "Equations", [&](QDialog& list) {
      SaveScreenshot(list, "model_equations");
      // The quotes belong to the item's text, which is why it is a raw string.
      EditItem(list, R"("RCS: ";[RCS])", look_at("model_equation"));
    });
    FindButton(root, "OK").click();
  });

  EXPECT_EQ(EditFullModel(model_, editor_, keywords_, {}),
            FullModelEdit::kConfirmedWithNewKeywords);
  EXPECT_EQ(model_.definition().FindComponent(11)->name, "Dip G3");
}

}  // namespace
}  // namespace dravex
