#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objectmodel/tree/smart_object.h"

namespace dravex {

// The type of a field's values. The numbers are stored in map files.
enum class FieldType { kText = 1, kInteger = 2, kReal = 4 };

// One column of a result database: its name is the column's title, and it names the keyword whose
// value fills it.
class CKmrFieldDefinition final : public TreeClass<CKmrFieldDefinition, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CKmrFieldDefinition", 6285};

  CKmrFieldDefinition();
  explicit CKmrFieldDefinition(std::string_view name);

  std::string MappedKeyword() const;
  std::string KeywordPath() const;
  FieldType GetFieldType() const;
  // -1 leaves the width to the column's title.
  int DisplayWidth() const;

  bool Edit(ObjectEditor& editor) override;
  void Serialize(Archive& archive) override;

 private:
  void SetDefaults();
};

// The ordered fields of a database's file, or of its keyword map.
class CKmrRecordDefinition final : public TreeClass<CKmrRecordDefinition, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CKmrRecordDefinition", 42588};

  CKmrRecordDefinition();
  CKmrRecordDefinition(std::string_view name, std::string_view description);

  int FieldCount() const { return GetChildCount(); }
  CKmrFieldDefinition* GetField(int index) const { return GetChildAs<CKmrFieldDefinition>(index); }
  std::vector<std::string> FieldNames() const;

  // Takes the fields of `source`, keeping its own name and path. False without a source.
  bool CopyDefinitionFrom(const CKmrRecordDefinition* source);
  // Numbers the field by its position and appends it. Returns that position, or -1 for null.
  int AddField(std::unique_ptr<CKmrFieldDefinition> field);
  void RemoveField(int index);
  void RemoveAllFields() { DeleteChildList(); }
  // The position of the first field of that name, ignoring case.
  std::optional<int> FindField(std::string_view name) const;
  // The very same field objects, in the same order.
  bool SameFields(const CKmrRecordDefinition& other) const;
  // Equal names, minding case, in the same order.
  bool SameFieldNames(const CKmrRecordDefinition& other) const;
  // Every field's "FieldId" becomes its position.
  void RenumberFields();

  std::unique_ptr<CDumbObject> CreateChild(int index, bool for_user) override;
  bool Edit(ObjectEditor& editor) override;
  void Serialize(Archive& archive) override;

 private:
  void SetDefaults();
};

// The values of one record, one for each field of the definition that it is bound to.
class CDatabaseRecord {
 public:
  CDatabaseRecord() = default;
  explicit CDatabaseRecord(const CKmrRecordDefinition* definition) { Bind(definition); }

  // The definition must outlive the binding.
  void Bind(const CKmrRecordDefinition* definition);
  const CKmrRecordDefinition* definition() const { return definition_; }
  // One empty value of each field's type.
  void Reset();

  int ValueCount() const { return static_cast<int>(values_.size()); }
  // Taken only when the field has the value's type.
  void SetValue(int index, const CKmrVariant& value);
  const CKmrVariant* GetValue(int index) const;
  // The value as a line of the file or a cell of the viewer shows it.
  std::string GetText(int index) const;
  // Copies the values when both are bound to the same fields.
  void CopyFrom(const CDatabaseRecord& other);

 private:
  const CKmrRecordDefinition* definition_ = nullptr;
  std::vector<CKmrVariant> values_;
};

}  // namespace dravex
