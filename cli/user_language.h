// The language of the command's messages: Chinese or English.
#pragma once

#include <string_view>

#include "check/finding.h"

namespace tagwright::cli {

using Language = check::Language;

// Looks an environment variable up; nullptr when it is not set.
using EnvironmentLookup = const char* (*)(const char* name);

// The language of the user's locale: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides (Chinese when it starts with "zh"); when
// none is set, Windows' user interface language; English otherwise.
Language languageFromLocale(EnvironmentLookup lookup);

// "zh" or "en"; false for any other name.
bool parseLanguage(std::string_view name, Language& language);

}  // namespace tagwright::cli
