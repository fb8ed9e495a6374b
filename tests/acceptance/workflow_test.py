#!/usr/bin/env python3
"""A working day with the zeb program on a real X server, driven with keys as a person drives it.

The program starts with nothing but a fresh settings folder. The user sets the program's folders,
creates a database, adds a respondent and types the 96 answers from a paper sheet, runs a Basic
report into the Output window and saves it as RTF, runs a Data report to a PDF file, exports the
database, deletes the respondent with backups on and leaves the program. Then every file is read
from outside: the RTF by LibreOffice, the PDF by poppler, the exported and the deleted respondent
by Python's csv module, the database by zebdb. The main screens are kept as pictures in
build/artefacts/acceptance/workflow.
"""

import csv
import glob
import os
import subprocess
import unittest

from desktop import MAIN, Desktop, leave_the_program, program_environment, user_folders, window_icon_size

BIN = os.environ["ZEB_BIN_DIR"]
ARTEFACTS = os.path.join(os.environ["ZEB_BUILD_DIR"], "artefacts", "acceptance", "workflow")

RESPONDENT = {"Last Name": "Lindqvist", "First Name": "Maren", "Middle Name": "Sofie", "ID Number": "40417",
              "Gender": "F", "Age": "37"}
# The paper sheet: every answer from 1 to 5 in an order without a short period.
ANSWERS = "".join(str((item * 7 + item // 9) % 5 + 1) for item in range(1, 97))


def run(arguments, timeout=120, **options):
    return subprocess.run(arguments, capture_output=True, text=True, timeout=timeout, **options)


def read_csv(path):
    with open(path, newline="", encoding="cp1252") as file:
        return list(csv.DictReader(file))


def data_report_values(text, key):
    """The values of one "KEY = a, b, c" line of the Data report, as strings."""
    for line in text.splitlines():
        if line.strip().startswith(key + " = "):
            return [value.strip() for value in line.split("=", 1)[1].split(",")]
    raise AssertionError("the Data report has no %s line:\n%s" % (key, text))


class WorkingDay(unittest.TestCase):
    def setUp(self):
        self.work, self.folders = user_folders(self, "zeb-workflow-")

    def test_a_working_day(self):
        with Desktop(ARTEFACTS) as desktop:
            zeb = desktop.start([os.path.join(BIN, "zeb")], program_environment(self.folders),
                working_directory=self.work)
            self.use_the_program(desktop)
            exit_code = leave_the_program(desktop, zeb, 20)
            self.assertEqual(exit_code, 0, "zeb ended with exit code %d" % exit_code)
        self.check_the_files()

    def use_the_program(self, desktop):
        desktop.step = "starting the program"
        desktop.wait_active("Talvex ZEB for Windows")  # the About box
        desktop.screenshot("01-about")
        desktop.key("Return")
        main = desktop.wait_active(MAIN)
        self.assertIsNotNone(window_icon_size(desktop, main), "the main window has no icon of its own")
        desktop.screenshot("02-main-window")

        desktop.step = "setting the program's folders"
        desktop.menu(MAIN, "o", "p")
        desktop.wait_active("Program Settings")
        for key, title, folder in (("d", "Data Folder", "data"), ("i", "Import Folder", "import"),
                                   ("o", "Output Folder", "output")):
            desktop.key("alt+" + key)
            desktop.wait_active(title)
            desktop.type(self.folders[folder])
            desktop.key("Return")
            desktop.wait_active("Program Settings")
        desktop.screenshot("03-program-settings")
        desktop.key("alt+y")

        desktop.step = "creating a database"
        desktop.wait_active(MAIN)
        desktop.key("ctrl+n")
        desktop.wait_active("Create new respondent database")
        desktop.type("STAFF")  # the dialog starts in the data folder
        desktop.key("Return")
        desktop.wait_active(MAIN)
        desktop.wait_until(lambda: os.path.exists(os.path.join(self.folders["data"], "STAFF.DAT")),
                           "STAFF.DAT in the data folder")

        desktop.step = "adding a respondent"
        desktop.key("alt+a")
        desktop.wait_active(" Edit Respondent Information")
        for field in ("Last Name", "First Name", "Middle Name", "ID Number", "Gender", "Age"):
            desktop.type(RESPONDENT[field])
            desktop.key("Tab")
        desktop.screenshot("04-edit-respondent")
        desktop.key("alt+r")
        desktop.wait_active("Edit responses: Lindqvist, Maren Sofie, #40417")
        keys = []
        for answer in ANSWERS:
            keys += [answer, "Tab"]
        desktop.key(*keys)
        desktop.screenshot("05-responses-typed")
        desktop.key("alt+y")
        desktop.wait_active(" Edit Respondent Information")
        desktop.key("alt+y")
        desktop.wait_active("Information")  # "1 respondent added."
        desktop.screenshot("06-respondent-added")
        desktop.key("Return")

        desktop.step = "running a Basic report into the Output window"
        desktop.wait_active(MAIN)
        desktop.key("alt+r")
        desktop.wait_active("Report Type")
        desktop.key("alt+b", "Return")
        desktop.wait_active("Generating report - Basic Report")
        desktop.screenshot("07-generating-report")
        desktop.key("Return")
        desktop.wait_active("Information")  # "1 report generated."
        desktop.key("Return")
        desktop.wait_active(MAIN)
        desktop.screenshot("08-output-window")

        desktop.step = "saving the report as RTF"
        desktop.menu(MAIN, "f", "a")
        desktop.wait_active("Save output as")
        desktop.type("BASIC")  # the dialog starts in the output folder
        desktop.key("Return")
        desktop.wait_active(MAIN)
        desktop.wait_until(lambda: os.path.exists(os.path.join(self.folders["output"], "BASIC.RTF")),
                           "BASIC.RTF in the output folder")

        desktop.step = "running a Data report to a PDF file"
        desktop.menu(MAIN, "w", "r")
        desktop.wait_active(MAIN)
        desktop.key("alt+r")
        desktop.wait_active("Report Type")
        desktop.key("alt+d", "Return")
        desktop.wait_active("Generating report - Data Report")
        desktop.key("alt+f", "Return")  # "PDF File", then Yes
        desktop.wait_active("Save report as PDF file")
        desktop.type("DATA")
        desktop.key("Return")
        desktop.wait_active("Information")
        desktop.key("Return")

        desktop.step = "exporting the database"
        desktop.wait_active(MAIN)
        desktop.key("ctrl+e")
        desktop.wait_active("Export Data")
        desktop.type("STAFF")  # the dialog starts in the import folder
        desktop.key("Return")
        desktop.wait_active("Export respondent data")
        desktop.screenshot("09-export-respondent")
        desktop.key("Return")
        desktop.wait_active("Information")  # "1 respondent exported to ..."
        desktop.key("Return")

        desktop.step = "deleting the respondent"
        desktop.wait_active(MAIN)
        desktop.key("alt+d")
        desktop.wait_active("Delete respondent data")
        desktop.screenshot("10-delete-respondent")
        desktop.key("Return")
        desktop.wait_active("Information")  # "1 respondent deleted."
        desktop.key("Return")
        desktop.wait_active(MAIN)
        desktop.screenshot("11-database-emptied")

    def check_the_files(self):
        exported = read_csv(os.path.join(self.folders["import"], "STAFF.CSV"))
        self.assertEqual(len(exported), 1)
        row = exported[0]
        for field, value in RESPONDENT.items():
            self.assertEqual(row[field], value, field)
        self.assertEqual("".join(row["R%d" % item] for item in range(1, 97)), ANSWERS)
        self.assertEqual([row["S%d" % scale] for scale in range(1, 9)], ["0"] * 8, "no scale scores were typed")

        # With backups on, the deleted respondent was written to DL<number>.CSV first.
        backups = glob.glob(os.path.join(self.folders["import"], "DL*.CSV"))
        self.assertEqual(len(backups), 1, os.listdir(self.folders["import"]))
        self.assertEqual(read_csv(backups[0]), exported)

        database = os.path.join(self.folders["data"], "STAFF.DAT")
        check = run([os.path.join(BIN, "zebdb"), "check", database])
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        listed = run([os.path.join(BIN, "zebdb"), "list", database])
        self.assertEqual((listed.returncode, listed.stdout.strip()), (0, ""), "the respondent is still stored")

        # The Data report: the answers as typed, and the female-norm scores the export gives too.
        pdf = os.path.join(self.folders["output"], "DATA_1.pdf")
        info = run(["pdfinfo", pdf])
        self.assertEqual(info.returncode, 0, info.stderr)
        text = run(["pdftotext", "-layout", pdf, "-"]).stdout
        self.assertEqual(data_report_values(text, "LNM"), ["Lindqvist"])
        responses = "".join("".join(data_report_values(text, "R0%d" % line)) for line in range(1, 7))
        self.assertEqual(responses, ANSWERS)
        for key, column in (("TSC", "FTS"), ("PCT", "FPC")):
            self.assertEqual(data_report_values(text, key), [row["%s%d" % (column, i)] for i in range(1, 9)], key)
        self.assertNotEqual(data_report_values(text, "RAW"), ["0"] * 8)

        # The saved Basic report, laid out by LibreOffice.
        rtf = os.path.join(self.folders["output"], "BASIC.RTF")
        profile = os.path.join(self.work, "libreoffice")
        converted = run(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--convert-to", "pdf",
                         "--outdir", ARTEFACTS, rtf], timeout=180, env=dict(os.environ, HOME=self.folders["home"]))
        laid_out = os.path.join(ARTEFACTS, "BASIC.pdf")
        self.assertTrue(os.path.exists(laid_out), converted.stdout + converted.stderr)
        report = " ".join(run(["pdftotext", laid_out, "-"]).stdout.split())
        for expected in ("Basic Report", "Maren Sofie Lindqvist", "40417", "Female", "Impatience",
                         "Competitiveness", "Total Type A"):
            self.assertIn(expected, report)

        with open(os.path.join(self.folders["ProgramData"], "Talvex for Windows", "KORVAZEB.INI")) as file:
            settings = file.read()
        self.assertIn("Data=%s\n" % self.folders["data"], settings)
        self.assertIn("1=%s\n" % database, settings)


if __name__ == "__main__":
    unittest.main(verbosity=2)
