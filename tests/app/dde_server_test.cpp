/*
 * Checks the DDE command parser alone, then drives a CDdeServer on the test document's command
 * object as client "a" would: connect, execute bracketed commands, poke histograms and keywords,
 * and request text back. Execute and Poke change the same document that Request reads, so
 * S[0,9999] (the sum of the counts) and [FILE] show what a command really did, and the order of
 * calls within a test matters. The fixture opens its conversation while it is built, and its
 * helpers pass that handle on. The last test calls these helpers again from inside a running fit.
 */
#include "app/dde/dde_server.h"

#include <gmock/gmock.h>

#include "platform/text/numbers.h"
#include "support/curves.h"
#include "support/test_document.h"

namespace dravex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Lays out 16-bit words low byte first, as the server reads them: 256 becomes the bytes 0, 1.
// Values must lie within 0 to 65535, or the bytes above are lost.
Bytes Words(std::initializer_list<int> words) {
  Bytes bytes;
  for (const int word : words) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  return bytes;
}

// A row with {} expects a default result, so an unknown name, or a space before the parenthesis,
// yields no command. Quotes around an argument are dropped, while an apostrophe inside it stays. A
// missing closing quote or bracket ends the argument at the end of the text.
TEST(DdeParseCommand, TakesTheFirstCommandAndKeepsTheArgumentsCase) {
  const struct {
    const char* text;
    ParsedDdeCommand parsed;
  } cases[] = {
      {"[OPENDATA(c:\\Data\\s1.fcs)]", {DdeCommand::kOpenData, "c:\\Data\\s1.fcs"}},
      {"[opendata(\"/data/it's (2).fcs\")]", {DdeCommand::kOpenData, "/data/it's (2).fcs"}},
      {"[LoadFile('x.fcs')]", {DdeCommand::kOpenData, "x.fcs"}},
      {"[OPENDATA(O'Brien.fcs)]", {DdeCommand::kOpenData, "O'Brien.fcs"}},
      {"[SetProperty(AutoDebris=Off)]", {DdeCommand::kSetProperty, "AutoDebris=Off"}},
      {"[ECHO(OFF)]", {DdeCommand::kEcho, "OFF"}},
      {"[PRINT][COPY]", {DdeCommand::kPrint, ""}},
      {"[COPY()]", {DdeCommand::kCopy, ""}},
      {"[FIT]", {DdeCommand::kExecuteModel, ""}},
      {"[EXECUTEMACRO(r.dvx)]", {DdeCommand::kOpenReport, "r.dvx"}},
      {"[SETMACROPATH(/m)]", {DdeCommand::kSetReportPath, "/m"}},
      {"[OPENDATA (x)]", {}},
      {"[NOSUCH(x)]", {}},
      {"", {}},
      {"[(\"", {}},
      {"[OPENDATA(\"unterminated", {DdeCommand::kOpenData, "unterminated"}},
  };
  for (const auto& [text, parsed] : cases) {
    const ParsedDdeCommand got = DdeParseCommand(text);
    EXPECT_EQ(got.command, parsed.command) << text;
    EXPECT_EQ(got.argument, parsed.argument) << text;
  }
}

class DdeServer : public testing::Test, public TestDocument {
 protected:
  DdeServer() {
    // The tests open this file by name once SETDATAPATH points at the folder; its two peaks give
    // the analysis something to fit.
    host.folder.Write("s1.asc", CountListText(RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}})));
  }

  DdeAnswer Execute(std::string_view text) { return server.Execute("a", conversation, text); }
  DdeAnswer Poke(std::string_view item, ByteView data, std::string_view format = "KMRDATA") {
    return server.Poke("a", conversation, item, format, data);
  }
  std::string Request(std::string_view item) {
    return server.Request("a", conversation, item, "CF_TEXT").value_or("(no data)");
  }

  // The server must be declared before the conversation, whose initializer already calls Connect
  // on it.
  CDdeServer server{command()};
  CDdeServer::Conversation conversation = server.Connect("a", "Equation");
};

TEST_F(DdeServer, OpensConversationsOnItsTopicAlone) {
  // Zero is the handle of a refused connection, as the SYSTEM topic gets below. Topics match in
  // either case.
  EXPECT_NE(conversation, 0U);
  EXPECT_EQ(server.Connect("b", "SYSTEM"), 0U);
  const CDdeServer::Conversation other = server.Connect("b", "EQUATION");
  EXPECT_NE(other, conversation);
  // A conversation is its opener's.
  EXPECT_EQ(server.Execute("b", conversation, "[PASTE]"), DdeAnswer::kNotProcessed);
  EXPECT_EQ(server.Request("b", conversation, "1+1", "CF_TEXT"), std::nullopt);
  EXPECT_EQ(server.Execute("a", 999, "[FIT]"), DdeAnswer::kNotProcessed);
  server.OnPeerLeft("b");
  EXPECT_FALSE(server.HasConversations("b"));
  EXPECT_TRUE(server.HasConversations("a"));
}

