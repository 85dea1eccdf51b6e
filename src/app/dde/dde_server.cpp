#include "app/dde/dde_server.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/commands/command.h"
#include "datafiles/keyword_map.h"
#include "platform/scoped_value.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

constexpr std::string_view kSeparators = "[()]\"'";

struct Keyword {
  std::string_view name;
  DdeCommand command;
};

constexpr std::array kKeywords = {
    Keyword{"AUTOANALYSIS", DdeCommand::kAutoAnalysis},
    Keyword{"LOADMODEL", DdeCommand::kLoadModel},
    Keyword{"UPDATE", DdeCommand::kUpdate},
    Keyword{"ECHO", DdeCommand::kEcho},
    Keyword{"COPY", DdeCommand::kCopy},
    Keyword{"PASTE", DdeCommand::kPaste},
    Keyword{"PRINT", DdeCommand::kPrint},
    Keyword{"PRINTMODEL", DdeCommand::kPrint},
    Keyword{"OPENDATA", DdeCommand::kOpenData},
    Keyword{"LOADFILE", DdeCommand::kOpenData},
    Keyword{"OPENREPORT", DdeCommand::kOpenReport},
    Keyword{"EXECUTEMACRO", DdeCommand::kOpenReport},
    Keyword{"SAVEREPORT", DdeCommand::kSaveReport},
    Keyword{"SETDATAPATH", DdeCommand::kSetDataPath},
    Keyword{"SETREPORTPATH", DdeCommand::kSetReportPath},
    Keyword{"SETMACROPATH", DdeCommand::kSetReportPath},
    Keyword{"EXECUTEMODEL", DdeCommand::kExecuteModel},
    Keyword{"FIT", DdeCommand::kExecuteModel},
    Keyword{"SETPROPERTY", DdeCommand::kSetProperty},
};

// A DATA block: word 1 is the channel count n, words 2 and 3 the other two dimensions, which must
// be 1 and at most 1; the n counts follow from word 4 on.
constexpr std::size_t kHeaderWords = 4;

std::uint16_t WordAt(ByteView data, std::size_t index) {
  return static_cast<std::uint16_t>(data[2 * index] | data[2 * index + 1] << 8);
}

}  // namespace

ParsedDdeCommand DdeParseCommand(std::string_view text) {
  std::size_t at = text.find_first_not_of(kSeparators);
  if (at == std::string_view::npos) return {};
  const std::size_t keyword_end = std::min(text.find_first_of(kSeparators, at), text.size());
  const std::string_view keyword = text.substr(at, keyword_end - at);
  ParsedDdeCommand parsed;
  for (const Keyword& known : kKeywords) {
    if (EqualsNoCase(keyword, known.name)) parsed.command = known.command;
  }
  if (parsed.command == DdeCommand::kNone) return {};

  at = std::min(text.find_first_not_of("([", keyword_end), text.size());
  if (at == text.size()) return parsed;
  if (const char quote = text[at]; quote == '"' || quote == '\'') {
    const std::size_t end = text.find(quote, at + 1);
    parsed.argument = text.substr(at + 1, end == std::string_view::npos ? end : end - at - 1);
  } else {
    parsed.argument = text.substr(at, text.find_first_of(")]", at) - at);
  }
  return parsed;
}

CDdeServer::Conversation CDdeServer::Connect(const Peer& peer, std::string_view topic) {
  if (!EqualsNoCase(topic, kTopic)) return 0;
  if (++last_conversation_ == 0) ++last_conversation_;
  conversations_.emplace(last_conversation_, peer);
  return last_conversation_;
}

void CDdeServer::Disconnect(const Peer& peer, Conversation conversation) {
  if (!Owns(peer, conversation)) return;
  conversations_.erase(conversation);
  command_.SetUpdate(true);
}

void CDdeServer::OnPeerLeft(const Peer& peer) {
  const std::size_t left = std::erase_if(
      conversations_, [&](const auto& conversation) { return conversation.second == peer; });
  if (left > 0) command_.SetUpdate(true);
}

bool CDdeServer::HasConversations(const Peer& peer) const {
  for (const auto& [conversation, owner] : conversations_) {
    if (owner == peer) return true;
  }
  return false;
}

bool CDdeServer::Owns(const Peer& peer, Conversation conversation) const {
  const auto found = conversations_.find(conversation);
  return found != conversations_.end() && found->second == peer;
}

DdeAnswer CDdeServer::Execute(const Peer& peer, Conversation conversation, std::string_view text) {
  if (!Owns(peer, conversation)) return DdeAnswer::kNotProcessed;
  if (busy_) return DdeAnswer::kBusy;
  const ScopedValue busy(busy_, true);
  const ParsedDdeCommand parsed = DdeParseCommand(text);
  return RunCommand(parsed.command, parsed.argument) ? DdeAnswer::kAcknowledged
                                                     : DdeAnswer::kNotProcessed;
}

