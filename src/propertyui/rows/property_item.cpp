#include "propertyui/rows/property_item.h"

#include "propertyui/rows/property_grid_ctrl.h"

namespace dravex {

void CPropertyItem::Enable(bool enabled) {
  enabled_ = enabled;
  if (open_in_) open_in_->RowChanged(*this);
}

void CPropertyItem::CommitValue() {
  if (!open_in_) return;
  error_text_.clear();
  ShowValue();
  open_in_->RowChanged(*this);
}

bool CPropertyItem::ReadBack() {
  if (!open_in_) return true;
  changed_ = ReadEditor();
  error_text_ = Validate();
  return error_text_.empty();
}

void CPropertyItem::ReportEdited() {
  if (open_in_) open_in_->RowEdited(*this);
}

void CPropertyItem::OpenEditor(CPropertyGridCtrl& grid) {
  open_in_ = &grid;
  ShowValue();
  filled_with_ = Snapshot();
}

}  // namespace dravex
