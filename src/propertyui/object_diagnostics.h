#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "objectmodel/tree/dumb_object.h"

// A developer's look inside a tree object.
namespace dravex {

struct ObjectSummary {
  std::string title;
  std::string name;
  std::string path;
  std::string parent;
  std::string link_type;
  std::string link;
  int size = 0;
  int tree_size = 0;
  int descendants = 0;
};

ObjectSummary Summarize(const CDumbObject& object);

// Stores the text as a value of the type that the property has. Rectangles, points and blocks stay.
void SetPropertyFromText(CDumbObject& object, std::string_view name, std::string_view text);

// One end of a notification link. A negative message marks the listening end.
struct LinkRecord {
  std::string target;
  int message = 0;
  int code = 0;
};

std::vector<LinkRecord> GetLinkRecords(const CNotifyTarget& target);
// "4519998 [UPDATE]".
std::string DescribeMessage(int message);

// The object and its descendants, one value a line.
std::string FormatMap(const CDumbObject& object);
// Writes that to "<name>.smp" in the current folder, and tells the user how it went.
void MakeMapFile(const CDumbObject& object);

}  // namespace dravex
