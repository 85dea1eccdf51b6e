#pragma once

#include <memory>
#include <string_view>

#include "model/definition/model_definition.h"
#include "objectmodel/tree/smart_object.h"

namespace dravex {

// The components of a model tree. It keeps their ids unique.
class CSmartModelAllComponents : public TreeClass<CSmartModelAllComponents, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartModelAllComponents", 55451};

  CSmartModelAllComponents();

  void LoadFromModel(const CModelDefinition& definition);
  void StoreToModel(CModelDefinition& definition) const;

  void OnChildAdded(CDumbObject& child) override;
  bool Edit(ObjectEditor& editor) override;
};

// The ranges of a model tree. In the model a range's id is its position here.
class CSmartModelAllRanges : public TreeClass<CSmartModelAllRanges, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartModelAllRanges", 7962};

  CSmartModelAllRanges();

  void LoadFromModel(const CModelDefinition& definition);
  void StoreToModel(CModelDefinition& definition) const;

  void OnChildAdded(CDumbObject& child) override;
  bool Edit(ObjectEditor& editor) override;
};

// The report lines of a model tree.
class CSmartModelAllEquations : public TreeClass<CSmartModelAllEquations, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartModelAllEquations", 10193};

  CSmartModelAllEquations();

  void LoadFromModel(const CModelDefinition& definition);
  void StoreToModel(CModelDefinition& definition) const;

  std::unique_ptr<CDumbObject> CreateChild(int index, bool for_user) override;
  bool Edit(ObjectEditor& editor) override;
};

// A copy of a model definition as an object tree: what the model editor works on, and what a model
// definition file (.dvm) holds. Its children are always the three containers above, in that order.
class CSmartModelDefinition : public TreeClass<CSmartModelDefinition, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartModelDefinition", 28544};

  explicit CSmartModelDefinition(std::string_view name = {}, std::string_view description = {});

  // The tree that a component, a range or an equation is in, or null.
  static CSmartModelDefinition* Around(const CDumbObject& member);

  CSmartModelAllComponents& components() const;
  CSmartModelAllRanges& ranges() const;
  CSmartModelAllEquations& equations() const;

  void LoadFromModel(const CModelDefinition& definition);
  // Replaces components, ranges and report lines, and with them the areas and curves of the fit.
  void StoreToModel(CModelDefinition& definition) const;

  bool Edit(ObjectEditor& editor) override;
  bool IsCompleteAfterReading() const override;
  void CopyFrom(const CDumbObject& source) override;
};

}  // namespace dravex
