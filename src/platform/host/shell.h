#pragma once

#include <string>

#include "platform/storage/files.h"

namespace dravex {

// The desktop's other programs. Each call returns whether the program could be started.
class Shell {
 public:
  virtual ~Shell() = default;

  // Opens a file or an address with the user's default program for it.
  virtual bool Open(const std::string& path_or_address) = 0;
  // Starts a new mail with the file attached.
  virtual bool SendMail(const Path& attachment) = 0;
};

}  // namespace dravex
