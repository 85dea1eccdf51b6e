#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "datafiles/data.h"
#include "datafiles/fm.h"
#include "datafiles/list_mode/fm_list_mode.h"
#include "datafiles/open_result.h"

namespace dravex {

// The document's data file: it turns list-mode events, a ready-made FCS histogram or a text of
// counts into the one-parameter histogram that is analysed.
//
// The histogram, the gates and their plots keep their addresses for the life of the object. The
// choices of dataset, parameter and gates carry over from file to file.
class CFM1P final : public CFM {
 public:
  static constexpr int kStandardResolution = 256;

  // `dialogs` must outlive the object.
  CFM1P(ListModeDialogs& dialogs, const GatePlotFactory& make_gate_plot);

  void Serialize(Archive& archive) override;

  // List-mode data get at most `resolution` channels. A ready-made histogram keeps its own, except
  // that a resolution of 256 reduces a multiple of 256. A failure leaves the histogram empty.
  OpenResult OpenDataFile(const Path& path, int resolution);

  // Reads the file again after a gate's region was changed, then calls the handler. When the file
  // has gone, the user is told and the data stay.
  void Regate();
  void set_regated_handler(std::function<void()> handler) { regated_ = std::move(handler); }

  // Reduces a histogram of 512, 768, 1024 ... channels to 256; false for any other.
  bool RebinTo256();

  CData& histogram() { return histogram_; }
  const CData& histogram() const { return histogram_; }
  CFMListMode& list_mode() { return list_mode_; }
  const CFMListMode& list_mode() const { return list_mode_; }
  // Gate 0, 1 or 2.
  CGateInfo& GetGate(int index) { return list_mode_.gate(index); }
  const CGateInfo& GetGate(int index) const { return list_mode_.gate(index); }

  // While set, a file like the previous one is read with the previous choices, without a question.
  bool GetSuppressPrompts() const { return list_mode_.suppress_prompts(); }
  void SetSuppressPrompts(bool suppress) { list_mode_.set_suppress_prompts(suppress); }

  // The dataset that is read without asking, from 0; or kAskForDataset.
  void set_dataset_index(int index) { dataset_index_ = index; }

  // Where other programs' file names are looked up. It is not stored.
  const std::string& data_folder() const { return data_folder_; }
  void set_data_folder(std::string folder) { data_folder_ = std::move(folder); }

 private:
  OpenResult ReadFile(const Path& path, int resolution);
  OpenResult ReadContents(int resolution);
  OpenResult ReadListMode(int resolution);
  OpenResult ReadHistogram();
  int ChooseHistogramParameter(std::vector<std::string> names);
  OpenResult ReadCounts();
  void StoreCounts(std::span<const CData::Count> counts, int bits);
  OpenResult CheckFileForRegating();

  CData histogram_;
  CFMListMode list_mode_;
  std::function<void()> regated_;
  std::string data_folder_;
  bool rebin_to_256_ = false;
  std::uint16_t channel_count_ = 0;  // As read, before any reduction.
  std::uint16_t bits_per_channel_ = 0;
  int last_histogram_parameter_ = -1;
  int dataset_index_ = kAskForDataset;
};

}  // namespace dravex
