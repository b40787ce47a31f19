// The one policy for exceptions in a window procedure, for every window of the
// program: nothing may cross into the system; a failure ends the program with
// a message, as a failure at start does.
#pragma once

#include <windows.h>

#include <exception>
#include <new>

namespace tagwright::win32 {

// Shows a message box for a failure the program cannot go on after and ends
// the process with exit code -1.
[[noreturn]] void failFatally(const char* reason);

// Runs a window procedure's body under that policy.
template <typename Body>
LRESULT guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    failFatally("out of memory");
  } catch (const std::exception& error) {
    failFatally(error.what());
  } catch (...) {
    failFatally("unknown failure");
  }
}

}  // namespace tagwright::win32
