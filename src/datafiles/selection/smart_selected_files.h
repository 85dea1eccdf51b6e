#pragma once

#include <any>

#include "objectmodel/tree/smart_object.h"

namespace dravex {

// A saved list of data-file folders for a batch: the root of an ".fls" file.
class CSmartSelectedFiles final : public TreeClass<CSmartSelectedFiles, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartSelectedFiles"};

  CSmartSelectedFiles();

  std::any GetData(int query) const override;
  void Serialize(Archive& archive) override;
  void OnChildRemoved(int index) override;

  // Lets the user add folders from the disk, and then marks the batch for processing.
  bool Edit(ObjectEditor& editor) override;
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  void UpdateInfo();
  void MarkBatch() const;
};

}  // namespace dravex
