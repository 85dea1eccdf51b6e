/*
 * Fills one histogram by one of three routes: counting list-mode events, copying a stored
 * histogram, or parsing a text of counts. First readings and re-gating both pass through ReadFile,
 * which drops the old counts, lets ReadContents pick the route, closes the file, and then
 * announces the new counts or clears what is left. The mode can be tested only after ReadDataset,
 * which loads the keywords it depends on. Both ready-made routes end in StoreCounts, where a
 * reduction to 256 channels may follow. The user's choices stay in members, so that re-gating can
 * repeat them without questions.
 */
#include "datafiles/fm1p.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "datafiles/list_mode/binary_value.h"
#include "platform/host/host.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

constexpr int kCountListBits = 16;  // What the keywords of a count list say; 32 are kept.

// One of the ready-made histograms that follow each other in a DATA segment.
struct StoredHistogram {
  std::string name;
  std::uint32_t channels = 0;
  int bits = 0;
  std::uint64_t offset = 0;

  std::size_t Width() const { return static_cast<std::size_t>(bits / 8); }
  std::uint64_t Length() const { return std::uint64_t{channels} * Width(); }
  std::uint64_t End() const { return offset + Length(); }
};

// The first parameter without a range or a bit count ends the list, so a gap in the numbering
// hides what follows. Offsets are bytes from the start of the DATA segment: after 1024 channels of
// 16 bits, the second histogram begins at 2048.
std::vector<StoredHistogram> ListHistograms(const CFM& file) {
  constexpr int kMaxBits = 128;  // Keeps the sum of the lengths from overflowing.
  std::vector<StoredHistogram> histograms;
  for (int parameter = 0;; ++parameter) {
    const auto channels = file.GetParameterRange(parameter);
    const auto bits = file.GetParameterKeyword(parameter, 'B');
    if (!channels || !bits) return histograms;
    histograms.push_back({.name = file.GetParameterKeyword(parameter, 'N').value_or(""),
                          .channels = *channels,
                          .bits = std::clamp(StrToInt(*bits), 0, kMaxBits),
                          .offset = histograms.empty() ? 0 : histograms.back().End()});
  }
}

OpenResult FailHistogram(std::string text, std::string title = "Error") {
  Host().prompts.Tell({.text = std::move(text), .title = std::move(title)});
  return OpenResult::kBadHistogram;
}

}  // namespace

// The list-mode part works on histogram_, which is declared before it and therefore already exists
// here. The callback leads a request for re-gating back to this object.
CFM1P::CFM1P(ListModeDialogs& dialogs, const GatePlotFactory& make_gate_plot)
    : list_mode_(*this, histogram_, dialogs, make_gate_plot, [this] { Regate(); }) {}

void CFM1P::Serialize(Archive& archive) {
  CFM::Serialize(archive);
  const int version = archive.Version(2, 1);
  archive.UInt16(channel_count_);
  archive.UInt16(bits_per_channel_);
  archive.Flag(rebin_to_256_);
  if (version >= 2) {
    archive.Int32(dataset_index_);
  } else {
    // Older records hold no dataset index, so the next reading starts without a fixed choice.
    dataset_index_ = kAskForDataset;
  }
  histogram_.Serialize(archive);
  list_mode_.Serialize(archive);
}

OpenResult CFM1P::OpenDataFile(const Path& path, int resolution) {
  list_mode_.SetGateHistogramsBuilt(false);
  // Set here and not in ReadFile, because Regate passes the stored channel count as the resolution
  // and must keep the reduction that was chosen at opening.
  rebin_to_256_ = resolution == kStandardResolution;
  return ReadFile(path, resolution);
}

OpenResult CFM1P::ReadFile(const Path& path, int resolution) {
  list_mode_.SetGateGraphsDisplayed(false);
  histogram_.RemoveCounts();
  const OpenResult result = Open(path) ? ReadContents(resolution) : OpenResult::kCannotOpen;
  CloseDataFile();
  if (result == OpenResult::kOk) {
    // Path and channel map are settled before the notification, so that its receivers find the
    // finished record. SetCounts notifies nobody, which makes this call necessary for ready-made
    // counts.
    histogram_.set_source_path(this->path());
    histogram_.ApplyChannelMap();
    histogram_.NotifyDataReplaced();
  } else {
    // The name goes with the counts, so that no report names a file whose data are gone.
    list_mode_.SetGateGraphsDisplayed(false);
    histogram_.RemoveCounts();
    histogram_.set_source_path({});
  }
  return result;
}

