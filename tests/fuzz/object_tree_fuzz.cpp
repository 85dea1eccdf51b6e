// Settings files of every kind: options (.dcf), analysis settings (.aas, .mas) and peak-finder
// settings (.pf). Each is refused whole or read; either way the program goes on.

#include "fuzz/fuzz_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dravex;
  TestDocument& document = SharedDocument();
  const Path file = document.host.folder.Write("input.set", InputBytes(data, size));
  CDravexDoc& doc = document.doc();
  doc.config().ReadFromFile(file);
  doc.auto_settings().ReadFromFile(file);
  doc.manual_analysis().ReadFromFile(file);
  doc.peak_settings().ReadFromFile(file);
  ForgetWhatWasRecorded(document);
  return 0;
}
