#pragma once

#include <cstdint>
#include <string_view>

#include "platform/storage/bytes.h"
#include "support/test_document.h"

namespace dravex {

inline ByteView InputBytes(const std::uint8_t* data, std::size_t size) { return {data, size}; }
inline std::string_view InputText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// One document for the whole run: starting the program for every input would leave no time for
// the inputs. What the host records is dropped after each, so that memory stays flat.
inline TestDocument& SharedDocument() {
  static TestDocument* document = new TestDocument;
  return *document;
}

inline void ForgetWhatWasRecorded(TestDocument& document) {
  TestHost& host = document.host;
  host.prompts.shown.clear();
  host.prompts.choices_shown.clear();
  host.prompts.file_requests.clear();
  for (auto& pane : host.status.panes) pane.clear();
  host.shell.opened.clear();
  document.printer.pages.clear();
  document.list_mode_dialogs.times_asked = 0;
  host.events.RunDeferred();
}

}  // namespace dravex
