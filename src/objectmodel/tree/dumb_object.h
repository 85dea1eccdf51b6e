#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "objectmodel/notify/notify_target.h"
#include "objectmodel/properties/property_names.h"
#include "objectmodel/properties/smart_properties.h"
#include "objectmodel/tree/tree_class.h"

namespace dravex {

class CEditPropertyDlgBase;
class CSmartObject;
class ObjectEditor;

// The numbers are stored in files.
enum class LinkType {
  kNone = 0,
  kStandIn = 1,    // The object represents its target, and is deleted with it.
  kReference = 2,  // The link just becomes null when the target goes.
};

// The smallest object of the object tree: properties, a place in the tree, and perhaps a link to
// another object. Subclasses derive through TreeClass.
class CDumbObject : public Serializable, public CNotifyTarget, public CSmartProperties {
 public:
  static constexpr TreeClassInfo kClass{"CDumbObject"};

  CDumbObject();
  // An empty description or value is left out.
  explicit CDumbObject(std::string_view name, std::string_view description = {},
                       std::string_view value = {});
  ~CDumbObject() override;

  // An object that stands for `target` elsewhere in the tree, under its name and description.
  static std::unique_ptr<CDumbObject> MakeStandIn(CDumbObject& target);

  // Class.
  virtual const TreeClassInfo& GetClass() const { return kClass; }
  std::string_view GetClassName() const { return GetClass().name; }
  std::string_view GetTypeName() const { return GetClassName().substr(1); }
  int GetClassId() const { return GetClass().id; }
  // By "ClassID" and the marker properties. Files supply those, so it proves nothing about the
  // C++ type: cast with dynamic_cast.
  bool IsA(int class_id) const;

  // Copies. An override of CopyFrom calls its base first; the source may be of any class.
  virtual std::unique_ptr<CDumbObject> CreateNew() const;
  virtual void CopyFrom(const CDumbObject& source);
  std::unique_ptr<CDumbObject> Clone() const;
  void Serialize(Archive& archive) override;

  // Name and place.
  std::string GetName() const { return GetStringProperty(property::kName); }
  std::string GetDescription() const { return GetStringProperty(property::kDescription); }
  std::string GetValueText() const { return GetStringProperty(property::kValue); }
  std::string GetPath() const { return GetStringProperty(property::kPath); }
  virtual void SetName(std::string_view name);
  void SetDescription(std::string_view description);
  virtual void UpdatePath();
  CSmartObject* GetOwner() const;
  // This object when it is a container whose children are searched ("Type" above 0), else null.
  CSmartObject* AsContainer() const;
  // The owner deletes a flagged child before anyone sees its children again.
  void FlagForDeletion() { SetInt(property::kFlagForDeletion, 1); }

  // Links.
  CDumbObject* GetLink() const { return link_.get(); }
  LinkType GetLinkType() const;
  // The object at the end of a chain of stand-ins; this one when it is no stand-in.
  CDumbObject& FindLinkRoot() const;
  // Links to `target` and follows its life and its children. A link that would close a cycle
  // is refused with false.
  bool SetLink(CDumbObject& target, LinkType type);
  // The tree objects that hear `message` from this one, as paths from the root. Reading links them
  // again, and returns false when one is missing.
  bool SerializeLinks(Archive& archive, int message);

  // Editing. The dialog calls Fill; on OK, CanClose, and once it has closed, Validate and Apply.
  // EditProperties returns false at once while this object's dialog is open.
  bool EditProperties(ObjectEditor& editor);
  virtual bool Edit(ObjectEditor& /*editor*/) { return true; }
  virtual void FillPropertyDialog(CEditPropertyDlgBase& /*dialog*/) {}
  virtual bool CanClosePropertyDialog(CEditPropertyDlgBase& /*dialog*/) { return true; }
  virtual bool ValidatePropertyDialog(CEditPropertyDlgBase& /*dialog*/) { return false; }
  virtual bool ApplyPropertyDialog(CEditPropertyDlgBase& /*dialog*/) { return true; }
  // The dialog closed without applying: the time to undo what rows changed at once.
  virtual void CancelPropertyDialog() {}
  virtual bool AcceptRename(std::string_view /*new_name*/) { return true; }
  bool IsEditLocked() const { return Query<bool>(QUERY_EDIT_LOCK).value_or(false); }

  // Hooks.
  virtual void OnAttached() {}
  virtual void OnRemoving() {}
  // A linked object reported `change`; 0 asks for a refresh.
  virtual void OnLinkedChanged(int /*change*/) {}
  bool OnNotify(const Notification& notification) override;

  // A rough size in bytes, for the diagnostics dialogs.
  virtual int GetMemorySize(bool deep) const;

 protected:
  void MarkAsClass(int class_id);
  void OnPropertyChanged(std::string_view name) override;

 private:
  friend class CSmartObject;
  friend class CSmartAllLinks;

  bool AttachLink(CDumbObject& target);
  void WriteRecord(Archive& archive);
  void ReadRecord(Archive& archive);

  WeakRef<CDumbObject> owner_;
  WeakRef<CDumbObject> link_;
  bool editing_ = false;
  // The "ClassID" that the file gave, before reading put the real one in its place.
  std::optional<int> stored_class_id_;
};

}  // namespace dravex