TEST_F(DdeServer, RunsTheExecuteLanguage) {
  EXPECT_EQ(Execute(Format("[SETDATAPATH(%s)]", WithTrailingSlash(host.folder.path()))),
            DdeAnswer::kAcknowledged);
  EXPECT_EQ(Execute("[OPENDATA(s1.asc)]"), DdeAnswer::kAcknowledged);
  EXPECT_EQ(Request("[FILE]"), "s1.asc");
  EXPECT_EQ(Execute("[AUTOANALYSIS]"), DdeAnswer::kAcknowledged);
  EXPECT_EQ(Request("[ANALYSIS]"), "Automatic analysis");
  // The property changes the model at once, and the fit that follows keeps the analysis name.
  EXPECT_EQ(Execute("[SetProperty(AutoDebris=Off)]"), DdeAnswer::kAcknowledged);
  EXPECT_FALSE(doc().model().auto_debris());
  EXPECT_EQ(Execute("[FIT]"), DdeAnswer::kAcknowledged);
  EXPECT_EQ(Request("[ANALYSIS]"), "Automatic analysis");

  EXPECT_EQ(Execute(Format("[SETREPORTPATH(\"%s\")]", host.folder.path().native())),
            DdeAnswer::kAcknowledged);
  EXPECT_EQ(Execute("[SAVEREPORT(Mixed Case.dvx)]"), DdeAnswer::kAcknowledged);
  EXPECT_TRUE(FileExists(host.folder / "Mixed Case.dvx"));
  // The failed open leaves no histogram, so the sum falls to 0.00. A client learns of the failure
  // from such a request, not from the answer. Running the saved report then brings the data back,
  // file name included.
  EXPECT_EQ(Execute("[OPENDATA(missing.asc)]"), DdeAnswer::kAcknowledged)
      << "a failed operation is still acknowledged";
  EXPECT_EQ(Request("S[0,9999]"), "0.00");
  EXPECT_EQ(Execute(Format("[EXECUTEMACRO(%s)]", (host.folder / "Mixed Case.dvx").native())),
            DdeAnswer::kAcknowledged);
  EXPECT_EQ(Request("[FILE]"), "s1.asc");

  EXPECT_EQ(Execute("[PRINT][COPY]"), DdeAnswer::kAcknowledged);
  EXPECT_EQ(printer.pages.size(), 1U);
  EXPECT_FALSE(clipboard.contents.metafile.has_value()) << "only the first command runs";
  EXPECT_EQ(Execute("[COPY(Graph)]"), DdeAnswer::kAcknowledged);
  EXPECT_TRUE(clipboard.contents.metafile.has_value());
  EXPECT_EQ(Execute("[LOADMODEL(x)]"), DdeAnswer::kAcknowledged);
  EXPECT_EQ(Execute("[NOSUCH]"), DdeAnswer::kNotProcessed);
  // The fitted value is not known beforehand, so it is compared with the same equation plus zero.
  EXPECT_EQ(Request("A[1,0]"), Request("A[1,0]+0"));
  EXPECT_EQ(Request(""), "(no data)");
  EXPECT_EQ(server.Request("a", conversation, "1", "KMRDATA"), std::nullopt);
  // Even the open that failed put no message on the screen, where a client could not answer it.
  EXPECT_THAT(host.prompts.shown, IsEmpty());
}

