#pragma once

#include <string>
#include <vector>

#include "platform/storage/archive.h"

namespace dravex {

// The database options that every report file carries. Nothing reads them any more; they are kept
// so that reports stay readable both ways.
class CKWDatabase {
 public:
  void Serialize(Archive& archive);

  std::string database_file = "Dravex.txt";
  std::string second_text;
  std::string third_text = "Dravex.txt";
  int flag = 1;
  std::vector<std::string> first_list;
  std::vector<std::string> second_list;
};

}  // namespace dravex
