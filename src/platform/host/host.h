#pragma once

#include "platform/host/clock.h"
#include "platform/host/event_loop.h"
#include "platform/host/prompts.h"
#include "platform/host/shell.h"
#include "platform/host/status.h"
#include "platform/storage/folders.h"
#include "platform/storage/profile.h"

namespace dravex {

inline constexpr const char* kProgramName = "Dravex";

// The outside world, as the program's start-up or a test hands it in.
//
// It is handed in once, with a HostScope, and not to each constructor, because archives create
// settings and report objects by class name and have no arguments to give them. It holds no part
// of a document: what a folder needs from the document, it asks for through its own interfaces.
struct HostServices {
  Prompts& prompts;
  Profile& profile;
  Clock& clock;
  EventLoop& events;
  StatusTexts& status;
  Shell& shell;
  Folders folders;
};

// The services of the innermost HostScope. Throws std::logic_error outside any.
const HostServices& Host();

class HostScope {
 public:
  explicit HostScope(HostServices services);
  HostScope(const HostScope&) = delete;
  HostScope& operator=(const HostScope&) = delete;
  ~HostScope();

 private:
  HostServices services_;
  const HostServices* outer_;
};

}  // namespace dravex
