#include "ui/win32/text_convert.h"

#include <algorithm>
#include <climits>
#include <new>

namespace tagwright::win32 {

namespace {

constexpr UINT kGbkCodePage = 936;

// The conversion functions count in int; a text of more than 2 GB cannot be
// shown by any control, so it is refused rather than cut silently.
int checkedLength(std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
  return static_cast<int>(size);
}

}  // namespace

std::wstring toWide(const Text& gbk) {
  if (gbk.empty()) return std::wstring();
  const int length = checkedLength(gbk.size());
  const int needed = MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), length, nullptr, 0);
  if (needed <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), length, wide.data(), needed);
  return wide;
}

namespace {

constexpr wchar_t kEuroSign = 0x20AC;
constexpr char32_t kReplacementCharacter = 0xFFFD;

bool isHighSurrogate(wchar_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(wchar_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The length in UTF-16 units of the character at `i`: 2 for a surrogate pair.
std::size_t unitsAt(const std::wstring& wide, std::size_t i) {
  return isHighSurrogate(wide[i]) && i + 1 < wide.size() && isLowSurrogate(wide[i + 1]) ? 2 : 1;
}

// Appends wide[begin, end) in GBK when every character there has a GBK form
// of its own (no best-fit look-alike, no default character); false, with
// nothing appended, otherwise. The euro sign counts as having none: code page
// 936 gives it the single byte 0x80, which the program's texts read as the
// first byte of a two-byte character.
bool appendExactly(const std::wstring& wide, std::size_t begin, std::size_t end, Text& out) {
  if (std::find(wide.begin() + static_cast<std::ptrdiff_t>(begin),
                wide.begin() + static_cast<std::ptrdiff_t>(end),
                kEuroSign) != wide.begin() + static_cast<std::ptrdiff_t>(end)) {
    return false;
  }
  const int length = checkedLength(end - begin);
  BOOL usedDefault = FALSE;
  const int needed = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data() + begin,
                                         length, nullptr, 0, nullptr, &usedDefault);
  if (needed <= 0 || usedDefault) return false;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(needed));
  WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data() + begin, length,
                      out.data() + at, needed, nullptr, nullptr);
  return true;
}

// A character GBK lacks, as a browser submits it from a GBK page: a decimal
// numeric character reference. A lone surrogate is no character; it stands
// for U+FFFD, as a browser's encoder takes it.
void appendReference(const std::wstring& wide, std::size_t i, Text& out) {
  char32_t c = wide[i];
  if (unitsAt(wide, i) == 2) {
    c = 0x10000 + ((static_cast<char32_t>(wide[i]) - 0xD800) << 10) +
        (static_cast<char32_t>(wide[i + 1]) - 0xDC00);
  } else if (isHighSurrogate(wide[i]) || isLowSurrogate(wide[i])) {
    c = kReplacementCharacter;
  }
  out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
}

// wide[begin, end) halved until each part converts or is one character that
// GBK lacks: a text with few such characters costs few extra conversions.
void appendGbk(const std::wstring& wide, std::size_t begin, std::size_t end, Text& out) {
  if (begin >= end || appendExactly(wide, begin, end, out)) return;
  const std::size_t first = unitsAt(wide, begin);
  if (end - begin <= first) {
    appendReference(wide, begin, out);
    return;
  }
  std::size_t middle = begin + (end - begin) / 2;
  // Never between the two halves of a surrogate pair.
  if (isLowSurrogate(wide[middle]) && isHighSurrogate(wide[middle - 1])) {
    middle = middle - 1 > begin ? middle - 1 : middle + 1;
  }
  appendGbk(wide, begin, middle, out);
  appendGbk(wide, middle, end, out);
}

}  // namespace

Text toGbk(const std::wstring& wide) {
  bool exact = true;
  return toGbk(wide, exact);
}

Text toGbk(const std::wstring& wide, bool& exact) {
  Text gbk;
  exact = true;
  if (wide.empty()) return gbk;
  checkedLength(wide.size());
  if (appendExactly(wide, 0, wide.size(), gbk)) return gbk;
  exact = false;
  appendGbk(wide, 0, wide.size(), gbk);
  return gbk;
}

std::wstring windowTextWide(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return std::wstring();
  // WM_GETTEXTLENGTH may overstate; the buffer takes the terminating zero.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

Text windowText(HWND window) {
  return toGbk(windowTextWide(window));
}

Text cutGbk(const Text& gbk, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < gbk.size()) {
    const std::size_t next = end + charLengthAt(gbk, end);
    if (next > maxBytes) break;
    end = next;
  }
  return gbk.substr(0, end);
}

}  // namespace tagwright::win32