OpenResult CFM1P::ReadContents(int resolution) {
  // A file that bears the FCS mark but has no readable dataset is damaged; one without the mark
  // may still be a plain text of counts.
  if (!ReadDataset(SelectDataset(dataset_index_))) {
    return HasFcsMark() ? OpenResult::kBadText : ReadCounts();
  }
  ReadAnalysis();
  if (IsListMode()) return ReadListMode(resolution);
  if (IsHistogramMode()) return ReadHistogram();
  return OpenResult::kUnsupported;
}

OpenResult CFM1P::ReadListMode(int resolution) {
  if (const OpenResult result = list_mode_.PrepareEvents(); result != OpenResult::kOk)
    return result;
  // A report stores the number of events in 32 bits. More is no sample but a file laid to keep
  // the program reading: a sparse file of 100 GB costs nothing to make.
  if (list_mode_.event_count() > INT32_MAX) {
    set_file_error(FileError(FileError::Step::kRead, path(), EFBIG));
    return OpenResult::kCannotOpen;
  }
  if (!list_mode_.ChooseParameter()) return OpenResult::kBadListMode;

  // The histogram gets no more channels than the parameter has values: a resolution of 1024 on a
  // range of 256 gives 256. The 65535 is what channel_count_ can hold.
  const std::int64_t most = std::min<std::int64_t>(list_mode_.AnalysisRange(), UINT16_MAX);
  channel_count_ = static_cast<std::uint16_t>(std::clamp<std::int64_t>(resolution, 1, most));
  // The grid and the gates must be ready before the events are counted into them.
  histogram_.SetSize(channel_count_);
  list_mode_.SetUpGates();
  if (!list_mode_.AccumulateHistograms(histogram_)) return OpenResult::kBadListMode;
  list_mode_.ClearDisabledGateHistograms();
  return OpenResult::kOk;
}

OpenResult CFM1P::ReadHistogram() {
  if (GetDataType() != "I") return OpenResult::kUnsupported;
  const std::optional<FileSegment> data = data_segment();
  if (!data) return OpenResult::kBadHistogram;
  if (BytesPresent(*data) == 0) return FailHistogram("Could not read selected file.", "File Error");

  const std::vector<StoredHistogram> histograms = ListHistograms(*this);
  if (histograms.empty()) return FailHistogram("Not 1P histogram");
  int parameter = 0;
  // The question is put only when the listed histograms fill the DATA segment exactly, as two of
  // 1024 channels with 16 bits do in 4096 bytes. Otherwise the first one is taken.
  if (histograms.size() > 1 && histograms.back().End() == data->length) {
    std::vector<std::string> names(histograms.size());
    std::ranges::transform(histograms, names.begin(), &StoredHistogram::name);
    parameter = ChooseHistogramParameter(std::move(names));
  }

  const StoredHistogram& chosen = histograms[static_cast<std::size_t>(parameter)];
  if (chosen.channels == 0) return FailHistogram("Not 1P histogram");
  if ((chosen.bits != 16 && chosen.bits != 24 && chosen.bits != 32) ||
      chosen.channels > CData::kMaxChannels) {
    return OpenResult::kUnsupported;
  }
  // Compared with what the file really holds, since a segment may be declared longer than that.
  // With the limits above, the buffer stays within 65536 * 4 bytes.
  if (chosen.End() > BytesPresent(*data)) return FailHistogram("Not enough data in file");
  Bytes bytes(chosen.Length());
  if (!ReadAt(data->begin + chosen.offset, bytes)) return OpenResult::kBadHistogram;

  const bool big_endian = IsBigEndian();
  std::vector<CData::Count> counts(chosen.channels);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    counts[i] = ReadUnsigned(&bytes[i * chosen.Width()], chosen.Width(), big_endian);
  }
  StoreCounts(counts, chosen.bits);
  return OpenResult::kOk;
}

// A remembered index beyond the new list is drawn to its end for the preselection: 5 among three
// names becomes 2, and the initial -1 becomes 0. Cancelling uses the preselected item without
// remembering it.
int CFM1P::ChooseHistogramParameter(std::vector<std::string> names) {
  if (GetSuppressPrompts() && IsIndexOf(names, last_histogram_parameter_)) {
    return last_histogram_parameter_;
  }
  Choice choice{.title = "Choose histogram for " + title(),
                .prompt = "Please choose a histogram to analyze.",
                .items = std::move(names)};
  choice.preselected = std::clamp(last_histogram_parameter_, 0, SizeOf(choice.items) - 1);
  const std::optional<int> chosen = Host().prompts.ChooseItem(choice);
  if (!chosen) return choice.preselected;
  last_histogram_parameter_ = IsIndexOf(choice.items, *chosen) ? *chosen : 0;
  return last_histogram_parameter_;
}

