// Report files, which are written by older versions, copied, cut short and damaged.

#include "fuzz/fuzz_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dravex;
  TestDocument& document = SharedDocument();
  if (document.doc().ReadReport(InputBytes(data, size))) {
    // Whatever was read must be usable: drawn, evaluated, refitted and written again.
    document.PageTexts();
    document.Evaluate("[DV_RCS];S[0,9999]");
    document.command().ExecuteModel();
    document.doc().WriteReport();
  }
  ForgetWhatWasRecorded(document);
  return 0;
}
