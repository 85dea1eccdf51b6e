#include "objectmodel/properties/kmr_variant.h"

#include "platform/text/numbers.h"

namespace dravex {
namespace {

const ClassRegistration<CKmrVariant> kRegistration("CKmrVariant");

constexpr int kVersion = 2;
constexpr int kTextVersion = 1;

// The variant's value as a T, which it becomes if it is not.
template <class T, class Variant>
T& As(Variant& value) {
  return std::holds_alternative<T>(value) ? std::get<T>(value) : value.template emplace<T>();
}

}  // namespace

std::string CKmrVariant::GetString(std::string_view fallback) const {
  const auto* text = std::get_if<std::string>(&value_);
  return text ? *text : std::string(fallback);
}

int CKmrVariant::GetInt(int fallback) const {
  if (const auto* color = std::get_if<Color>(&value_)) return static_cast<int>(*color);
  const auto* number = std::get_if<int>(&value_);
  return number ? *number : fallback;
}

Color CKmrVariant::GetColor(Color fallback) const {
  return static_cast<Color>(GetInt(static_cast<int>(fallback)));
}

double CKmrVariant::GetDouble(double fallback) const {
  const auto* number = std::get_if<double>(&value_);
  return number ? *number : fallback;
}

bool CKmrVariant::Compare(const CKmrVariant& other) const {
  return GetType() != Type::kEmpty && value_ == other.value_;
}

std::string CKmrVariant::Format() const {
  switch (GetType()) {
    case Type::kText:
      return GetString();
    case Type::kInt:
      return std::to_string(GetInt());
    case Type::kColor:
      return std::to_string(GetColor());
    case Type::kDouble:
      return dravex::Format("%f", GetDouble());
    case Type::kRect: {
      const Rect& r = std::get<Rect>(value_);
      return dravex::Format("Left: %d Right: %d Top: %d Bottom: %d", r.left, r.right, r.top,
                            r.bottom);
    }
    case Type::kPoint:
      return dravex::Format("X: %d Y: %d", std::get<Point>(value_).x, std::get<Point>(value_).y);
    case Type::kBlock: {
      const Bytes& block = std::get<Bytes>(value_);
      const auto address = reinterpret_cast<std::uintptr_t>(block.data());
      return dravex::Format("Ptr: %08X Size: %d", address, block.size());
    }
    case Type::kEmpty:
      break;
  }
  return {};
}

void CKmrVariant::Serialize(Archive& archive) {
  archive.Version16(kVersion, kVersion);
  Type type = GetType();
  archive.Enum(type);
  switch (type) {
    case Type::kText:
      archive.Version16(kTextVersion, kTextVersion);
      return archive.Text32(As<std::string>(value_));
    case Type::kInt:
      return archive.Int32(As<int>(value_));
    case Type::kColor:
      return archive.UInt32(As<Color>(value_));
    case Type::kDouble:
      return archive.Double(As<double>(value_));
    case Type::kRect:
      return archive.Coordinates(As<Rect>(value_));
    case Type::kPoint:
      return archive.Coordinates(As<Point>(value_));
    case Type::kBlock: {
      auto& block = As<Bytes>(value_);
      block.resize(archive.Count32(block.size(), 1));
      return archive.Raw(block);
    }
    case Type::kEmpty:
      break;
  }
  Clear();
}

}  // namespace dravex
