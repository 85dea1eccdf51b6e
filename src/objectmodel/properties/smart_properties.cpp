#include "objectmodel/properties/smart_properties.h"

#include <memory>
#include <utility>

namespace dravex {

void CSmartProperties::SetVariant(std::string_view name, CKmrVariant value) {
  properties_.insert_or_assign(std::string(name), std::move(value));
  OnPropertyChanged(name);
}

void CSmartProperties::SetString(std::string_view name, std::string_view text) {
  SetVariant(name, CKmrVariant(text));
}

void CSmartProperties::SetInt(std::string_view name, int value) {
  SetVariant(name, CKmrVariant(value));
}

void CSmartProperties::SetColor(std::string_view name, Color value) {
  SetVariant(name, CKmrVariant(value));
}

void CSmartProperties::SetDouble(std::string_view name, double value) {
  SetVariant(name, CKmrVariant(value));
}

const CKmrVariant* CSmartProperties::Find(std::string_view name) const {
  const auto found = properties_.find(name);
  return found == properties_.end() ? nullptr : &found->second;
}

std::string CSmartProperties::GetStringProperty(std::string_view name,
                                                std::string_view fallback) const {
  const CKmrVariant* value = Find(name);
  return value ? value->Format() : std::string(fallback);
}

int CSmartProperties::GetIntProperty(std::string_view name, int fallback) const {
  const CKmrVariant* value = Find(name);
  return value ? value->GetInt(fallback) : fallback;
}

bool CSmartProperties::GetFlagProperty(std::string_view name, bool fallback) const {
  return GetIntProperty(name, fallback ? 1 : 0) != 0;
}

Color CSmartProperties::GetColorProperty(std::string_view name, Color fallback) const {
  const CKmrVariant* value = Find(name);
  return value ? value->GetColor(fallback) : fallback;
}

double CSmartProperties::GetDoubleProperty(std::string_view name, double fallback) const {
  const CKmrVariant* value = Find(name);
  return value ? value->GetDouble(fallback) : fallback;
}

bool CSmartProperties::Matches(const std::optional<PropertyTest>& test) const {
  if (!test) return true;
  const CKmrVariant* value = Find(test->name);
  return value && value->Compare(test->value);
}

void CSmartProperties::CopyProperties(const CSmartProperties& other) {
  for (const auto& [name, value] : other.properties_) SetVariant(name, value);
}

bool CSmartProperties::Remove(std::string_view name) {
  const auto found = properties_.find(name);
  if (found == properties_.end()) return false;
  const auto removed = properties_.extract(found);
  OnPropertyChanged(removed.key());
  return true;
}

void CSmartProperties::RemoveAll() {
  while (!properties_.empty()) Remove(properties_.begin()->first);
}

void CSmartProperties::SerializeProperties(Archive& archive) {
  constexpr std::size_t kSmallestProperty = 9;  // An empty name, a class tag and an empty value.
  const std::size_t count = archive.Count(properties_.size(), kSmallestProperty);
  if (!archive.IsReading()) {
    for (auto& [key, value] : properties_) {
      std::string name = key;
      archive.Text(name);
      archive.WriteObject(&value);
    }
    return;
  }
  RemoveAll();
  for (std::size_t i = 0; i < count; ++i) {
    std::string name;
    std::unique_ptr<CKmrVariant> value;
    archive.Text(name);
    archive.Object(value);
    SetVariant(name, std::move(*value));
  }
}

}  // namespace dravex
