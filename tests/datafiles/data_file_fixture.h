/*
 * Opens data files from contents written to the test host's folder and gives their non-empty
 * histogram channels for comparison.
 */
#pragma once

#include <gmock/gmock.h>

#include <map>

#include "support/fcs_builder.h"
#include "support/test_data_file.h"
#include "support/test_host.h"

namespace dravex {

class DataFileFixture : public ::testing::Test, public TestDataFile {
 protected:
  using Channels = std::map<int, CData::Count>;

  OpenResult Open(std::string_view contents, int resolution = 256) {
    // The name is the same at each call, so a later Open replaces the file of the one before.
    return file.OpenDataFile(host.folder.Write("sample.fcs", contents), resolution);
  }
  OpenResult Open(const FcsBuilder& fcs, int resolution = 256) {
    return Open(fcs.Build(), resolution);
  }

  // The channels that hold counts.
  Channels Occupied() const {
    Channels channels;
    for (int i = 0; i < file.histogram().size(); ++i) {
      if (file.histogram().GetAt(i) != 0) channels[i] = file.histogram().GetAt(i);
    }
    return channels;
  }

  TestHost host;
};

}  // namespace dravex
