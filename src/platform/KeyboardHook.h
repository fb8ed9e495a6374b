#pragma once
// The keyboard lock of the on-screen administration: while it is installed, desktop shortcuts
// (Alt+Tab, the Super key, the desktop's own key bindings) do not take the respondent out of the
// questionnaire. The administration window calls InstallHook(0) when it is created and
// RemoveHook() when it is destroyed, and only when the security switch DisableWindowsKeys is on.
//
// How the keys are held depends on the display, so the work is done by a lock the user
// interface installs (on X11 it grabs the keyboard for the program's active window, see
// windows/KeyboardGrab.h). Tests install one that counts the calls.

#include <functional>

namespace zeb {

struct KeyboardLock {
    std::function<void(int flags)> install;
    std::function<void()> remove;
};

// Installs the keyboard lock; `flags` is reserved and always 0.
void InstallHook(int flags);
void RemoveHook();
// True between InstallHook and RemoveHook.
bool HookInstalled();

// Sets the lock the two calls use and returns the previous one.
KeyboardLock SetKeyboardLock(KeyboardLock lock);
bool HasKeyboardLock();

} // namespace zeb
