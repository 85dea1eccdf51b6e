/*
 * Fills a two-column tree with one row per parameter in the reader's order, so that a row's
 * position is the parameter's zero-based index.
 */
#include "datafiles/ui/parameter_list.h"

#include <algorithm>

#include <QHeaderView>

#include "platform/qt/convert.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {

ParameterList::ParameterList(const CFMListMode& reader, int selected) {
  setColumnCount(2);
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setAllColumnsShowFocus(true);
  setUniformRowHeights(true);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  for (int index = 0; index < reader.parameter_count(); ++index) {
    const std::string name = AsSingleField(reader.GetParameterName(index));
    addTopLevelItem(new QTreeWidgetItem({ToQt(Format("%d:", index + 1)), ToQt(name)}));
  }
  Select(selected);
}

void ParameterList::Select(int index) {
  // With three rows, 7 selects row 2 and -1 selects row 0.
  setCurrentItem(topLevelItem(std::max(std::min(index, topLevelItemCount() - 1), 0)));
}

}  // namespace dravex
