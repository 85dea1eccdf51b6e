/*
 * Holds one estimate for each range index and gives it back for display and storage. Gaussian and
 * exponential estimates are packed into the same six numbers, and a kind beside them tells how to
 * read them. Storing goes through one method that grows the list as needed, and looking up an
 * index without an estimate gives null or nothing. The histogram is borrowed and takes no part in
 * storage.
 */
#include "analysis/peaks/simple_analysis.h"

#include <cstdint>
#include <utility>

#include "datafiles/data.h"
#include "platform/text/numbers.h"

namespace dravex {
namespace {

const ClassRegistration<CResults> kRegistration("CResults");

}  // namespace

// The order of the values is shared with AsGaussian and with the stored form, so the three must
// change together.
CResults::CResults(int index, const GaussianEstimate& estimate, Color color)
    : index_(index),
      values_{estimate.mean, estimate.height,      estimate.sd,
              estimate.area, estimate.correlation, estimate.error},
      color_(color) {}

// The correlation sits in the fifth place for both kinds. The sixth has no use here and is zero.
CResults::CResults(int index, const ExponentialEstimate& estimate, Color color)
    : index_(index),
      values_{estimate.first, estimate.amplitude,   estimate.rate,
              estimate.last,  estimate.correlation, 0.0},
      color_(color),
      kind_(Kind::kExponential) {}

// Does not look at the kind. Read this way, an exponential gives its first channel as the mean and
// its rate as the SD.
GaussianEstimate CResults::AsGaussian() const {
  return {values_[0], values_[1], values_[2], values_[3], values_[4], values_[5]};
}

ExponentialEstimate CResults::AsExponential() const {
  return {values_[0], values_[1], values_[2], values_[3], values_[4]};
}

// The order of these calls is the stored layout, and the version comes first.
void CResults::Serialize(Archive& archive) {
  archive.Version(1);
  archive.Int32(index_);
  for (double& value : values_) archive.Double(value);
  archive.UInt32(color_);
  archive.Enum(kind_);
}

bool CSimpleAnalysis::SetData(const CData* data) {
  data_ = data;
  return data_ != nullptr;
}

ChannelSpan CSimpleAnalysis::ShownChannels() const {
  if (!data_) return {};
  return {data_->first_channel(), data_->last_channel()};
}

void CSimpleAnalysis::StoreResult(int index, const GaussianEstimate& estimate, Color color) {
  Store(index, std::make_unique<CResults>(index, estimate, color));
}

void CSimpleAnalysis::StoreResult(int index, const ExponentialEstimate& estimate, Color color) {
  Store(index, std::make_unique<CResults>(index, estimate, color));
}

// Replaces an estimate already there and ignores a negative index. Storing at index 3 in an empty
// list makes four entries, the first three null.
void CSimpleAnalysis::Store(int index, std::unique_ptr<CResults> result) {
  if (index < 0) return;
  if (index >= GetResultCount()) results_.resize(static_cast<std::size_t>(index) + 1);
  results_[index] = std::move(result);
}

std::optional<GaussianEstimate> CSimpleAnalysis::StoredEstimate(int index) const {
  const CResults* result = GetResult(index);
  if (!result) return std::nullopt;
  return result->AsGaussian();
}

const CResults* CSimpleAnalysis::GetResult(int index) const {
  return IsIndexOf(results_, index) ? results_[index].get() : nullptr;
}

int CSimpleAnalysis::GetResultCount() const { return SizeOf(results_); }

void CSimpleAnalysis::Serialize(Archive& archive) {
  archive.Version(1);
  archive.Int32(mask_length_);
  // Sixteen bytes that hold a place in the layout; their content is not kept. Leaving them out
  // would shift what follows.
  std::array<std::uint8_t, 16> reserved{};
  archive.Raw(reserved);
  archive.Collection(results_, sizeof(std::uint16_t),
                     [&](auto& result) { archive.OptionalObject(result); });
}

}  // namespace dravex