bool CDdeServer::RunCommand(DdeCommand command, const std::string& argument) {
  switch (command) {
    case DdeCommand::kNone:
      return false;
    case DdeCommand::kAutoAnalysis:
      command_.AutoAnalysis();
      break;
    case DdeCommand::kLoadModel:
      // Models are chosen by the analysis settings; the command stays for the scripts that send it.
      break;
    case DdeCommand::kUpdate: {
      const bool was_on = command_.SetUpdate(true);
      command_.Refresh();
      command_.SetUpdate(was_on);
      break;
    }
    case DdeCommand::kEcho:
      command_.SetUpdate(!EqualsNoCase(argument, "FALSE") && !EqualsNoCase(argument, "OFF"));
      break;
    case DdeCommand::kCopy:
      command_.Copy(argument);
      break;
    case DdeCommand::kPaste:
      command_.Paste();
      break;
    case DdeCommand::kPrint:
      command_.PrintReport();
      break;
    case DdeCommand::kOpenData:
      command_.OpenData(command_.GetDataPath() + argument, ReadErrors::kSilent);
      command_.Refresh();
      break;
    case DdeCommand::kOpenReport:
      command_.OpenReport(argument);
      command_.Refresh();
      break;
    case DdeCommand::kSaveReport:
      command_.SaveReport(argument);
      command_.Refresh();
      break;
    case DdeCommand::kSetDataPath:
      command_.SetDataPath(argument);
      break;
    case DdeCommand::kSetReportPath:
      command_.SetReportPath(argument);
      break;
    case DdeCommand::kExecuteModel:
      command_.ExecuteModel();
      break;
    case DdeCommand::kSetProperty:
      command_.SetProperty(argument);
      command_.Refresh();
      break;
  }
  return true;
}

DdeAnswer CDdeServer::Poke(const Peer& peer, Conversation conversation, std::string_view item,
                           std::string_view format, ByteView data) {
  if (!Owns(peer, conversation)) return DdeAnswer::kNotProcessed;
  if (busy_) return DdeAnswer::kBusy;
  if (!EqualsNoCase(format, kDataFormat)) return DdeAnswer::kNotProcessed;
  const ScopedValue busy(busy_, true);
  if (EqualsNoCase(item, "KEYWORDS")) return PokeKeywords(data);
  if (EqualsNoCase(item, "DATA")) return PokeData(data);
  return DdeAnswer::kNotProcessed;
}

// "FILE\ts1.fcs\tOPERATOR\tJ. Doe\0": pairs until the first empty keyword, or the end.
DdeAnswer CDdeServer::PokeKeywords(ByteView data) {
  // The name is taken at once, before the keywords: it must not change alone.
  if (command_.IsBusy()) return DdeAnswer::kBusy;
  std::string_view text = AsChars(data);
  text = text.substr(0, text.find('\0'));
  std::vector<std::string_view> fields;
  for (std::size_t at = text.find_first_not_of('\t'); at < text.size();
       at = text.find_first_not_of('\t', at)) {
    const std::size_t end = std::min(text.find('\t', at), text.size());
    fields.push_back(text.substr(at, end - at));
    at = end;
  }

  KeywordMap keywords;
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    const std::string_view value = i + 1 < fields.size() ? fields[i + 1] : std::string_view();
    if (EqualsNoCase(fields[i], "FILE")) command_.SetDataName(std::string(value));
    keywords.Set(std::string(fields[i]), std::string(value));
  }
  return command_.SetKeywords(keywords) ? DdeAnswer::kAcknowledged : DdeAnswer::kNotProcessed;
}

DdeAnswer CDdeServer::PokeData(ByteView data) {
  if (data.size() < 2 * kHeaderWords) return DdeAnswer::kNotProcessed;
  const std::size_t channels = WordAt(data, 1);
  if (channels == 0 || data.size() < 2 * (kHeaderWords + channels) || WordAt(data, 2) != 1 ||
      WordAt(data, 3) > 1) {
    return DdeAnswer::kNotProcessed;
  }
  std::vector<CData::Count> counts(channels);
  for (std::size_t i = 0; i < channels; ++i) counts[i] = WordAt(data, kHeaderWords + i);
  return command_.ReceiveDdeData(counts) ? DdeAnswer::kAcknowledged : DdeAnswer::kNotProcessed;
}

std::optional<std::string> CDdeServer::Request(const Peer& peer, Conversation conversation,
                                               std::string_view item, std::string_view format) {
  if (!Owns(peer, conversation) || busy_ || !EqualsNoCase(format, kTextFormat) || item.empty()) {
    return std::nullopt;
  }
  const ScopedValue busy(busy_, true);
  return command_.ProcessEquation(item);
}

}  // namespace dravex
