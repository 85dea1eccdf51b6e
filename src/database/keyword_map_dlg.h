#pragma once

#include <span>
#include <string>
#include <vector>

#include "database/record_definition.h"

namespace dravex {

class CSmartDatabase;

// "Edit Keyword Map": which keywords a database stores. It works on a copy of the database's map;
// OK rewrites the data file for the new fields and stores the map, Cancel forgets every edit.
// A window shows it: the keyword groups of "Results", the keywords of the chosen group, the fields.
class CKeywordMapDlg {
 public:
  struct Keyword {
    std::string name;
    std::string value;
    std::string path;
    bool is_group = false;
  };

  // `results` may be null, when there are no keywords to offer.
  CKeywordMapDlg(CSmartDatabase& database, const CKmrRecordDefinition& map, CSmartObject* results);

  CSmartDatabase& database() const { return database_; }
  CSmartObject* results() const { return results_.get(); }
  CKmrRecordDefinition& map() { return map_; }
  bool changed() const { return changed_; }

  // The keywords and subgroups of the group, sorted by name.
  void SelectGroup(CSmartObject* group);
  CSmartObject* group() const { return group_.get(); }
  const std::vector<Keyword>& keywords() const { return keywords_; }

  std::string NameText() const;
  std::string FieldsText() const;
  std::string MaxText() const;
  std::string RecordsText() const;

  // Selections are positions in the keyword list and among the fields, ascending.
  bool CanAdd(std::span<const int> keywords) const { return !keywords.empty(); }
  bool CanReplace(std::span<const int> fields, std::span<const int> keywords) const;
  bool CanDelete(std::span<const int> fields) const { return !fields.empty(); }
  bool CanMoveUp(std::span<const int> fields) const;
  bool CanMoveDown(std::span<const int> fields) const;

  // Each returns the fields to select afterwards.
  std::vector<int> Add(std::span<const int> keywords);
  void Replace(std::span<const int> fields, std::span<const int> keywords);
  void Delete(std::span<const int> fields);
  std::vector<int> MoveUp(std::span<const int> fields);
  std::vector<int> MoveDown(std::span<const int> fields);
  // False, after telling the user, when the name is in use.
  bool Rename(int field, const std::string& name);

  // Returns whether the dialog may close.
  bool OnOK();
  // Opens the page of the database's type, "KmrAscii.htm" for a text database.
  void OnHelp() const;

 private:
  // How many of `count` new fields may be added: all or none.
  bool AllowFields(int count) const;
  bool AddField(const std::string& keyword, const std::string& path);
  void MoveField(int from, int to);

  CSmartDatabase& database_;
  WeakRef<CSmartObject> results_;
  WeakRef<CSmartObject> group_;
  CKmrRecordDefinition map_;
  std::vector<Keyword> keywords_;
  bool changed_ = false;
};

}  // namespace dravex