// A folder that is not there (yet) is taken all the same, so that the next command does not work on
// the files of the folder before.
TEST_F(DdeServer, TakesEveryFolderAsGiven) {
  ASSERT_EQ(Execute(Format("[SETDATAPATH(%s)]", WithTrailingSlash(host.folder.path()))),
            DdeAnswer::kAcknowledged);
  ASSERT_EQ(Execute("[OPENDATA(s1.asc)]"), DdeAnswer::kAcknowledged);
  const Path missing = host.folder / "not mounted yet";
  EXPECT_EQ(Execute(Format("[SETDATAPATH(%s/)]", missing)), DdeAnswer::kAcknowledged);
  EXPECT_EQ(Execute(Format("[SETREPORTPATH(%s)]", missing)), DdeAnswer::kAcknowledged);
  // The folder was given without a slash at its end and reads back with one.
  EXPECT_EQ(doc().GetReportFolder(), WithTrailingSlash(missing.native()));
  // The former folder does hold an s1.asc, so a sum other than 0.00 would mean that the old path
  // was still in use.
  EXPECT_EQ(Execute("[OPENDATA(s1.asc)]"), DdeAnswer::kAcknowledged);
  EXPECT_EQ(Request("S[0,9999]"), "0.00");

  EXPECT_EQ(Execute("[SETDATAPATH()]"), DdeAnswer::kAcknowledged);
  EXPECT_EQ(Execute(Format("[OPENDATA(%s)]", host.folder / "s1.asc")), DdeAnswer::kAcknowledged);
  EXPECT_EQ(Request("[FILE]"), "s1.asc");
  EXPECT_THAT(host.prompts.shown, IsEmpty());
}

TEST_F(DdeServer, EchoOffHoldsRedrawingUntilTheClientLeaves) {
  EXPECT_EQ(Execute("[ECHO(off)]"), DdeAnswer::kAcknowledged);
  EXPECT_EQ(Execute("[UPDATE]"), DdeAnswer::kAcknowledged);
  // SetUpdate returns the state before the call, so passing false both reads the state and leaves
  // redrawing held for the next check.
  EXPECT_FALSE(command().SetUpdate(false)) << "UPDATE leaves it as it was";
  server.Disconnect("b", conversation);
  EXPECT_FALSE(command().SetUpdate(false)) << "only the owner ends a conversation";
  server.Disconnect("a", conversation);
  EXPECT_TRUE(command().SetUpdate(false));

  conversation = server.Connect("a", "EQUATION");
  EXPECT_EQ(Execute("[ECHO(TRUE)]"), DdeAnswer::kAcknowledged);
  // This call reads true but also switches redrawing off, so the check after OnPeerLeft proves
  // that a leaving client turns it on again.
  EXPECT_TRUE(command().SetUpdate(false));
  server.OnPeerLeft("a");
  EXPECT_TRUE(command().SetUpdate(true));
}

TEST_F(DdeServer, TakesAHistogramOfTheLengthItDeclares) {
  // Four header words come first, the second being the number of channels. The 256 channels of 10
  // counts that follow add up to 2560.
  Bytes block = Words({0, 256, 1, 1});
  for (int i = 0; i < 256; ++i) block.insert(block.end(), {10, 0});
  EXPECT_EQ(Poke("DATA", block, "CF_TEXT"), DdeAnswer::kNotProcessed);
  EXPECT_EQ(Poke("data", block), DdeAnswer::kAcknowledged);
  EXPECT_EQ(Request("S[0,9999]"), "2560.00");
  EXPECT_EQ(Request("[$SAMPLE]"), "Data received via DDE");

  // The first block is one byte short of its 520. The next two have a complete body of four
  // channels and fail on their third or fourth header word. The last two declare no channels and
  // break off within the header.
  const Bytes refused[] = {
      Bytes(block.begin(), block.end() - 1),
      Words({0, 4, 2, 0, 1, 2, 3, 4}),
      Words({0, 4, 1, 2, 1, 2, 3, 4}),
      Words({0, 0, 1, 1}),
      Words({0, 4, 1}),
  };
  for (const Bytes& data : refused) {
    EXPECT_EQ(Poke("DATA", data), DdeAnswer::kNotProcessed) << data.size();
    // A refused block must leave the former histogram whole, so it has to be checked before the
    // document changes.
    EXPECT_EQ(Request("S[0,9999]"), "2560.00");
  }

  EXPECT_EQ(Poke("DATA", Words({0, 4, 1, 0, 10, 20, 30, 40})), DdeAnswer::kAcknowledged);
  // The parts between semicolons are joined without a separator: 10 + 20 + 30 + 40 gives 100.00,
  // and the two keyword values follow directly.
  EXPECT_EQ(Request("S[0,9999];[$P1N];[FILE]"), "100.00DNA_DDE_DATADDE_DATA");
  EXPECT_EQ(Poke("NOSUCH", block), DdeAnswer::kNotProcessed);
}

