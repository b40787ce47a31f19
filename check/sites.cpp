#include "check/sites.h"

#include <map>
#include <string>

#include "check/tag_table.h"

namespace tagwright::check {
namespace {

bool isPhpBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0' || c == '\x0B';
}

// Occurrences of the three markers in text[begin, end), in order.
std::vector<Site> markersIn(std::string_view text, std::size_t begin, std::size_t end,
                            bool fieldsOnly) {
  std::vector<Site> sites;
  for (std::size_t i = begin; i < end; ++i) {
    char c = text[i];
    if (c != '{' && c != '[') continue;
    std::string_view rest = text.substr(i, end - i);
    Site s;
    s.offset = i;
    if (c == '[' && rest.substr(0, 7) == "[field:") {
      s.marker = Marker::field;
    } else if (fieldsOnly) {
      continue;
    } else if (rest.substr(0, 6) == "{dede:") {
      s.marker = Marker::open;
    } else if (rest.substr(0, 7) == "{/dede:") {
      s.marker = Marker::closer;
    } else {
      continue;
    }
    sites.push_back(s);
  }
  return sites;
}

// Walks tag starts the way the reader does, for the starts it did not
// register: where each such tag ends and why it was dropped.
class UnreadWalker {
 public:
  UnreadWalker(std::string_view text, const Syntax& syntax)
      : text_(text),
        syntax_(syntax),
        slashEnds_(text, std::string(syntax.slashEnd)),
        starts_(text, std::string(syntax.start)) {}

  // Classifies the unregistered start at `at`; returns the end of its extent
  // or npos when the reader stops there.
  std::size_t step(Site& site) {
    std::size_t at = site.offset;
    std::string_view name = writtenNameAt(text_, at, syntax_);
    std::size_t from = at + syntax_.start.size();
    if (name.empty()) {
      site.why = UnreadWhy::emptyName;
      return std::string_view::npos;
    }
    std::string closer = std::string(syntax_.closer) + std::string(name) + syntax_.close;
    auto it = closers_.find(closer);
    if (it == closers_.end()) it = closers_.emplace(closer, NextFinder(text_, closer)).first;
    std::size_t e1 = slashEnds_.next(from);
    std::size_t e2 = starts_.next(from);
    std::size_t e3 = it->second.next(from);
    constexpr std::size_t npos = std::string_view::npos;
    std::size_t endPos = npos;
    std::size_t endLength = 0;
    if (e3 == npos || (e1 != npos && e2 != npos && e1 < e2 && e1 < e3)) {
      endPos = e1;
      endLength = syntax_.slashEnd.size();
    } else {
      endPos = e3;
      endLength = closer.size();
    }
    if (endPos == npos) {
      site.why = UnreadWhy::noEnd;
      return npos;
    }
    std::size_t attributeEnd = endPos;
    for (std::size_t j = from; j < endPos; ++j) {
      if (text_[j] == syntax_.close && text_[j - 1] != '\\') {
        attributeEnd = j;
        break;
      }
    }
    AttributeText attributes = readAttributeText(text_, from, attributeEnd);
    site.collapsedLength = attributes.collapsedLength;
    if (attributes.collapsedLength > kMaxAttributeText) {
      site.why = UnreadWhy::tooLong;
    } else if (name.front() == '.') {
      site.why = UnreadWhy::emptyName;
    }
    return endPos + endLength;
  }

