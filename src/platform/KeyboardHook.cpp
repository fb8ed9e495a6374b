#include "KeyboardHook.h"

namespace zeb {

namespace {

KeyboardLock g_lock;
bool g_installed = false;

} // namespace

void InstallHook(int flags)
{
    g_installed = true;
    if (g_lock.install)
        g_lock.install(flags);
}

void RemoveHook()
{
    g_installed = false;
    if (g_lock.remove)
        g_lock.remove();
}

bool HookInstalled() { return g_installed; }

KeyboardLock SetKeyboardLock(KeyboardLock lock)
{
    KeyboardLock previous = std::move(g_lock);
    g_lock = std::move(lock);
    return previous;
}

bool HasKeyboardLock() { return static_cast<bool>(g_lock.install); }

} // namespace zeb
