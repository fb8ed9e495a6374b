// The zebadmin program, run as a real process on real files.

#include "platform/security/EncryptedStringList.h"
#include "platform/security/MaintenanceCode.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zeb {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Holds one finished run of the tool: exitCode stays -1 when the child did not exit normally, for
// example when it was killed by a signal, and out and err hold the whole captured stdout and
// stderr files.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs build/bin/zebadmin with the arguments; ProgramData points into `data`.
RunResult RunZebAdmin(const TempDir& data, const std::vector<std::string>& args)
{
    // ZEB_BIN_DIR names the folder that holds the binary; when it is unset, the tool is looked for
    // in the current directory.
    const char* bin = std::getenv("ZEB_BIN_DIR");
    const std::string program = std::string(bin ? bin : ".") + "/zebadmin";
    // Output goes to files in the temporary folder rather than to pipes, so the parent only has to
    // wait and then read. Each run truncates both files, so a later run in the same folder
    // replaces the earlier run's output.
    const std::string outPath = data.File("stdout.txt");
    const std::string errPath = data.File("stderr.txt");
    // In the child, ProgramData is set before exec, so the tool finds its data (such as the
    // maintenance key) under the temporary folder and not under the machine's real one.
    const pid_t pid = fork();
    if (pid == 0) {
        ::setenv("ProgramData", data.Path().c_str(), 1);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // argv[0] is the program path. The const_casts are needed because execv takes char*
        // const[]; the strings stay alive until execv replaces the process image.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv needs a null pointer to end the argument array.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    RunResult result;
    // A child ended by a signal gives -1, which can never equal the 0, 1 or 2 the tests expect. A
    // failed exec shows up as 127.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The files are read only after waitpid returns, so they hold everything the tool wrote.
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    return result;
}

TEST(ZebAdminTool, HelpAndCommandLineMistakes)
{
    TempDir data;
    // --help must exit 0 and name both the encipher and maintenance-code commands.
    const RunResult help = RunZebAdmin(data, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("zebadmin encipher"), std::string::npos);
    EXPECT_NE(help.out.find("maintenance-code"), std::string::npos);

    // Each row pairs a faulty command line with a phrase that stderr must contain.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } mistakes[] = {
        {{}, "no command given"},
        {{"scramble", "a", "b"}, "unknown command scramble"},
        {{"encipher", "only-one"}, "encipher needs two file names"},
        {{"--verbose", "decipher", "a", "b"}, "unknown option --verbose"},
        {{"maintenance-code", "extra"}, "takes no arguments"},
    };
    for (const auto& m : mistakes) {
        const RunResult r = RunZebAdmin(data, m.args);
        // Exit code 2 is kept for command-line mistakes; failures while working on files or keys
        // exit with 1 in the other tests.
        EXPECT_EQ(r.exitCode, 2) << m.says;
        EXPECT_NE(r.err.find(m.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Usage:"), std::string::npos);
    }
}

TEST(ZebAdminTool, EnciphersForTheProgramAndDeciphersBack)
{
    TempDir data;
    const std::string plain = data.File("script.txt");
    const std::string stored = data.File("ZEBADMIN.USA");
    // The input mixes CRLF and LF endings and has no final line end, which still gives five lines:
    // "@C Questionnaire", the empty line, "@IN 1", the item line and "@END".
    WriteFileBytes(plain, "@C Questionnaire\r\n\r\n@IN 1\nItem one \xE9t\xE9\n@END"); // CRLF, LF, no final end
    const RunResult enciphered = RunZebAdmin(data, {"encipher", plain, stored});
    ASSERT_EQ(enciphered.exitCode, 0) << enciphered.err;
    EXPECT_EQ(enciphered.out, "5 lines written to " + stored + "\n");

    // The program reads it under its name.
    TEncryptedStringList list;
    // Loading the result with the program's own list class shows that the tool writes what the
    // program reads.
    list.LoadFromFile(stored);
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"@C Questionnaire", "", "@IN 1", "Item one \xE9t\xE9", "@END"}));

    const RunResult deciphered = RunZebAdmin(data, {"decipher", stored, data.File("back.txt")});
    ASSERT_EQ(deciphered.exitCode, 0) << deciphered.err;
    // Deciphering writes LF endings and a final newline, so the CRLF of the input does not come
    // back.
    EXPECT_EQ(ReadFileBytes(data.File("back.txt")), "@C Questionnaire\n\n@IN 1\nItem one \xE9t\xE9\n@END\n");

    // Under another name the lines are keyed differently and do not decipher.
    WriteFileBytes(data.File("ZEBADMIN.CDN"), ReadFileBytes(stored));
    // The same bytes under another file name fail with exit 1 and name the likely cause, because
    // the lines are keyed by the file's name.
    const RunResult renamed = RunZebAdmin(data, {"decipher", data.File("ZEBADMIN.CDN"), data.File("x.txt")});
    EXPECT_EQ(renamed.exitCode, 1);
    EXPECT_NE(renamed.err.find("Unable to read from " + data.File("ZEBADMIN.CDN")), std::string::npos);
    EXPECT_NE(renamed.err.find("enciphered under another name"), std::string::npos) << renamed.err;

    // A file that was never enciphered says so: no empty plain file, no "0 lines written".
    const RunResult plainText = RunZebAdmin(data, {"decipher", plain, data.File("plain-back.txt")});
    EXPECT_EQ(plainText.exitCode, 1);
    EXPECT_EQ(plainText.out, "");
    EXPECT_EQ(plainText.err, "zebadmin: " + plain + " is not an enciphered file: it holds no enciphered line; nothing was written\n");
    EXPECT_FALSE(std::ifstream(data.File("plain-back.txt")).good());
    // A file that is not there: the system's reason.
    const RunResult missing = RunZebAdmin(data, {"decipher", data.File("NONE.USA"), data.File("x.txt")});
    EXPECT_EQ(missing.exitCode, 1);
    // For a missing input, the system's error text follows the file name.
    EXPECT_EQ(missing.err, "zebadmin: Unable to read from " + data.File("NONE.USA") + ": No such file or directory\n");
}

