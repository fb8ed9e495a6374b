#pragma once
// Reading and writing a Windows-style profile (INI) file under the rules the settings rely on:
// section and key names ignore letter case; values are trimmed of surrounding blanks, and a
// pair of enclosing quotes (single or double) is removed, so that a quoted value keeps its own
// leading and trailing spaces; the first of duplicate keys wins; lines that are not sections
// or "key=value" are ignored. Writing keeps whatever else the file holds and replaces the file
// atomically (a temporary file, then a rename), so a failed save never leaves half a file.

#include <memory>
#include <optional>
#include <string>

namespace zeb {

class ProfileFile {
public:
    ProfileFile();
    ~ProfileFile();

    // Loads the file; a missing or unreadable file gives an empty profile.
    void Load(const std::string& path);

    std::optional<std::string> Value(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
    // Decimal (or "$"/"0x" hexadecimal) 32-bit integer; anything else gives the fallback.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) const;
    // Any non-zero integer is true.
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;

    // Sets a value; new sections and keys keep the order in which they were first written.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    // Unsigned fields are written as the signed number of the same bits and read back the same.
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // Writes the whole profile to `path` atomically. Returns false when it cannot, with the
    // operating system's reason in `reason` when one is given.
    bool SaveTo(const std::string& path, std::string* reason = nullptr) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace zeb
