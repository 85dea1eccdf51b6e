#include "objectmodel/tree/dumb_object.h"

#include <string>
#include <vector>

#include "objectmodel/links/smart_all_links.h"
#include "objectmodel/links/tree_paths.h"
#include "objectmodel/tree/object_editor.h"
#include "objectmodel/tree/smart_object.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

const TreeClassRegistration<CDumbObject> kRegistration;

constexpr int kVersion = 1;

std::string MarkerOf(int class_id) { return std::to_string(class_id); }

}  // namespace

CDumbObject::CDumbObject() {
  MarkAsClass(kClass.id);
  SetInt(property::kType, 0);
  SetInt(property::kImageIndex, 1);
}

CDumbObject::CDumbObject(std::string_view name, std::string_view description,
                         std::string_view value)
    : CDumbObject() {
  SetString(property::kName, name);
  SetString(property::kPath, name);
  if (!description.empty()) SetString(property::kDescription, description);
  if (!value.empty()) SetString(property::kValue, value);
}

CDumbObject::~CDumbObject() { Notify(NOTIFY_LINK, kModeWithData, this); }

std::unique_ptr<CDumbObject> CDumbObject::MakeStandIn(CDumbObject& target) {
  const CDumbObject& represented = target.FindLinkRoot();
  auto stand_in = std::make_unique<CDumbObject>(represented.GetName());
  stand_in->SetString(property::kDescription, represented.GetDescription());
  stand_in->SetInt(property::kLinkType, static_cast<int>(LinkType::kStandIn));
  stand_in->AttachLink(target);
  return stand_in;
}

void CDumbObject::MarkAsClass(int class_id) {
  SetInt(property::kClassId, class_id);
  SetInt(MarkerOf(class_id), 0);
}

bool CDumbObject::IsA(int class_id) const {
  return GetIntProperty(property::kClassId, -1) == class_id ||
         GetIntProperty(MarkerOf(class_id), -1) >= 0;
}

std::unique_ptr<CDumbObject> CDumbObject::CreateNew() const {
  return std::make_unique<CDumbObject>();
}

void CDumbObject::CopyFrom(const CDumbObject& source) {
  if (&source == this) return;
  if (link_ && GetLinkType() == LinkType::kStandIn) Disconnect(FindLinkRoot());
  link_ = nullptr;
  CopyProperties(source);
  if (!owner_) owner_ = source.owner_;
  UpdatePath();
  if (source.GetLinkType() == LinkType::kStandIn && source.link_) AttachLink(*source.GetLink());
}

std::unique_ptr<CDumbObject> CDumbObject::Clone() const {
  std::unique_ptr<CDumbObject> clone = CreateNew();
  clone->CopyFrom(*this);
  return clone;
}

void CDumbObject::Serialize(Archive& archive) {
  archive.Version16(kVersion, 0);
  if (archive.IsReading()) {
    ReadRecord(archive);
  } else {
    WriteRecord(archive);
  }
}

void CDumbObject::WriteRecord(Archive& archive) {
  bool has_link = static_cast<bool>(link_);
  archive.Flag(has_link);
  if (has_link) {
    const CSmartObject* owner = link_->GetOwner();
    std::string path = owner ? GetIdPath(*owner, *GetLink()) : link_->GetPath();
    archive.Text(path);
    link_->SetString(property::kChildIdPath, path);
  }
  archive.ReservedInt32(GetIntProperty(property::kFlagForDeletion));
  SerializeProperties(archive);
}

void CDumbObject::ReadRecord(Archive& archive) {
  bool has_link = false;
  std::string link_path;
  archive.Flag(has_link);
  if (has_link) archive.Text(link_path);
  link_ = nullptr;
  archive.ReservedInt32();  // The deletion flag; the one among the properties counts.
  SerializeProperties(archive);

  stored_class_id_ = GetIntProperty(property::kClassId, -1);
  SetInt(property::kClassId, GetClassId());
  if (!Find(MarkerOf(GetClassId()))) SetInt(MarkerOf(GetClassId()), 0);

  if (CSmartAllLinks* collector = CSmartAllLinks::Collector(); collector && !link_path.empty()) {
    const std::string id_path = GetStringProperty(property::kChildIdPath);
    collector->PostPendingLink(id_path.empty() ? GetPath() : id_path,
                               Format("[FIND_PATH,%s]", link_path));
  }
  for (const char* transient : {"SimilarLink", property::kChildIdPath, "Category"})
    Remove(transient);
}

