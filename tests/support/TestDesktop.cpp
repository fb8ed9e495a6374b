#include "TestDesktop.h"

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zeb::test {

namespace {

using namespace std::chrono_literals;

void Stop(int& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// True once a window manager has announced itself on the display's root window.
bool ManagerRunning(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    bool running = false;
    if (atom) {
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        running = property && xcb_get_property_value_length(property) > 0;
        free(property);
        free(atom);
    }
    xcb_disconnect(connection);
    return running;
}

} // namespace

std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

TestDesktop::TestDesktop(int width, int height)
{
    if (FindProgram("Xvfb").empty()) {
        m_why = "Xvfb is not installed";
        return;
    }
    m_display = std::make_unique<PrivateDisplay>(std::to_string(width) + "x" + std::to_string(height) + "x24");
    if (m_display->Name().empty()) {
        m_why = "Xvfb did not start";
        return;
    }
    m_ready = StartWindowManager();
}

const std::string& TestDesktop::Display() const
{
    static const std::string none;
    return m_display ? m_display->Name() : none;
}

TestDesktop::~TestDesktop()
{
    Stop(m_managerPid);
    m_display.reset();
    if (!m_home.empty())
        std::filesystem::remove_all(m_home);
}

bool TestDesktop::StartWindowManager()
{
    const std::string manager = FindProgram("openbox");
    if (manager.empty()) {
        m_why = "openbox is not installed";
        return false;
    }
    // A home of its own, so that no user configuration changes the manager's key bindings.
    char home[] = "/tmp/zeb-desktop-XXXXXX";
    if (!mkdtemp(home)) {
        m_why = "no temporary folder";
        return false;
    }
    m_home = home;
    m_managerPid = fork();
    if (m_managerPid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setenv("DISPLAY", Display().c_str(), 1);
        setenv("HOME", m_home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(manager.c_str(), manager.c_str(), "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 250; ++i) {
        if (ManagerRunning(Display()))
            return true;
        if (waitpid(m_managerPid, nullptr, WNOHANG) == m_managerPid) {
            m_managerPid = -1;
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    m_why = "openbox did not take the screen";
    return false;
}

} // namespace zeb::test
