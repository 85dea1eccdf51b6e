/*
 * Turns a model definition into an object tree for editing and writes the tree back. The root
 * holds three containers, for components, ranges and report lines, and finds them by position, so
 * their order and number must not change. LoadFromModel and StoreToModel both replace what their
 * target held, container by container. Component ids are kept unique as children arrive, whereas
 * range ids are settled by position when the tree is stored. A tree that was read or is to be
 * copied from has to pass IsCompleteAfterReading, because the accessors dereference the containers
 * unchecked.
 */
#include "model/editing/smart_model_definition.h"

#include <algorithm>
#include <set>

#include "model/editing/smart_model_component.h"
#include "model/editing/smart_model_detail.h"
#include "model/editing/smart_model_equation.h"
#include "model/editing/smart_model_range.h"
#include "objectmodel/tree/object_editor.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

const TreeClassRegistration<CSmartModelDefinition> kDefinitionRegistration;
const TreeClassRegistration<CSmartModelAllComponents> kComponentsRegistration;
const TreeClassRegistration<CSmartModelAllRanges> kRangesRegistration;
const TreeClassRegistration<CSmartModelAllEquations> kEquationsRegistration;

// The positions of the root's children.
constexpr int kComponentsPosition = 0;
constexpr int kRangesPosition = 1;
constexpr int kEquationsPosition = 2;
// The positions and this count have to match the AddChild calls in the constructor of
// CSmartModelDefinition.
constexpr int kContainerCount = 3;

// Gives `child` the first id from `wanted` on that none of its siblings has.
void AssignFreeId(const CSmartObject& container, CDumbObject& child, const char* id_property,
                  int wanted) {
  std::set<int> taken;
  for (const CDumbObject* sibling : container.GetChildren()) {
    // The child is already in the container at this point, and its own id must not count as taken.
    if (sibling != &child) taken.insert(sibling->GetIntProperty(id_property, -1));
  }
  while (wanted < kMaxComponentId && taken.contains(wanted)) ++wanted;
  // With siblings 1, 2 and 4 and a wanted id of 2, the child gets 3.
  child.SetInt(id_property, wanted);
}

// `growth` is the button that makes a new member.
bool EditMembers(ObjectEditor& editor, CSmartObject& container, int growth) {
  return editor.ShowChildren(container,
                             {.buttons = growth | list_button::kEdit | list_button::kHelp,
                              .description_editable = false,
                              .editable_labels = true});
}

// A file can set properties with which an object would ignore or refuse children.
bool TakesAnyChild(const CSmartObject& object) {
  return object.GetFlagProperty(property::kReplaceChildren, true) &&
         !object.GetFlagProperty(property::kUniqueName);
}

template <class Child>
bool HoldsOnly(const CSmartObject* object) {
  // Children of another class are missing from the typed list, so the two counts differ as soon as
  // there is one. An empty container passes, a null one fails.
  return object && TakesAnyChild(*object) &&
         SizeOf(object->GetChildren<Child>()) == object->GetChildCount();
}

bool IsSoundComponent(const CSmartModelComponent* component) {
  return HoldsOnly<CSmartModelDetail>(component) && component->Fields().HasPossibleSizes();
}

}  // namespace

CSmartModelAllComponents::CSmartModelAllComponents()
    : TreeClass("Components", "Define model components") {
  // The root finds this container by its position, so the user must not be able to remove it.
  SetFlag(property::kUserDeletable, false);
  ClearColumns();
  AddColumn(property::kName);
  AddColumn(CSmartModelComponent::kIdProperty, "ID");
}

void CSmartModelAllComponents::LoadFromModel(const CModelDefinition& definition) {
  DeleteChildList();
  for (const auto& component : definition.components()) {
    AddChild(std::make_unique<CSmartModelComponent>(*component));
  }
}

void CSmartModelAllComponents::StoreToModel(CModelDefinition& definition) const {
  definition.RemoveAllComponents();
  for (const auto* source : GetChildren<CSmartModelComponent>()) {
    // The fields of a component do not include its details, which are added one by one in tree
    // order.
    CComponent& component = definition.AddComponent(source->Fields());
    for (const auto* detail : source->GetChildren<CSmartModelDetail>()) {
      component.AddDetail(detail->Fields());
    }
  }
}

void CSmartModelAllComponents::OnChildAdded(CDumbObject& child) {
  constexpr const char* kId = CSmartModelComponent::kIdProperty;
  // The search starts from the id that the child brings along. A component keeps its id if that is
  // free, and a copy of component 3 becomes 4, or 5 if 4 is taken.
  AssignFreeId(*this, child, kId, child.GetIntProperty(kId, -1));
}

bool CSmartModelAllComponents::Edit(ObjectEditor& editor) {
  return EditMembers(editor, *this, list_button::kCopy);
}

CSmartModelAllRanges::CSmartModelAllRanges()
    : TreeClass("Ranges", "Provide estimates to components") {
  SetFlag(property::kUserDeletable, false);
}

void CSmartModelAllRanges::LoadFromModel(const CModelDefinition& definition) {
  DeleteChildList();
  for (const auto& range : definition.ranges())
    AddChild(std::make_unique<CSmartModelRange>(*range));
}

void CSmartModelAllRanges::StoreToModel(CModelDefinition& definition) const {
  definition.RemoveAllRanges();
  for (const auto* source : GetChildren<CSmartModelRange>()) {
    RangeFields range = source->Fields();
    // The count before the addition is the position of the new range, so the ids come out as 0, 1,
    // 2 whatever the tree had stored.
    range.id = definition.GetRangeCount();
    definition.AddRange(range);
  }
}

