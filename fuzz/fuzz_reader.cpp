// The template reader on arbitrary bytes. Besides running clean under the
// sanitizers, what it registers must match a plain transcription of the
// CMS's loop that searches the rest of the text anew for every tag (slow,
// but obviously the CMS's): same tags at the same offsets, same stop; and
// every offset must lie inside the input.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "reader/attribute_text.h"
#include "reader/markers.h"
#include "reader/template_reader.h"

namespace {

using namespace tagwright::reader;

// One tag the plain loop accepts, as byte offsets into the text it was given: start at the start
// marker, end one past the matched end.
struct Span {
  std::size_t start;
  std::size_t end;
};

// What the plain loop finds, compared member by member with the reader's ReadResult; stopOffset is
// the start of the tag that stopped the loop and stays 0 when it ran to the end.
struct Plain {
  std::vector<Span> tags;
  StopReason stopped = StopReason::none;
  std::size_t stopOffset = 0;
};

Plain plainRead(std::string_view text, const Markers& markers) {
  Plain out;
  const std::size_t n = text.size();
  const std::size_t startLength = markers.start.size();
  // Texts no longer than the start marker plus kShortSourceSlack give no tags and no stop reason.
  if (n <= startLength + kShortSourceSlack) return out;
  // Each pass searches the rest anew from one byte before i: after a tag whose end is 10, i is set
  // to 10, the loop's ++i makes it 11, and the next search begins at 10 again.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t start = text.find(markers.start, i == 0 ? 0 : i - 1);
    if (start == std::string_view::npos) break;
    std::string name;
    for (std::size_t j = start + startLength; j < start + startLength + kMaxNameLength && j < n;
         ++j) {
      const char c = text[j];
      if (c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == markers.close) break;
      name += c;
    }
    if (name.empty()) {
      out.stopped = StopReason::emptyName;
      out.stopOffset = start;
      break;
    }
    const std::size_t from = start + startLength;
    const std::string closer = std::string(markers.closer) + name + markers.close;
    // Three candidate ends: the short end marker, the next tag start and this tag's own named
    // closer.
    const std::size_t e1 = text.find(markers.slashEnd, from);
    const std::size_t e2 = text.find(markers.start, from);
    const std::size_t e3 = text.find(closer, from);
    std::size_t endPos, end;
    // Without a closer the tag takes the short end, which may be missing (noEnd below); with both,
    // the short end wins only when another tag start follows and the short end comes before it and
    // the closer: short end at 8, next start at 9, closer at 20 gives a single tag ending at 10.
    if (e3 == std::string_view::npos) {
      endPos = e1;
      end = e1 + 2;
    } else if (e1 == std::string_view::npos) {
      endPos = e3;
      end = e3 + closer.size();
    } else if (e2 != std::string_view::npos && e1 < e2 && e1 < e3) {
      endPos = e1;
      end = e1 + 2;
    } else {
      endPos = e3;
      end = e3 + closer.size();
    }
    if (endPos == std::string_view::npos) {
      out.stopped = StopReason::noEnd;
      out.stopOffset = start;
      break;
    }
    i = end;
    std::string attributes;
    std::size_t j = from;
    // The attribute text runs to the first close character not preceded by a backslash, or to the
    // end found above; the tag is kept only when parseAttributeText finds a name in it, but i has
    // moved past it either way.
    for (; j < endPos; ++j) {
      if (text[j] == markers.close && text[j - 1] != '\\') break;
      attributes += text[j];
    }
    if (!parseAttributeText(attributes).tagName.empty()) out.tags.push_back({start, end});
  }
  return out;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_reader: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  // Exactly `size` bytes, so that AddressSanitizer sees any read past the end.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const ReadResult result = readTemplate(bytes);
  const Plain plain = plainRead(bytes, kDedeMarkers);
  if (result.tags.size() != plain.tags.size()) fail("another number of tags than the plain loop");
  if (result.stopped != plain.stopped || result.stopOffset != plain.stopOffset) {
    fail("stops elsewhere than the plain loop");
  }
  // Each tag's fields are checked against the plain loop run with the field markers over the tag's
  // trimmed inner text.
  for (std::size_t k = 0; k < result.tags.size(); ++k) {
    const ReadTag& tag = result.tags[k];
    if (tag.start != plain.tags[k].start || tag.end != plain.tags[k].end) {
      fail("a tag's offsets differ from the plain loop");
    }
    if (tag.end > size || tag.innerStart > tag.end ||
        (!tag.inner.empty() && tag.inner.data() != bytes.data() + tag.innerStart)) {
      fail("the inner text is not where the tag says");
    }
    // Fields are read from the trimmed inner text, so base adds back what the trim dropped at the
    // front: inner at 20 with 3 leading bytes trimmed gives base 23, and a field the plain loop
    // puts at 5 must sit at 28.
    const std::string_view inner = phpTrim(tag.inner);
    const std::size_t base =
        tag.innerStart + static_cast<std::size_t>(inner.data() - tag.inner.data());
    const Plain fields = plainRead(inner, kFieldMarkers);
    // An empty inner text must report no field stop at all.
    if (tag.fields.size() != fields.tags.size() ||
        tag.fieldsStopped != (tag.inner.empty() ? StopReason::none : fields.stopped)) {
      fail("the fields differ from the plain loop");
    }
    for (std::size_t f = 0; f < tag.fields.size(); ++f) {
      if (tag.fields[f].start != base + fields.tags[f].start ||
          tag.fields[f].end != base + fields.tags[f].end || tag.fields[f].end > tag.end) {
        fail("a field's offsets differ from the plain loop");
      }
      // A field's inner view, when not empty, must point inside that field's own bytes of the
      // input.
      const std::string_view fieldInner = tag.fields[f].inner;
      if (!fieldInner.empty() &&
          (fieldInner.data() < bytes.data() + tag.fields[f].start ||
           fieldInner.data() + fieldInner.size() > bytes.data() + tag.fields[f].end)) {
        fail("a field's inner text is not inside the field");
      }
    }
  }
  return 0;
}
