// What instrument software and scripts send over DDE: execute texts, keyword and histogram pokes,
// and equations to evaluate, in any order. Each message of the input is a kind byte, a 16-bit
// length and that many bytes.

#include <algorithm>

#include "app/dde/dde_server.h"
#include "fuzz/fuzz_rig.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

enum class DdeMessage { kExecute, kPokeKeywords, kPokeData, kRequest, kLeave, kCount };

// A fuzzed execute may name any file. Reading one is what the commands are for; but it must not
// write outside the test's folder, nor move the folders that the document works in.
bool StaysInTheTestFolder(std::string_view text) {
  const DdeCommand command = DdeParseCommand(text).command;
  return text.find("..") == std::string_view::npos && command != DdeCommand::kSetDataPath &&
         command != DdeCommand::kSetReportPath;
}

}  // namespace
}  // namespace dravex

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dravex;
  TestDocument& document = SharedDocument();
  CDdeServer server(document.command());
  const CDdeServer::Peer peer = "fuzz";
  CDdeServer::Conversation conversation = server.Connect(peer, "EQUATION");

  ByteView input = InputBytes(data, size);
  while (input.size() >= 3) {
    const auto kind = static_cast<DdeMessage>(input[0] % static_cast<int>(DdeMessage::kCount));
    const std::size_t length = std::min<std::size_t>(input[1] | input[2] << 8, input.size() - 3);
    const ByteView payload = input.subspan(3, length);
    input = input.subspan(3 + length);
    const std::string_view text = AsChars(payload);
    switch (kind) {
      case DdeMessage::kExecute:
        if (StaysInTheTestFolder(text)) server.Execute(peer, conversation, text);
        break;
      case DdeMessage::kPokeKeywords:
        server.Poke(peer, conversation, "KEYWORDS", "KMRDATA", payload);
        break;
      case DdeMessage::kPokeData:
        server.Poke(peer, conversation, "DATA", "KMRDATA", payload);
        break;
      case DdeMessage::kRequest:
        server.Request(peer, conversation, text, "CF_TEXT");
        break;
      case DdeMessage::kLeave:
      case DdeMessage::kCount:
        server.OnPeerLeft(peer);
        conversation = server.Connect(peer, text.empty() ? "EQUATION" : text);
        break;
    }
  }
  // Whatever arrived, the report must still draw and be written.
  document.PageTexts();
  document.doc().WriteReport();
  server.OnPeerLeft(peer);
  ForgetWhatWasRecorded(document);
  return 0;
}
