#pragma once
// TEncryptedStringList: a list of text lines whose file form is enciphered line by line, so that
// the questionnaire's administration texts cannot be read in a text editor. In memory it is an
// ordinary list; only loading and saving differ.
//
// File form: one record per line, in list order, each the enciphered line (LineCipher.h, which
// never produces a NUL byte) followed by one NUL byte. No header, count or checksum; bytes after
// the last NUL belong to no line and are ignored.
//
// Line keys come from the file's own name, so a file cannot be read under another name: with N
// the name without its folder in upper case and L its length, line i (from 1) is keyed with N
// from position p (from 1) to its end, where p = i mod L, or 1 when that is 0 or fewer than 3
// characters of N follow p.
//
// Lines are kept as stored: 8-bit text in the program's character set (Windows-1252).

#include <functional>
#include <string>
#include <vector>

namespace zeb {

// The text key of line `lineNumber` (from 1) of the file `fileName` (a path or a bare name).
std::string LineKey(const std::string& fileName, int lineNumber);

class TEncryptedStringList {
public:
    int Count() const { return static_cast<int>(m_lines.size()); }
    const std::string& operator[](int index) const { return m_lines.at(static_cast<std::size_t>(index)); }
    std::string& operator[](int index) { return m_lines.at(static_cast<std::size_t>(index)); }
    void Add(const std::string& line) { m_lines.push_back(line); }
    void Clear() { m_lines.clear(); }
    const std::vector<std::string>& Lines() const { return m_lines; }

    // Clears the list, then reads the file and adds one line per record. Throws ZebError
    // "Unable to read from " + fileName when the file cannot be opened or read or a record does
    // not decipher; the lines read before the failure stay in the list.
    void LoadFromFile(const std::string& fileName);
    // Writes every line, replacing the file only once all of it is written. Throws ZebError
    // "Line " + i + ": Unable to write " + line + " to " + fileName for a line that cannot be
    // enciphered (longer than 254 characters) or written, and "Unable to write to " + fileName
    // (with the reason) when the file cannot be created or put in place; the old file then stays.
    void SaveToFile(const std::string& fileName) const;

    // Called after every line loaded or saved, so that the user interface can keep painting
    // while a long file is read.
    void SetProcessMessages(std::function<void()> processMessages) { m_processMessages = std::move(processMessages); }

private:
    std::vector<std::string> m_lines;
    std::function<void()> m_processMessages;
};

} // namespace zeb
