// The commands that hand the window's snippets and builders to editors and
// scripts: export, snippet and build.
#pragma once

#include "cli/console.h"

namespace tagwright::cli {

int runExport(const Arguments& arguments, Console& console);
int runSnippet(const Arguments& arguments, Console& console);
int runBuild(const Arguments& arguments, Console& console);

}  // namespace tagwright::cli
