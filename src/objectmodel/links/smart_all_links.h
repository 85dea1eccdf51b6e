#pragma once

#include <string_view>

#include "objectmodel/tree/smart_object.h"

namespace dravex {

// A link that was read from a file and still waits for its objects. Its name is the path of the
// referring object, its description the command path to the target.
class CSmartLink final : public TreeClass<CSmartLink, CDumbObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartLink"};

  using TreeClass::TreeClass;

  bool Edit(ObjectEditor& /*editor*/) override { return false; }
  void Serialize(Archive& archive) override;

 private:
  friend class CSmartAllLinks;
  int retries_ = 0;
};

// Collects the pending links and makes them once both ends are in the tree.
class CSmartAllLinks final : public TreeClass<CSmartAllLinks, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartAllLinks"};

  CSmartAllLinks();
  // This one becomes the program's collector.
  explicit CSmartAllLinks(std::string_view name);

  static CSmartAllLinks* Collector();

  void PostPendingLink(std::string_view source_path, std::string_view command);
  // Returns whether anything was pending.
  bool ResolveLinks();

  bool Edit(ObjectEditor& editor) override;

 private:
  void SetColumns();
  // Returns whether the pending link is finished with.
  bool Resolve(CSmartLink& pending);
};

}  // namespace dravex
