// Equations, which come from reports, model files, other programs and the user's typing.

#include "fuzz/fuzz_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dravex;
  TestDocument& document = SharedDocument();
  static const bool analysed = document.OpenAndAnalyze();
  (void)analysed;
  document.Evaluate(InputText(data, size));
  ForgetWhatWasRecorded(document);
  return 0;
}
