/*
 * Moves one position through the text, shared by words and fields, so calls continue where the
 * last one stopped. Collect leaves it on the delimiter that ended the token.
 */
#include "objectmodel/utilities/string_tokenizer.h"

#include <algorithm>

namespace dravex {

bool CStringTokenizer::CanRead() {
  exhausted_ = exhausted_ || text_.empty() || delimiters_.empty();
  return HasMoreTokens();
}

std::string CStringTokenizer::Collect() {
  const std::size_t start = position_;
  position_ = std::min(text_.find_first_of(delimiters_, start), text_.size());
  return text_.substr(start, position_ - start);
}

std::string CStringTokenizer::NextToken() {
  if (!CanRead()) return {};
  position_ = std::min(text_.find_first_not_of(delimiters_, position_), text_.size());
  std::string token = Collect();
  // Trailing delimiters are used up here, so HasMoreTokens is false after the "b" of "a,b,,".
  if (text_.find_first_not_of(delimiters_, position_) == std::string::npos)
    position_ = text_.size();
  return token;
}

std::string CStringTokenizer::NextField() {
  if (!CanRead()) return {};
  // Steps over the delimiter that ended the previous field; "a," gives "a" and then an empty
  // field.
  if (position_ > 0 && delimiters_.find(text_[position_]) != std::string::npos) ++position_;
  std::string field = Collect();
  if (position_ == 0) position_ = 1;
  return field;
}

std::size_t CStringTokenizer::ClampedPosition() const {
  return text_.empty() ? 0 : std::min(position_, text_.size() - 1);
}

}  // namespace dravex
