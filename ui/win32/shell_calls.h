// The two shell calls the program makes, with shell32.dll loaded on the first
// of them instead of at start: the tray icon comes after the window's first
// frame and web addresses open on a click, so the start need not wait for
// the shell to load.
#pragma once

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <string>

namespace tagwright::win32 {

// Shell_NotifyIconW; FALSE when shell32 cannot be loaded.
BOOL notifyIcon(DWORD message, NOTIFYICONDATAW* data);
// ShellExecuteW with the "open" verb; nothing when shell32 cannot be loaded.
void openInShell(const std::wstring& address);

}  // namespace tagwright::win32
