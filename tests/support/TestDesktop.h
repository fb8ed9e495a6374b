#pragma once
// A private X desktop for tests where focus, keyboard grabs or the whole screen matter: its own
// Xvfb server on a free display number and the openbox window manager on it, so that a test
// never touches the machine's own display. Both are stopped when the object goes.

#include <string>

namespace zeb::test {

class TestDesktop {
public:
    // Starts the server with one screen of the given size and the window manager, and waits
    // until the manager has taken the screen. Ready() is false (Why() says why) when either
    // cannot start; tests then skip.
    TestDesktop(int width, int height);
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    bool Ready() const { return m_ready; }
    const std::string& Why() const { return m_why; }
    // ":<number>", for DISPLAY.
    const std::string& Display() const { return m_display; }

private:
    bool StartServer(int width, int height);
    bool StartWindowManager();

    int m_serverPid = -1;
    int m_managerPid = -1;
    bool m_ready = false;
    std::string m_why;
    std::string m_display;
    std::string m_home;
};

// The full path of a program found on PATH, or "" when there is none.
std::string FindProgram(const std::string& name);

} // namespace zeb::test
