#pragma once

// Rewrites of a file in place, where no draft can take its place. For the file layer alone.

#include "platform/storage/walk.h"

namespace dravex::storage_detail {

// Writes `contents` over the file `expected` at `target`'s name, as InPlaceRewrite tells: its
// copy first, then the contents at its start, the file cut to their length and flushed. Throws
// FileError, also with Refusal::kReplaced when the name leads to another file.
FileIdentity WriteInPlace(const NameInFolder& target, const FileIdentity& expected,
                          ByteView contents, const InPlaceRewrite& in_place);

}  // namespace dravex::storage_detail
