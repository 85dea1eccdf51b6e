#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/bytes.h"

namespace dravex {

class CCommand;

// What the server answers to an execute or a poke, as numbers on the wire.
enum class DdeAnswer : std::uint32_t {
  kNotProcessed = 0,
  kBusy = 0x4000,
  kAcknowledged = 0x8000,
};

// The commands of the execute language, "[OPENDATA(s1.fcs)]", by their numbers.
enum class DdeCommand {
  kNone = 0,
  kAutoAnalysis = 1,
  kLoadModel = 2,
  kUpdate = 3,
  kEcho = 4,
  kCopy = 5,
  kPaste = 6,
  kPrint = 7,
  kOpenData = 8,
  kOpenReport = 9,
  kSaveReport = 10,
  kSetDataPath = 11,
  kSetReportPath = 12,
  kExecuteModel = 13,
  kSetProperty = 14,
};

struct ParsedDdeCommand {
  DdeCommand command = DdeCommand::kNone;
  std::string argument;

  bool operator==(const ParsedDdeCommand&) const = default;
};

// The first command of the text. Its keyword ignores case, its argument keeps it. An argument in
// double or single quotes is taken whole; any other ends at the next ")" or "]".
ParsedDdeCommand DdeParseCommand(std::string_view text);

// Instrument software and scripts send commands, histograms and keywords, and ask for the values of
// equations, in conversations on the topic "EQUATION". Each conversation belongs to the client that
// opened it; a client that ends one, or leaves, switches redrawing back on.
//
// Whatever arrives while another transaction of this server is processed (from inside the message
// pump of a fit or a batch that one started) is answered busy. Anything else goes to the command
// object, whose own rules refuse what may not run while a command runs; keywords, which would
// rename the data under a running analysis, are answered busy then.
class CDdeServer {
 public:
  using Peer = std::string;
  using Conversation = std::uint32_t;

  static constexpr std::string_view kTopic = "EQUATION";
  static constexpr std::string_view kDataFormat = "KMRDATA";
  static constexpr std::string_view kTextFormat = "CF_TEXT";

  explicit CDdeServer(CCommand& command) : command_(command) {}

  // 0 when refused.
  Conversation Connect(const Peer& peer, std::string_view topic);
  void Disconnect(const Peer& peer, Conversation conversation);
  void OnPeerLeft(const Peer& peer);
  bool HasConversations(const Peer& peer) const;

  DdeAnswer Execute(const Peer& peer, Conversation conversation, std::string_view text);
  // Item "DATA": a histogram of 16-bit words, laid out as DdeHistogram reads it. Item "KEYWORDS":
  // keywords and values, separated by TABs.
  DdeAnswer Poke(const Peer& peer, Conversation conversation, std::string_view item,
                 std::string_view format, ByteView data);
  // The value of the equation that the item names, as text; nothing while busy.
  std::optional<std::string> Request(const Peer& peer, Conversation conversation,
                                     std::string_view item, std::string_view format);

  // Whether the command ran, not whether it succeeded.
  bool RunCommand(DdeCommand command, const std::string& argument);

 private:
  bool Owns(const Peer& peer, Conversation conversation) const;
  DdeAnswer PokeKeywords(ByteView data);
  DdeAnswer PokeData(ByteView data);

  CCommand& command_;
  bool busy_ = false;
  std::map<Conversation, Peer> conversations_;
  Conversation last_conversation_ = 0;
};

}  // namespace dravex
