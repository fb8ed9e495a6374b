// zebadmin: the administrator's tool for the enciphered administration files and the
// maintenance code.
//
//   zebadmin encipher [--utf8] PLAIN STORED   plain text lines -> enciphered file STORED
//   zebadmin decipher [--utf8] STORED PLAIN   enciphered file -> plain text lines
//   zebadmin maintenance-code                 today's maintenance code
//
// The stored file's own name keys its lines, so a file must be enciphered under the name the
// program will open it by (ZEBADMIN.USA, ZEBADMIN.CDN). Plain files hold one line per text line
// (LF or CR LF); their characters are taken byte for byte in the program's character set
// (Windows-1252) unless --utf8 says that the plain file is UTF-8.
//
// Exit status: 0 done, 1 the work failed (a file that is not enciphered cannot be deciphered),
// 2 the command line was wrong.

#include "platform/Cp1252.h"
#include "platform/ZebError.h"
#include "platform/security/EncryptedStringList.h"
#include "platform/security/MaintenanceCode.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void PrintUsage(std::ostream& out)
{
    out << "Usage:\n"
           "  zebadmin encipher [--utf8] PLAIN STORED\n"
           "      Write the lines of the plain text file PLAIN, enciphered, to STORED. The name of\n"
           "      STORED keys the lines: use the name the program opens (ZEBADMIN.USA, ZEBADMIN.CDN).\n"
           "  zebadmin decipher [--utf8] STORED PLAIN\n"
           "      Write the lines of the enciphered file STORED to the plain text file PLAIN.\n"
           "  zebadmin maintenance-code\n"
           "      Print today's maintenance code, which the password form accepts in place of a\n"
           "      lost security password. Needs the maintenance key made by the program.\n"
           "  zebadmin --help\n"
           "\n"
           "Plain files are read and written byte for byte in the Windows-1252 character set the\n"
           "program uses; with --utf8 they are UTF-8 instead.\n";
}

bool ReadPlainLines(const std::string& path, bool utf8, std::vector<std::string>& lines, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Unable to read from " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        error = "Unable to read from " + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ++number;
        if (line.find('\0') != std::string::npos) {
            error = path + " line " + std::to_string(number) + ": a NUL character cannot be stored";
            return false;
        }
        if (utf8) {
            const std::string converted = zeb::Utf8ToCp1252(line);
            if (zeb::Cp1252ToUtf8(converted) != line) {
                error = path + " line " + std::to_string(number) + ": a character has no Windows-1252 form";
                return false;
            }
            line = converted;
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

int Encipher(const std::string& plain, const std::string& stored, bool utf8)
{
    std::vector<std::string> lines;
    std::string error;
    if (!ReadPlainLines(plain, utf8, lines, error)) {
        std::cerr << "zebadmin: " << error << "\n";
        return ExitFailure;
    }
    zeb::TEncryptedStringList list;
    for (auto& line : lines)
        list.Add(line);
    list.SaveToFile(stored);
    std::cout << lines.size() << " line" << (lines.size() == 1 ? "" : "s") << " written to " << stored << "\n";
    return 0;
}

// An enciphered file is a series of lines each ended by a NUL byte; a file that holds bytes and
// no such line was never enciphered.
bool HoldsNoEncipheredLine(const std::string& stored, const zeb::TEncryptedStringList& list)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(stored, error);
    return !error && size > 0 && list.Count() == 0;
}

int Decipher(const std::string& stored, const std::string& plain, bool utf8)
{
    zeb::TEncryptedStringList list;
    try {
        list.LoadFromFile(stored);
    } catch (const zeb::ZebError& error) {
        if (error.SystemError() != 0)
            throw;
        std::cerr << "zebadmin: " << error.what() << ": a line does not decipher; the file is not enciphered, or it was "
                  << "enciphered under another name (the name keys the lines)\n";
        return ExitFailure;
    }
    if (HoldsNoEncipheredLine(stored, list)) {
        std::cerr << "zebadmin: " << stored << " is not an enciphered file: it holds no enciphered line; nothing was written\n";
        return ExitFailure;
    }
    std::ofstream out(plain, std::ios::binary | std::ios::trunc);
    for (const auto& line : list.Lines())
        out << (utf8 ? zeb::Cp1252ToUtf8(line) : line) << "\n";
    out.close();
    if (!out) {
        std::cerr << "zebadmin: Unable to write " << plain << ": " << std::strerror(errno) << "\n";
        return ExitFailure;
    }
    std::cout << list.Count() << " line" << (list.Count() == 1 ? "" : "s") << " written to " << plain << "\n";
    return 0;
}

int MaintenanceCode()
{
    std::string error;
    const auto code = zeb::TodaysMaintenanceCode(zeb::MaintenanceKeyPath(), false, &error);
    if (!code) {
        std::cerr << "zebadmin: no maintenance code: " << error << "\n"
                  << "The key is made by the program the first time a security password is set or asked for.\n";
        return ExitFailure;
    }
    std::cout << *code << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool utf8 = false;
    std::vector<std::string> words;
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            return 0;
        }
        if (arg == "--utf8")
            utf8 = true;
        else if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "zebadmin: unknown option " << arg << "\n\n";
            PrintUsage(std::cerr);
            return ExitUsage;
        } else {
            words.push_back(arg);
        }
    }
    const auto usage = [](const std::string& why) {
        std::cerr << "zebadmin: " << why << "\n\n";
        PrintUsage(std::cerr);
        return ExitUsage;
    };
    if (words.empty())
        return usage("no command given");
    const std::string& command = words[0];
    try {
        if (command == "encipher" || command == "decipher") {
            if (words.size() != 3)
                return usage(command + " needs two file names");
            return command == "encipher" ? Encipher(words[1], words[2], utf8) : Decipher(words[1], words[2], utf8);
        }
        if (command == "maintenance-code") {
            if (words.size() != 1 || utf8)
                return usage("maintenance-code takes no arguments");
            return MaintenanceCode();
        }
    } catch (const zeb::ZebError& error) {
        std::cerr << "zebadmin: " << error.what();
        if (error.SystemError() != 0)
            std::cerr << ": " << std::strerror(error.SystemError());
        std::cerr << "\n";
        return ExitFailure;
    } catch (const std::exception& error) {
        std::cerr << "zebadmin: " << error.what() << "\n";
        return ExitFailure;
    }
    return usage("unknown command " + command);
}
