#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "equations/equation_blocks.h"
#include "equations/equations.h"
#include "model/definition/model.h"
#include "platform/host/host.h"
#include "platform/storage/archive.h"
#include "platform/storage/files.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace dravex {
namespace {

// A report can name any file. One of this size is not a list of equations.
constexpr std::uint64_t kMaxIncludeBytes = 1 << 20;

}  // namespace

void CEquations::LoadReportEquations() {
  report_lines_.clear();
  std::uint16_t block = 0;
  // A copy, because the model can change while a message about a missing file is showing.
  const std::vector<std::string> lines = model_.definition().equations();
  for (const std::string& line : lines) {
    if (line.starts_with('#')) {
      ReadIncludeFile(line, block);
      if (block < std::numeric_limits<std::uint16_t>::max()) ++block;
    } else {
      report_lines_.push_back({line, block});
    }
  }
}

void CEquations::ReadIncludeFile(std::string_view line, std::uint16_t block) {
  const std::vector<std::string> fields = Split(line, '"');
  const std::string name = fields.size() > 1 ? ReplaceAll(fields[1], "\\", "/") : "";
  const std::string path = WithTrailingSlash(model_.GetModelFolder()) + name;
  std::string contents;
  try {
    // The size is checked on the descriptor that is then read, so the file cannot grow between.
    contents = DecodeStoredText(AsChars(ReadFile(path, kMaxIncludeBytes)));
  } catch (const FileError& error) {
    Host().prompts.Tell(
        {.text = WithSystemReason(Format("Unable to open INCLUDE file %s.", path), error)});
    return;
  }
  for (std::string& included : SplitLines(contents)) {
    if (!included.empty()) report_lines_.push_back({std::move(included), block});
  }
}

void CEquations::EvaluateReportLines() {
  if (!page_) return;
  ClearEquationObjects();
  const std::vector<EquationBlock*> blocks = Blocks();
  for (const ReportLine& line : report_lines_) {
    // Evaluated even when there is no block, for the temporaries that it sets.
    std::string output = EvaluateText(line.text);
    if (blocks.empty()) continue;
    blocks[std::min<std::size_t>(line.block, blocks.size() - 1)]->AddLine(std::move(output));
  }
  RelayoutEquationObjects();
}

void CEquations::ClearEquationObjects() {
  for (EquationBlock* block : Blocks()) block->ClearLines();
}

void CEquations::RelayoutEquationObjects() {
  for (EquationBlock* block : Blocks()) block->RecalcExtent();
}

std::vector<EquationBlock*> CEquations::Blocks() const {
  return page_ ? page_->EquationBlocks() : std::vector<EquationBlock*>();
}

void CEquations::Serialize(Archive& archive) {
  std::vector<std::string> texts;
  std::vector<std::uint16_t> blocks;
  for (const ReportLine& line : report_lines_) {
    texts.push_back(line.text);
    blocks.push_back(line.block);
  }

  archive.Version(1);
  archive.Texts(texts);
  archive.Collection(blocks, sizeof(std::uint16_t),
                     [&archive](std::uint16_t& block) { archive.UInt16(block); });
  if (!archive.IsReading()) return;

  blocks.resize(texts.size());  // A line without a block number goes to the first block.
  report_lines_.clear();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    report_lines_.push_back({std::move(texts[i]), blocks[i]});
  }
}

}  // namespace dravex
