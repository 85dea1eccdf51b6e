// FCS files and count lists as a laboratory's instruments and other programs write them.

#include "fuzz/fuzz_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dravex;
  TestDocument& document = SharedDocument();
  const Path file = document.host.folder.Write("input.fcs", InputBytes(data, size));
  if (document.command().OpenData(file, ReadErrors::kShown) == OpenResult::kOk) {
    document.command().AutoAnalysis();
    document.PageTexts();
  }
  ForgetWhatWasRecorded(document);
  return 0;
}
