"""A private desktop on which the acceptance tests use the zeb program as a person would.

A Desktop starts its own X server (Xvfb, on a display number the server picks itself), the openbox
window manager with a home folder of its own, and the programs a test runs there; it never uses
the machine's display. Keys and clicks go through xdotool to whatever window has the focus, as a
person's do. Every wait has a time limit: when one runs out the test fails with what it waited
for, the windows on screen and a screenshot, never by hanging.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

WAIT_SECONDS = 60  # generous for a loaded machine; only a failing wait lasts this long
MAIN = "Talvex ZEB for Windows - Version 2.72"  # the program's main window


def user_folders(test, prefix):
    """A work folder of the test's own, removed when it ends, holding a user's private folders:
    the settings (ProgramData), home, runtime, data, import and output folders."""
    work = tempfile.mkdtemp(prefix=prefix)
    test.addCleanup(shutil.rmtree, work, ignore_errors=True)
    folders = {}
    for name in ("ProgramData", "home", "runtime", "data", "import", "output"):
        folders[name] = os.path.join(work, name)
        os.makedirs(folders[name], mode=0o700)
    return work, folders


def program_environment(folders):
    """The environment that keeps the program inside the user's private folders."""
    return {"ProgramData": folders["ProgramData"], "HOME": folders["home"],
            "XDG_RUNTIME_DIR": folders["runtime"], "XDG_CONFIG_HOME": folders["home"] + "/.config",
            "XDG_DATA_HOME": folders["home"] + "/.local/share", "QT_QPA_PLATFORM": "xcb"}


def leave_the_program(desktop, program, seconds):
    """File > Exit in the main window; the program's exit code once it has ended."""
    desktop.step = "leaving the program"
    desktop.menu(MAIN, "f", "x")
    try:
        return program.wait(seconds)
    except subprocess.TimeoutExpired:
        desktop.fail("the program did not end after File > Exit")


class Desktop:
    def __init__(self, artefacts, size="1024x768"):
        self.artefacts = artefacts
        shutil.rmtree(artefacts, ignore_errors=True)
        os.makedirs(artefacts)
        self.home = tempfile.mkdtemp(prefix="zeb-desktop-")
        self.step = "starting the desktop"
        self._processes = []
        self._failures = 0
        try:
            self.display = self._start_server(size)
            self._start_window_manager()
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.close()

    def close(self):
        for process in reversed(self._processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._processes = []
        shutil.rmtree(self.home, ignore_errors=True)

    # ---- starting

    def _start_server(self, size):
        reader, writer = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", size + "x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(writer,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        self._processes.append(server)
        number = b""
        deadline = time.monotonic() + WAIT_SECONDS
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([reader], [], [], 0.2)
            if ready:
                chunk = os.read(reader, 16)
                if not chunk:
                    break
                number += chunk
        os.close(reader)
        if not number.strip():
            raise AssertionError("Xvfb did not start")
        return ":" + number.decode().strip()

    def _start_window_manager(self):
        environment = self.environment({"HOME": self.home})
        self._processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=environment,
                                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        # The manager announces itself on the root window once it has taken the screen.
        self.wait_until(lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                        "openbox to take the screen")

    def environment(self, extra=None):
        """The test's environment on this display, without another display or Qt platform."""
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
        environment["DISPLAY"] = self.display
        environment.update(extra or {})
        return environment

    def start(self, arguments, environment, working_directory=None):
        """Starts a program on this desktop; it is stopped with the desktop if it has not ended."""
        log = open(os.path.join(self.artefacts, os.path.basename(arguments[0]) + ".log"), "w")
        process = subprocess.Popen(arguments, env=self.environment(environment), cwd=working_directory,
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        self._processes.append(process)
        return process

    def run(self, arguments, timeout=WAIT_SECONDS):
        try:
            result = subprocess.run(arguments, env=self.environment(), capture_output=True, text=True,
                                    timeout=timeout)
        except subprocess.TimeoutExpired:
            self.fail("%s did not answer within %d seconds" % (arguments[0], timeout))
        return result.stdout

    # ---- looking

    def program_windows(self):
        """The program's visible windows (menus and tool tips too), as X window ids."""
        return self.run(["xdotool", "search", "--onlyvisible", "--classname", "^zeb$"]).split()

    def name_of(self, window):
        return subprocess.run(["xdotool", "getwindowname", window], env=self.environment(), capture_output=True,
                              text=True, timeout=WAIT_SECONDS).stdout.rstrip("\n")

    def active_window(self):
        return self.run(["xdotool", "getactivewindow"]).strip()

    def window_named(self, title):
        pattern = "^" + re.sub(r"([.\[\](){}*+?|^$\\])", r"\\\1", title) + "$"
        found = self.run(["xdotool", "search", "--onlyvisible", "--name", pattern]).split()
        return found[0] if found else None

    def wait_until(self, condition, what, seconds=WAIT_SECONDS):
        deadline = time.monotonic() + seconds
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                self.fail("waited %d seconds for %s" % (seconds, what))
            time.sleep(0.1)

    def wait_active(self, title, seconds=WAIT_SECONDS):
        """Waits until the window of that exact title is shown and has the keyboard."""
        def active():
            window = self.active_window()
            return window if window and self.name_of(window) == title else None
        return self.wait_until(active, 'the window "%s" to be active' % title, seconds)

    def wait_gone(self, title, seconds=WAIT_SECONDS):
        self.wait_until(lambda: self.window_named(title) is None, 'the window "%s" to close' % title, seconds)

    def screenshot(self, name):
        path = os.path.join(self.artefacts, name + ".png")
        self.run(["import", "-window", "root", path])
        return path

    def fail(self, message):
        self._failures += 1
        try:
            shown = "; ".join('"%s"' % self.name_of(window) for window in self.program_windows())
            picture = self.screenshot("failure-%d" % self._failures)
        except Exception as error:  # the display itself is gone
            shown, picture = "(unknown: %s)" % error, "(none)"
        raise AssertionError("%s, while %s.\nWindows on screen: %s\nScreenshot: %s"
                             % (message, self.step, shown or "none", picture))

    # ---- acting

    def key(self, *keys):
        """Presses keys (xdotool names: Return, Tab, alt+f, ...) on the window with the focus."""
        self.run(["xdotool", "key", "--delay", "40"] + list(keys), timeout=WAIT_SECONDS + len(keys))

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "30", text], timeout=WAIT_SECONDS + len(text))

    def menu(self, window_title, menu_key, item_key):
        """Opens a menu of the active window with Alt and its letter, and picks an item by letter."""
        self.wait_active(window_title)
        before = set(self.program_windows())
        self.key("alt+" + menu_key)
        self.wait_until(lambda: set(self.program_windows()) - before,
                        "the menu of alt+%s to open" % menu_key)
        self.key(item_key)

    def click(self, window, x, y):
        """Clicks at a point of a window, measured from its top left corner."""
        self.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"])


def window_icon_size(desktop, window):
    """The largest size of the window's own icon (_NET_WM_ICON), or None without one."""
    shown = desktop.run(["xprop", "-id", window, "_NET_WM_ICON"])
    sizes = [(int(w), int(h)) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", shown)]
    return max(sizes) if sizes else None
