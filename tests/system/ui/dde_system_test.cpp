// Instrument software sends commands, histograms and keywords to Dravex's DDE server on the session
// bus, and asks for the values of equations.

#include <gmock/gmock.h>

#include <fstream>
#include <memory>
#include <vector>

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTest>

#include "platform/text/numbers.h"
#include "support/curves.h"
#include "support/fcs_builder.h"
#include "system/ui/running_program.h"

namespace dravex {
namespace {

using testing::HasSubstr;

// The answers to Execute and Poke carry the values of the Windows DDE flags: one bit for done, one
// for busy, and no bit at all for refused.
constexpr uint kAcknowledged = 0x8000;
constexpr uint kBusy = 0x4000;
constexpr uint kNotProcessed = 0;

// Builds 16-bit words with the low byte first, then the repeated word as often as asked. 256
// becomes the bytes 00 01, and Words({0, 256, 1, 1}, 10, 256) is 4 + 256 words, 520 bytes. A word
// must fit in 16 bits, as higher bits are dropped.
QByteArray Words(std::initializer_list<int> words, int repeated = 0, int times = 0) {
  QByteArray bytes;
  const auto add = [&](int word) {
    bytes.append(static_cast<char>(word & 0xFF));
    bytes.append(static_cast<char>(word >> 8));
  };
  for (const int word : words) add(word);
  for (int i = 0; i < times; ++i) add(repeated);
  return bytes;
}

// A client of the server, with a connection of its own.
class DdeClient {
 public:
  explicit DdeClient(QDBusConnection connection) : connection_(std::move(connection)) {}

  QDBusMessage Call(const QString& method, const QVariantList& arguments) {
    return RunningProgram::Call(connection_, "Dravex.Dde", "/DRAVEX", "Dravex.Dde", method,
                                arguments);
  }
  QDBusPendingCall CallLater(const QString& method, const QVariantList& arguments) {
    return RunningProgram::CallLater(connection_, "Dravex.Dde", "/DRAVEX", "Dravex.Dde", method,
                                     arguments);
  }

  // Gives the number that later calls must pass; 0 means that the topic was refused.
  uint Connect(const QString& topic = "EQUATION") {
    return Call("Connect", {topic}).arguments().at(0).toUInt();
  }
  uint Execute(uint conversation, const std::string& command) {
    return Call("Execute", {conversation, QString::fromStdString(command)})
        .arguments()
        .at(0)
        .toUInt();
  }
  // The data goes last on the bus, after the format, unlike the order of the parameters here.
  uint Poke(uint conversation, const QString& item, const QByteArray& data,
            const QString& format = "KMRDATA") {
    return Call("Poke", {conversation, item, format, data}).arguments().at(0).toUInt();
  }
  // "(no data)" when the server gave none.
  std::string Request(uint conversation, const QString& item) {
    // The reply is a flag followed by the text, and the text is read only when the flag is true.
    const QList<QVariant> reply = Call("Request", {conversation, item, "CF_TEXT"}).arguments();
    return reply.at(0).toBool() ? reply.at(1).toString().toStdString() : "(no data)";
  }

  QDBusConnection& connection() { return connection_; }

 private:
  QDBusConnection connection_;
};

// The members are built in the order they are declared, and that order matters: the program needs
// the world, and the conversation needs both the running program and the client. The sample is
// written by the constructor's body, after the program has started, so it can only be opened from
// a test's body.
class DdeSystem : public testing::Test {
 protected:
  DdeSystem() {
    std::vector<std::uint32_t> counts;
    for (const int count : RoundedGaussians({{50, 2, 10000}, {100, 4, 1000}})) {
      counts.push_back(static_cast<std::uint32_t>(count));
    }
    std::ofstream(data / "s1.a.fcs", std::ios::binary) << FcsBuilder::ListModeOf(counts).Build();
  }

