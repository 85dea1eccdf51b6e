/*
 * Turns a template with bracketed names into the text that CDragText draws. Refresh ties the two
 * together: it expands template_ through ValueOf and overwrites the base class's text, so a new
 * template or source shows only after it has run. Editing the template ends in the same step.
 */
#include "report/objects/blocks/drag_keywords.h"

#include <cstddef>

#include "datafiles/fm.h"

namespace dravex {
namespace {

const ClassRegistration<CDragKeywords> kRegistration("CDragKeywords");

constexpr const char* kTextBeforeData = "Load file to evaluate keywords.";

}  // namespace

CDragKeywords::CDragKeywords(int sub_id) : CDragText(sub_id) { SetText(kTextBeforeData); }

CDragKeywords::CDragKeywords(ReportWindow* owner, const Rect& rect, const Rect& page, int sub_id)
    : CDragText(owner, rect, page, sub_id) {
  SetText(kTextBeforeData);
}

void CDragKeywords::Refresh() {
  SetText(ExpandTemplate(template_));
  CDrag::Refresh();
}

std::string CDragKeywords::ExpandTemplate(std::string_view text) const {
  constexpr std::size_t kNone = std::string_view::npos;
  std::string expanded;
  for (std::size_t close = text.find(']'); close != kNone; close = text.find(']')) {
    // The nearest bracket before the close is its partner: "a[b[X]" keeps "a[b" and replaces only
    // "[X]".
    const std::size_t open = text.rfind('[', close);
    if (open == kNone) {
      expanded += text.substr(0, close + 1);
    } else {
      expanded += text.substr(0, open);
      expanded += ValueOf(std::string(text.substr(open + 1, close - open - 1)));
    }
    text.remove_prefix(close + 1);
  }
  // What follows the last close is copied as it is, an unclosed '[' included.
  return expanded.append(text);
}

std::string CDragKeywords::ValueOf(const std::string& name) const {
  if (name.empty() || !source_) return {};
  // A value found here hides an analysis keyword of the same name.
  if (auto value = source_->GetKeyword(name)) return *std::move(value);
  return source_->GetAnalysisKeyword(name).value_or(name);
}

void CDragKeywords::EditProperties(Point /*at*/) {
  auto edited = AskUser(
      [&](ReportDialogs& dialogs) { return dialogs.EditKeywords(template_, source_, *this); });
  if (!edited) return;
  template_ = *std::move(edited);
  Refresh();
}

void CDragKeywords::Serialize(Archive& archive) {
  CDragText::Serialize(archive);
  archive.Version(1);
  archive.Text(template_);
}

}  // namespace dravex
