#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/numbers.h"

namespace dravex {

// How values are written. The keywords say the same, until Set makes them say something else.
struct FcsValues {
  std::uint64_t range = 0;
  int bits = 0;
  bool floating_point = false;
  bool big_endian = false;
};

// Makes the bytes of an FCS dataset:
//
//   FcsBuilder fcs = FcsBuilder::ListMode({"FSC", "SSC", "DNA"});
//   fcs.AddEvents({100, 200, 400}, 1000);
//   const Path file = host.folder.Write("sample.fcs", fcs.Build());
class FcsBuilder {
 public:
  static FcsBuilder ListMode(const std::vector<std::string>& names, FcsValues values = {1024, 16}) {
    return {"L", names, values};
  }

  // Events of "FSC", "SSC" and "DNA", the parameter that is preselected, which give `counts` when
  // they are read at a resolution of counts.size().
  static FcsBuilder ListModeOf(const std::vector<std::uint32_t>& counts) {
    FcsBuilder fcs = ListMode({"FSC", "SSC", "DNA"}, {counts.size(), 16});
    for (std::size_t channel = 0; channel < counts.size(); ++channel) {
      const auto value = static_cast<double>(channel);
      fcs.AddEvents({value, value, value}, counts[channel]);
    }
    return fcs;
  }

  // Ready-made histograms of `values.range` channels each; AddValues appends their counts.
  static FcsBuilder Histograms(const std::vector<std::string>& names,
                               FcsValues values = {256, 32}) {
    return {"U", names, values};
  }

  FcsBuilder& Set(const std::string& key, const std::string& value) {
    Remove(key);
    keywords_.emplace_back(key, value);
    return *this;
  }

  FcsBuilder& Remove(const std::string& key) {
    std::erase_if(keywords_, [&](const auto& keyword) { return keyword.first == key; });
    return *this;
  }

  FcsBuilder& AddValues(const std::vector<double>& values) {
    const int width = values_.bits / 8;
    for (const double value : values) {
      const std::uint32_t bits = values_.floating_point
                                     ? std::bit_cast<std::uint32_t>(static_cast<float>(value))
                                     : static_cast<std::uint32_t>(value);
      for (int i = 0; i < width; ++i) {
        data += static_cast<char>(bits >> 8 * (values_.big_endian ? width - 1 - i : i));
      }
    }
    return *this;
  }

  FcsBuilder& AddEvents(const std::vector<double>& event, std::uint32_t times = 1) {
    for (std::uint32_t i = 0; i < times; ++i) AddValues(event);
    return *this;
  }

  // With `followed`, the dataset leads on to one that is appended to it.
  std::string Build(bool followed = false) const {
    constexpr std::size_t kTextBegin = 58;
    const std::size_t data_begin = kTextBegin + Text(0, 0, 0).size();
    const std::size_t data_end = data_begin + data.size();
    const std::size_t end = data_end + analysis.size();
    const auto extent = [](bool given, std::size_t begin, std::size_t past) {
      return Format("%8u%8u", given ? begin : 0, given ? past - 1 : 0);
    };
    return "FCS3.0    " + extent(true, kTextBegin, data_begin) +
           extent(data_offsets_in_header, data_begin, data_end) +
           extent(!analysis.empty(), data_end, end) +
           Text(data_begin, data_end - 1, followed ? end : 0) + data + analysis;
  }

  std::string data;
  std::string analysis;  // The whole segment: "/KEY/value/".
  bool data_offsets_in_header = true;

 private:
  FcsBuilder(const std::string& mode, const std::vector<std::string>& names, FcsValues values)
      : values_(values) {
    Set("$MODE", mode);
    Set("$DATATYPE", values.floating_point ? "F" : "I");
    Set("$BYTEORD", values.big_endian ? "4,3,2,1" : "1,2,3,4");
    Set("$PAR", Format("%u", names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
      Set(Format("$P%uN", i + 1), names[i]);
      Set(Format("$P%uR", i + 1), Format("%u", values.range));
      Set(Format("$P%uB", i + 1), Format("%d", values.bits));
    }
  }

  std::string Text(std::size_t data_first, std::size_t data_last, std::size_t next) const {
    std::string text =
        Format("/$BEGINDATA/%012u/$ENDDATA/%012u/$NEXTDATA/%012u/", data_first, data_last, next);
    for (const auto& keyword : keywords_) text += keyword.first + "/" + keyword.second + "/";
    return text;
  }

  FcsValues values_;
  std::vector<std::pair<std::string, std::string>> keywords_;
};

}  // namespace dravex
