/*
 * Entries stay in a vector in order of first arrival, while a map finds each key's index in it, so
 * every change has to keep the two in step.
 */
#include "datafiles/keyword_map.h"

#include <utility>

namespace dravex {

std::optional<std::string> KeywordMap::Find(std::string_view key) const {
  const auto position = positions_.find(key);
  if (position == positions_.end()) return std::nullopt;
  return entries_[position->second].value;
}

void KeywordMap::Set(std::string key, std::string value) {
  // The map takes a copy of the key, which leaves the original free to be moved into the entry.
  const auto [position, is_new] = positions_.try_emplace(key, entries_.size());
  if (is_new) {
    entries_.push_back({std::move(key), std::move(value)});
  } else {
    entries_[position->second].value = std::move(value);
  }
}

void KeywordMap::Remove(std::string_view key) {
  const auto found = positions_.find(key);
  if (found == positions_.end()) return;
  const std::size_t removed = found->second;
  positions_.erase(found);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(removed));
  // Later entries have moved down one: after index 1 goes, 2 becomes 1.
  for (auto& [name, position] : positions_) {
    if (position > removed) --position;
  }
}

void KeywordMap::Clear() {
  entries_.clear();
  positions_.clear();
}

void KeywordMap::Serialize(Archive& archive) {
  constexpr std::size_t kTwoEmptyTexts = 2;
  std::vector<Entry> stored = entries_;
  archive.Collection(stored, kTwoEmptyTexts, [&](Entry& entry) {
    archive.Text(entry.key);
    archive.Text(entry.value);
  });
  if (!archive.IsReading()) return;
  Clear();
  // Set rebuilds the positions; a key stored twice keeps its first place and last value.
  for (Entry& entry : stored) Set(std::move(entry.key), std::move(entry.value));
}

}  // namespace dravex
