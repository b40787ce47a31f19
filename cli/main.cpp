// tagwright-cli: reads DedeCMS templates as the CMS does, checks them, and hands
// the program's snippets and builders to scripts and editors.
#include <exception>
#include <iostream>
#include <new>

#include "cli/commands.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

std::string toUtf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string out(static_cast<std::size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace
#endif

namespace {

int run(tagwright::cli::Arguments arguments) {
  std::ios::sync_with_stdio(false);
  tagwright::cli::Console console{std::cin, std::cout, std::cerr};
  int status = tagwright::cli::kExitUsage;
  try {
    status = tagwright::cli::runCli(arguments, console);
  } catch (const std::bad_alloc&) {
    std::cerr << "tagwright-cli: out of memory\n";
  } catch (const std::exception& error) {
    std::cerr << "tagwright-cli: " << error.what() << "\n";
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "tagwright-cli: cannot write the output\n";
    return tagwright::cli::kExitUsage;
  }
  return status;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  // UTF-8 out, bytes as they are (no CR added before LF).
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  tagwright::cli::Arguments arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(toUtf8(argv[i]));
  return run(std::move(arguments));
}
#else
int main(int argc, char** argv) {
  return run(tagwright::cli::Arguments(argv + 1, argv + argc));
}
#endif
