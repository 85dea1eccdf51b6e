// Object-tree files: the stored form of a container, and a root reading and writing its own file.

#include "objectmodel/links/smart_all_links.h"
#include "objectmodel/tree/brilliant_object.h"
#include "objectmodel/tree/smart_object.h"
#include "objectmodel/utilities/utilities.h"
#include "platform/host/host.h"
#include "platform/scoped_value.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

// Schema 1 adds the flag that Serialize handles after the children; for a file with a lower number
// that flag is not looked for.
constexpr int kSchema = 1;

bool is_reading_file = false;
bool is_drawing_enabled = true;

void ShowProgress(std::string_view text) {
  if (CRootBrilliant* root = CRootBrilliant::Current()) root->SetStatusText(text);
}

void ReportUnreadableFile(const std::string& text) {
  Host().prompts.Tell({.text = text, .icon = MessageIcon::kError});
}

// Proposes the folder and name that RememberFile stored. Without a stored name the object's own
// name is offered, and without a filter property the request keeps its default one.
std::optional<Path> ChooseFileOf(CSmartObject& root, FileRequest::Mode mode) {
  FileRequest request{.mode = mode};
  const bool saving = mode == FileRequest::Mode::kSave;
  request.title = (saving ? "Save " : "Open ") + root.GetName();
  request.folder = root.GetStringProperty(property::kSmartFilePath);
  request.file_name = root.GetStringProperty(property::kSmartFileName, root.GetName());
  request.filter = root.GetStringProperty(property::kSmartFilterStr, request.filter);
  if (saving) request.default_extension = root.GetStringProperty(property::kSmartFileType);
  return Host().prompts.ChooseFile(request);
}

void RememberFile(CSmartObject& root, const Path& path) {
  root.SetString(property::kSmartFileName, path.filename().native());
  root.SetString(property::kSmartFilePath, WithTrailingSlash(path.parent_path()));
}

}  // namespace

bool IsReadingObjectFile() { return is_reading_file; }

bool IsDrawingEnabled() { return is_drawing_enabled; }

void CSmartObject::Serialize(Archive& archive) {
  // Both are taken before the base class is read, since reading may replace them and the flag at
  // the end can ask for the old values.
  const std::string file_type = GetStringProperty(property::kSmartFileType);
  const std::string filter = GetStringProperty(property::kSmartFilterStr);
  CDumbObject::Serialize(archive);
  if (CRootBrilliant* root = CRootBrilliant::Current(); root && archive.IsReading()) {
    root->SetStatusText("Reading from disk: " + GetName());
    root->UpdateStatusPanes();
  }

  const int schema = archive.Version16(kSchema, 0);
  // The property is looked up after the base class has been read, and it decides whether a child
  // list is expected in the stream at all. The answer must therefore be the same as it was at
  // writing, or the rest is read out of step.
  if (GetFlagProperty(property::kReplaceChildren, true)) SerializeChildren(archive);

  bool restore_file_type = false;
  // Writing stores false here. A file that carries true leaves the object with the type and filter
  // it had before, unless both were empty.
  if (schema >= 1) archive.Flag(restore_file_type);
  if (restore_file_type && !(file_type.empty() && filter.empty())) {
    SetString(property::kSmartFileType, file_type);
    SetString(property::kSmartFilterStr, filter);
  }
}

void CSmartObject::SerializeChildren(Archive& archive) {
  // The old children go before the list flag is read, so a file with no list leaves the container
  // empty.
  if (archive.IsReading()) DeleteChildList();
  archive.Version16(0, 0);
  archive.Flag(has_child_list_);
  if (!has_child_list_) return;
  if (!archive.IsReading()) return archive.Objects(children_);

  std::vector<std::unique_ptr<CDumbObject>> read;
  archive.Objects(read);
  // Children are adopted one at a time, so OnChildAdded runs for one while the later ones are
  // still to come. The reference is taken first because the move empties `child`.
  for (std::unique_ptr<CDumbObject>& child : read) {
    CDumbObject& added = *child;
    Adopt(std::move(child));
    OnChildAdded(added);
  }
}

