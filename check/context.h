// What every rule sees: the template (or a container's inner template), what
// the CMS's reader registers in it, the page kind and charset, and where
// findings go.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "check/site_code.h"
#include "check/sites.h"
#include "check/tag_text.h"
#include "reader/template_reader.h"

namespace tagwright::check {

struct Context {
  std::string_view text;  // the bytes read
  std::size_t base = 0;   // offset of `text` in the whole template
  const reader::ReadResult& read;
  PageKind page;
  charset::Charset charset;
  std::vector<Finding>& out;
  bool insideContainer = false;  // `text` is a container's inner template
  std::vector<Site> sites;
  // For a container's inner template: the [field:] names its library
  // replaces itself ('|'-separated).
  std::string_view replacedFields = {};
  // The engines that may render the template (see pageEngines).
  unsigned engines = 0;
  // The CMS releases and the site's code (see CheckOptions).
  unsigned versions = 0xFu;
  const SiteProfile* site = nullptr;
  // What tokens() has read (see there).
  mutable std::vector<std::optional<Tokens>> keptTokens = {};  // by tag
  mutable std::size_t lastTokensTag = static_cast<std::size_t>(-1);
  mutable Tokens lastTokens = {};

  // Adds a finding of `rule` over text[start, end) with the message `key`.
  // The finding returned takes fixes and related places (offsets in `text`)
  // through the calls below.
  Finding& report(const Rule& rule, std::string_view key, std::size_t start, std::size_t end,
                  std::vector<Argument> arguments) const;
  void fix(Finding& finding, bool safe, std::string titleZh, std::string titleEn,
           std::vector<Edit> edits) const;
  void relate(Finding& finding, std::size_t start, std::size_t end, std::string zh,
              std::string en) const;

  // The attribute tokens of read.tags[k]. Those of every tag of a template
  // of up to kKeptTokensBytes are kept once read; of a larger one only the
  // last tag's are (kept for every tag, they would outweigh the template),
  // so the reference holds until tokens() is asked for another tag.
  const Tokens& tokens(std::size_t k) const;
  static constexpr std::size_t kKeptTokensBytes = std::size_t{1} << 20;

  // The range of the name tag `k` gives (the value of name=, or what follows
  // the dot of {dede:field.title}): true when found, else the opening text.
  bool nameRange(std::size_t k, std::size_t& begin, std::size_t& end) const;

  // The bytes text[begin, end) as UTF-8 for a message, shortened when long.
  std::string show(std::size_t begin, std::size_t end) const;
  std::string show(std::string_view bytes) const;
};

}  // namespace tagwright::check
