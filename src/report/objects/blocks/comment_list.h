#pragma once

#include <string>
#include <vector>

namespace dravex {

class Profile;

// A prepared text in a file, to be dropped into a report with one click.
struct FlashComment {
  std::string description;
  std::string file_name;
  std::string path;

  bool operator==(const FlashComment&) const = default;
};

// The Flash Comments as the Edit Text dialog lists them and the profile keeps them.
//
// An empty description would end the stored list, so the file name stands in for one.
class CommentList {
 public:
  const std::vector<FlashComment>& entries() const { return entries_; }

  // Inserts by description, ignoring case, and returns the position.
  int AddComment(FlashComment comment);
  // These ignore a position that does not exist. A new description does not move the entry.
  void SetDescription(int index, std::string description);
  void DeleteComment(int index);

  void LoadComments(const Profile& profile);
  // False when the profile could not be written.
  bool SaveComments(Profile& profile) const;

 private:
  std::vector<FlashComment> entries_;
};

}  // namespace dravex
