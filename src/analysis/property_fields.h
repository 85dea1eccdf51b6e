#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "objectmodel/properties/smart_properties.h"

// Settings live in property bags, for the sake of files and the profile; the analysis wants them
// typed. A struct of settings names its properties once, and its initial values are the defaults:
//
//   struct Limits {
//     double low = 1.0;
//     void ForEach(auto visit) { visit("Low", low); }
//   };
namespace dravex {

// A property that is missing, or of another type, leaves the default.
template <class Fields>
Fields ReadFields(const CSmartProperties& properties) {
  Fields fields;
  fields.ForEach([&]<class T>(std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
      value = properties.GetStringProperty(name, value);
    } else if constexpr (std::is_same_v<T, double>) {
      value = properties.GetDoubleProperty(name, value);
    } else {
      value = static_cast<T>(properties.GetIntProperty(name, static_cast<int>(value)));
    }
  });
  return fields;
}

template <class Fields>
void WriteFields(CSmartProperties& properties, Fields fields) {
  fields.ForEach([&]<class T>(std::string_view name, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
      properties.SetString(name, value);
    } else if constexpr (std::is_same_v<T, double>) {
      properties.SetDouble(name, value);
    } else {
      properties.SetInt(name, static_cast<int>(value));
    }
  });
}

// `value` when it lies from 0 to `last`, else the enumeration's 0.
template <class Enum>
constexpr Enum KnownOrFirst(Enum value, Enum last) {
  return value >= Enum{} && value <= last ? value : Enum{};
}

}  // namespace dravex
