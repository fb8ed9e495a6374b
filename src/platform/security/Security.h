#pragma once
// TSecurity: the security password and the three security switches, one global instance for the
// whole run. It is loaded once at start-up and stored only when a settings dialog changes it.
//
// Security record, the file KORVAZEB.SEC in the machine-wide settings folder (beside
// KORVAZEB.INI, shared by every user of the machine), one text without a line end:
//
//   offset   size   contents
//   0        n      the password: a salted Argon2id hash ("$argon2id$v=19$m=...$salt$hash"),
//                   or nothing when there is no password
//   n        1      CheckAtStart        "Y" or "N"
//   n+1      1      CheckAtAdminEnd     "Y" or "N"
//   n+2      1      DisableWindowsKeys  "Y" or "N"
//   n+3      1      "0"
//
// The record is read from the end: the last character is skipped, the three letters before it
// are the switches (any letter but "Y" is false), everything before them is the password. "NNY0"
// is therefore no password with only the key lock on. Records of the older form hold the
// password in clear (at most 12 printable characters) where the hash now stands; they are still
// read, the password is hashed in memory at once, and the next store writes the hash. A record
// that fits neither form (random bytes, a cut-off text) counts as unreadable: the defaults stand.
//
// Invariant, applied on load and on store: without a password neither check is on.

#include <string>

namespace zeb {

class TSecurity {
public:
    bool CheckAtStart = false;
    bool CheckAtAdminEnd = false;
    bool DisableWindowsKeys = false;

    bool HasPassword() const { return !m_passwordHash.empty(); }
    // Sets the password from the text (UTF-8) of an upper-casing password box; letters are
    // upper-cased again here as the password form's box does it, so that the stored form never
    // depends on the caller. An empty text removes the password. Only the hash is kept.
    void SetPassword(const std::string& password);
    void ClearPassword() { m_passwordHash.clear(); }
    // True when `typed` is the password, compared exactly. Without a password only the empty
    // text matches.
    bool CheckPassword(const std::string& typed) const;
    const std::string& PasswordHash() const { return m_passwordHash; }

    void RestoreDefaults();
    // Without a password, CheckAtStart and CheckAtAdminEnd are switched off.
    void ApplyInvariant();

    // Reads the record; a missing or unreadable record restores the defaults, an empty one
    // changes nothing. Never throws.
    void LoadSecurity();
    void LoadSecurity(const std::string& path);
    // Applies the invariant and writes the record atomically, creating the settings folder when
    // it is missing. Throws ZebError when it cannot be written; the values stay as they are.
    void StoreSecurity();
    void StoreSecurity(const std::string& path);

    void CopyFrom(const TSecurity& other) { *this = other; }

    // The text the record holds for the current values.
    std::string RecordText() const;
    // Takes the values from a record text as described above; false (nothing changed) when the
    // text is not a record.
    bool ParseRecord(const std::string& record);

    bool operator==(const TSecurity&) const = default;

private:
    std::string m_passwordHash;
};

// <common application-data folder>/Talvex for Windows/KORVAZEB.SEC
std::string SecurityFilePath();

// The one global security object of the run.
TSecurity& Security();

} // namespace zeb