TEST_F(DdeServer, TakesKeywordsSeparatedByTabs) {
  ASSERT_EQ(Poke("DATA", Words({0, 4, 1, 0, 10, 20, 30, 40})), DdeAnswer::kAcknowledged);
  // The empty field between the two tabs is skipped. Were it taken as a keyword, the pairs would
  // shift and FILE would become a value. Of the two OPERATOR entries the later one wins.
  const std::string list = "OPERATOR\tJ. Doe\t\tFILE\tTube 7.fcs\tOPERATOR\tA. Roe";
  EXPECT_EQ(Poke("Keywords", AsBytes(list)), DdeAnswer::kAcknowledged);
  EXPECT_EQ(Request("[OPERATOR]"), "A. Roe");
  EXPECT_EQ(Request("[FILE]"), "Tube 7.fcs");
  // The list ends at its zero, and a keyword without a value has an empty one.
  const std::string_view terminated("LAST\0IGNORED\tx", 14);
  // The explicit length of 14 counts 4 + 1 + 7 + 1 + 1 characters, so the data really goes on past
  // the zero.
  EXPECT_EQ(Poke("KEYWORDS", AsBytes(terminated)), DdeAnswer::kAcknowledged);
  EXPECT_EQ(Request("[LAST]"), "");
  // A keyword that is not there stands for itself.
  EXPECT_EQ(Request("[OPERATOR]"), "OPERATOR") << "all were replaced";
  EXPECT_EQ(Request("[IGNORED]"), "IGNORED");
}

// A transaction that arrives from inside the message pump of one this server is processing is
// answered busy; during a fit started from the menu, the command object's own rules decide.
TEST_F(DdeServer, AnswersBusyOnlyInsideItsOwnTransactions) {
  ASSERT_EQ(Execute(Format("[SETDATAPATH(%s)]", WithTrailingSlash(host.folder.path()))),
            DdeAnswer::kAcknowledged);
  ASSERT_EQ(Execute("[OPENDATA(s1.asc)]"), DdeAnswer::kAcknowledged);
  host.folder.Write("other.asc", CountListText(RoundedGaussians({{80, 3, 5000}})));
  struct Seen {
    std::vector<DdeAnswer> answers;
    std::optional<std::string> requested;
    std::string file;
  };
  std::optional<Seen> seen;
  fit_observer.during_fit = [&] {
    // The observer can be called more than once in a fit, so the transactions run at the first
    // call alone, until seen is reset.
    if (seen) return;
    seen.emplace();
    seen->answers.push_back(Poke("DATA", Words({0, 4, 1, 0, 10, 20, 30, 40})));
    seen->answers.push_back(Poke("KEYWORDS", AsBytes(std::string_view("FILE\tx.fcs"))));
    seen->answers.push_back(Execute("[OPENDATA(other.asc)]"));
    seen->answers.push_back(Execute("[PRINT]"));
    // Kept as an optional, without the helper's text, so that a busy server shows as nullopt.
    seen->requested = server.Request("a", conversation, "1+1", "CF_TEXT");
    seen->file = server.Request("a", conversation, "[FILE]", "CF_TEXT").value_or("(no data)");
  };

  // Started on the command object directly, so the server has no transaction open when the
  // observer calls it.
  ASSERT_TRUE(command().AutoAnalysis());
  ASSERT_TRUE(seen);
  // The histogram and the other file are refused by the running analysis, the keywords whole; the
  // print and the equations are served.
  EXPECT_THAT(seen->answers, ElementsAre(DdeAnswer::kNotProcessed, DdeAnswer::kBusy,
                                         DdeAnswer::kAcknowledged, DdeAnswer::kAcknowledged));
  EXPECT_EQ(seen->requested, "2.00");
  EXPECT_EQ(seen->file, "s1.asc");
  EXPECT_EQ(printer.pages.size(), 1U);
  EXPECT_EQ(Request("[FILE]"), "s1.asc");
  EXPECT_EQ(Request("[ANALYSIS]"), "Automatic analysis");

  // Arms the observer again. This fit starts through Execute, so the same calls now arrive inside
  // the server's own transaction and are turned away before they reach the document.
  seen.reset();
  EXPECT_EQ(Execute("[FIT]"), DdeAnswer::kAcknowledged);
  ASSERT_TRUE(seen);
  EXPECT_THAT(seen->answers,
              ElementsAre(DdeAnswer::kBusy, DdeAnswer::kBusy, DdeAnswer::kBusy, DdeAnswer::kBusy));
  EXPECT_EQ(seen->requested, std::nullopt);
  EXPECT_EQ(seen->file, "(no data)");
  // The one page is still that of the first round.
  EXPECT_EQ(printer.pages.size(), 1U);
  EXPECT_EQ(Request("[FILE]"), "s1.asc");
}

}  // namespace
}  // namespace dravex
