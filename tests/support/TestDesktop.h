#pragma once
// A private X desktop for tests where focus, keyboard grabs or the whole screen matter: a private
// X display (PrivateDisplay.h) with the openbox window manager on it, so that windows are
// decorated, activated and switched as on a user's desktop. Both are stopped when the object
// goes.

#include "PrivateDisplay.h"

#include <memory>
#include <string>

namespace zeb::test {

class TestDesktop {
public:
    // Starts the display with one screen of the given size and the window manager, and waits
    // until the manager has taken the screen. Ready() is false (Why() says why) when either
    // cannot start; tests then skip.
    TestDesktop(int width, int height);
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    bool Ready() const { return m_ready; }
    const std::string& Why() const { return m_why; }
    // ":<number>", for DISPLAY.
    const std::string& Display() const;

private:
    bool StartWindowManager();

    std::unique_ptr<PrivateDisplay> m_display;
    int m_managerPid = -1;
    bool m_ready = false;
    std::string m_why;
    std::string m_home;
};

// The full path of a program found on PATH, or "" when there is none.
std::string FindProgram(const std::string& name);

} // namespace zeb::test