OpenResult CFM1P::ReadCounts() {
  auto [counts, has_letters] = ReadCountList(CData::kMaxChannels);
  if (file_error()) return OpenResult::kCannotOpen;
  if (counts.empty()) return OpenResult::kNotValid;
  // An instrument's file whose beginning is lost still has digits here and there, but no counts.
  const bool named_as_fcs = MatchesPattern(title(), "*.fcs") || MatchesPattern(title(), "*.lmd");
  if (named_as_fcs && has_letters) return OpenResult::kBadText;
  // Reading stops at the first count beyond the limit, so one count too many is enough to
  // recognise a list that is too long.
  if (SizeOf(counts) > CData::kMaxChannels) return OpenResult::kBadHistogram;
  constexpr std::size_t kStep = kStandardResolution;
  // Rounds up to whole blocks of 256 and fills with zeros, so 300 counts become 512 channels,
  // which the reduction can then divide.
  counts.resize((counts.size() + kStep - 1) / kStep * kStep);
  StoreCounts(counts, kCountListBits);

  // The rest of the program sees a file with one ready-made histogram.
  SetKeyword("$PAR", "1");
  SetKeyword("$MODE", "U");
  SetKeyword("$P1B", Format("%d", kCountListBits));
  return OpenResult::kOk;
}

void CFM1P::StoreCounts(std::span<const CData::Count> counts, int bits) {
  // Taken before the reduction: 1024 counts are recorded as 1024 even when the histogram ends with
  // 256 channels.
  channel_count_ = static_cast<std::uint16_t>(std::min<std::size_t>(counts.size(), UINT16_MAX));
  bits_per_channel_ = static_cast<std::uint16_t>(bits);
  histogram_.SetCounts(counts);
  if (rebin_to_256_) RebinTo256();
}

bool CFM1P::RebinTo256() {
  const int channels = histogram_.channels();
  // 1024 channels pass and shrink by four, while 256 and 300 are left alone. The last test refuses
  // a grid that lacks some of its counts.
  if (channels <= kStandardResolution || channels % kStandardResolution != 0 ||
      histogram_.size() != channels) {
    return false;
  }
  histogram_.ReduceTo(kStandardResolution);
  return true;
}

// A file that fails the check leaves the histogram and keywords as they were. After that, ReadFile
// replaces them, and a failure there closes the object and clears its keywords. The handler runs
// in both of these later cases, because the old counts are gone either way.
void CFM1P::Regate() {
  StatusTexts& status = Host().status;
  status.SetPaneText(StatusTexts::kMessagePane, "Re-gating listmode file...");
  OpenResult result = CheckFileForRegating();
  const bool readable = result == OpenResult::kOk;
  if (readable) {
    const WaitCursor wait;
    // The previous setting is restored, not simply cleared, as it may have been on before.
    const bool suppressed = GetSuppressPrompts();
    SetSuppressPrompts(true);
    result = ReadFile(Path(path()), channel_count_);
    SetSuppressPrompts(suppressed);
    if (result != OpenResult::kOk) Close(true);
  }
  status.SetPaneText(StatusTexts::kMessagePane, result == OpenResult::kOk ? "Done" : "");
  if (result != OpenResult::kOk) ShowReadError(result, file_error());
  if (readable && regated_) regated_();
}

// A report may be opened long after its data file was moved or damaged, and is then all that is
// left of it. So a second reader tries the file before anything is given up.
OpenResult CFM1P::CheckFileForRegating() {
  // Open forgets the keywords even when it fails, so trying the file on this object would lose
  // them.
  CFM trial;
  if (!trial.Open(path())) {
    set_file_error(trial.file_error());
    return OpenResult::kCannotOpen;
  }
  if (!trial.HasFcsMark()) return OpenResult::kNotValid;
  // The index is passed by reference, so a dataset settled on here is the one that ReadContents
  // asks for next.
  if (!trial.ReadDataset(trial.SelectDataset(dataset_index_))) return OpenResult::kBadText;
  return trial.IsListMode() ? DescribeEvents(trial).result : OpenResult::kBadListMode;
}

}  // namespace dravex
