/*
 * Keeps the prepared comments in order of description and carries them to and from the profile.
 * Each entry is spread over three sections under one numbered key, and the stored list ends at the
 * first key without a description. Loading therefore relies on saving to number the entries
 * without gaps, and on EnsureDescription to fill in blank descriptions.
 */
#include "report/objects/blocks/comment_list.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/storage/profile.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr std::string_view kDescriptionSection = "Comments";
constexpr std::string_view kFileNameSection = "CommentFiles";
constexpr std::string_view kPathSection = "Pathways";  // Shared with the program's folders.

// Stored numbers start at 1: index 0 is "Des1".
std::string KeyOf(int index) { return Format("Des%d", index + 1); }

int CountStored(const Profile& profile) {
  int count = 0;
  while (!profile.GetString(kDescriptionSection, KeyOf(count)).empty()) ++count;
  return count;
}

void EnsureDescription(FlashComment& comment) {
  // A description of blanks counts as empty. If file name and path are empty too, it stays empty
  // and SaveComments leaves the entry out.
  if (Trim(comment.description).empty()) comment.description = comment.file_name;
  if (comment.description.empty()) comment.description = comment.path;
}

}  // namespace

int CommentList::AddComment(FlashComment comment) {
  EnsureDescription(comment);
  // The search stops at the first greater description, so equal ones keep their order of arrival:
  // adding "ALPHA" to "Alpha", "beta" returns 1. It goes through the list one by one, as
  // SetDescription can leave it unsorted.
  const auto place = std::ranges::find_if(entries_, [&](const FlashComment& entry) {
    return CompareNoCase(entry.description, comment.description) > 0;
  });
  // The index is taken before the insertion, which invalidates the iterator.
  const int index = static_cast<int>(place - entries_.begin());
  entries_.insert(place, std::move(comment));
  return index;
}

void CommentList::SetDescription(int index, std::string description) {
  if (!IsIndexOf(entries_, index)) return;
  entries_[index].description = std::move(description);
  EnsureDescription(entries_[index]);
}

void CommentList::DeleteComment(int index) {
  if (IsIndexOf(entries_, index)) entries_.erase(entries_.begin() + index);
}

void CommentList::LoadComments(const Profile& profile) {
  entries_.clear();
  for (int index = 0, count = CountStored(profile); index < count; ++index) {
    const std::string key = KeyOf(index);
    AddComment({.description = profile.GetString(kDescriptionSection, key),
                .file_name = profile.GetString(kFileNameSection, key),
                .path = profile.GetString(kPathSection, key)});
  }
}

bool CommentList::SaveComments(Profile& profile) const {
  Profile::Batch batch(profile);
  // All old entries go first, so that after shrinking from five to three, "Des4" and "Des5" do not
  // come back. The count is taken once, before the removals could shorten it. Keys are removed
  // singly because the path section has other users.
  for (int index = 0, count = CountStored(profile); index < count; ++index) {
    for (const std::string_view section : {kDescriptionSection, kFileNameSection, kPathSection}) {
      profile.RemoveKey(section, KeyOf(index));
    }
  }
  int index = 0;
  for (const FlashComment& comment : entries_) {
    if (comment.description.empty()) continue;  // It names no file either.
    // The number advances only for written entries; a gap would hide all those after it.
    const std::string key = KeyOf(index++);
    profile.WriteString(kDescriptionSection, key, comment.description);
    profile.WriteString(kFileNameSection, key, comment.file_name);
    profile.WriteString(kPathSection, key, comment.path);
  }
  return batch.Commit();
}

}  // namespace dravex