void CSmartModelAllRanges::OnChildAdded(CDumbObject& child) {
  // A range read from a file keeps the id it has there.
  if (IsReadingObjectFile()) return;
  // The new range is already counted, so the third one starts its search at 2.
  AssignFreeId(*this, child, CSmartModelRange::kIdProperty, GetChildCount() - 1);
}

bool CSmartModelAllRanges::Edit(ObjectEditor& editor) {
  if (!EditMembers(editor, *this, list_button::kCopy)) return false;
  int position = 0;
  // Deleting or moving ranges leaves gaps or a mixed order, such as 0, 2, 3. After confirmation
  // the ids are again the positions, here 0, 1, 2.
  for (CDumbObject* range : GetChildren()) range->SetInt(CSmartModelRange::kIdProperty, position++);
  return true;
}

CSmartModelAllEquations::CSmartModelAllEquations() : TreeClass("Equations", "Display results") {
  SetFlag(property::kUserDeletable, false);
}

void CSmartModelAllEquations::LoadFromModel(const CModelDefinition& definition) {
  DeleteChildList();
  for (const std::string& line : definition.equations()) {
    AddChild(std::make_unique<CSmartModelEquation>(line));
  }
}

void CSmartModelAllEquations::StoreToModel(CModelDefinition& definition) const {
  definition.RemoveAllEquations();
  // The text of a report line is kept as the name of its object, which is why editing the label
  // edits the line.
  for (const CDumbObject* equation : GetChildren()) definition.AddEquation(equation->GetName());
}

std::unique_ptr<CDumbObject> CSmartModelAllEquations::CreateChild(int /*index*/,
                                                                  bool /*for_user*/) {
  return std::make_unique<CSmartModelEquation>(R"("Equation: ";[FILE])");
}

bool CSmartModelAllEquations::Edit(ObjectEditor& editor) {
  return EditMembers(editor, *this, list_button::kAdd);
}

CSmartModelDefinition::CSmartModelDefinition(std::string_view name, std::string_view description)
    : TreeClass(name, description) {
  // The order of these three calls is what kComponentsPosition, kRangesPosition and
  // kEquationsPosition stand for.
  AddChild(std::make_unique<CSmartModelAllComponents>());
  AddChild(std::make_unique<CSmartModelAllRanges>());
  AddChild(std::make_unique<CSmartModelAllEquations>());
  SetString(property::kSmartFileName, "New Model.dvm");
  SetString(property::kSmartFilterStr, "Model definitions (*.dvm)|*.dvm|All Files (*.*)|*.*||");
  SetString(property::kSmartFileType, "dvm");
}

// Goes up two levels, from the member to its container to the tree. A detail lies one level deeper
// and gets null here, as does a member that has no container.
CSmartModelDefinition* CSmartModelDefinition::Around(const CDumbObject& member) {
  const CSmartObject* container = member.GetOwner();
  return container ? dynamic_cast<CSmartModelDefinition*>(container->GetOwner()) : nullptr;
}

// This and the next two accessors need a whole tree. They are const, yet hand out containers that
// can be changed.
CSmartModelAllComponents& CSmartModelDefinition::components() const {
  return *GetChildAs<CSmartModelAllComponents>(kComponentsPosition);
}

CSmartModelAllRanges& CSmartModelDefinition::ranges() const {
  return *GetChildAs<CSmartModelAllRanges>(kRangesPosition);
}

CSmartModelAllEquations& CSmartModelDefinition::equations() const {
  return *GetChildAs<CSmartModelAllEquations>(kEquationsPosition);
}

void CSmartModelDefinition::LoadFromModel(const CModelDefinition& definition) {
  components().LoadFromModel(definition);
  ranges().LoadFromModel(definition);
  equations().LoadFromModel(definition);
}

void CSmartModelDefinition::StoreToModel(CModelDefinition& definition) const {
  components().StoreToModel(definition);
  ranges().StoreToModel(definition);
  equations().StoreToModel(definition);
}

bool CSmartModelDefinition::Edit(ObjectEditor& editor) {
  return editor.ShowChildren(*this, {.description_editable = false});
}

bool CSmartModelDefinition::IsCompleteAfterReading() const {
  // The order of the tests matters: components() may be called only after the count and the
  // classes of the containers have been confirmed.
  return TakesAnyChild(*this) && GetChildCount() == kContainerCount &&
         HoldsOnly<CSmartModelComponent>(
             GetChildAs<CSmartModelAllComponents>(kComponentsPosition)) &&
         HoldsOnly<CSmartModelRange>(GetChildAs<CSmartModelAllRanges>(kRangesPosition)) &&
         HoldsOnly<CSmartModelEquation>(GetChildAs<CSmartModelAllEquations>(kEquationsPosition)) &&
         std::ranges::all_of(components().GetChildren<CSmartModelComponent>(), IsSoundComponent);
}

// Copying merges children by position, which would leave in a detail the values that its
// counterpart never had. So the containers start empty. A source that is no whole model tree, such
// as one that a file hid inside another object, is left alone.
void CSmartModelDefinition::CopyFrom(const CDumbObject& source) {
  const auto* tree = dynamic_cast<const CSmartModelDefinition*>(&source);
  // A copy onto itself has to stop here, because clearing the containers would empty the source
  // too.
  if (tree == this || !tree || !tree->IsCompleteAfterReading()) return;
  // The containers themselves stay, so their positions remain valid while the base class fills
  // them.
  for (CSmartObject* container : GetChildren<CSmartObject>()) container->DeleteChildList();
  CSmartObject::CopyFrom(source);
}

}  // namespace dravex
