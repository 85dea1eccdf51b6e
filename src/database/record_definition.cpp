#include "database/record_definition.h"

#include "database/database_properties.h"
#include "objectmodel/tree/object_editor.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

const TreeClassRegistration<CKmrFieldDefinition> kFieldRegistration;
const TreeClassRegistration<CKmrRecordDefinition> kDefinitionRegistration;

constexpr int kFieldImage = 7;
constexpr int kDefinitionImage = 2;

CKmrVariant EmptyValueOf(const CKmrFieldDefinition* field) {
  switch (field ? field->GetFieldType() : FieldType::kText) {
    case FieldType::kText:
      return CKmrVariant(std::string_view());
    case FieldType::kInteger:
      return CKmrVariant(0);
    case FieldType::kReal:
      return CKmrVariant(0.0);
  }
  return {};
}

CKmrVariant::Type VariantTypeOf(FieldType type) {
  switch (type) {
    case FieldType::kText:
      return CKmrVariant::Type::kText;
    case FieldType::kInteger:
      return CKmrVariant::Type::kInt;
    case FieldType::kReal:
      return CKmrVariant::Type::kDouble;
  }
  return CKmrVariant::Type::kEmpty;
}

}  // namespace

CKmrFieldDefinition::CKmrFieldDefinition() { SetDefaults(); }

CKmrFieldDefinition::CKmrFieldDefinition(std::string_view name) : TreeClass(name) { SetDefaults(); }

void CKmrFieldDefinition::SetDefaults() {
  SetInt(property::kImageIndex, kFieldImage);
  SetInt(db_property::kFieldType, static_cast<int>(FieldType::kText));
}

std::string CKmrFieldDefinition::MappedKeyword() const {
  return GetStringProperty(db_property::kMappedKeyword);
}

std::string CKmrFieldDefinition::KeywordPath() const {
  return GetStringProperty(db_property::kKeywordPath);
}

// A number that no writer produces reads as text, which is what every record holds anyway.
FieldType CKmrFieldDefinition::GetFieldType() const {
  const int type = GetIntProperty(db_property::kFieldType, static_cast<int>(FieldType::kText));
  return type == static_cast<int>(FieldType::kInteger) ? FieldType::kInteger
         : type == static_cast<int>(FieldType::kReal)  ? FieldType::kReal
                                                       : FieldType::kText;
}

int CKmrFieldDefinition::DisplayWidth() const {
  return GetIntProperty(db_property::kDisplayWidth, -1);
}

// The list edits a copy, so that Cancel leaves the field as it was. A field is edited inside the
// list of its definition, which takes the change on its own OK: so this reports none.
bool CKmrFieldDefinition::Edit(ObjectEditor& editor) {
  CKmrFieldDefinition copy;
  copy.CopyFrom(*this);
  constexpr int kButtons = list_button::kEdit | list_button::kHelp | list_button::kCancel;
  if (editor.ShowChildren(copy, {.buttons = kButtons})) CopyFrom(copy);
  return false;
}

void CKmrFieldDefinition::Serialize(Archive& archive) { CSmartObject::Serialize(archive); }

CKmrRecordDefinition::CKmrRecordDefinition() { SetDefaults(); }

CKmrRecordDefinition::CKmrRecordDefinition(std::string_view name, std::string_view description)
    : TreeClass(name, description, false) {
  SetDefaults();
}

void CKmrRecordDefinition::SetDefaults() { SetInt(property::kImageIndex, kDefinitionImage); }

std::vector<std::string> CKmrRecordDefinition::FieldNames() const {
  std::vector<std::string> names;
  for (int index = 0; index < FieldCount(); ++index) names.push_back(GetChildAt(index)->GetName());
  return names;
}

bool CKmrRecordDefinition::CopyDefinitionFrom(const CKmrRecordDefinition* source) {
  if (!source) return false;
  if (source == this) return true;
  const std::string name = GetName();
  const std::string path = GetPath();
  DeleteChildList();
  CopyFrom(*source);
  SetString(property::kName, name);
  SetString(property::kPath, path);
  UpdatePath();
  return true;
}

