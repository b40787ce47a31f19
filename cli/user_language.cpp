/*
 * Chooses the message language from the locale variables, falling back to the Windows interface
 * language and then English, and reads an explicit language name.
 */
#include "cli/user_language.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tagwright::cli {

namespace {

bool systemLanguageIsChinese() {
#ifdef _WIN32
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE;
#else
  return false;
#endif
}

}  // namespace

Language languageFromLocale(EnvironmentLookup lookup) {
  // The POSIX order of precedence for message texts.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(name);
    if (value == nullptr || *value == '\0') continue;
    // Only the first set variable counts: "zh_CN.UTF-8" gives zh, while an LC_ALL of "C" gives en
    // without LANG being read.
    return std::string_view(value).substr(0, 2) == "zh" ? Language::zh : Language::en;
  }
  return systemLanguageIsChinese() ? Language::zh : Language::en;
}

bool parseLanguage(std::string_view name, Language& language) {
  if (name == "zh") {
    language = Language::zh;
  } else if (name == "en") {
    language = Language::en;
  } else {
    return false;
  }
  return true;
}

}  // namespace tagwright::cli
