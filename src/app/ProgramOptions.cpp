/*
 * Decides what the program does before Qt starts: print the usage or version text, or run, and
 * whether a run has a display. ReadProgramOption scans the arguments for help and version
 * switches. ChooseDisplay takes the platform plug-in name from the environment, or from a
 * "-platform" argument, which overrides it, and weighs it against DISPLAY and WAYLAND_DISPLAY. It
 * probes an X display through a function the caller passes in, and LocalXDisplayAnswers is the
 * version of that function that connects to a socket. A run without a display goes ahead only when
 * AutoConfirm is set; NeedsDisplayText is the message for a refused run.
 */
#include "ProgramOptions.h"

#include "platform/Product.h"
#include "platform/WinParam.h"

#include <cstddef>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zeb {

std::string UsageText()
{
    return std::string("Usage: zeb [switches]\n") + product::Name +
           ": gives, scores and reports the Quenora work-style questionnaire.\n"
           "\n"
           "Switches (letter case does not matter; they are carried out in this order):\n"
           "  /DNfile   create a new respondent database named file\n"
           "  /DOfile   open a respondent database\n"
           "  /ONfile   start a new output document named file\n"
           "  /OOfile   open an output document\n"
           "  /I[file]  import respondents from file (without a file: ask)\n"
           "  /E        open the edit dialog on the respondents\n"
           "  /A        administer the questionnaire on screen\n"
           "  /Ln       report language for this run (0 or 1)\n"
           "  /RD /RB /RV  Data, Basic, Development report for all respondents\n"
           "  /P        reports go to the printer\n"
           "  /F[name]  reports go to the PDF file name.PDF\n"
           "  /T[file]  export all respondents to file (without a file: ask)\n"
           "  /X        close the program when the actions are done\n"
           "  /XA       as /X, and confirm every dialog with its default button\n"
           "\n"
           "Without a display the program runs only unattended (/XA): every message goes to\n"
           "standard error, and an error ends the run with exit status 1.\n"
           "\n"
           "  --help     show this text\n"
           "  --version  show the version\n";
}

std::string VersionText() { return std::string(product::Name) + " " + product::Version + "\n"; }

ProgramOption ReadProgramOption(const std::vector<std::string>& arguments)
{
    // Starts at 1 to skip the program file. The first help or version switch found wins, so "zeb
    // --version --help" gives Version. Matching is exact, so "--HELP" counts as an ordinary
    // argument.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--help" || arguments[i] == "-h")
            return ProgramOption::Help;
        if (arguments[i] == "--version")
            return ProgramOption::Version;
    }
    return ProgramOption::Run;
}

DisplayChoice ChooseDisplay(const std::vector<std::string>& arguments,
                            const std::function<std::string(const char*)>& environment,
                            const std::function<bool(const std::string&)>& xDisplayAnswers)
{
    const std::string x = environment("DISPLAY");
    // The probe runs only when DISPLAY is set; an unset DISPLAY counts as no X display, and no
    // socket is touched.
    const bool xDisplay = !x.empty() && xDisplayAnswers(x);
    std::string platform = environment("QT_QPA_PLATFORM");
    // The bound i + 1 < size keeps the value in range, so a trailing "-platform" with no value is
    // ignored. When the switch appears more than once, the last one wins.
    for (std::size_t i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-platform")
            platform = arguments[i + 1];
    // "xcb:option=..." names the plug-in before its options.
    const std::string plugin = platform.substr(0, platform.find(':'));
    // A plug-in not named below is assumed to show something, so display stays true. For example,
    // "wayland-egl" passes the prefix test and needs WAYLAND_DISPLAY, and "xcb:foo" was cut to
    // "xcb" and needs an X display that answers.
    bool display = true;
    if (plugin == "offscreen" || plugin == "minimal")
        display = false;
    else if (plugin.empty())
        display = xDisplay || !environment("WAYLAND_DISPLAY").empty();
    else if (plugin == "xcb")
        display = xDisplay;
    else if (plugin.rfind("wayland", 0) == 0)
        display = !environment("WAYLAND_DISPLAY").empty();
    if (display)
        return DisplayChoice::Display;
    // From here on there is no display; only a run whose TWinParam reading of the arguments sets
    // AutoConfirm may go on.
    if (!TWinParam(arguments).AutoConfirm)
        return DisplayChoice::Missing;
    // An unattended run needs no display; one that asked for xcb or wayland gets none either way.
    if (plugin.empty())
        return DisplayChoice::UseOffscreen;
    // An Unattended run keeps the platform it asked for. Of these results, only UseOffscreen needs
    // the caller to set QT_QPA_PLATFORM.
    return plugin == "offscreen" || plugin == "minimal" ? DisplayChoice::Unattended : DisplayChoice::Missing;
}

bool LocalXDisplayAnswers(const std::string& display)
{
    // The last colon separates the host from the display number: "unix:1.0" gives host "unix" and
    // "1.0", and ":0" gives an empty host.
    const auto colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string host = display.substr(0, colon);
    // A remote host is not probed. Only an empty host or "unix" leads to a local socket check.
    if (!host.empty() && host != "unix")
        return true;
    // Takes the text between the colon and the first dot after it, so ":1.0" gives "1". With no
    // dot, find returns npos, the length wraps to a huge value, and substr takes the rest.
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    // A number that is empty or not made of digits, as in ":" or ":abc", counts as not answering
    // and is never probed.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // X servers listen on a socket in the abstract namespace and on one in /tmp/.X11-unix.
    const std::string path = "/tmp/.X11-unix/X" + number;
    // Tries the abstract address first, then the file in /tmp; the first connect that succeeds
    // ends the probe.
    for (const bool abstract : {true, false}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A failed socket() call ends the probe with false, without trying the other address.
        if (fd < 0)
            return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract address starts with a zero byte, which the value-initialised sockaddr_un
        // already holds; the path follows it at offset 1.
        const std::size_t offset = abstract ? 1 : 0;
        path.copy(address.sun_path + offset, sizeof address.sun_path - 1 - offset);
        // The length counts only the bytes in use, which matters for the abstract form because
        // trailing zeros would become part of the name. "/tmp/.X11-unix/X0" has 17 characters, so
        // the abstract length is the offset plus 18.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        // The descriptor is closed whatever connect returns; only the result is kept.
        const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
        ::close(fd);
        if (answers)
            return true;
    }
    return false;
}

std::string NeedsDisplayText()
{
    return std::string("zeb: ") + product::Name +
           " needs a display to show its windows, and none is available (DISPLAY is not set or names\n"
           "a display that does not answer, or the platform shows nothing). Start it on a desktop, or run\n"
           "it unattended with /XA, which confirms every dialog by itself and writes its messages to\n"
           "standard error.\n";
}

} // namespace zeb
