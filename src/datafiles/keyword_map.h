#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/archive.h"

namespace dravex {

// Keywords and their values, in the order in which the keys first came. Keys are compared exactly.
class KeywordMap {
 public:
  struct Entry {
    std::string key;
    std::string value;

    bool operator==(const Entry&) const = default;
  };

  std::optional<std::string> Find(std::string_view key) const;
  // A key that is already there keeps its place.
  void Set(std::string key, std::string value);
  void Remove(std::string_view key);
  void Clear();

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  void Serialize(Archive& archive);

 private:
  std::vector<Entry> entries_;
  std::map<std::string, std::size_t, std::less<>> positions_;
};

}  // namespace dravex
