#include "check/page_inference.h"

#include <string>

namespace tagwright::check {
namespace {

struct Evidence {
  std::string_view tag;  // the tag's registered name
  PageKind kind;
};

// Tags that only the engines of one kind of page render. {dede:list} is also
// rendered by the search page (search.htm, named so by the CMS), which the
// caller tells by its file name; {dede:pagelist} by the search page and
// DedeTemplate's pages, and {dede:field.body/} by single pages
// (singlepage.htm) too, so they tell nothing.
constexpr Evidence kEvidence[] = {
    {"list", PageKind::list},         {"page", PageKind::list},
    {"prenext", PageKind::article},   {"pagebreak", PageKind::article},
    {"pagetitle", PageKind::article}, {"fieldlist", PageKind::article},
};

const Evidence* evidenceOf(const reader::ReadTag& tag) {
  for (const Evidence& e : kEvidence) {
    if (tag.name == e.tag) return &e;
  }
  return nullptr;
}

}  // namespace

std::string_view pageKindName(PageKind kind) {
  switch (kind) {
    case PageKind::home:
      return "home";
    case PageKind::list:
      return "list";
    case PageKind::article:
      return "article";
    case PageKind::other:
      break;
  }
  return "other";
}

PageGuess inferPageKind(const reader::ReadResult& read) {
  PageGuess guess;
  for (const reader::ReadTag& tag : read.tags) {
    const Evidence* e = evidenceOf(tag);
    if (e == nullptr) continue;
    if (guess.evidence == PageEvidence::none) {
      guess.kind = e->kind;
      guess.evidence = PageEvidence::tags;
      guess.tag = e->tag;
      guess.offset = tag.start;
    } else if (e->kind != guess.kind) {
      guess.kind = PageKind::other;
      guess.evidence = PageEvidence::conflict;
      guess.other = e->tag;
      guess.otherOffset = tag.start;
      return guess;
    }
  }
  return guess;
}

std::string describePageGuess(const PageGuess& guess, bool chinese) {
  const std::string kind(pageKindName(guess.kind));
  const std::string tag = "{dede:" + std::string(guess.tag) + "}";
  switch (guess.evidence) {
    case PageEvidence::fileName:
      return chinese ? kind + "：由文件名得知" : kind + ": from the file name";
    case PageEvidence::given:
      return chinese ? kind + "：由选项或配置指定" : kind + ": as given";
    case PageEvidence::tags:
      return chinese ? kind + "：由 " + tag + "（字节 " + std::to_string(guess.offset) +
                           "）推断，只有这种页面输出它"
                     : kind + ": inferred from " + tag + " at byte " +
                           std::to_string(guess.offset) + ", which only this kind of page renders";
    case PageEvidence::conflict: {
      const std::string other = "{dede:" + std::string(guess.other) + "}";
      return chinese ? "other：" + tag + " 与 " + other + " 属于不同种类的页面，页面种类未定"
                     : "other: " + tag + " and " + other +
                           " belong to different kinds of page; the kind stays unknown";
    }
    case PageEvidence::none:
      break;
  }
  return chinese ? "other：文件名和标签都不能说明页面种类"
                 : "other: neither the file name nor a tag tells the kind of page";
}

}  // namespace tagwright::check