bool CSmartObject::WriteToFile(const Path& path) {
  if (path.empty()) return false;
  const auto report_write_error = [&](const std::exception& error) {
    Host().prompts.Tell(
        {Format("An error occurred writing \"%s\" to disk: %s", path, error.what())});
  };
  try {
    const WaitCursor wait;
    // The whole tree is serialized in memory first, so an ArchiveError leaves the file on disk as
    // it was.
    Archive archive = Archive::ForWriting();
    Serialize(archive);
    ReplaceFile(path, archive.Written());
    return true;
  } catch (const FileError& error) {
    if (error.step() == FileError::Step::kOpen) {
      ReportUnwritableFile(path, error.reason());
    } else {
      report_write_error(error);
    }
  } catch (const ArchiveError& error) {
    report_write_error(error);
  }
  return false;
}

bool CSmartObject::ReadFromFile(const Path& path) {
  if (path.empty()) return false;
  const std::optional<Bytes> bytes = TryReadFile(path);
  if (!bytes || bytes->empty()) {
    ReportUnreadableFile("File could not be opened.");
    return false;
  }

  const WaitCursor wait;
  const TimerPause pause(CRootBrilliant::Current());
  std::optional<std::string> failure;
  {
    // The block ends before the messages below, so drawing is enabled again while the user reads
    // an error. Links are resolved inside it, after a failed merge too.
    const ScopedValue no_drawing(is_drawing_enabled, false);
    ShowProgress("Preparing System...");
    failure = MergeFile(*bytes, path);
    if (CSmartAllLinks* collector = CSmartAllLinks::Collector()) collector->ResolveLinks();
  }
  if (failure) ReportUnreadableFile(*failure);
  ShowProgress("Done.");
  return !failure;
}

// The file goes into a fresh object first, so that a failure leaves this one untouched.
std::optional<std::string> CSmartObject::MergeFile(ByteView bytes, const Path& path) {
  // Declared outside the try block because the class check needs the object even after reading has
  // thrown.
  std::unique_ptr<CDumbObject> fresh;
  bool is_sound = true;
  try {
    // Ends with the try block: IsReadingObjectFile is true during IsCompleteAfterReading, but no
    // longer during CopyFrom.
    const ScopedValue reading(is_reading_file, true);
    fresh = CreateNew();
    Archive archive = Archive::ForReading(bytes);
    fresh->Serialize(archive);
    is_sound = dynamic_cast<CSmartObject&>(*fresh).IsCompleteAfterReading();
  } catch (const ArchiveError&) {
    is_sound = false;
  }

  // A file of another class rarely reads to its end, but its class says more than that error.
  if (fresh->stored_class_id_.value_or(GetClassId()) != GetClassId()) {
    return Format("Reading has been cancelled because '%s' is not a '%s' object.", path, GetName());
  }
  // A file that gave no class number passed the test above, so its reading error is reported here.
  if (!is_sound) {
    return Format("Reading has been cancelled because an error was encountered reading '%s'.",
                  path);
  }
  ShowProgress("Updating the system...");
  CopyFrom(*fresh);
  return std::nullopt;
}

bool CSmartObject::OpenWithDialog() {
  const std::optional<Path> path = ChooseFileOf(*this, FileRequest::Mode::kOpen);
  if (!path) return false;
  const bool was_read = ReadFromFile(*path);
  // Comes after reading, because the merge may bring in the name and folder stored in the file.
  // The choice is remembered even when reading failed.
  RememberFile(*this, *path);
  return was_read;
}

bool CSmartObject::SaveWithDialog() {
  const std::optional<Path> path = ChooseFileOf(*this, FileRequest::Mode::kSave);
  if (!path) return false;
  // Comes before writing, so that the file itself holds its new name and folder.
  RememberFile(*this, *path);
  return WriteToFile(*path);
}

}  // namespace dravex
