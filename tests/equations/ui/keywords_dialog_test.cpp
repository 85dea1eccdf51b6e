/*
 * Works the keywords dialog as a user would, with clicks and keys, and checks the template that
 * comes out of it. The fixture is itself the block that the dialog serves: it expands templates
 * and holds the font. The template and its expansion are shown in turn, so the tests look up the
 * visible box anew after each switch.
 */
#include "equations/ui/keywords_dialog.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include "datafiles/fm.h"
#include "equations/keywords/keyword_block.h"
#include "platform/qt/convert.h"
#include "platform/text/text.h"
#include "support/test_host.h"
#include "support/ui/widgets.h"

namespace dravex {
namespace {

class KeywordsDialog : public testing::Test, public KeywordBlock {
 protected:
  KeywordsDialog() {
    file.SetKeyword("$FIL", "A01.fcs");
    file.SetKeyword("$DATE", "08-SEP-2005");
    file.SetAnalysisKeyword("Z_Dip_G1", "81.27");
    file.SetAnalysisKeyword("CF_PLOIDY_MODE", "First cycle is diploid");
  }

  // Knows a single reference, which is enough to tell an expansion from its template.
  std::string ExpandTemplate(std::string_view text) const override {
    return ReplaceAll(text, "[$FIL]", "A01.fcs");
  }
  StyledFont GetStyledFont() const override { return font; }
  void SetStyledFont(const StyledFont& chosen) override { font = chosen; }

  static QPlainTextEdit& ShownBox(const QDialog& dialog) {
    return dynamic_cast<QPlainTextEdit&>(*dialog.findChild<QStackedWidget*>()->currentWidget());
  }

  TestHost host;
  CFM file;
  StyledFont font{{.height = -140}};
};

TEST_F(KeywordsDialog, InsertsReferencesAtTheCaretInListOrder) {
  CKeywordsDlg dialog(nullptr, &file, *this);
  dialog.SetTemplate("end");
  dialog.show();
  QTreeWidget& list = *dialog.findChild<QTreeWidget*>();
  // Selected in reverse, yet the references must arrive in the order of the list.
  list.topLevelItem(1)->setSelected(true);
  list.topLevelItem(0)->setSelected(true);
  FindButton(dialog, "Add->").click();

  const QPoint last = list.visualItemRect(list.topLevelItem(3)).center();
  // The plain click first reduces the selection to this item, so that the double click adds it
  // alone.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, last);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, last);
  // The caret starts at the front and moves on with each insertion, so "end" stays last.
  EXPECT_EQ(dialog.GetTemplate(), "$DATE: [$DATE]\r\n$FIL: [$FIL]\r\n[Z_Dip_G1]end");
  SaveScreenshot(dialog, "keywords_dialog");
}

TEST_F(KeywordsDialog, TheExpansionNeverReplacesTheTemplate) {
  // The dialog must also work without a file.
  CKeywordsDlg dialog(nullptr, nullptr, *this);
  dialog.SetTemplate("\r\n[$FIL]");
  dialog.show();
  QTest::keyClicks(&ShownBox(dialog), "File");
  FindButton(dialog, "Equations").click();
  FindButton(dialog, "Display").click();
  // Display is pressed again while the expansion is already showing; taking the visible text for
  // the template at that point would lose the reference.
  FindButton(dialog, "Display").click();

  EXPECT_EQ(FromQt(ShownBox(dialog).toPlainText()), "File\nA01.fcs");
  EXPECT_TRUE(ShownBox(dialog).isReadOnly());
  EXPECT_FALSE(FindButton(dialog, "Add->").isEnabled());
  EXPECT_EQ(dialog.GetTemplate(), "File\r\n[$FIL]");
}

TEST_F(KeywordsDialog, AChosenFontGoesToTheBlock) {
  CKeywordsDlg dialog(nullptr, &file, *this);
  dialog.show();
  // Set up before the click, which returns only after the font dialog has closed.
  WhenDialogOpens([](QDialog& font_dialog) { font_dialog.reject(); });
  FindButton(dialog, "Font...").click();
  EXPECT_EQ(font.font.height, -140);

  WhenDialogOpens([](QDialog& font_dialog) { font_dialog.accept(); });
  FindButton(dialog, "Font...").click();
  EXPECT_EQ(font.font.height, -139);  // Ten whole points.
}

}  // namespace
}  // namespace dravex
