/*
 * Wraps the caller's vector in a registered Serializable for the length of one call, so that an
 * archive can store it as an object.
 */
#include "platform/storage/word_array.h"

#include <memory>
#include <utility>

namespace dravex {
namespace {

struct WordArray : Serializable {
  void Serialize(Archive& archive) override {
    archive.Collection(values, sizeof(std::uint32_t),
                       [&archive](std::uint32_t& value) { archive.UInt32(value); });
  }

  std::vector<std::uint32_t> values;
};

const ClassRegistration<WordArray> kRegistration("CDWordArray", 0);

}  // namespace

void SerializeWordArrayObject(Archive& archive, std::vector<std::uint32_t>& values) {
  if (archive.IsReading()) {
    std::unique_ptr<WordArray> read;
    archive.OptionalObject(read);
    // A null reference read empties the vector, whatever it held before.
    values = read ? std::move(read->values) : std::vector<std::uint32_t>();
    return;
  }
  WordArray stored;
  stored.values = values;
  archive.WriteObject(values.empty() ? nullptr : &stored);
}

}  // namespace dravex