TEST(ZebAdminTool, Utf8PlainFilesAndFailures)
{
    TempDir data;
    WriteFileBytes(data.File("utf8.txt"), "Caf\xC3\xA9 \xE2\x80\xA2 point\n");
    // With --utf8, each multi-byte UTF-8 sequence in the input is stored as a single byte in the
    // program's character set, and deciphering with --utf8 restores the original bytes.
    ASSERT_EQ(RunZebAdmin(data, {"encipher", "--utf8", data.File("utf8.txt"), data.File("A.USA")}).exitCode, 0);
    TEncryptedStringList list;
    list.LoadFromFile(data.File("A.USA"));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], "Caf\xE9 \x95 point"); // the program's own character set
    ASSERT_EQ(RunZebAdmin(data, {"decipher", "--utf8", data.File("A.USA"), data.File("back.txt")}).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(data.File("back.txt")), "Caf\xC3\xA9 \xE2\x80\xA2 point\n");

    WriteFileBytes(data.File("chinese.txt"), "ok\n\xE4\xB8\xAD\n");
    const RunResult notInCodePage = RunZebAdmin(data, {"encipher", "--utf8", data.File("chinese.txt"), data.File("B.USA")});
    EXPECT_EQ(notInCodePage.exitCode, 1);
    EXPECT_NE(notInCodePage.err.find("line 2"), std::string::npos) << notInCodePage.err;
    EXPECT_FALSE(std::ifstream(data.File("B.USA")).good()) << "nothing written";

    // A 255-character second line is refused, and the error reports the line number it failed on.
    WriteFileBytes(data.File("long.txt"), "short\n" + std::string(255, 'L') + "\n");
    const RunResult tooLong = RunZebAdmin(data, {"encipher", data.File("long.txt"), data.File("C.USA")});
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_NE(tooLong.err.find("Line 2: Unable to write"), std::string::npos) << tooLong.err;

    const RunResult missing = RunZebAdmin(data, {"encipher", data.File("none.txt"), data.File("D.USA")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "zebadmin: Unable to read from " + data.File("none.txt") + ": No such file or directory\n");
}

TEST(ZebAdminTool, MaintenanceCodeNeedsTheKey)
{
    TempDir data;
    // Before any key exists, the tool exits 1 and prints nothing on stdout.
    const RunResult none = RunZebAdmin(data, {"maintenance-code"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("no maintenance code"), std::string::npos) << none.err;
    EXPECT_EQ(none.out, "");

    // The program makes the key on first use; then the tool prints the code it accepts today.
    const std::string keyPath = data.Path() + "/Talvex for Windows/KORVAZEB.KEY";
    const auto code = TodaysMaintenanceCode(keyPath, true);
    ASSERT_TRUE(code);
    const RunResult printed = RunZebAdmin(data, {"maintenance-code"});
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.out, *code + "\n");
    // The printed line is the code plus a newline, so its first eight characters are the code, and
    // they must pass the check against the same key.
    EXPECT_TRUE(IsMaintenanceCode(printed.out.substr(0, 8), keyPath));
}

} // namespace
} // namespace zeb
