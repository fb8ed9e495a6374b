/*
 * Starts Xvfb in a forked child and learns its display number through a pipe. The child writes the
 * number it chose, then a newline, to descriptor 3, and the parent reads it one byte at a time for
 * up to 20 seconds. The destructor sends SIGTERM and waits for the exit.
 */
#include "PrivateDisplay.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zeb::test {

PrivateDisplay::PrivateDisplay(const std::string& screen)
{
    int numberPipe[2];
    if (pipe2(numberPipe, O_CLOEXEC) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        // A test that dies without its destructors must not leave its server behind.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The server writes the display number it took to descriptor 3.
        dup2(numberPipe[1], 3);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // Closing the parent's write end lets read return 0 once Xvfb exits, which ends the loop;
    // "99\n" gives ":99".
    close(numberPipe[1]);
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (m_pid > 0 && std::chrono::steady_clock::now() < end) {
        pollfd fd{numberPipe[0], POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0)
            continue;
        char c = 0;
        if (read(numberPipe[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(numberPipe[0]);
    if (!number.empty())
        m_name = ":" + number;
}

PrivateDisplay::~PrivateDisplay()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

} // namespace zeb::test
