#include "ProfileFile.h"

#include "AtomicFile.h"
#include "StringRoutines.h"

// Bytes are kept as they are (Windows-1252 texts, UTF-8 paths).
#define SI_NO_CONVERSION
// Debian ships the template bodies behind this switch; the library it builds has no
// instantiation for plain bytes, so the bodies are compiled here.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace zeb {

struct ProfileFile::Impl {
    CSimpleIniA ini{false, false, false};
};

ProfileFile::ProfileFile() : m_impl(std::make_unique<Impl>())
{
    // Duplicate keys are all kept so that reading gives the first, as profile files do.
    m_impl->ini.SetMultiKey(true);
    m_impl->ini.SetSpaces(false);
    m_impl->ini.SetQuotes(false);
}

ProfileFile::~ProfileFile() = default;

namespace {

// Windows reads a value from the character after "=" to the end of the line, drops blanks at
// both ends, then drops one pair of enclosing quotes.
std::string ProfileValue(std::string raw)
{
    const auto first = raw.find_first_not_of(" \t");
    const auto last = raw.find_last_not_of(" \t\r");
    raw = first == std::string::npos ? std::string() : raw.substr(first, last - first + 1);
    if (raw.size() >= 2 && (raw.front() == '\'' || raw.front() == '"') && raw.back() == raw.front())
        raw = raw.substr(1, raw.size() - 2);
    return raw;
}

} // namespace

void ProfileFile::Load(const std::string& path)
{
    m_impl->ini.Reset();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::ostringstream content;
    content << in.rdbuf();
    // NUL bytes would end the parser's view of the text early; a binary byte is as good as a
    // garbage character to us.
    std::string text = content.str();
    for (char& c : text)
        if (c == '\0')
            c = ' ';
    m_impl->ini.LoadData(text);
}

std::optional<std::string> ProfileFile::Value(const std::string& section, const std::string& key) const
{
    const char* value = m_impl->ini.GetValue(section.c_str(), key.c_str());
    if (!value)
        return std::nullopt;
    return ProfileValue(value);
}

std::string ProfileFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback) const
{
    return Value(section, key).value_or(fallback);
}

int32_t ProfileFile::ReadInteger(const std::string& section, const std::string& key, int32_t fallback) const
{
    const auto value = Value(section, key);
    if (!value || value->empty())
        return fallback;
    std::string text = *value;
    bool negative = false;
    std::size_t at = 0;
    if (text[at] == '+' || text[at] == '-')
        negative = text[at++] == '-';
    int base = 10;
    if (text.compare(at, 1, "$") == 0) {
        base = 16;
        at += 1;
    } else if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0) {
        base = 16;
        at += 2;
    }
    int64_t magnitude = 0;
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    if (first == last)
        return fallback;
    const auto [end, ec] = std::from_chars(first, last, magnitude, base);
    if (ec != std::errc() || end != last || magnitude < 0)
        return fallback;
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (base == 16 && !negative && signedValue <= 0xFFFFFFFFLL)
        return static_cast<int32_t>(static_cast<uint32_t>(signedValue));
    if (signedValue < INT32_MIN || signedValue > INT32_MAX)
        return fallback;
    return static_cast<int32_t>(signedValue);
}

bool ProfileFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void ProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    m_impl->ini.SetValue(section.c_str(), key.c_str(), value.c_str(), nullptr, true);
}

void ProfileFile::WriteInteger(const std::string& section, const std::string& key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void ProfileFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

bool ProfileFile::SaveTo(const std::string& path, std::string* reason) const
{
    // Sections and keys in the order they were first read or written, one "key=value" a line,
    // as profile files are written.
    std::string content;
    CSimpleIniA::TNamesDepend sections;
    m_impl->ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& section : sections) {
        content += std::string("[") + section.pItem + "]\n";
        CSimpleIniA::TNamesDepend keys;
        m_impl->ini.GetAllKeys(section.pItem, keys);
        keys.sort(CSimpleIniA::Entry::LoadOrder());
        for (const auto& key : keys)
            content += std::string(key.pItem) + "=" + m_impl->ini.GetValue(section.pItem, key.pItem, "") + "\n";
    }
    // A read-only settings file is not replaced behind the owner's back.
    if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) {
        if (reason)
            *reason = "the file is read-only";
        return false;
    }
    AtomicFileWriter writer;
    if (writer.Open(path, 0644) && writer.Write(content) && writer.Commit())
        return true;
    if (reason)
        *reason = writer.Error();
    return false;
}

} // namespace zeb
