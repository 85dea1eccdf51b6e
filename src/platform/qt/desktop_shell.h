/*
 * Opens files and addresses and starts mails through Qt and the xdg tools.
 */
#pragma once

#include "platform/host/shell.h"

namespace dravex {

class DesktopShell final : public Shell {
 public:
  bool Open(const std::string& path_or_address) override;
  bool SendMail(const Path& attachment) override;
};

}  // namespace dravex
