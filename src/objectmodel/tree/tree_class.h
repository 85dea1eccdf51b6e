#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "objectmodel/utilities/crc16.h"
#include "platform/storage/archive.h"

namespace dravex {

class CDumbObject;

// The name and the number under which a tree class appears in files. The number is the CRC of the
// name without its "C", except for classes whose files have always carried another.
struct TreeClassInfo {
  constexpr explicit TreeClassInfo(std::string_view name)
      : name(name), id(Crc16OfString(name.substr(1))) {}
  constexpr TreeClassInfo(std::string_view name, int id) : name(name), id(id) {}

  std::string_view name;
  int id;
};

void RegisterTreeClass(const TreeClassInfo& info);

// The number of the class with this name (without its "C").
int ClassIdFromName(std::string_view type_name);

// Gives a tree class its identity and its factory, and passes constructor arguments on to Base:
//
//   class CDVCycle : public TreeClass<CDVCycle, CSmartObject> {
//    public:
//     static constexpr TreeClassInfo kClass{"CDVCycle", 40669};
//     CDVCycle();
//     explicit CDVCycle(std::string_view name) : TreeClass(name, "Cell cycle") {}
//   };
//
//   const TreeClassRegistration<CDVCycle> kRegistration;  // In its .cpp file.
template <class Self, class Base>
class TreeClass : public Base {
 public:
  template <class... Arguments>
  explicit TreeClass(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...) {
    static_assert(Self::kClass.name != Base::kClass.name, "A tree class needs its own kClass");
    this->MarkAsClass(Self::kClass.id);
  }

  const TreeClassInfo& GetClass() const override { return Self::kClass; }
  std::unique_ptr<CDumbObject> CreateNew() const override { return std::make_unique<Self>(); }
};

template <class T>
struct TreeClassRegistration : ClassRegistration<T> {
  TreeClassRegistration() : ClassRegistration<T>(T::kClass.name) { RegisterTreeClass(T::kClass); }
};

}  // namespace dravex
