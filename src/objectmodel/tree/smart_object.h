#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "objectmodel/tree/dumb_object.h"
#include "platform/storage/files.h"

namespace dravex {

// How lists show a container's children.
struct DisplayColumn {
  static constexpr int kDefaultWidth = -1;

  std::string property;
  std::string title;
  int width = kDefaultWidth;
};

// A tree object that owns an ordered list of children, and that can be the root of a file.
class CSmartObject : public TreeClass<CSmartObject, CDumbObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartObject"};

  CSmartObject();
  // Lists and trees hide an object that is not searchable ("SearchMode" 0).
  explicit CSmartObject(std::string_view name, std::string_view description = {},
                        bool searchable = true);
  ~CSmartObject() override;

  // Appends the child and returns it. With "UniqueName" set, a second child of one name is refused:
  // the result is null and `child` keeps its object.
  template <class T>
  T* AddChild(std::unique_ptr<T>&& child, bool activate = true) {
    if (!child || RefusesName(child->GetName())) return nullptr;
    T* added = child.get();
    Adopt(std::move(child));
    AnnounceChild(*added, activate);
    return added;
  }
  using CNotifyTarget::AddChild;

  // Appends a copy of `source` under a name that no child bears.
  CDumbObject& AddChildCopy(const CDumbObject& source);
  void MakeUniqueName(CDumbObject& child) const;

  // A new child of the kind this container holds, not yet added, or null. It is made either for the
  // user, or to receive a copy or mirror another child.
  virtual std::unique_ptr<CDumbObject> CreateChild(int /*index*/, bool /*for_user*/) {
    return nullptr;
  }
  // Creates a child for the user and appends it. Null when there is none or it was refused.
  CDumbObject* CreateChildAtEnd();

  void RemoveChild(const CDumbObject& child);
  void RemoveChildAt(int index);
  void RemoveAllChildren();
  // Deletes the children without hooks or notifications.
  void DeleteChildList();
  // Gives a child another position; the others close up.
  void MoveChild(int from, int to);

  // Every lookup first deletes the children that are flagged for it.
  void PurgeFlaggedChildren() const;
  int GetChildCount() const;
  CDumbObject* GetChildAt(int index) const;          // Null outside the list.
  int IndexOfChild(const CDumbObject& child) const;  // -1 when it is none.
  int CountDescendants() const;
  bool HasChildrenOfOneClass() const;

  // Null also when the child is of another class, as it may be after reading a file.
  template <class T>
  T* GetChildAs(int index) const {
    return dynamic_cast<T*>(GetChildAt(index));
  }

  // The children that really are a T.
  template <class T = CDumbObject>
  std::vector<T*> GetChildren() const {
    PurgeFlaggedChildren();
    std::vector<T*> found;
    for (const auto& child : children_) {
      if (T* typed = dynamic_cast<T*>(child.get())) found.push_back(typed);
    }
    return found;
  }

  // The first child, or object that a child stands for, with this class number.
  CDumbObject* FindChildByClassID(int class_id, bool exact = false) const;
  template <class T>
  T* FindChildOfClass() const {
    return dynamic_cast<T*>(FindChildByClassID(T::kClass.id));
  }

  // The first child of that name, ignoring case.
  CDumbObject* FindChildByName(std::string_view name,
                               const std::optional<PropertyTest>& test = {}) const;
  // The same, but this object itself matches first, as paths need it.
  CDumbObject* FindByName(std::string_view name, bool recursive = false,
                          const std::optional<PropertyTest>& test = {});
  // The property of this object or else of the first descendant that has it.
  const CKmrVariant* FindPropertyRecursive(std::string_view name,
                                           const std::optional<PropertyTest>& test = {}) const;

  // An empty title stands for the property's name.
  void AddColumn(std::string_view property, std::string_view title = {},
                 int width = DisplayColumn::kDefaultWidth);
  void ClearColumns() { columns_.clear(); }
  const std::vector<DisplayColumn>& GetColumns() const { return columns_; }

  // Object-tree files. A failure is shown to the user and changes nothing. Reading merges: a
  // property that the file lacks stays, and children are overwritten by position.
  bool WriteToFile(const Path& path);
  bool ReadFromFile(const Path& path);
  bool OpenWithDialog();
  bool SaveWithDialog();

  // Hooks. Activate is called on a container that was just added to its owner.
  virtual void Activate() {}
  virtual void OnChildAdded(CDumbObject& /*child*/) {}
  virtual void OnChildRemoved(int /*index*/) {}
  // One step of a background process. Returns whether it wants another.
  virtual bool RunProcessStep(int /*step*/) { return false; }
  // Follows the children of the link's target, where the one at `removed` has just gone.
  virtual void SyncChildrenWithLink(std::optional<int> removed);
  // Asked of the object that a file was read into, before it is copied; false refuses the file.
  virtual bool IsCompleteAfterReading() const { return true; }

  void CopyFrom(const CDumbObject& source) override;
  void Serialize(Archive& archive) override;
  void UpdatePath() override;
  bool Edit(ObjectEditor& editor) override;
  bool OnNotify(const Notification& notification) override;
  int GetMemorySize(bool deep) const override;

 private:
  friend class CDumbObject;

  void SetContainerDefaults();
  bool IsNameTaken(std::string_view name) const;
  bool RefusesName(std::string_view name) const;
  void Adopt(std::unique_ptr<CDumbObject> child);
  void AnnounceChild(CDumbObject& child, bool activate);
  void DeleteChildAt(int index);
  void OnChildPropertyChanged(std::string_view name);
  void CopyChildren(const CSmartObject& source);
  bool NeedsRetagging(const CSmartObject& source);
  void SerializeChildren(Archive& archive);
  // Returns the text for the user when the file is refused.
  std::optional<std::string> MergeFile(ByteView bytes, const Path& path);

  std::vector<std::unique_ptr<CDumbObject>> children_;
  std::vector<DisplayColumn> columns_;
  bool has_child_list_ = false;  // Files tell "no list" from "an empty list".

  // These keep lookups from walking the children, so that large folders stay quick.
  mutable bool has_flagged_children_ = false;
  mutable bool purging_ = false;
  mutable std::optional<std::unordered_map<std::string, std::vector<CDumbObject*>>> name_index_;
};

// True while an object-tree file is being read into a fresh object.
bool IsReadingObjectFile();
// False from the start to the end of ReadFromFile, while settings may be half replaced.
bool IsDrawingEnabled();

}  // namespace dravex
