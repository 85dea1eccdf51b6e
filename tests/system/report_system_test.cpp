// The real program, from the login to a report that is saved and printed as a PDF file.
#include <gmock/gmock.h>

#include <cstdio>
#include <memory>

#include "support/curves.h"
#include "support/desktop_session.h"
#include "support/fcs_builder.h"
#include "support/test_host.h"

namespace dravex {
namespace {

using namespace std::chrono_literals;

std::string TextOfPdf(const Path& file) {
  std::string text;
  const std::string command = "pdftotext '" + file.native() + "' -";
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return text;
  for (int letter = 0; (letter = fgetc(pipe.get())) != EOF;) text += static_cast<char>(letter);
  return text;
}

// The text of the PDF file that the print dialog writes into `home`, once it has text; empty when
// none has come in time.
std::string PrintedText(const Path& home) {
  std::string text;
  WaitUntil(
      [&] {
        for (const auto& entry : std::filesystem::directory_iterator(home)) {
          if (entry.path().extension() == ".pdf") text = TextOfPdf(entry.path());
        }
        return !text.empty();
      },
      30s);
  return text;
}

// Prints through the print dialog, which offers a file named after the report in the home folder.
std::string PrintToPdf(DesktopSession& session, const Path& home) {
  session.Keys("ctrl+p");
  if (!session.WaitForWindow("Print")) return {};
  session.Keys("Return");
  return PrintedText(home);
}

TEST(ReportSystemTest, AUserLogsInAnalysesAListModeFileAndSavesAndPrintsTheReport) {
  const TemporaryFolder home;
  const TemporaryFolder data;
  const std::vector<int> counts = RoundedGaussians({{50, 2, 10000}, {100, 4, 1500}});
  data.Write("sample.fcs", FcsBuilder::ListModeOf({counts.begin(), counts.end()}).Build());

  DesktopSession session(home.path());
  session.StartProgram(DRAVEX_PROGRAM, data.path());
  ASSERT_TRUE(session.LogInAndOpenTheFirstDataFile());
  // A list-mode file asks which parameter is the DNA content; the file's own choice is preselected.
  ASSERT_TRUE(session.WaitForWindow("Choose Parameter For Analysis")) << session.WindowTitles();
  session.Screenshot("system_parameter");
  session.Keys("Return");
  ASSERT_TRUE(session.WaitForWindow("Define Gates")) << session.WindowTitles();
  session.Screenshot("system_gates");
  session.Keys("Return");
  session.Screenshot("system_opened");
  ASSERT_TRUE(session.WaitForWindow("Untitled* - Dravex")) << session.WindowTitles();
  session.Keys("ctrl+a");
  // The report's tool palette floats beside the page once the fit is there; the window manager
  // may hand it the keyboard, as a user's click on the page would take it back.
  ASSERT_TRUE(session.WaitForWindow("Tools")) << session.WindowTitles();
  session.Screenshot("system_analysed");

  ASSERT_TRUE(session.Activate("Untitled* - Dravex")) << session.WindowTitles();
  session.Keys("ctrl+s");
  ASSERT_TRUE(session.WaitForWindow("Save Report")) << session.WindowTitles();
  session.Type("sample report");
  session.Keys("Return");
  ASSERT_TRUE(session.WaitForWindow("sample report.dvx - Dravex")) << session.WindowTitles();
  const std::string report = data.Read("sample report.dvx");
  ASSERT_GE(report.size(), 4U);
  EXPECT_EQ(report.substr(0, 4), std::string("\x03\0\0\0", 4));

  ASSERT_TRUE(session.Activate("sample report.dvx - Dravex")) << session.WindowTitles();
  session.Keys("ctrl+p");
  ASSERT_TRUE(session.WaitForWindow("Print")) << session.WindowTitles();
  session.Screenshot("system_print");
  session.Keys("Return");
  session.Screenshot("system_printed");
  const std::string printed = PrintedText(home.path());
  ASSERT_FALSE(printed.empty()) << "no PDF file with text came into " << home.path();
  EXPECT_THAT(printed, testing::HasSubstr("File analyzed: sample.fcs"));
  EXPECT_THAT(printed, testing::HasSubstr("Dip G1"));

  ASSERT_TRUE(session.Activate("sample report.dvx - Dravex")) << session.WindowTitles();
  ASSERT_TRUE(session.ChooseFromMenu("alt+f", "x"));
  EXPECT_TRUE(session.WaitForExit(30s)) << session.ProgramOutput();
}

TEST(ReportSystemTest, AKeywordsBlockAddedToABusyPageIsShownAndPrinted) {
  const TemporaryFolder home;
  const TemporaryFolder data;
  const std::vector<int> counts = RoundedGaussians({{50, 2, 10000}, {100, 4, 1500}});
  data.Write("sample.fcs",
             FcsBuilder::Histograms({"DNA"}).AddValues({counts.begin(), counts.end()}).Build());

  DesktopSession session(home.path());
  session.StartProgram(DRAVEX_PROGRAM, data.path());
  ASSERT_TRUE(session.LogInAndOpenTheFirstDataFile());
  ASSERT_TRUE(session.WaitForWindow("Untitled* - Dravex")) << session.WindowTitles();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(session.ChooseFromMenu("alt+t", "r"));
  ASSERT_TRUE(session.ChooseFromMenu("alt+t", "k"));
  ASSERT_TRUE(session.WaitForWindow("Keywords and Equations")) << session.WindowTitles();
  ASSERT_TRUE(session.Activate("Keywords and Equations")) << session.WindowTitles();
  // From the list of keywords past its Add button to the template.
  session.Keys("Tab");
  session.Keys("Tab");
  session.Type("Added block of keywords");
  session.Keys("Tab");
  session.Keys("Return");
  ASSERT_TRUE(session.Activate("Untitled* - Dravex")) << session.WindowTitles();
  session.Screenshot("keywords_on_a_busy_page");

  EXPECT_THAT(PrintToPdf(session, home.path()), testing::HasSubstr("Added block of keywords"));
  session.StopProgram();
}

}  // namespace
}  // namespace dravex
