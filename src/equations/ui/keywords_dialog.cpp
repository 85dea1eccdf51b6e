/*
 * Lets the user build a template of text and bracketed keywords from a sorted list of names and
 * values. The constructor fills the list once and stacks two text boxes, of which the radio
 * buttons show one at a time. The template lives only in the editor box: SetTemplate writes it,
 * InsertSelected adds to it and GetTemplate reads it, whichever box is on top. ShowExpansion
 * passes that text through the block to fill the preview.
 */
#include "equations/ui/keywords_dialog.h"

#include <algorithm>
#include <vector>

#include <QBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "datafiles/fm.h"
#include "equations/keywords/keyword_block.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/font_dialog.h"
#include "platform/text/text.h"

namespace dravex {

CKeywordsDlg::CKeywordsDlg(QWidget* parent, const CFM* keyword_source, KeywordBlock& block)
    : QDialog(parent),
      block_(block),
      keywords_(new QTreeWidget(this)),
      add_(new QPushButton("&Add->", this)),
      editor_(new QPlainTextEdit(this)),
      preview_(new QPlainTextEdit(this)),
      views_(new QStackedWidget(this)) {
  setWindowTitle("Keywords and Equations");
  ListKeywords(keyword_source);
  // Push buttons in a QDialog are auto-default, so without this Enter could press this button
  // instead of OK.
  add_->setAutoDefault(false);
  connect(add_, &QPushButton::clicked, this, [this] { InsertSelected(/*as_lines=*/true); });
  connect(keywords_, &QTreeWidget::itemDoubleClicked, this,
          [this] { InsertSelected(/*as_lines=*/false); });

  auto* panes = new QHBoxLayout;
  panes->addWidget(keywords_, 1);
  panes->addWidget(add_, 0, Qt::AlignVCenter);
  panes->addLayout(MakeTemplatePane(), 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panes);
  layout->addWidget(MakeButtonBox(*this));
  resize(fontMetrics().averageCharWidth() * 130, fontMetrics().height() * 28);
}

void CKeywordsDlg::ListKeywords(const CFM* keyword_source) {
  keywords_->setHeaderLabels({"Keywords", "Values"});
  keywords_->setAccessibleName("Keywords");
  keywords_->setRootIsDecorated(false);
  keywords_->setUniformRowHeights(true);
  keywords_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  if (!keyword_source) return;

  std::vector<KeywordMap::Entry> entries;
  for (const KeywordMap* map :
       {&keyword_source->text_keywords(), &keyword_source->analysis_keywords()}) {
    entries.insert(entries.end(), map->begin(), map->end());
  }
  // Keys that differ only in case count as equal, and the stable sort keeps them in the order
  // collected: text keywords before analysis keywords. Duplicates are all listed.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return CompareNoCase(a.key, b.key) < 0; });
  for (const KeywordMap::Entry& entry : entries) {
    keywords_->addTopLevelItem(
        new QTreeWidgetItem({ToQt(entry.key), ToQt(AsSingleField(entry.value))}));
  }
  keywords_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

QLayout* CKeywordsDlg::MakeTemplatePane() {
  editor_->setAccessibleName("Equations");
  editor_->setTabChangesFocus(true);
  preview_->setAccessibleName("Display");
  preview_->setReadOnly(true);
  views_->addWidget(editor_);
  views_->addWidget(preview_);

  auto* equations = new QRadioButton("&Equations", this);
  auto* display = new QRadioButton("&Display", this);
  equations->setChecked(true);
  // One connection is enough: radio buttons with the same parent exclude each other, so choosing
  // either one toggles this one.
  connect(display, &QRadioButton::toggled, this, [this](bool on) { ShowExpansion(on); });
  auto* font = new QPushButton("&Font...", this);
  font->setAutoDefault(false);
  connect(font, &QPushButton::clicked, this, [this] { ChooseFont(); });

  auto* choices = new QHBoxLayout;
  choices->addWidget(equations);
  choices->addWidget(display);
  choices->addStretch();
  choices->addWidget(font);

  auto* pane = new QVBoxLayout;
  pane->addWidget(views_);
  pane->addLayout(choices);
  return pane;
}

void CKeywordsDlg::SetTemplate(const std::string& text) { editor_->setPlainText(ToQt(text)); }

std::string CKeywordsDlg::GetTemplate() const {
  // The editor separates lines with a bare LF, whatever the text passed to SetTemplate used.
  return ReplaceAll(FromQt(editor_->toPlainText()), "\n", "\r\n");
}

// The text is expanded afresh on each switch to the preview, so edits made in between show up.
void CKeywordsDlg::ShowExpansion(bool shown) {
  if (shown) preview_->setPlainText(ToQt(block_.ExpandTemplate(GetTemplate())));
  views_->setCurrentWidget(shown ? preview_ : editor_);
  add_->setEnabled(!shown);
}

void CKeywordsDlg::InsertSelected(bool as_lines) {
  // Disabling the Add button does not stop double clicks in the list, so they are turned away here
  // while the preview is showing.
  if (views_->currentWidget() != editor_) return;
  for (int row = 0; row < keywords_->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = keywords_->topLevelItem(row);
    if (!item->isSelected()) continue;
    // Each insertion leaves the caret behind it, so several keywords follow in list order, not in
    // the order of selection. For the key FILE this gives "FILE: [FILE]" and a line break, or just
    // "[FILE]" after a double click.
    editor_->insertPlainText(QString(as_lines ? "%1: [%1]\n" : "[%1]").arg(item->text(0)));
  }
}

void CKeywordsDlg::ChooseFont() {
  // Without a chosen font the block keeps its own. Cancelling the outer dialog does not take back
  // a font already set.
  if (const std::optional<StyledFont> font = RunFontDialog(this, block_.GetStyledFont())) {
    block_.SetStyledFont(*font);
  }
}

}  // namespace dravex
