#pragma once

#include <QTreeWidget>

#include "datafiles/list_mode/fm_list_mode.h"

namespace dravex {

// The parameters of a list-mode file by number and name, one of them selected.
class ParameterList final : public QTreeWidget {
 public:
  // `selected` is brought within the list.
  ParameterList(const CFMListMode& reader, int selected);

  int selected() const { return indexOfTopLevelItem(currentItem()); }
  void Select(int index);
};

}  // namespace dravex
