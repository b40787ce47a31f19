/*
 * Each wrapper looks up its shell32 entry point once, keeps it in a function-local static, and
 * returns FALSE or does nothing when the lookup fails. The module is loaded by the first lookup
 * and never freed, so the kept pointers stay valid.
 */
#include "ui/win32/shell_calls.h"

namespace tagwright::win32 {

namespace {

// shell32.dll, loaded once and kept for the life of the process.
HMODULE shell() {
  // A function-local static is set once, even across threads; a failed load stays nullptr and is
  // never tried again.
  static const HMODULE module = LoadLibraryW(L"shell32.dll");
  return module;
}

template <typename Function>
Function shellFunction(const char* name) {
  HMODULE module = shell();
  return module != nullptr
             ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
             : nullptr;
}

}  // namespace

BOOL notifyIcon(DWORD message, NOTIFYICONDATAW* data) {
  using NotifyIcon = BOOL(WINAPI*)(DWORD, NOTIFYICONDATAW*);
  // Resolved on the first call only; a missing export stays nullptr for the rest of the run.
  static const NotifyIcon call = shellFunction<NotifyIcon>("Shell_NotifyIconW");
  return call != nullptr ? call(message, data) : FALSE;
}

void openInShell(const std::wstring& address) {
  using Execute = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
  static const Execute call = shellFunction<Execute>("ShellExecuteW");
  if (call != nullptr) call(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace tagwright::win32
