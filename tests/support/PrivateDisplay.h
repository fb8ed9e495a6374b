#pragma once
// A private X server for tests that need a real display: Xvfb on a display number it picks
// itself (-displayfd), reachable only through its local socket, stopped with the object. Tests
// hand its name to the programs they start as DISPLAY; they never use the machine's display.

#include <string>

namespace zeb::test {

class PrivateDisplay {
public:
    explicit PrivateDisplay(const std::string& screen = "1024x768x24");
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":<number>", or empty when the server did not start.
    const std::string& Name() const { return m_name; }

private:
    int m_pid = -1;
    std::string m_name;
};

} // namespace zeb::test
