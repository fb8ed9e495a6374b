#include "Security.h"

#include "platform/AtomicFile.h"
#include "MaintenanceCode.h"
#include "PasswordHash.h"

#include "platform/Cp1252.h"
#include "platform/Defaults.h"
#include "platform/FileRoutines.h"
#include "platform/StringRoutines.h"
#include "platform/ZebError.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace zeb {

namespace {

constexpr std::size_t MaxClearPassword = 12;

bool IsPrintableClearPassword(const std::string& text)
{
    if (text.size() > MaxClearPassword)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b != 0x7F;
    });
}

// Upper-cases a UTF-8 password the way the password form's box does (QString::toUpper) for every
// letter of the program's 8-bit character set, so that a password set from any box can be typed
// into that form. ASCII-only upper-casing would keep "\u00e9" while the form turns it into
// "\u00c9", and the password could never be given.
std::string UpperCasePassword(const std::string& text)
{
    struct Special {
        const char* lower;
        const char* upper;
    };
    static constexpr Special specials[] = {
        {"\u00df", "SS"},      {"\u00b5", "\u039c"}, {"\u00ff", "\u0178"}, {"\u0161", "\u0160"},
        {"\u0153", "\u0152"}, {"\u017e", "\u017d"}, {"\u0192", "\u0191"},
    };
    std::string upper;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c >= 'a' && c <= 'z') {
            upper += static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && next >= 0xA0 && next <= 0xBE && next != 0xB7) { // U+00E0..U+00FE but U+00F7
            upper += text[i];
            upper += static_cast<char>(next - 0x20);
            ++i;
        } else {
            const auto special = std::find_if(std::begin(specials), std::end(specials),
                                              [&](const Special& s) { return text.compare(i, 2, s.lower) == 0; });
            if (special == std::end(specials)) {
                upper += text[i];
            } else {
                upper += special->upper;
                ++i;
            }
        }
    }
    return upper;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

void TSecurity::SetPassword(const std::string& password)
{
    if (password.empty())
        m_passwordHash.clear();
    else
        m_passwordHash = HashPassword(UpperCasePassword(password));
}

bool TSecurity::CheckPassword(const std::string& typed) const
{
    if (m_passwordHash.empty())
        return typed.empty();
    return VerifyPassword(m_passwordHash, typed);
}

void TSecurity::RestoreDefaults() { *this = TSecurity(); }

void TSecurity::ApplyInvariant()
{
    if (!HasPassword()) {
        CheckAtStart = false;
        CheckAtAdminEnd = false;
    }
}

std::string TSecurity::RecordText() const
{
    std::string record = m_passwordHash;
    record += CheckAtStart ? 'Y' : 'N';
    record += CheckAtAdminEnd ? 'Y' : 'N';
    record += DisableWindowsKeys ? 'Y' : 'N';
    record += '0';
    return record;
}

bool TSecurity::ParseRecord(const std::string& record)
{
    if (record.size() < 4)
        return false;
    const std::size_t n = record.size() - 4;
    const std::string password = record.substr(0, n);
    std::string hash;
    if (LooksLikePasswordHash(password)) {
        hash = password;
    } else if (IsPrintableClearPassword(password)) {
        // The older form: the password in clear, in the program's 8-bit character set.
        if (!password.empty()) {
            try {
                hash = HashPassword(UpperCasePassword(Cp1252ToUtf8(password)));
            } catch (const ZebError&) {
                return false;
            }
        }
    } else {
        return false;
    }
    m_passwordHash = hash;
    CheckAtStart = record[n] == 'Y';
    CheckAtAdminEnd = record[n + 1] == 'Y';
    DisableWindowsKeys = record[n + 2] == 'Y';
    return true;
}

void TSecurity::LoadSecurity() { LoadSecurity(SecurityFilePath()); }

void TSecurity::LoadSecurity(const std::string& path)
{
    std::string record;
    if (!ReadWholeFile(path, record)) {
        RestoreDefaults();
    } else {
        // A line end added by a text editor is not part of the record.
        while (!record.empty() && (record.back() == '\n' || record.back() == '\r'))
            record.pop_back();
        if (!record.empty() && !ParseRecord(record))
            RestoreDefaults();
    }
    ApplyInvariant();
}

void TSecurity::StoreSecurity() { StoreSecurity(SecurityFilePath()); }

void TSecurity::StoreSecurity(const std::string& path)
{
    ApplyInvariant();
    const std::string folder = ExtractFileDir(path);
    AtomicFileWriter writer;
    if (!MakeFolders(folder) || !writer.Open(path, 0644) || !writer.Write(RecordText()) || !writer.Commit()) {
        const std::string reason = writer.Error().empty() ? "the folder cannot be created" : writer.Error();
        throw ZebError("Unable to write the security settings to " + path + ": " + reason);
    }
    // With a password set, make sure the maintenance key exists, so that the administrator can
    // give out a maintenance code if the password is ever lost. Failing here is not an error of
    // the store: the code is simply not available.
    if (HasPassword())
        EnsureMaintenanceKey(MaintenanceKeyPath(path));
}

std::string SecurityFilePath() { return SettingsFolderPath() + "KORVAZEB.SEC"; }

TSecurity& Security()
{
    static TSecurity security;
    return security;
}

} // namespace zeb
