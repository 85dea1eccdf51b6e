#include "app/settings/smart_log.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include "objectmodel/tree/object_editor.h"
#include "objectmodel/utilities/string_tokenizer.h"
#include "objectmodel/utilities/utilities.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "propertyui/pages/edit_property_dlg_base.h"

namespace dravex {
namespace {

const TreeClassRegistration<CSmartLogEntry> kEntryRegistration;
const TreeClassRegistration<CSmartLog> kLogRegistration;

// Each is a property, a key in the profile and a row of the page.
struct Setting {
  const char* name;
  int fallback;
  int minimum;
  int maximum;
};
constexpr Setting kMaxLines{"MaxLines", 20, 10, 1000};
constexpr Setting kMaxChars{"MaxChars", 80, 60, 100};

constexpr const char* kLogActive = "LogActive";
constexpr const char* kActiveKey = "Active";
constexpr const char* kSaveRow = "Save preferences";

struct Column {
  const char* property;
  const char* title;
};
constexpr std::array<Column, 4> kColumns = {{{"LogTime", "Time"},
                                             {"LogDate", "Date"},
                                             {"LogDescription", "Description"},
                                             {"LogMemory", "Used Memory (Megs)"}}};

constexpr int kMemoryWidth = 9;
constexpr int kBytesBesideText = 31;  // Time, date, memory, three tabs, CR and LF.

constexpr const char* kNotOpened = "Log file could not be opened: %s";
constexpr const char* kIoProblem = "Log file I/O problem: %s";

int ValueOf(const CSmartProperties& log, const Setting& setting) {
  return std::clamp(log.GetIntProperty(setting.name, setting.fallback), setting.minimum,
                    setting.maximum);
}

std::string FitToWidth(int width, std::string_view text) {
  std::string field = EncodeStoredText(Truncate(text, width));
  field.resize(width, ' ');
  return field;
}

// The virtual memory in use: all that the program has mapped (the total of its address space less
// what is still available to it), as the first number of the system's file gives it in pages. The
// file is opened once, since a log line must cost little and the file gives the numbers of the
// moment at every read. Where it gives nothing (no /proc), the memory that the heap hands out
// stands in.
double VirtualMemoryInUseMegabytes() {
  constexpr std::size_t kMostStatusBytes = 256;
  static const std::optional<InputFile> status = []() -> std::optional<InputFile> {
    try {
      return InputFile("/proc/self/statm");
    } catch (const FileError&) {
      return std::nullopt;
    }
  }();
  std::string numbers;
  if (status) {
    try {
      Bytes bytes(kMostStatusBytes);
      bytes.resize(status->ReadAt(0, bytes));
      numbers = AsChars(bytes);
    } catch (const FileError&) {
      numbers.clear();
    }
  }
  CStringTokenizer pages(numbers, " \n");
  const std::string mapped_pages = pages.NextToken();
  if (mapped_pages.empty()) {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
  }
  return StrToDouble(mapped_pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

}  // namespace

CSmartLog::CSmartLog() { SetDefaults(); }

CSmartLog::CSmartLog(std::string_view name, std::string_view description)
    : TreeClass(name, description) {
  SetDefaults();
  LoadSettings();
  if (!GetLogSink()) SetLogSink(this);
}

CSmartLog::~CSmartLog() {
  if (GetLogSink() == this) SetLogSink(nullptr);
}

void CSmartLog::SetDefaults() {
  constexpr int kNoImages = 2;
  SetFlag(property::kEditProperties, true);
  SetInt(property::kImageSize, kNoImages);
  ClearColumns();
  for (const Column& column : kColumns) AddColumn(column.property, column.title);
}

int CSmartLog::MaxLines() const { return ValueOf(*this, kMaxLines); }

int CSmartLog::MaxChars() const { return ValueOf(*this, kMaxChars); }

// The name can come from a file, and must not lead out of the folder.
Path CSmartLog::GetFilePath() const {
  return Host().folders.data / Path(GetName() + ".log").filename();
}

std::string CSmartLog::FormatLogLine(std::string_view text) const {
  return Format("%s\t%s\t%s\r\n", FormatTime(Host().clock.Now(), "%H:%M:%S\t%d%b%Y"),
                FitToWidth(MaxChars() - kBytesBesideText, AsSingleField(text)),
                FitToWidth(kMemoryWidth, Format("%0.4fM", VirtualMemoryInUseMegabytes())));
}

// A fit logs hundreds of steps, so the file is opened by the walk, which refuses another user's
// links, only when its name no longer leads to the file opened before (it was cleared, removed or
// replaced); the writes always go to the file that the walk opened. Null after saying why the file
// could not be opened or created.
UpdatableFile* CSmartLog::OpenFile(const Path& path) {
  struct stat status {};
  if (file_ && path == file_path_ && stat(path.c_str(), &status) == 0 &&
      FileIdentity{status.st_dev, status.st_ino} == file_->Identity()) {
    return &*file_;
  }
  file_.reset();
  try {
    file_.emplace(path, IfMissing::kFail);
  } catch (const FileError& error) {
    if (error.error_number() != ENOENT) {
      Fail(error);
      return nullptr;
    }
  }
  if (!file_) {
    try {
      file_.emplace(path, IfMissing::kCreate);
    } catch (const FileError& error) {
      Fail(error, "Log file could not be created: %s");
      return nullptr;
    }
  }
  file_path_ = path;
  return &*file_;
}

// The lines stand at fixed positions, so a line costs the log's own lines, however large the file
// has grown beyond them: the new line goes first and the earlier ones move down by one, over the
// oldest. The file is never cut short. A write that fails leaves the file as far as it was
// written, and the next line goes on at the same positions.
bool CSmartLog::WriteEntry(std::string_view text) {
  if (!GetFlagProperty(kLogActive)) {
    file_.reset();
    return true;
  }
  const Path path = GetFilePath();
  UpdatableFile* file = OpenFile(path);
  if (!file) return false;

  try {
    // The earlier lines that move, as far as they are whole: a line cut short ends the log.
    const std::size_t width = MaxChars();
    Bytes earlier(static_cast<std::size_t>(MaxLines()) * width);
    earlier.resize(file->ReadAt(0, earlier) / width * width);
    std::string lines = FormatLogLine(text);
    lines += AsChars(earlier);
    file->WriteAt(0, AsBytes(lines));
  } catch (const FileError& error) {
    file_.reset();
    return Fail(error, kIoProblem);
  }
  failure_shown_ = false;
  return true;
}

// `problem` comes from the step that failed, unless given.
bool CSmartLog::Fail(const FileError& error, const char* problem) {
  if (!problem) problem = error.step() == FileError::Step::kOpen ? kNotOpened : kIoProblem;
  if (!std::exchange(failure_shown_, true)) Host().prompts.Tell({Format(problem, error.what())});
  return false;
}

void CSmartLog::ReadEntries() {
  RemoveAllChildren();
  if (!GetFlagProperty(kLogActive) || !FileExists(GetFilePath())) return;
  try {
    // The log holds the newest line and MaxLines before it. What lies beyond is not the program's,
    // and may be as large as any file.
    const std::size_t width = MaxChars();
    Bytes contents((static_cast<std::size_t>(MaxLines()) + 1) * width);
    contents.resize(InputFile(GetFilePath()).ReadAt(0, contents));
    for (std::size_t start = 0; start + width <= contents.size(); start += width) {
      CStringTokenizer fields(DecodeStoredText(AsChars(contents).substr(start, width)), "\t\r\n");
      CSmartLogEntry& entry = *AddChild(std::make_unique<CSmartLogEntry>());
      for (const Column& column : kColumns)
        entry.SetString(column.property, Trim(fields.NextToken()));
    }
  } catch (const FileError& error) {
    Host().prompts.Tell({Format(kNotOpened, error.what())});
  }
}

bool CSmartLog::DeleteFile() {
  failure_shown_ = false;
  file_.reset();
  try {
    RemoveFile(GetFilePath());
  } catch (const FileError& error) {
    return Fail(error, kIoProblem);
  }
  RemoveAllChildren();
  return true;
}

void CSmartLog::ClearLog() {
  if (!DeleteFile()) return;
  Host().prompts.Tell(
      {.text = "The log files has been successfully cleared.", .icon = MessageIcon::kInformation});
}

bool CSmartLog::Edit(ObjectEditor& editor) {
  ReadEntries();
  const bool confirmed = editor.ShowChildren(*this);
  RemoveAllChildren();
  return confirmed;
}

void CSmartLog::FillPropertyDialog(CEditPropertyDlgBase& dialog) {
  dialog.AddBoolRow(kActiveKey, "Activate/de-activate the component", GetFlagProperty(kLogActive));
  dialog.AddIntRow(kMaxLines.name, "Maximum lines in log", MaxLines(), kMaxLines.minimum,
                   kMaxLines.maximum);
  dialog.AddIntRow(kMaxChars.name, "Number characters wide", MaxChars(), kMaxChars.minimum,
                   kMaxChars.maximum);
  dialog.AddHeadingRow("Actions");
  dialog.AddButtonRow("ClearLog", "Clear all log entries.", "Clear", [this] { ClearLog(); });
  if (GetOwner()) return;
  dialog.AddHeadingRow();
  dialog.AddBoolRow(kSaveRow, "Use these settings each time program starts.", true);
}

bool CSmartLog::ValidatePropertyDialog(CEditPropertyDlgBase& dialog) {
  const std::pair old_shape(MaxLines(), MaxChars());
  SetFlag(kLogActive, dialog.GetBoolRow(kActiveKey));
  for (const Setting& setting : {kMaxLines, kMaxChars}) {
    SetInt(setting.name, dialog.GetIntRow(setting.name));
  }
  if (dialog.GetBoolRow(kSaveRow)) SaveSettings();
  if (std::pair(MaxLines(), MaxChars()) != old_shape && DeleteFile()) {
    Host().prompts.Tell({"Log params changed.  Log file is deleted."});
  }
  return true;
}

bool CSmartLog::SaveOwnSettings(Profile& profile, const std::string& section) {
  profile.WriteInt(section, kActiveKey, GetIntProperty(kLogActive));
  for (const Setting& setting : {kMaxLines, kMaxChars}) {
    profile.WriteInt(section, setting.name, ValueOf(*this, setting));
  }
  return true;
}

bool CSmartLog::LoadOwnSettings(Profile& profile, const std::string& section) {
  SetInt(kLogActive, profile.GetInt(section, kActiveKey, GetIntProperty(kLogActive)));
  for (const Setting& setting : {kMaxLines, kMaxChars}) {
    SetInt(setting.name, profile.GetInt(section, setting.name, ValueOf(*this, setting)));
  }
  return true;
}

}  // namespace dravex
