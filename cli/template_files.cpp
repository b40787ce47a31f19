/*
 * Turns one PATH argument into the templates to read, and tells a template's page kind from its
 * file name. collectTemplates passes "-" and anything that is not a folder through as one file.
 * For a folder, walkFolder gathers the relative paths of template entries, which are then sorted
 * and joined to the argument as written. A folder that cannot be listed only adds a message, and
 * the entries found before the failure are kept.
 */
#include "cli/template_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tagwright::cli {

namespace fs = std::filesystem;

namespace {

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Only ASCII letters change, so each byte of a GBK or UTF-8 multibyte character stays as it
    // is.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool hasTemplateExtension(std::string_view name) {
  const std::string lower = lowerAscii(name);
  return endsWith(lower, ".htm") || endsWith(lower, ".html");
}

// A walked entry is read when it is a regular file, or a link whose target
// cannot be found (the read then names the fault); folders behind links,
// pipes and devices are left alone.
bool isTemplateEntry(const fs::directory_entry& entry) {
  if (!hasTemplateExtension(entry.path().filename().u8string())) return false;
  std::error_code code;
  const fs::file_status target = entry.status(code);
  // A status error or a missing target keeps the entry, so a broken link reaches the reader and
  // fails there with its own message.
  if (code || target.type() == fs::file_type::not_found) return true;
  return fs::is_regular_file(target);
}

// Paths relative to `root` of every template below it.
void walkFolder(const fs::path& root, const std::string& argument,
                std::vector<std::string>& relativePaths, std::vector<std::string>& errors) {
  // An explicit stack of folder paths relative to root, starting with root itself (the empty
  // path), takes the place of recursion.
  std::vector<fs::path> pending{fs::path()};
  while (!pending.empty()) {
    const fs::path relative = pending.back();
    pending.pop_back();
    std::error_code code;
    fs::directory_iterator it(root / relative, code);
    const fs::directory_iterator end;
    // increment(code) ends the loop at the first failing step, and entries already pushed stay; a
    // failed construction sets code so the loop never runs.
    for (; !code && it != end; it.increment(code)) {
      const fs::directory_entry& entry = *it;
      const fs::path inside = relative / entry.path().filename();
      std::error_code typeCode;
      // A link to a folder is a directory by status but is also a symlink, so it is never
      // descended.
      if (entry.is_directory(typeCode) && !entry.is_symlink(typeCode)) {
        pending.push_back(inside);
      } else if (isTemplateEntry(entry)) {
        relativePaths.push_back(inside.generic_u8string());
      }
    }
    if (code) {
      std::string shown = argument;
      if (!relative.empty()) shown += "/" + relative.generic_u8string();
      errors.push_back(shown + ": cannot read the folder (" + code.message() + ")");
    }
  }
}

}  // namespace

void collectTemplates(const std::string& argument, std::vector<TemplateFile>& files,
                      std::vector<std::string>& errors) {
  if (argument == "-") {
    files.push_back({argument});
    return;
  }
  const fs::path root = fs::u8path(argument);
  std::error_code code;
  if (!fs::is_directory(root, code)) {
    files.push_back({argument});
    return;
  }
  std::vector<std::string> relativePaths;
  walkFolder(root, argument, relativePaths, errors);
  std::sort(relativePaths.begin(), relativePaths.end());
  // Avoids a doubled separator: "tpl" and "tpl/" both give "tpl/a/index.htm" for the relative path
  // "a/index.htm".
  const bool separated = endsWith(argument, "/") || endsWith(argument, "\\");
  for (const std::string& relative : relativePaths) {
    files.push_back({argument + (separated ? "" : "/") + relative});
  }
}

check::PageKind pageKindFromFileName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name =
      lowerAscii(slash == std::string_view::npos ? path : path.substr(slash + 1));
  std::string_view stem = name;
  if (endsWith(stem, ".htm")) {
    stem.remove_suffix(4);
  } else if (endsWith(stem, ".html")) {
    stem.remove_suffix(5);
  } else {
    return check::PageKind::other;
  }
  if (stem == "index") return check::PageKind::home;
  // Example: "Templets/List_News.HTM" lowers to "list_news.htm", whose stem "list_news" starts
  // with "list_".
  if (stem.rfind("list_", 0) == 0) return check::PageKind::list;
  if (stem.rfind("article_", 0) == 0) return check::PageKind::article;
  return check::PageKind::other;
}

}  // namespace tagwright::cli
