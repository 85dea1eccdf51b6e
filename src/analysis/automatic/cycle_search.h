#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/automatic/auto_settings.h"

// How the automatic analysis turns peaks into classified cell cycles.
namespace dravex {

// Groups the unassigned valid peaks into cycles, from the lowest channel up, and marks them
// assigned. Heights and areas count without the share that aggregates explain.
//
// Every peak that is high enough starts a cycle. A peak where its G2-M is expected is that G2-M
// when it is small, and else the G1 of a tetraploid cycle that hides the G2-M.
std::vector<CycleSettings> BuildCycles(CFindPeaks& finder, const AutoSettings& settings);

// Gives each cycle its ploidy and its name, and returns a line that lists them. The diploid cycle
// is the first one near the channel `reference`, or with a negative reference the first of all.
std::string ClassifyCycles(std::span<CycleSettings> cycles, const AutoSettings& settings,
                           double reference, int channel_count);

}  // namespace dravex
