/*
 * Runs programs in child processes made by one fork-and-execve helper. RunProcess feeds standard
 * input and collects output and error through pipes until both close or the time limit passes.
 * RunningProcess keeps a child with its streams on /dev/null, or its output in a file, and reaps
 * it once through Running, WaitExit or Stop. Every child gets the current environment with the
 * requested entries applied.
 */
#include "Process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zeb::test {

namespace {

using Clock = std::chrono::steady_clock;

// The caller's changes replace inherited entries, and the map sorts the result by name: with
// PATH=/bin inherited and changes {PATH=/x, LANG=C}, the result is LANG=C, PATH=/x. Entries
// without '=' are dropped.
std::vector<std::string> Environment(const std::map<std::string, std::string>& changes)
{
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [key, value] : changes)
        merged[key] = value;
    std::vector<std::string> result;
    for (const auto& [key, value] : merged)
        result.push_back(key + "=" + value);
    return result;
}

// Forks and executes; the child's standard streams go to the given descriptors.
int Spawn(const std::string& program, const std::vector<std::string>& arguments, const ProcessOptions& options,
          int in, int out, int err)
{
    // The argument and environment arrays are built before fork, so the child only redirects,
    // changes folder and calls execve. They point into strings that stay alive until the exec.
    std::vector<std::string> env = Environment(options.environment);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (options.endsWithTest)
            prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
            _exit(127);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

} // namespace

// Without ZEB_BIN_DIR the path is relative to the current folder.
std::string BinPath(const std::string& name)
{
    const char* dir = std::getenv("ZEB_BIN_DIR");
    return std::string(dir ? dir : "build/bin") + "/" + name;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options)
{
    int inPipe[2], outPipe[2], errPipe[2];
    // Close-on-exec stops the child's inherited copies of the pipes from surviving execve; only
    // the duplicates on 0, 1 and 2 do.
    if (pipe2(inPipe, O_CLOEXEC) || pipe2(outPipe, O_CLOEXEC) || pipe2(errPipe, O_CLOEXEC))
        throw std::runtime_error("pipe failed");
    const auto start = Clock::now();
    const int pid = Spawn(program, arguments, options, inPipe[0], outPipe[1], errPipe[1]);
    // The parent closes the child's ends so that each read pipe reports end of file once the child
    // closes it.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);

    ProcessResult result;
    std::size_t written = 0;
    // With no input, the child sees end of file on standard input at once.
    if (options.input.empty()) {
        close(inPipe[1]);
        inPipe[1] = -1;
    }
    // A non-blocking write lets the loop keep draining output while the child is slow to read its
    // input, instead of both sides waiting on full pipes.
    fcntl(inPipe[1], F_SETFL, O_NONBLOCK);
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        // The limit is checked every round and poll waits at most 100 ms, so a silent child is
        // killed at most about a tenth of a second late.
        if (elapsed > options.timeoutSeconds) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[3] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}, {inPipe[1], POLLOUT, 0}};
        const int count = inPipe[1] >= 0 ? 3 : 2;
        if (poll(fds, count, 100) <= 0)
            continue;
        char buffer[65536];
        for (int i = 0; i < 2; ++i) {
            // POLLHUP is read too, so a read of 0 or an error marks that stream closed.
            if (!(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0)
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
            else
                (i == 0 ? outOpen : errOpen) = false;
        }
        if (count == 3 && (fds[2].revents & (POLLOUT | POLLERR))) {
            const ssize_t n = write(inPipe[1], options.input.data() + written, options.input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            // The input end is closed when all of it is written or the write fails, so the child
            // sees end of file.
            if (n < 0 || written == options.input.size()) {
                close(inPipe[1]);
                inPipe[1] = -1;
            }
        }
    }
    if (inPipe[1] >= 0)
        close(inPipe[1]);
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A child that exited on its own just as the limit passed still reports -1.
    if (WIFEXITED(status) && !result.timedOut)
        result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

RunningProcess::RunningProcess(const std::string& program, const std::vector<std::string>& arguments,
                               const ProcessOptions& options)
{
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const int out = options.outputFile.empty()
                        ? devNull
                        : open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Standard input and error always go to /dev/null. Output goes to outputFile, truncated, or to
    // /dev/null when no file is given or it cannot be opened.
    m_pid = Spawn(program, arguments, options, devNull, out < 0 ? devNull : out, devNull);
    // The child holds its own copies, so the parent closes its ones.
    if (out != devNull && out >= 0)
        close(out);
    close(devNull);
}

RunningProcess::~RunningProcess()
{
    if (Running())
        Stop(SIGKILL);
}

// A status can be collected only once, so m_reaped and m_status keep it for later calls.
bool RunningProcess::Running()
{
    if (m_reaped)
        return false;
    if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
        m_reaped = true;
        return false;
    }
    return true;
}

bool RunningProcess::WaitExit(double seconds, int& exitCode)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Running()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // -1 when the process ended through a signal.
    exitCode = WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    return true;
}

int RunningProcess::Stop(int signal)
{
    if (Running()) {
        kill(m_pid, signal);
        waitpid(m_pid, &m_status, 0);
        m_reaped = true;
    }
    // Called after the end, it returns the stored result without sending the signal.
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

// getline drops each '\n': "a\n\nb\n" gives "a", "", "b", with no empty line for the final end. A
// '\r' stays in the line.
std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace zeb::test
