#pragma once

#include "datafiles/list_mode/fm_list_mode.h"

namespace dravex {

class ObjectEditor;

// Runs the dialogs for a reader whose gates have ReportGatePlots. With nobody at the screen, the
// preselected parameter is taken and the gates stay as they are.
class QtListModeDialogs final : public ListModeDialogs {
 public:
  // `editor` must outlive this object.
  explicit QtListModeDialogs(ObjectEditor& editor) : editor_(editor) {}

  std::optional<int> ChooseParameter(CFMListMode& reader, int preselected) override;
  void DefineGates(CFMListMode& reader) override;

 private:
  ObjectEditor& editor_;
};

}  // namespace dravex
