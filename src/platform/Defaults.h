#pragma once
// TDefaults: every persistent user setting of the program, kept in the profile file
// "KORVAZEB.INI". One global instance lives for the whole run (loaded at start, saved once at
// shutdown); settings dialogs edit private copies and hand them back with Assign.
//
// File layout (section / key, in the order Save writes them):
//   [Screen]        Width, Height
//   [Directories]   Data, Import, Output
//   [Screen Font]   Name, Height, Color, Bold, Italic
//   [Admin Font]    Name, Height, Color, Bold, Italic, Resolution ("<width>x<height>")
//   [Images]        Show
//   [Output Font]   Name, Size, Color, Bold, Italic
//   [Data Files]    1..4
//   [Output Files]  1..4
//   [Backup]        Enabled, Days
//   [Administration] Language
//   [Reports]       Last Type, Language, Missing Responses, Maximum Missing Items, LeftMargin,
//                   RightMargin, TopMargin, BottomMargin, PaperType, Orientation, PaperBin,
//                   Duplex, Copies, DefaultPrinter, Collate, SendToPrinter
// Integers are decimal, booleans "1"/"0", margins the shortest decimal text in the user's number
// format, and PaperType, PaperBin and DefaultPrinter are written in single quotes so that their
// leading and trailing spaces survive.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace zeb {

// A font setting: face, height in pixels (negative: character height, positive: cell height) or
// size in points, Windows colour number (0x00BBGGRR, 0 black) and the two stored styles.
// The screen and administration fonts use Height, the output font uses Size.
struct TFontSetting {
    std::string Name;
    int32_t Height = 0;
    int32_t Size = 0;
    int32_t Color = 0;
    bool Bold = false;
    bool Italic = false;

    bool operator==(const TFontSetting&) const = default;
};

// What the settings need to know of the display: its size and how wide a text is drawn in a
// face at a pixel height. The application installs measurements from Qt; without a display a
// plain estimate stands in, which only the administration font's default height depends on.
struct DisplayMetrics {
    int screenWidth = 1024;
    int screenHeight = 768;
    std::function<double(const std::string& face, bool bold, bool italic, int pixelHeight, const std::string& text)>
        textWidth;
};
const DisplayMetrics& CurrentDisplayMetrics();
void SetDisplayMetrics(const DisplayMetrics& metrics);

class TDefaults {
public:
    TDefaults();

    int32_t ScreenWidth = 640;
    int32_t ScreenHeight = 480;
    TFontSetting ScreenFont;
    TFontSetting AdminFont;
    TFontSetting OutputFont;
    std::string DataDir;
    std::string ImportDir;
    std::string OutputDir;
    // Slots 1..4 are DataFiles[0..3]; [0] is the newest.
    std::array<std::string, 4> DataFiles;
    std::array<std::string, 4> OutputFiles;
    bool BackupEnabled = true;
    int32_t BackupDays = 10;
    uint32_t LastReportType = 2;
    uint32_t AdminLanguage = 0;
    bool ShowImages = true;
    int32_t ReportLanguage = 0;
    uint32_t MissingResponses = 1;
    int32_t MaxMissingItems = 0; // start-up sets 10 right after construction
    float LeftMargin = 1.0f;
    float RightMargin = 1.0f;
    float TopMargin = 0.75f;
    float BottomMargin = 0.75f;
    std::string PaperType;
    uint32_t Orientation = 0;
    std::string PaperBin;
    int32_t Duplex = 1;
    uint32_t Copies = 1;
    std::string DefaultPrinter;
    bool Collate = true;
    int32_t SendToPrinter = 0;

    void SetMaxMissingItems(int32_t value) { MaxMissingItems = value; }
    void Assign(const TDefaults& other) { *this = other; }

    // Reads every setting; never fails: a missing file, section or key, a folder that no longer
    // exists or a number that cannot be read keeps the current value.
    void Load(const std::string& iniPath);
    // Writes every setting, keeping whatever else the file holds. The file is replaced
    // atomically. A failure is reported with the message 2543 "Save Error: <path> (<reason>)"
    // and false.
    bool Save(const std::string& iniPath) const;

    void AddRecentDataFile(const std::string& name) { AddRecent(DataFiles, name); }
    void AddRecentOutputFile(const std::string& name) { AddRecent(OutputFiles, name); }

    // The names for the Windows paper and bin numbers older files may hold.
    static std::string PaperTypeName(long number);
    static std::string PaperBinName(long number);

    // The administration font height at which "XXXXXXXXXX" is first wider than 0.14 of the
    // screen width, in the administration font's face and style.
    int32_t FitAdminFontHeight() const;

    // "<width>x<height>" of the current screen.
    static std::string ScreenResolutionText();

    bool operator==(const TDefaults&) const = default;

private:
    static void AddRecent(std::array<std::string, 4>& list, const std::string& name);
};

// The folder of the settings file, the security record and the maintenance key:
// <common application-data folder>/Talvex for Windows/
std::string SettingsFolderPath();
// The settings file: <settings folder>/KORVAZEB.INI
std::string SettingsFilePath();
// Makes the settings folder when it is missing. Without ProgramData the common folder is the
// user's data folder, which is made too when missing (mode 0700, as the freedesktop
// base-directory convention asks); a folder named by ProgramData is never made: it is the
// administrator's, and saving then says that it is missing. True when the folder exists after.
bool MakeSettingsFolder();

// The one global settings object of the run. Start-up creates it with its defaults, sets
// MaxMissingItems to 10 and loads the file; every part of the program reads it from here.
TDefaults& Settings();

} // namespace zeb