 private:
  std::string_view text_;
  const Syntax& syntax_;
  NextFinder slashEnds_;
  NextFinder starts_;
  std::map<std::string, NextFinder> closers_;
};

bool readsFields(const reader::ReadTag& tag) {
  const TagSpec* spec = findTag(tag.name);
  return spec != nullptr && spec->kind == TagKind::block;
}

// The [field:] reading of a block's inner text.
void classifyFields(std::string_view text, const reader::ReadTag& tag, const TagLayout& layout,
                    std::size_t tagIndex, std::vector<Site>& sites) {
  std::size_t begin = 0;
  std::size_t end = 0;
  trimmedInner(text, layout, begin, end);
  std::vector<Site> found = markersIn(text, begin, end, true);
  if (found.empty()) return;
  UnreadWalker walker(text.substr(0, end), kFieldSyntax);
  bool shortInner = end - begin <= kFieldSyntax.start.size() + 3;
  bool stopped = false;
  std::size_t field = 0;
  std::size_t unreadUntil = 0;
  for (Site& s : found) {
    s.tag = tagIndex;
    s.inFieldPass = true;
    while (field < tag.fields.size() && tag.fields[field].end <= s.offset) ++field;
    if (shortInner) {
      s.place = Place::afterStop;
      s.why = UnreadWhy::shortInner;
    } else if (stopped) {
      s.place = Place::afterStop;
    } else if (field < tag.fields.size() && tag.fields[field].start == s.offset) {
      s.place = Place::tagStart;
    } else if (field < tag.fields.size() && tag.fields[field].start < s.offset) {
      s.place = Place::inField;
    } else if (s.offset < unreadUntil) {
      s.place = Place::inUnread;
    } else {
      s.place = Place::unread;
      std::size_t next = walker.step(s);
      if (next == std::string_view::npos) {
        s.place = Place::afterStop;
        s.stopsHere = true;
        stopped = true;
      } else {
        unreadUntil = next;
      }
    }
    sites.push_back(s);
  }
}

Place innerPlace(const reader::ReadTag& tag, const TagLayout& layout) {
  if (layout.slashEnd && layout.closeFound) return Place::swallowed;
  const TagSpec* spec = findTag(tag.name);
  if (spec == nullptr) return Place::inOtherInner;
  if (spec->kind == TagKind::container) return Place::inContainer;
  if (spec->kind == TagKind::block) return Place::inBlock;
  return Place::inOtherInner;
}

}  // namespace

void trimmedInner(std::string_view text, const TagLayout& layout, std::size_t& begin,
                  std::size_t& end) {
  begin = layout.closeFound ? layout.attributeEnd + 1 : layout.contentEnd;
  end = layout.contentEnd;
  while (begin < end && isPhpBlank(text[begin])) ++begin;
  while (end > begin && isPhpBlank(text[end - 1])) --end;
}

std::vector<Site> findSites(std::string_view text, const reader::ReadResult& read,
                            const std::vector<TagLayout>& layouts) {
  std::vector<Site> found = markersIn(text, 0, text.size(), false);
  // One site per marker (a block's fields are classified by its own reading
  // instead of the loop below, one for one): sized once, not grown by doubling.
  std::vector<Site> sites;
  sites.reserve(found.size());
  bool shortSource = text.size() <= kDedeSyntax.start.size() + 3;
  bool stopped = read.stopped != reader::StopReason::none;
  UnreadWalker walker(text, kDedeSyntax);
  std::size_t k = 0;
  std::size_t unreadUntil = 0;
  std::size_t fieldsDoneFor = std::string_view::npos;
  for (Site& s : found) {
    while (k < read.tags.size() && read.tags[k].end <= s.offset) ++k;
    if (shortSource) {
      s.place = Place::shortSource;
    } else if (k < read.tags.size() && read.tags[k].start <= s.offset) {
      const TagLayout& t = layouts[k];
      s.tag = k;
      if (s.offset == t.start) {
        s.place = Place::tagStart;
      } else if (!t.slashEnd && s.offset == t.contentEnd) {
        s.place = Place::ownCloser;
      } else if (s.offset < t.attributeEnd || !t.closeFound) {
        s.place = Place::inAttributes;
      } else {
        s.place = innerPlace(read.tags[k], t);
        if (s.place == Place::inBlock && s.marker == Marker::field) {
          // Fields in a block are classified by its own [field:] reading.
          if (fieldsDoneFor != k && readsFields(read.tags[k])) {
            classifyFields(text, read.tags[k], t, k, sites);
            fieldsDoneFor = k;
          }
          continue;
        }
      }
    } else if (stopped && s.offset >= read.stopOffset) {
      s.place = Place::afterStop;
    } else if (s.offset < unreadUntil) {
      s.place = Place::inUnread;
    } else if (s.marker == Marker::open) {
      s.place = Place::unread;
      std::size_t next = walker.step(s);
      if (next == std::string_view::npos) {
        s.place = Place::afterStop;
      } else {
        unreadUntil = next;
      }
    } else {
      s.place = Place::outside;
    }
    sites.push_back(s);
  }
  return sites;
}

}  // namespace tagwright::check
