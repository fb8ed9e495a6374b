#!/usr/bin/env python3
"""The Debian package as a user receives it.

cpack makes the package from the finished build; dpkg-deb lists and unpacks it into a temporary
folder, and the programs run from there. Nothing is installed on the machine that runs the test:
the unpacked tree is what dpkg -i would put under /, so its programs, their links and the content
beside them are tried exactly as they would stand.
"""

import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest

BUILD = os.environ["ZEB_BUILD_DIR"]
SOURCE = os.environ["ZEB_SOURCE_DIR"]
CPACK = os.environ.get("ZEB_CPACK", "cpack")
ARTEFACTS = os.path.join(BUILD, "artefacts", "package")

PROGRAM_FOLDER = "usr/lib/zeb"
PROGRAMS = ["zeb", "zebdb", "zebadmin"]
# What the program opens by its bare name from its own folder.
CONTENT = ["FIGURE.BMP", "ZEBADMIN.USA", "ZEBADMIN.CDN"]


def run(arguments, **options):
    options.setdefault("timeout", 120)
    return subprocess.run(arguments, capture_output=True, text=True, **options)


def png_size(path):
    with open(path, "rb") as file:
        header = file.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


def respondent_file(path):
    """One respondent, as a comma-delimited import file."""
    header = ["Last Name", "First Name", "Middle Name", "ID Number", "Age", "Gender"]
    header += ["R%d" % item for item in range(1, 97)]
    row = ['"Okafor"', '"Ines"', '"Tove"', '"2207"', "44", "F"]
    row += [str(item * 3 % 5 + 1) for item in range(1, 97)]
    with open(path, "w", newline="") as file:
        file.write(",".join(header) + "\r\n" + ",".join(row) + "\r\n")


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(ARTEFACTS, ignore_errors=True)
        os.makedirs(ARTEFACTS)
        made = run([CPACK, "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", ARTEFACTS],
                   cwd=BUILD, timeout=300)
        if made.returncode != 0:
            raise AssertionError("cpack failed:\n" + made.stdout + made.stderr)
        packages = [name for name in os.listdir(ARTEFACTS) if name.endswith(".deb")]
        if len(packages) != 1:
            raise AssertionError("cpack made %r, not one package" % packages)
        cls.package = os.path.join(ARTEFACTS, packages[0])
        cls.scratch = tempfile.mkdtemp(prefix="zeb-package-")
        cls.addClassCleanup(shutil.rmtree, cls.scratch, ignore_errors=True)
        cls.root = os.path.join(cls.scratch, "root")
        unpacked = run(["dpkg-deb", "-x", cls.package, cls.root])
        if unpacked.returncode != 0:
            raise AssertionError("dpkg-deb -x failed: " + unpacked.stderr)

    def field(self, name):
        result = run(["dpkg-deb", "-f", self.package, name])
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.strip()

    def unpacked(self, path):
        return os.path.join(self.root, path)

    def test_programs_and_content_stand_in_one_folder_reached_from_the_path(self):
        listing = run(["dpkg-deb", "-c", self.package]).stdout
        paths = [line.split()[5].lstrip(".") for line in listing.splitlines()]
        outside = [path for path in paths if not path.startswith("/usr/")]
        self.assertEqual(outside, [], "the package installs only below /usr")
        for program in PROGRAMS:
            target = self.unpacked(os.path.join(PROGRAM_FOLDER, program))
            self.assertTrue(os.access(target, os.X_OK), program + " is not an executable in the program folder")
            link = self.unpacked(os.path.join("usr/bin", program))
            self.assertTrue(os.path.islink(link), "usr/bin/%s is no link" % program)
            self.assertEqual(os.readlink(link), "../lib/zeb/" + program)
            self.assertTrue(os.path.samefile(link, target))
        for name in CONTENT:
            self.assertTrue(os.path.isfile(self.unpacked(os.path.join(PROGRAM_FOLDER, name))), name + " is missing")
        shipped = sorted(os.listdir(os.path.join(SOURCE, "content", "help")))
        installed = sorted(os.listdir(self.unpacked(os.path.join(PROGRAM_FOLDER, "help"))))
        self.assertEqual(installed, shipped, "the help pages installed are not those of content/help")

    def test_removing_the_package_runs_nothing_that_could_touch_user_files(self):
        members = run(["dpkg-deb", "-I", self.package]).stdout
        for script in ["preinst", "postinst", "prerm", "postrm"]:
            self.assertNotRegex(members, r"\b%s\b" % script)

    def test_depends_names_the_package_of_every_library_the_programs_load(self):
        depends = {re.split(r"[ (]", entry.strip())[0] for entry in self.field("Depends").split(",")}
        known = run(["ldconfig", "-p"]).stdout
        self.assertIn("fonts-liberation2", depends, "the reports' fonts")
        for program in PROGRAMS:
            binary = self.unpacked(os.path.join(PROGRAM_FOLDER, program))
            dynamic = run(["readelf", "-d", binary]).stdout
            for library in re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]", dynamic):
                paths = re.findall(r"^\s*%s \(.*x86-64.*\) => (\S+)$" % re.escape(library), known, re.M)
                self.assertTrue(paths, "%s needs %s, which this machine does not have" % (program, library))
                owner = run(["dpkg", "-S", os.path.realpath(paths[0])])
                if owner.returncode != 0:  # merged /usr: the library is listed under /lib
                    owner = run(["dpkg", "-S", paths[0]])
                self.assertEqual(owner.returncode, 0, owner.stderr)
                package = owner.stdout.split(":")[0]
                self.assertIn(package, depends, "%s needs %s from %s" % (program, library, package))

    def test_desktop_entry_is_valid_and_starts_the_program_with_its_icon(self):
        entry = self.unpacked("usr/share/applications/zeb.desktop")
        validated = run(["desktop-file-validate", entry])
        self.assertEqual((validated.returncode, validated.stdout + validated.stderr), (0, ""))
        with open(entry) as file:
            keys = dict(line.rstrip("\n").split("=", 1) for line in file if "=" in line)
        self.assertEqual(keys["Exec"].split()[0], "zeb")
        self.assertTrue(os.path.exists(self.unpacked("usr/bin/zeb")))
        icons = self.unpacked("usr/share/icons/hicolor")
        sizes = []
        for folder in sorted(os.listdir(icons)):
            icon = os.path.join(icons, folder, "apps", keys["Icon"] + ".png")
            self.assertTrue(os.path.isfile(icon), folder + " has no icon")
            size = png_size(icon)
            self.assertEqual("%dx%d" % size, folder, icon)
            sizes.append(size[0])
        # 48 is the size every icon theme falls back on; menus and launchers ask for the others.
        for needed in (16, 32, 48, 64, 128, 256):
            self.assertIn(needed, sizes)

    def test_program_prints_version_and_help_without_a_display(self):
        environment = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        environment.pop("QT_QPA_PLATFORM", None)
        zeb = self.unpacked("usr/bin/zeb")
        version = run([zeb, "--version"], env=environment, timeout=30)
        self.assertEqual(version.returncode, 0, version.stderr)
        self.assertEqual(version.stdout, "Talvex ZEB for Windows %s\n" % self.field("Version"))
        usage = run([zeb, "--help"], env=environment, timeout=30)
        self.assertEqual(usage.returncode, 0, usage.stderr)
        self.assertTrue(usage.stdout.startswith("Usage: zeb"), usage.stdout)
        self.assertIn("/XA", usage.stdout)

    def test_unattended_run_from_another_folder_finds_its_content_beside_the_program(self):
        work = os.path.join(self.scratch, "work")
        settings = os.path.join(work, "ProgramData")
        os.makedirs(settings)
        environment = dict(os.environ, ProgramData=settings, HOME=work, QT_QPA_PLATFORM="offscreen")
        database = os.path.join(work, "STAFF.DAT")
        respondent_file(os.path.join(work, "staff.CSV"))
        zebdb = self.unpacked("usr/bin/zebdb")
        for command in (["create", database], ["import", database, os.path.join(work, "staff.CSV")]):
            made = run([zebdb, "-q"] + command, env=environment)
            self.assertEqual(made.returncode, 0, made.stderr)

        # Started through its link on the PATH from the root folder: the program makes its own
        # folder current, where the Development report opens its figure by name.
        reports = os.path.join(work, "DEV")
        zeb = run([self.unpacked("usr/bin/zeb"), "/DO" + database, "/RV", "/F" + reports, "/XA"],
                  env=environment, cwd="/", timeout=120)
        self.assertEqual(zeb.returncode, 0, zeb.stderr)
        self.assertNotIn("FIGURE.BMP", zeb.stderr)
        pdf = [name for name in os.listdir(work) if name.upper() == "DEV_1.PDF"]
        self.assertEqual(len(pdf), 1, os.listdir(work))
        images = run(["pdfimages", "-list", os.path.join(work, pdf[0])])
        self.assertEqual(images.returncode, 0, images.stderr)
        self.assertGreaterEqual(len(images.stdout.splitlines()), 3, "the report holds no picture:\n" + images.stdout)
        self.assertTrue(os.path.isfile(os.path.join(settings, "Talvex for Windows", "KORVAZEB.INI")))

    def test_a_user_who_may_not_write_the_program_folder_works_in_their_home(self):
        if os.geteuid() != 0:
            self.skipTest("only root can run the program as another user")
        # The unpacked tree stands as dpkg would leave it: the user may read it, not write it.
        os.chmod(self.scratch, 0o755)
        home = os.path.join(self.scratch, "user-home")
        os.makedirs(os.path.join(home, "ProgramData"))
        for folder in (home, os.path.join(home, "ProgramData")):
            os.chown(folder, 65534, 65534)
        environment = dict(os.environ, HOME=home, ProgramData=os.path.join(home, "ProgramData"),
                           QT_QPA_PLATFORM="offscreen")
        as_user = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        zeb = run(as_user + [self.unpacked("usr/bin/zeb"), "/DNSTAFF", "/XA"], env=environment, cwd=home)
        self.assertEqual(zeb.returncode, 0, zeb.stderr)
        self.assertTrue(os.path.isfile(os.path.join(home, "STAFF.DAT")), os.listdir(home))
        self.assertFalse(os.path.exists(self.unpacked(os.path.join(PROGRAM_FOLDER, "STAFF.DAT"))))


if __name__ == "__main__":
    unittest.main(verbosity=2)
