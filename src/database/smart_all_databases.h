#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "database/smart_database.h"

namespace dravex {

// The document's list of result databases, "All databases", kept in "Database.dbs". It starts with
// the one inactive database "Database1".
class CSmartAllDatabases final : public TreeClass<CSmartAllDatabases, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartAllDatabases", 45897};
  static constexpr std::string_view kDefaultFileName = "Database.dbs";

  CSmartAllDatabases();
  explicit CSmartAllDatabases(std::string_view name, std::string_view description = {});

  std::vector<CSmartDatabase*> databases() const { return GetChildren<CSmartDatabase>(); }
  int CountActive() const;
  void SetAllActive(bool active);
  // Asks first, then for each database in turn.
  void DeleteAllFiles();
  // Whether the user may change keyword maps, as each login decides. Databases that are read or
  // added later get the same.
  void SetEnableEditMapping(bool enable);

  // Tells every database that an analysis is complete. Each active one stores a record of it.
  // Returns false when an active database stored nothing: the user declined, or writing failed.
  bool SaveAnalysis();

  // Activates the databases that were active when the list was stored, and shows the viewers
  // that were open. Nothing is said when the file is missing.
  bool ReadAndActivate(const Path& file);
  // The list file, or none yet.
  bool Save(const Path& file);
  // Whether this run may write the list file: it was read, there was none, or the list was edited.
  bool MayReplaceFile(const Path& file) const;

  std::unique_ptr<CDumbObject> CreateChild(int index, bool for_user) override;
  void Activate() override;
  void OnChildAdded(CDumbObject& child) override;
  void CopyFrom(const CDumbObject& source) override;
  bool Edit(ObjectEditor& editor) override;
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;
  std::any GetData(int query) const override;
  bool OnNotify(const Notification& notification) override;
  void Serialize(Archive& archive) override;

 private:
  void SetDefaults();
  void HandOutEditMapping(CSmartDatabase& database) const;

  // None until the first login.
  std::optional<bool> edit_mapping_;
  bool was_read_ = false;
  bool edited_ = false;
};

// Sets the "Prompt" of every database for as long as it lives, then gives each its own back. A
// batch runs its analyses under one, with or without the question before each record.
class ScopedDatabasePrompt {
 public:
  ScopedDatabasePrompt(CSmartAllDatabases& list, bool prompt);
  ScopedDatabasePrompt(const ScopedDatabasePrompt&) = delete;
  ScopedDatabasePrompt& operator=(const ScopedDatabasePrompt&) = delete;
  ~ScopedDatabasePrompt();

 private:
  struct Saved {
    WeakRef<CSmartDatabase> database;
    bool prompt;
  };
  std::vector<Saved> saved_;
};

}  // namespace dravex
