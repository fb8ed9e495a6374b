#!/usr/bin/env python3
"""A respondent takes the questionnaire on screen, with nothing but the keyboard.

The administrator opens a database, adds a respondent and presses Administer in the edit dialog.
The respondent reads the instructions, is stopped once for moving on without an answer, answers
the 96 statements of the shipped administration file, goes back once to change an answer, and
finishes. The answers come back into the edit dialog, the administrator looks at them and saves
the respondent, then leaves the program. From outside, zebdb finds the 96 answers in the stored
record and the edit dialog's backup holds them too. Every step waits for the window or file it
needs, never for a fixed time; the screens are kept in build/artefacts/acceptance/administration.
"""

import csv
import glob
import os
import subprocess
import unittest

from desktop import MAIN, Desktop, leave_the_program, program_environment, user_folders

BIN = os.environ["ZEB_BIN_DIR"]
ARTEFACTS = os.path.join(os.environ["ZEB_BUILD_DIR"], "artefacts", "acceptance", "administration")

EDIT = " Edit Respondent Information"
ADMINISTRATION = "Quenora Work-Style Questionnaire"  # the caption the shipped file gives the window
NOTICE = "Answer needed"  # the shipped file's notice for Next without an answer
RESPONDENT = [("Last Name", "Haugen"), ("First Name", "Petra"), ("Middle Name", "Ilse"), ("ID Number", "55102"),
              ("Gender", "F"), ("Age", "29")]
CAPTION = "Haugen, Petra Ilse, #55102"