  std::string Execute(const std::string& command) {
    const uint answer = client.Execute(conversation, command);
    // A refusal stays readable in a failed expectation: kBusy gives "0x4000" and kNotProcessed
    // gives "0", since %#x puts no prefix before zero.
    return answer == kAcknowledged ? "ok" : Format("%#x", answer);
  }
  std::string Request(const std::string& item) {
    return client.Request(conversation, QString::fromStdString(item));
  }

  ProgramWorld world;
  Path data = world.Folder("data");
  Path reports = world.Folder("reports");
  RunningProgram program{world};
  DdeClient client{world.bus.Connect()};
  uint conversation = client.Connect();
};

TEST_F(DdeSystem, TakesPokedHistogramsOfTheLengthTheyDeclare) {
  ASSERT_NE(conversation, 0U);
  EXPECT_EQ(client.Connect("SYSTEM"), 0U);

  // The second word declares the number of channels, and the channels follow the four leading
  // words: 256 of them at 10 each make the 2560.00 expected below.
  const QByteArray tens = Words({0, 256, 1, 1}, 10, 256);
  EXPECT_EQ(client.Poke(conversation, "DATA", tens, "CF_TEXT"), kNotProcessed);
  ASSERT_EQ(client.Poke(conversation, "DATA", tens), kAcknowledged);
  EXPECT_EQ(Request("S[0,9999]"), "2560.00");
  EXPECT_EQ(Request("[$SAMPLE]"), "Data received via DDE");
  // One word short, so that 255 channels follow a header that declares 256. The total asked for
  // after the refusals shows that they left the earlier histogram in place.
  EXPECT_EQ(client.Poke(conversation, "DATA", tens.left(tens.size() - 2)), kNotProcessed);
  EXPECT_EQ(client.Poke(conversation, "NOSUCH", tens), kNotProcessed);
  EXPECT_EQ(Request("S[0,9999]"), "2560.00");

  ASSERT_EQ(client.Poke(conversation, "DATA", Words({0, 4, 1, 0, 10, 20, 30, 40})), kAcknowledged);
  EXPECT_EQ(Request("S[0,9999]"), "100.00");
  EXPECT_EQ(Request("[$P1N]"), "DNA_DDE_DATA");
  EXPECT_EQ(Request("[FILE]"), "DDE_DATA");
  // The length is right here, and only the third word differs from the poke accepted above. Had it
  // been taken, the total would be 4.00.
  EXPECT_EQ(client.Poke(conversation, "DATA", Words({0, 4, 2, 0, 1, 1, 1, 1})), kNotProcessed);
  EXPECT_EQ(Request("S[0,9999]"), "100.00");

  // Names and values alternate, with a tab between each.
  EXPECT_EQ(client.Poke(conversation, "KEYWORDS", QByteArray("FILE\tTube 7.fcs\tOPERATOR\tJ. Doe")),
            kAcknowledged);
  EXPECT_EQ(Request("[FILE];\"/\";[OPERATOR]"), "Tube 7.fcs/J. Doe");

  // Conversations are their openers'.
  DdeClient other(world.bus.Connect());
  // The conversation's number is valid, but it comes over another connection.
  EXPECT_EQ(other.Poke(conversation, "DATA", tens), kNotProcessed);
  EXPECT_EQ(other.Request(conversation, "S[0,9999]"), "(no data)");
}

TEST_F(DdeSystem, RunsEveryExecuteCommand) {
  EXPECT_EQ(Execute("[SetDataPath(" + data.native() + "/)]"), "ok");
  EXPECT_EQ(Execute("[LOADFILE(s1.a.fcs)]"), "ok");
  EXPECT_EQ(Request("[FILE]"), "s1.a.fcs");
  EXPECT_EQ(Execute("[OPENDATA(\"s1.a.fcs\")]"), "ok");
  EXPECT_EQ(Execute("[AUTOANALYSIS]"), "ok");
  EXPECT_EQ(Request("[ANALYSIS]"), "Automatic analysis");
  // Kept as text to compare with: fitting without debris must change it, and switching debris on
  // again must bring back exactly the same.
  const std::string automatic = Request("[DV_RCS]");
  EXPECT_EQ(Execute("[SETPROPERTY(AutoDebris=Off)]"), "ok");
  EXPECT_EQ(Execute("[FIT]"), "ok");
  const std::string without_debris = Request("[DV_RCS]");
  EXPECT_NE(without_debris, automatic);
  EXPECT_EQ(Execute("[SETPROPERTY(AutoDebris=On)]"), "ok");
  EXPECT_EQ(Execute("[EXECUTEMODEL]"), "ok");
  EXPECT_EQ(Request("[DV_RCS]"), automatic);

  EXPECT_EQ(Execute("[LOADMODEL(any)]"), "ok");
  EXPECT_EQ(Execute("[ECHO(OFF)]"), "ok");
  EXPECT_EQ(Execute("[UPDATE]"), "ok");
  // SetUpdate answers with the state before the call. Passing false also keeps redrawing off, so
  // that the ECHO that follows has something to switch on.
  EXPECT_FALSE(program.Document<bool>("SetUpdate", false)) << "UPDATE leaves redrawing off";
  EXPECT_EQ(Execute("[ECHO]"), "ok");
  EXPECT_TRUE(program.Document<bool>("SetUpdate", true));
  EXPECT_EQ(Execute("[COPY(Graph)]"), "ok");
  EXPECT_EQ(Execute("[PASTE]"), "ok");
  EXPECT_EQ(Execute("[PRINTMODEL]"), "ok");
  // An unknown command behind a known one does not spoil the answer, while one sent alone is
  // refused further down.
  EXPECT_EQ(Execute("[PRINT][NOSUCH]"), "ok");

  EXPECT_EQ(Execute("[SETMACROPATH(\"" + reports.native() + "\")]"), "ok");
  EXPECT_EQ(Execute("[SETREPORTPATH(\"" + reports.native() + "\")]"), "ok");
  // The quotes let the name hold parentheses of its own.
  EXPECT_EQ(Execute("[SAVEREPORT(\"Tube (7) of O'Brien.dvx\")]"), "ok");
  ASSERT_TRUE(FileExists(reports / "Tube (7) of O'Brien.dvx"));
  EXPECT_EQ(Execute("[OPENDATA(missing.fcs)]"), "ok") << "failures are acknowledged";
  // The failed open has left no data behind, so the result that returns below must come from the
  // saved report.
  EXPECT_EQ(Request("S[0,9999]"), "0.00");
  EXPECT_EQ(Execute("[OPENREPORT(\"" + (reports / "Tube (7) of O'Brien.dvx").native() + "\")]"),
            "ok");
  EXPECT_EQ(Request("[DV_RCS]"), automatic);
  EXPECT_EQ(Execute("[EXECUTEMACRO(/nonexistent.dvx)]"), "ok");
  EXPECT_EQ(Execute("[NOSUCH(x)]"), "0");
  EXPECT_EQ(Execute("[OPENDATA (s1.a.fcs)]"), "0");

  // A request is the whole of its text.
  const std::string long_equation = "1" + std::string(200, ' ') + "+1";
  // If the text were cut within the blanks, the answer would be that of "1".
  EXPECT_EQ(Request(long_equation), Request("2"));

  program.Document("Quit");
  EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput();
  EXPECT_THAT(program.ErrorOutput(), HasSubstr("no printer"));
}

// What reaches the program while a fit runs is answered before the fit is, and must be refused as
// busy. Whether a call gets in depends on how soon the bus hands it over after the fit's own, so
// the fit is started again until one has.
TEST_F(DdeSystem, AnswersBusyWhileItFits) {
  const std::string open = "[OPENDATA(" + (data / "s1.a.fcs").native() + ")]";
  ASSERT_EQ(Execute(open), "ok");
  const std::string total = Request("S[0,9999]");
  ASSERT_NE(total, "0.00");
  const uint second = client.Connect();
  const QByteArray other_histogram = Words({0, 4, 1, 0, 10, 20, 30, 40});

  int answered_during_a_fit = 0;
  for (int attempt = 0; attempt < 50 && answered_during_a_fit == 0; ++attempt) {
    // A poke answered after the fit has replaced the histogram, so each attempt needs the file
    // opened afresh.
    ASSERT_EQ(Execute(open), "ok");
    struct Sent {
      const char* name;
      QDBusPendingCall call;
    };
    // None of these waits for its reply, so all four are under way together. The checks below pick
    // them by index, so their order must stay.
    std::vector<Sent> sent{
        {"fit", client.CallLater("Execute", {conversation, "[AUTOANALYSIS]"})},
        {"poke", client.CallLater("Poke", {second, "DATA", "KMRDATA", other_histogram})},
        {"request", client.CallLater("Request", {second, "S[0,9999]", "CF_TEXT"})},
        {"print", client.CallLater("Execute", {second, "[PRINT]"})}};
    std::vector<std::string> answered;
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> watchers;
    for (const Sent& call : sent) {
      watchers.push_back(std::make_unique<QDBusPendingCallWatcher>(call.call));
      // The names are collected in the order the replies arrive, so those ahead of "fit" were
      // answered while it ran.
      QObject::connect(watchers.back().get(), &QDBusPendingCallWatcher::finished,
                       [&answered, name = call.name] { answered.emplace_back(name); });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() == sent.size(); }, 120'000));
    for (const Sent& call : sent) {
      ASSERT_FALSE(call.call.isError()) << call.call.error().message().toStdString();
    }
    ASSERT_EQ(QDBusPendingReply<uint>(sent[0].call).value(), kAcknowledged);

    bool poke_refused = false;
    for (const std::string& name : answered) {
      if (name == "fit") break;
      ++answered_during_a_fit;
      if (name == "poke") {
        EXPECT_EQ(QDBusPendingReply<uint>(sent[1].call).value(), kBusy);
        poke_refused = true;
      } else if (name == "request") {
        // A request has no busy code to return; its refusal is the false flag.
        EXPECT_FALSE((QDBusPendingReply<bool, QString>(sent[2].call).argumentAt<0>()));
      } else {
        EXPECT_EQ(QDBusPendingReply<uint>(sent[3].call).value(), kBusy);
      }
    }
    // Only a refused poke must leave the sample and its analysis alone; one that came after the
    // fit was free to replace them.
    if (poke_refused) {
      EXPECT_EQ(Request("[ANALYSIS]"), "Automatic analysis");
      EXPECT_EQ(Request("S[0,9999]"), total) << "the histogram was replaced during the fit";
    }
  }
  EXPECT_GT(answered_during_a_fit, 0) << "no call reached the program while it fitted";
  // The same poke on the same conversation is taken once no fit is running.
  EXPECT_EQ(client.Poke(second, "DATA", other_histogram), kAcknowledged);
}

TEST_F(DdeSystem, AClientThatLeavesWithEchoOffSwitchesRedrawingBackOn) {
  // A connection of its own can be dropped without ending the fixture's conversation.
  DdeClient leaving(world.bus.Connect());
  ASSERT_EQ(leaving.Execute(leaving.Connect(), "[ECHO(FALSE)]"), kAcknowledged);
  EXPECT_FALSE(program.Document<bool>("SetUpdate", false));
  PrivateBus::Disconnect(leaving.connection());
  // Every poll switches redrawing off again, so a true answer can only come from the server
  // noticing that the client has left.
  EXPECT_TRUE(QTest::qWaitFor([&] { return program.Document<bool>("SetUpdate", false); }, 10'000));

  // Ending the conversation does the same.
  ASSERT_EQ(Execute("[ECHO(OFF)]"), "ok");
  // The call returns with the server's reply, so a single check is enough here.
  client.Call("Disconnect", {conversation});
  EXPECT_TRUE(program.Document<bool>("SetUpdate", true));
}

}  // namespace
}  // namespace dravex