void CDumbObject::SetName(std::string_view name) {
  SetString(property::kName, name);
  UpdatePath();
  Notify(NOTIFY_CHANGED, CHANGE_NAME);
}

void CDumbObject::SetDescription(std::string_view description) {
  SetString(property::kDescription, description);
  Notify(NOTIFY_CHANGED, CHANGE_DESCRIPTION);
}

void CDumbObject::UpdatePath() {
  SetString(property::kPath, owner_ ? owner_->GetPath() + '/' + GetName() : GetName());
}

CSmartObject* CDumbObject::GetOwner() const { return dynamic_cast<CSmartObject*>(owner_.get()); }

CSmartObject* CDumbObject::AsContainer() const {
  if (GetIntProperty(property::kType) <= 0) return nullptr;
  return dynamic_cast<CSmartObject*>(const_cast<CDumbObject*>(this));
}

void CDumbObject::OnPropertyChanged(std::string_view name) {
  if (name != property::kName && name != property::kFlagForDeletion) return;
  if (CSmartObject* owner = GetOwner()) owner->OnChildPropertyChanged(name);
}

LinkType CDumbObject::GetLinkType() const {
  return static_cast<LinkType>(GetIntProperty(property::kLinkType));
}

CDumbObject& CDumbObject::FindLinkRoot() const {
  auto* object = const_cast<CDumbObject*>(this);
  while (object->GetLinkType() == LinkType::kStandIn && object->link_) object = object->GetLink();
  return *object;
}

// Links of every type count towards a cycle, because a file can change a link's type later.
bool CDumbObject::AttachLink(CDumbObject& target) {
  for (const CDumbObject* object = &target; object; object = object->GetLink()) {
    if (object == this) return false;
  }
  link_ = &target;
  Connect(GetLinkType() == LinkType::kStandIn ? target.FindLinkRoot() : target, NOTIFY_LINK);
  return true;
}

bool CDumbObject::SetLink(CDumbObject& target, LinkType type) {
  if (!AttachLink(target)) return false;
  SetInt(property::kLinkType, static_cast<int>(type));
  Connect(target, NOTIFY_LINK);
  Connect(target, NOTIFY_CHILDREN_CHANGED);
  target.Notify(NOTIFY_CHILDREN_CHANGED, kModePlain, {}, 0, this);
  return true;
}

bool CDumbObject::SerializeLinks(Archive& archive, int message) {
  std::vector<std::string> paths;
  for (CNotifyTarget* listener : GetListeners(message)) {
    const auto* object = dynamic_cast<CDumbObject*>(listener);
    if (object && object->GetOwner()) paths.push_back(GetFullIdPath(*object));
  }
  archive.Version16(0, 0);
  paths.resize(archive.Count32(paths.size(), 1));
  for (std::string& path : paths) archive.Text(path);
  if (!archive.IsReading()) return true;

  bool all_linked = true;
  for (const std::string& path : paths) {
    CDumbObject* listener = ResolvePath(path);
    all_linked &= listener && listener->Connect(*this, message);
  }
  return all_linked;
}

bool CDumbObject::EditProperties(ObjectEditor& editor) {
  if (editing_) return false;
  const ScopedValue editing(editing_, true);
  const bool applied = editor.ShowProperties(*this);
  if (!applied) CancelPropertyDialog();
  return applied;
}

bool CDumbObject::OnNotify(const Notification& notification) {
  if (notification.message == NOTIFY_CHANGED) {
    OnLinkedChanged(notification.mode);
    return true;
  }
  if (notification.message != NOTIFY_LINK) return false;

  const CDumbObject* destroyed = notification.DataAs<CDumbObject>();
  if (!link_ || !destroyed) return true;
  if (GetLinkType() == LinkType::kStandIn && &FindLinkRoot() == destroyed) {
    FlagForDeletion();
    link_ = nullptr;
  } else if (GetLinkType() == LinkType::kReference && GetLink() == destroyed) {
    link_ = nullptr;
  }
  return true;
}

int CDumbObject::GetMemorySize(bool /*deep*/) const {
  constexpr int kObjectBytes = 120;
  constexpr int kPropertyBytes = 36;
  return kObjectBytes + kPropertyBytes * SizeOf(GetProperties());
}

}  // namespace dravex