FIRST_ANSWERS = "".join(str((item * 3 + item // 7) % 5 + 1) for item in range(1, 97))
CHANGED_ITEM = 48  # the respondent goes back to it from the next statement and changes the answer
CHANGED_TO = "5" if FIRST_ANSWERS[CHANGED_ITEM - 1] != "5" else "1"
ANSWERS = FIRST_ANSWERS[:CHANGED_ITEM - 1] + CHANGED_TO + FIRST_ANSWERS[CHANGED_ITEM:]


def run(arguments, timeout=60):
    return subprocess.run(arguments, capture_output=True, text=True, timeout=timeout)


def answer_keys(answers):
    """The keys that answer statements one after another: the answer's number, then Enter (Next)."""
    keys = []
    for answer in answers:
        keys += [answer, "Return"]
    return keys


class TakingTheQuestionnaire(unittest.TestCase):
    def setUp(self):
        self.work, self.folders = user_folders(self, "zeb-administration-")
        # The administrator set the program's folders on an earlier day.
        settings = os.path.join(self.folders["ProgramData"], "Talvex for Windows")
        os.makedirs(settings)
        with open(os.path.join(settings, "KORVAZEB.INI"), "w") as file:
            file.write("[Directories]\nData=%s\nImport=%s\nOutput=%s\n"
                       % (self.folders["data"], self.folders["import"], self.folders["output"]))
        self.database = os.path.join(self.folders["data"], "CLIENTS.DAT")
        made = run([os.path.join(BIN, "zebdb"), "-q", "create", self.database])
        self.assertEqual(made.returncode, 0, made.stderr)

    def backup_answers(self):
        """The answers in the edit dialog's backup as they stand, or None before it holds any."""
        backups = glob.glob(os.path.join(self.folders["import"], "BK*.CSV"))
        if len(backups) != 1:
            return None
        with open(backups[0], newline="", encoding="cp1252") as file:
            rows = list(csv.DictReader(file))
        if len(rows) != 1 or "R96" not in rows[0]:
            return None
        return "".join(rows[0]["R%d" % item] for item in range(1, 97))

    def backup_identity(self):
        """Which version of the backup file stands: every autosave puts a new file in its place."""
        backups = glob.glob(os.path.join(self.folders["import"], "BK*.CSV"))
        if len(backups) != 1:
            return None
        found = os.stat(backups[0])
        return found.st_ino, found.st_mtime_ns

    def wait_for_backup(self, desktop, answered):
        """Waits until the autosave after the last Next or Back holds the first answers given."""
        desktop.wait_until(lambda: (self.backup_answers() or "").startswith(answered),
                           "the backup to hold the answers to statements 1 to %d" % len(answered))

    def test_the_questionnaire_on_screen_with_the_keyboard_only(self):
        with Desktop(ARTEFACTS) as desktop:
            zeb = desktop.start([os.path.join(BIN, "zeb"), "/DO" + self.database], program_environment(self.folders),
                working_directory=self.work)
            self.administer(desktop)
            exit_code = leave_the_program(desktop, zeb, 30)
            self.assertEqual(exit_code, 0, "zeb ended with exit code %d" % exit_code)
        self.check_the_record()

    def administer(self, desktop):
        desktop.step = "starting the program with the database"
        desktop.wait_active("Talvex ZEB for Windows")  # the About box
        desktop.key("Return")
        desktop.wait_active(MAIN)

        desktop.step = "adding the respondent"
        desktop.key("alt+a")
        desktop.wait_active(EDIT)
        for _, value in RESPONDENT:
            desktop.type(value)
            desktop.key("Tab")

        desktop.step = "starting the administration"
        desktop.key("alt+d")  # Administer
        desktop.wait_active(ADMINISTRATION)
        desktop.screenshot("01-instructions")
        desktop.key("Return")  # OK on the instructions

        desktop.step = "moving on without an answer"
        desktop.key("Return")
        desktop.wait_active(NOTICE)
        desktop.screenshot("02-answer-needed")
        desktop.key("Return")  # Continue
        desktop.wait_active(ADMINISTRATION)

        desktop.step = "answering the statements up to %d" % CHANGED_ITEM
        desktop.key(*answer_keys(FIRST_ANSWERS[:CHANGED_ITEM]))
        self.wait_for_backup(desktop, FIRST_ANSWERS[:CHANGED_ITEM])

        desktop.step = "going back to statement %d and changing the answer" % CHANGED_ITEM
        before = self.backup_identity()
        desktop.key("alt+b")
        desktop.wait_until(lambda: self.backup_identity() != before, "the autosave after Back")
        desktop.screenshot("03-back-at-statement-%d" % CHANGED_ITEM)
        desktop.key(CHANGED_TO, "Return")
        self.wait_for_backup(desktop, ANSWERS[:CHANGED_ITEM])

        desktop.step = "answering the rest of the statements"
        desktop.key(*answer_keys(ANSWERS[CHANGED_ITEM:]))
        self.wait_for_backup(desktop, ANSWERS)
        desktop.screenshot("04-closing-page")
        desktop.key("Return")  # Finished

        desktop.step = "looking at the answers in the edit dialog"
        desktop.wait_active(EDIT)
        desktop.key("alt+r")
        desktop.wait_active("Edit responses: " + CAPTION)
        desktop.screenshot("05-answers-in-the-edit-dialog")
        desktop.key("alt+n")

        desktop.step = "saving the respondent"
        desktop.wait_active(EDIT)
        desktop.key("alt+y")
        desktop.wait_active("Information")  # "1 respondent added."
        desktop.key("Return")
        desktop.wait_active(MAIN)
        desktop.screenshot("06-respondent-saved")

    def check_the_record(self):
        zebdb = os.path.join(BIN, "zebdb")
        check = run([zebdb, "check", self.database])
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        dump = run([zebdb, "dump", self.database, "00001"])
        self.assertEqual(dump.returncode, 0, dump.stderr)
        fields = {}
        for line in dump.stdout.splitlines():
            name, _, value = line.partition(":")
            fields[name.strip()] = value.strip()
        self.assertEqual(fields.get("Responses"), ANSWERS, dump.stdout)
        for name, value in RESPONDENT:
            self.assertIn(value, dump.stdout, name)
        # The edit dialog's backup is kept after a save, with the state of its last autosave.
        self.assertEqual(self.backup_answers(), ANSWERS)


if __name__ == "__main__":
    unittest.main(verbosity=2)
