// Findings a template author has accepted, written as HTML comments that the
// CMS copies to the page unchanged (its reader sees no tag in them):
//
//   <!-- tagwright-disable-line [RULE...] -->       this line
//   <!-- tagwright-disable-next-line [RULE...] -->  the next line
//   <!-- tagwright-disable-next-tag [RULE...] -->   the next {dede:} tag, all its lines
//   <!-- tagwright-disable [RULE...] -->            up to tagwright-enable or the end
//   <!-- tagwright-enable [RULE...] -->
//
// Rule ids are separated by blanks or commas; none means every rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reader/template_reader.h"

namespace tagwright::check {

struct Suppression {
  std::size_t begin = 0;           // byte range of the template it covers
  std::size_t end = 0;             // exclusive
  std::vector<std::string> rules;  // empty: every rule
  std::size_t commentOffset = 0;   // where the comment stands
};

// The suppressions written in `bytes`, read as `read`.
std::vector<Suppression> readSuppressions(std::string_view bytes, const reader::ReadResult& read);
// The same, reading `bytes` only when they name the tool (no other text can
// hold a suppression comment).
std::vector<Suppression> readSuppressions(std::string_view bytes);

// True when a finding of `rule` at byte `offset` is covered by one of them.
bool isSuppressed(const std::vector<Suppression>& suppressions, std::size_t offset,
                  std::string_view rule);

}  // namespace tagwright::check