int CKmrRecordDefinition::AddField(std::unique_ptr<CKmrFieldDefinition> field) {
  if (!field) return -1;
  const int position = FieldCount();
  field->SetInt(db_property::kFieldId, position);
  AddChild(std::move(field));
  return position;
}

void CKmrRecordDefinition::RemoveField(int index) { RemoveChildAt(index); }

std::optional<int> CKmrRecordDefinition::FindField(std::string_view name) const {
  for (int index = 0; index < FieldCount(); ++index) {
    if (EqualsNoCase(GetChildAt(index)->GetName(), name)) return index;
  }
  return std::nullopt;
}

bool CKmrRecordDefinition::SameFields(const CKmrRecordDefinition& other) const {
  if (FieldCount() != other.FieldCount()) return false;
  for (int index = 0; index < FieldCount(); ++index) {
    if (GetChildAt(index) != other.GetChildAt(index)) return false;
  }
  return true;
}

bool CKmrRecordDefinition::SameFieldNames(const CKmrRecordDefinition& other) const {
  return FieldNames() == other.FieldNames();
}

void CKmrRecordDefinition::RenumberFields() {
  for (int index = 0; index < FieldCount(); ++index) {
    GetChildAt(index)->SetInt(db_property::kFieldId, index);
  }
}

std::unique_ptr<CDumbObject> CKmrRecordDefinition::CreateChild(int index, bool /*for_user*/) {
  return std::make_unique<CKmrFieldDefinition>(Format("Field %d", index));
}

// The list edits a copy, so that closing it without OK leaves the fields as they were.
bool CKmrRecordDefinition::Edit(ObjectEditor& editor) {
  CKmrRecordDefinition copy(GetName(), GetDescription());
  copy.CopyDefinitionFrom(this);
  if (!editor.ShowChildren(copy, {.buttons = list_button::kEdit | list_button::kHelp})) {
    return false;
  }
  CopyDefinitionFrom(&copy);
  RenumberFields();
  return true;
}

void CKmrRecordDefinition::Serialize(Archive& archive) { CSmartObject::Serialize(archive); }

void CDatabaseRecord::Bind(const CKmrRecordDefinition* definition) {
  definition_ = definition;
  Reset();
}

void CDatabaseRecord::Reset() {
  values_.clear();
  if (!definition_) return;
  for (int index = 0; index < definition_->FieldCount(); ++index) {
    values_.push_back(EmptyValueOf(definition_->GetField(index)));
  }
}

void CDatabaseRecord::SetValue(int index, const CKmrVariant& value) {
  if (!definition_ || !IsIndexOf(values_, index) || index >= definition_->FieldCount()) return;
  const CKmrFieldDefinition* field = definition_->GetField(index);
  if (field && VariantTypeOf(field->GetFieldType()) == value.GetType()) values_[index] = value;
}

const CKmrVariant* CDatabaseRecord::GetValue(int index) const {
  return IsIndexOf(values_, index) ? &values_[index] : nullptr;
}

std::string CDatabaseRecord::GetText(int index) const {
  const CKmrVariant* value = GetValue(index);
  if (!value) return {};
  switch (value->GetType()) {
    case CKmrVariant::Type::kText:
      return value->GetString();
    case CKmrVariant::Type::kInt:
      return Format("%d", value->GetInt());
    case CKmrVariant::Type::kDouble:
      return Format("%f", value->GetDouble());
    default:
      return value->Format();
  }
}

void CDatabaseRecord::CopyFrom(const CDatabaseRecord& other) {
  if (!definition_ || !other.definition_ || !definition_->SameFields(*other.definition_)) return;
  for (int index = 0; index < std::min(ValueCount(), other.ValueCount()); ++index) {
    SetValue(index, other.values_[index]);
  }
}

}  // namespace dravex
