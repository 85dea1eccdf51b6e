#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/storage/archive.h"

namespace dravex {

// The value of a property.
class CKmrVariant final : public Serializable {
 public:
  // The numbers are stored in files.
  enum class Type { kEmpty, kText, kInt, kColor, kDouble, kRect, kPoint, kBlock };

  CKmrVariant() = default;
  explicit CKmrVariant(std::string_view text) : value_(std::string(text)) {}
  explicit CKmrVariant(int value) : value_(value) {}
  explicit CKmrVariant(Color value) : value_(value) {}
  explicit CKmrVariant(double value) : value_(value) {}
  explicit CKmrVariant(Rect value) : value_(value) {}
  explicit CKmrVariant(Point value) : value_(value) {}
  explicit CKmrVariant(Bytes value) : value_(std::move(value)) {}

  Type GetType() const { return static_cast<Type>(value_.index()); }

  void Clear() { value_ = {}; }
  void SetString(std::string_view text) { value_ = std::string(text); }
  void SetInt(int value) { value_ = value; }
  void SetColor(Color value) { value_ = value; }
  void SetDouble(double value) { value_ = value; }

  // A value of another type gives the fallback; only ints and colours stand in for each other.
  std::string GetString(std::string_view fallback = {}) const;
  int GetInt(int fallback = 0) const;
  Color GetColor(Color fallback = 0) const;
  double GetDouble(double fallback = 0.0) const;

  // Same type and same value. Two empty values are not equal.
  bool Compare(const CKmrVariant& other) const;
  // Any type as text.
  std::string Format() const;

  void Serialize(Archive& archive) override;

 private:
  std::variant<std::monostate, std::string, int, Color, double, Rect, Point, Bytes> value_;
};

}  // namespace dravex
