#pragma once

#include <string>
#include <string_view>

#include "objectmodel/tree/configuration_base.h"
#include "platform/host/log.h"
#include "platform/storage/files.h"

namespace dravex {

// One line of the log, read back for viewing.
class CSmartLogEntry final : public TreeClass<CSmartLogEntry, CSmartObject> {
 public:
  static constexpr TreeClassInfo kClass{"CSmartLogEntry"};

  CSmartLogEntry() : TreeClass("LogEntry") {}
};

// A short record of the program's last steps, for finding out where something went wrong: lines of
// one width with time, date, text and memory in use, the newest first. It is off until switched on.
class CSmartLog final : public TreeClass<CSmartLog, CConfigurationBase>, public LogSink {
 public:
  static constexpr TreeClassInfo kClass{"CSmartLog"};

  CSmartLog();
  // Becomes the program log, unless there is one.
  CSmartLog(std::string_view name, std::string_view description);
  ~CSmartLog() override;

  void WriteLine(std::string_view text) override { WriteEntry(text); }
  // Also true while the log is off.
  bool WriteEntry(std::string_view text);
  // Makes the lines of the file its children.
  void ReadEntries();
  void ClearLog();
  Path GetFilePath() const;

  bool Edit(ObjectEditor& editor) override;
  void FillPropertyDialog(CEditPropertyDlgBase& dialog) override;
  bool ValidatePropertyDialog(CEditPropertyDlgBase& dialog) override;

 private:
  bool SaveOwnSettings(Profile& profile, const std::string& section) override;
  bool LoadOwnSettings(Profile& profile, const std::string& section) override;

  void SetDefaults();
  int MaxLines() const;
  int MaxChars() const;
  std::string FormatLogLine(std::string_view text) const;
  bool DeleteFile();
  bool Fail(const FileError& error, const char* problem = nullptr);

  // The file as the walk to its name opened it, kept between lines while the name leads to it.
  // Null after saying why it could not be opened or created.
  UpdatableFile* OpenFile(const Path& path);

  // A fit logs hundreds of steps, so a lasting failure is shown only once.
  bool failure_shown_ = false;
  std::optional<UpdatableFile> file_;
  Path file_path_;
};

}  // namespace dravex
