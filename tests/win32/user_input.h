// Real input for the Windows tests: keys and clicks go through SendInput, so
// they reach the window the way a user's would.
#pragma once

#include <windows.h>

namespace tagwright::win32 {

// Presses and releases `key`.
inline void sendKey(WORD key) {
  INPUT input[2] = {};
  input[0].type = INPUT_KEYBOARD;
  input[0].ki.wVk = key;
  input[1] = input[0];
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

// Presses `key` while `modifier` (VK_CONTROL, VK_SHIFT) is held; a second
// modifier when not 0.
inline void sendChord(WORD modifier, WORD key, WORD secondModifier = 0) {
  INPUT input[6] = {};
  UINT count = 0;
  auto add = [&](WORD vk, DWORD flags) {
    input[count].type = INPUT_KEYBOARD;
    input[count].ki.wVk = vk;
    input[count].ki.dwFlags = flags;
    ++count;
  };
  add(modifier, 0);
  if (secondModifier != 0) add(secondModifier, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  if (secondModifier != 0) add(secondModifier, KEYEVENTF_KEYUP);
  add(modifier, KEYEVENTF_KEYUP);
  SendInput(count, input, sizeof(INPUT));
}

// Presses and releases the left mouse button where the pointer is.
inline void clickLeftButton() {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
}

}  // namespace tagwright::win32
