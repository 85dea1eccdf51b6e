#pragma once

#include <string_view>

#include "objectmodel/tree/smart_object.h"

namespace dravex {

class KeywordMap;

// A keyword in the object tree: its name is the keyword's, its "Value" the keyword's text.
class CKWValue final : public TreeClass<CKWValue, CDumbObject> {
 public:
  static constexpr TreeClassInfo kClass{"CKWValue", 15528};
  // A validation keyword is a test for data files, with the two options that follow.
  static constexpr const char* kIsValidationKeyword = "IsValidationKeyword";
  static constexpr const char* kIsRequired = "IsRequired";
  static constexpr const char* kPartialMatch = "PartialMatch";

  CKWValue();
  CKWValue(std::string_view name, std::string_view value);

  void Serialize(Archive& archive) override;
  bool Edit(ObjectEditor& editor) override { return EditProperties(editor); }
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;
};

// A group of keywords, or of further groups.
class CKwTreeList final : public TreeClass<CKwTreeList, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CKwTreeList", 42681};

  CKwTreeList();
  explicit CKwTreeList(std::string_view name, std::string_view description = {});

  void AddKeywordTreeList(std::string_view name);
  // Changes the keyword of that name, whatever its case, or appends it.
  void SetKeywordValue(std::string_view name, std::string_view value);
  void SetKeywordValues(const KeywordMap& keywords);

  void Serialize(Archive& archive) override;
  std::any GetData(int query) const override;

 private:
  void SetDefaults();
};

// A list of keywords that belongs to the object it is linked to, and is described by it.
class CAllKwValues final : public TreeClass<CAllKwValues, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CAllKwValues", 59003};

  CAllKwValues();

  void Serialize(Archive& archive) override;
  bool Edit(ObjectEditor& editor) override;
  void OnAttached() override;
  void OnLinkedChanged(int change) override;
};

}  // namespace dravex
