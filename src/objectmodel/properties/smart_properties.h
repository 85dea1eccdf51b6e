#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "objectmodel/properties/kmr_variant.h"

namespace dravex {

// Narrows a search to objects whose property `name` equals `value`.
struct PropertyTest {
  std::string name;
  CKmrVariant value;
};

// Named values. Names mind case.
class CSmartProperties {
 public:
  using Map = std::map<std::string, CKmrVariant, std::less<>>;

  virtual ~CSmartProperties() = default;

  void SetVariant(std::string_view name, CKmrVariant value);
  void SetString(std::string_view name, std::string_view text);
  void SetInt(std::string_view name, int value);
  void SetFlag(std::string_view name, bool value) { SetInt(name, value ? 1 : 0); }
  void SetColor(std::string_view name, Color value);
  void SetDouble(std::string_view name, double value);

  const CKmrVariant* Find(std::string_view name) const;

  // The fallback stands in for a property that is absent or of another type. As text, any type
  // will do.
  std::string GetStringProperty(std::string_view name, std::string_view fallback = {}) const;
  int GetIntProperty(std::string_view name, int fallback = 0) const;
  bool GetFlagProperty(std::string_view name, bool fallback = false) const;
  Color GetColorProperty(std::string_view name, Color fallback = 0) const;
  double GetDoubleProperty(std::string_view name, double fallback = 0.0) const;

  // True without a test.
  bool Matches(const std::optional<PropertyTest>& test) const;

  // Takes over every property of `other`; those that it lacks stay.
  void CopyProperties(const CSmartProperties& other);
  // Returns whether the property existed.
  bool Remove(std::string_view name);
  void RemoveAll();

  const Map& GetProperties() const { return properties_; }

 protected:
  // Reading replaces all properties.
  void SerializeProperties(Archive& archive);

  // Called after a property was set or removed.
  virtual void OnPropertyChanged(std::string_view /*name*/) {}

 private:
  Map properties_;
};

}  // namespace dravex
