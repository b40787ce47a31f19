/*
 * Runs the Win32 program from start to end: a platform scope, then the desktop, the program bound
 * to it, the message loop and the option cleanup. Any std::exception escaping that sequence ends
 * in an error box and a result of -1.
 */
#include "ui/win32/application.h"

#include <exception>
#include <new>

#include "ui/program.h"
#include "ui/win32/desktop.h"
#include "ui/win32/platform.h"
#include "ui/win32/text_convert.h"

namespace tagwright::win32 {

namespace {

void showStartFailure(const char* reason) {
  const std::wstring text = L"Tagwright cannot start: " + toWide(reason);
  MessageBoxW(nullptr, text.c_str(), L"Tagwright", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

int runApplication(HINSTANCE instance) {
  PlatformScope platform;
  try {
    Win32Desktop desktop(instance);
    Program program(desktop);
    desktop.start(program);
    desktop.runMessageLoop();
    program.exitCleanup();
    return 0;
  } catch (const std::bad_alloc&) {
    // Caught before std::exception, which would otherwise take it, so the box says out of memory
    // instead of the library's what() text.
    showStartFailure("out of memory");
  } catch (const std::exception& error) {
    showStartFailure(error.what());
  }
  return -1;
}

}  // namespace tagwright::win32
