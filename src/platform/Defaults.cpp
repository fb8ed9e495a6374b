/*
 * Keeps the program's persistent settings. TDefaults starts from built-in values and Load lays
 * whatever the profile file holds over them, key by key. Save reads the existing file back,
 * overwrites each of its own keys and writes the whole file out, so keys it does not know survive.
 * The display metrics set through SetDisplayMetrics are shared state that FitAdminFontHeight
 * reads, both in the constructor and when Load finds a stored resolution that differs from the
 * current one. They must therefore be installed before Settings() is first called if the default
 * administration font height is to use them.
 */
#include "Defaults.h"

#include "AtomicFile.h"
#include "FileRoutines.h"
#include "HelpContexts.h"
#include "Interaction.h"
#include "ProfileFile.h"
#include "StringRoutines.h"
#include "Product.h"

#include <charconv>
#include <cstdlib>

namespace zeb {

namespace {

// Holds the default DisplayMetrics (1024 by 768, no measure) until SetDisplayMetrics replaces it.
DisplayMetrics g_displayMetrics;

// Without a display, a capital X of Arial is two thirds of the pixel height wide.
double EstimatedTextWidth(const std::string&, bool, bool, int pixelHeight, const std::string& text)
{
    // The face and style are ignored; for example, ten characters at pixel height 12 give 10 * 12
    // * 2 / 3 = 80.
    return text.size() * pixelHeight * 2.0 / 3.0;
}

// Every key falls back to the field's current value, so a missing key leaves that field alone.
// hasSize picks Size or Height to match what Save writes: Size for the output font and Height for
// the other two.
void ReadFont(const ProfileFile& ini, const std::string& section, TFontSetting& font, bool hasSize)
{
    font.Name = ini.ReadString(section, "Name", font.Name);
    font.Color = ini.ReadInteger(section, "Color", font.Color);
    // A stored "1" adds the style; a stored "0" leaves the font as it is.
    if (ini.ReadBool(section, "Bold", font.Bold))
        font.Bold = true;
    if (ini.ReadBool(section, "Italic", font.Italic))
        font.Italic = true;
    if (hasSize)
        font.Size = ini.ReadInteger(section, "Size", font.Size);
    else
        font.Height = ini.ReadInteger(section, "Height", font.Height);
}

// A stored folder is adopted only if it exists now. Either way the result is made absolute, so a
// relative folder is resolved against the current directory at load time, and an empty folder
// stays empty.
void ReadFolder(const ProfileFile& ini, const std::string& key, std::string& folder)
{
    const std::string stored = ini.ReadString("Directories", key, folder);
    if (!stored.empty() && DirectoryExists(stored))
        folder = stored;
    folder = ExpandFileName(folder);
}

// Margins are stored as text by FloatToText. A missing key falls back to the current value's own
// text, and text that cannot be read falls back to the current value itself.
float ReadMargin(const ProfileFile& ini, const std::string& key, float current)
{
    const std::string text = ini.ReadString("Reports", key, FloatToText(current));
    return static_cast<float>(StrToFloatDef(text, current));
}

// A paper or bin stored as a Windows number by older versions. A digit string too long to be
// a number is an unknown number.
long StoredNumber(const std::string& digits)
{
    // from_chars reports out-of-range for a digit run too long for a long, which leaves -1; the
    // name lookups turn that into their defaults, so "99999999999999999999" becomes "LETTER" or
    // "AUTO".
    long value = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() ? value : -1;
}

// Save uses this only for the three free-text report strings.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

} // namespace

const DisplayMetrics& CurrentDisplayMetrics() { return g_displayMetrics; }

// AdminFont in an already built TDefaults keeps its height until FitAdminFontHeight runs again,
// for example from Load on a resolution change.
void SetDisplayMetrics(const DisplayMetrics& metrics) { g_displayMetrics = metrics; }

// Braced values follow the field order Name, Height, Size, Color, Bold, Italic, so the screen font
// gets height -15 and the output font size 11. The admin height is measured from whatever metrics
// are current at construction.
TDefaults::TDefaults()
{
    ScreenFont = {"MS Sans Serif", -15, 0, 0, false, false};
    AdminFont = {"Arial", 0, 0, 0, false, false};
    AdminFont.Height = FitAdminFontHeight();
    OutputFont = {"Times New Roman", 0, 11, 0, false, false};
}

int32_t TDefaults::FitAdminFontHeight() const
{
    const DisplayMetrics& metrics = CurrentDisplayMetrics();
    // The conditional turns the estimate into the same std::function type, so both paths are
    // called alike.
    const auto measure = metrics.textWidth ? metrics.textWidth : EstimatedTextWidth;
    const double limit = 0.14 * metrics.screenWidth;
    const std::string sample = "XXXXXXXXXX";
    // The height is incremented before the first measurement, so 2 is the smallest result. With
    // the estimate on a 1024-wide screen the limit is 143.36: height 21 gives 140 and the loop
    // continues, height 22 gives 146.67 and the loop stops, so 22 is returned.
    int32_t height = 1;
    double width = 0;
    // The height can never need to exceed the screen; the bound keeps a broken measure finite.
    do {
        ++height;
        width = measure(AdminFont.Name, AdminFont.Bold, AdminFont.Italic, height, sample);
    } while (width <= limit && height < 4 * metrics.screenHeight + 16);
    return height;
}

// Built from the display metrics, not from the ScreenWidth and ScreenHeight fields; with the
// default metrics it is "1024x768".
std::string TDefaults::ScreenResolutionText()
{
    const DisplayMetrics& metrics = CurrentDisplayMetrics();
    return std::to_string(metrics.screenWidth) + "x" + std::to_string(metrics.screenHeight);
}

void TDefaults::Load(const std::string& iniPath)
{
    ProfileFile ini;
    // The outcome of loading is not checked; every read below supplies its own fallback.
    ini.Load(iniPath);

    ScreenWidth = ini.ReadInteger("Screen", "Width", ScreenWidth);
    ScreenHeight = ini.ReadInteger("Screen", "Height", ScreenHeight);

    ReadFolder(ini, "Data", DataDir);
    ReadFolder(ini, "Import", ImportDir);
    ReadFolder(ini, "Output", OutputDir);

    ReadFont(ini, "Screen Font", ScreenFont, false);
    // The name and styles are read before any refit, so a new height is fitted to the stored face
    // and style. A file with no Resolution key compares equal here, so its stored height is kept.
    ReadFont(ini, "Admin Font", AdminFont, false);
    // A height stored for another screen size no longer fits: measure again.
    if (ini.ReadString("Admin Font", "Resolution", ScreenResolutionText()) != ScreenResolutionText())
        AdminFont.Height = FitAdminFontHeight();

    // These three keys fall back to fixed values, not to the current field.
    ShowImages = ini.ReadBool("Images", "Show", true);

    ReadFont(ini, "Output Font", OutputFont, true);

    // Keys "1" to "4" fill slots 0 to 3.
    for (int slot = 0; slot < 4; ++slot)
        DataFiles[slot] = ini.ReadString("Data Files", std::to_string(slot + 1), DataFiles[slot]);
    for (int slot = 0; slot < 4; ++slot)
        OutputFiles[slot] = ini.ReadString("Output Files", std::to_string(slot + 1), OutputFiles[slot]);

    BackupEnabled = ini.ReadBool("Backup", "Enabled", true);
    BackupDays = ini.ReadInteger("Backup", "Days", 10);

    // Unsigned fields pass through int32_t in both directions, the same way Save writes them.
    LastReportType = static_cast<uint32_t>(ini.ReadInteger("Reports", "Last Type", static_cast<int32_t>(LastReportType)));
    AdminLanguage = static_cast<uint32_t>(ini.ReadInteger("Administration", "Language", static_cast<int32_t>(AdminLanguage)));
    ReportLanguage = ini.ReadInteger("Reports", "Language", ReportLanguage);
    MissingResponses =
        static_cast<uint32_t>(ini.ReadInteger("Reports", "Missing Responses", static_cast<int32_t>(MissingResponses)));
    MaxMissingItems = ini.ReadInteger("Reports", "Maximum Missing Items", MaxMissingItems);

    LeftMargin = ReadMargin(ini, "LeftMargin", LeftMargin);
    RightMargin = ReadMargin(ini, "RightMargin", RightMargin);
    TopMargin = ReadMargin(ini, "TopMargin", TopMargin);
    BottomMargin = ReadMargin(ini, "BottomMargin", BottomMargin);

    PaperType = ini.ReadString("Reports", "PaperType", PaperType);
    // Older files hold the Windows number; for example "9" becomes "A4", and an unlisted number
    // such as "10" becomes "LETTER".
    if (IsAllDigits(PaperType))
        PaperType = PaperTypeName(StoredNumber(PaperType));
    Orientation = static_cast<uint32_t>(ini.ReadInteger("Reports", "Orientation", static_cast<int32_t>(Orientation)));
    PaperBin = ini.ReadString("Reports", "PaperBin", PaperBin);
    if (IsAllDigits(PaperBin))
        PaperBin = PaperBinName(StoredNumber(PaperBin));
    Duplex = ini.ReadInteger("Reports", "Duplex", Duplex);
    Copies = static_cast<uint32_t>(ini.ReadInteger("Reports", "Copies", static_cast<int32_t>(Copies)));
    DefaultPrinter = ini.ReadString("Reports", "DefaultPrinter", DefaultPrinter);
    Collate = ini.ReadBool("Reports", "Collate", Collate);
    SendToPrinter = ini.ReadInteger("Reports", "SendToPrinter", SendToPrinter);
}

bool TDefaults::Save(const std::string& iniPath) const
{
    ProfileFile ini;
    // Loading first keeps every section and key this class does not write.
    ini.Load(iniPath);

    ini.WriteInteger("Screen", "Width", ScreenWidth);
    ini.WriteInteger("Screen", "Height", ScreenHeight);
    ini.WriteString("Directories", "Data", DataDir);
    ini.WriteString("Directories", "Import", ImportDir);
    ini.WriteString("Directories", "Output", OutputDir);
    for (const auto* section : {"Screen Font", "Admin Font"}) {
        // "Screen Font" begins with 'S' and so picks ScreenFont; "Admin Font" picks AdminFont.
        // Neither writes Size.
        const TFontSetting& font = section[0] == 'S' ? ScreenFont : AdminFont;
        ini.WriteString(section, "Name", font.Name);
        ini.WriteInteger(section, "Height", font.Height);
        ini.WriteInteger(section, "Color", font.Color);
        ini.WriteBool(section, "Bold", font.Bold);
        ini.WriteBool(section, "Italic", font.Italic);
    }
    // Stored next to the admin height so that Load can tell whether that height was fitted for
    // this screen.
    ini.WriteString("Admin Font", "Resolution", ScreenResolutionText());
    ini.WriteBool("Images", "Show", ShowImages);
    ini.WriteString("Output Font", "Name", OutputFont.Name);
    ini.WriteInteger("Output Font", "Size", OutputFont.Size);
    ini.WriteInteger("Output Font", "Color", OutputFont.Color);
    ini.WriteBool("Output Font", "Bold", OutputFont.Bold);
    ini.WriteBool("Output Font", "Italic", OutputFont.Italic);
    for (int slot = 0; slot < 4; ++slot)
        ini.WriteString("Data Files", std::to_string(slot + 1), DataFiles[slot]);
    for (int slot = 0; slot < 4; ++slot)
        ini.WriteString("Output Files", std::to_string(slot + 1), OutputFiles[slot]);
    ini.WriteBool("Backup", "Enabled", BackupEnabled);
    ini.WriteInteger("Backup", "Days", BackupDays);
    ini.WriteInteger("Administration", "Language", static_cast<int32_t>(AdminLanguage));
    ini.WriteInteger("Reports", "Last Type", static_cast<int32_t>(LastReportType));
    ini.WriteInteger("Reports", "Language", ReportLanguage);
    ini.WriteInteger("Reports", "Missing Responses", static_cast<int32_t>(MissingResponses));
    ini.WriteInteger("Reports", "Maximum Missing Items", MaxMissingItems);
    ini.WriteString("Reports", "LeftMargin", FloatToText(LeftMargin));
    ini.WriteString("Reports", "RightMargin", FloatToText(RightMargin));
    ini.WriteString("Reports", "TopMargin", FloatToText(TopMargin));
    ini.WriteString("Reports", "BottomMargin", FloatToText(BottomMargin));
    ini.WriteString("Reports", "PaperType", Quoted(PaperType));
    ini.WriteInteger("Reports", "Orientation", static_cast<int32_t>(Orientation));
    ini.WriteString("Reports", "PaperBin", Quoted(PaperBin));
    ini.WriteInteger("Reports", "Duplex", Duplex);
    ini.WriteInteger("Reports", "Copies", static_cast<int32_t>(Copies));
    ini.WriteString("Reports", "DefaultPrinter", Quoted(DefaultPrinter));
    ini.WriteBool("Reports", "Collate", Collate);
    ini.WriteInteger("Reports", "SendToPrinter", SendToPrinter);

    std::string reason;
    if (ini.SaveTo(iniPath, &reason))
        return true;
    // Why, in the user's words: most often the folder is missing, which for a folder named by
    // ProgramData is the administrator's to make.
    const std::string folder = ExtractFileDir(iniPath);
    const std::string common = ExtractFileDir(folder);
    const char* programData = std::getenv("ProgramData");
    // The parent is blamed only when ProgramData is set; when both folders exist, the reason given
    // by SaveTo is kept.
    if (!DirectoryExists(common) && programData && *programData)
        reason = "the folder " + common + " named by ProgramData does not exist";
    else if (!DirectoryExists(folder))
        reason = "the folder " + folder + " does not exist";
    // An empty reason leaves the message without the parenthesised part.
    ShowMessage(MessageType::Error, "Save Error: " + iniPath + (reason.empty() ? "" : " (" + reason + ")"),
                ButtonCancel, help::SettingsSaveError);
    return false;
}

void TDefaults::AddRecent(std::array<std::string, 4>& list, const std::string& name)
{
    // An empty name never enters the list.
    if (name.empty())
        return;
    // Only slots 0 to 2 are searched. A match there is removed by shifting the later entries up. A
    // match in slot 3 needs no removal, because the shift below drops slot 3 anyway.
    for (int i = 0; i < 3; ++i)
        if (list[i] == name)
            for (int j = i; j < 3; ++j)
                list[j] = list[j + 1];
    // For example, adding "c" to {a,b,c,d} gives {a,b,d,d} after removal and then {c,a,b,d};
    // adding a new "e" gives {e,a,b,c}, and the oldest entry is lost.
    list[3] = list[2];
    list[2] = list[1];
    list[1] = list[0];
    list[0] = name;
}

std::string TDefaults::PaperTypeName(long number)
{
    switch (number) {
    case 5: return "LEGAL";
    case 6: return "STATEMENT";
    case 7: return "EXECUTIVE";
    case 8: return "A3";
    case 9: return "A4";
    case 11: return "A5";
    case 12: return "B4";
    case 13: return "B5";
    case 17: return "11X17";
    // Any unlisted number, including the -1 from StoredNumber, gives the default.
    default: return "LETTER";
    }
}

std::string TDefaults::PaperBinName(long number)
{
    switch (number) {
    case 1: return "UPPER";
    case 2: return "LOWER";
    case 3: return "MIDDLE";
    case 4: return "MANUAL";
    // Any unlisted number, including -1, gives "AUTO".
    default: return "AUTO";
    }
}

TDefaults& Settings()
{
    // A function-local static is constructed on the first call, which is when the constructor
    // measures the admin font.
    static TDefaults settings;
    return settings;
}

// CommonAppDataFolder already ends with a separator, so nothing is added between the two parts.
std::string SettingsFolderPath() { return CommonAppDataFolder() + product::SettingsFolder + "/"; }

std::string SettingsFilePath() { return SettingsFolderPath() + "KORVAZEB.INI"; }

bool MakeSettingsFolder()
{
    const std::string common = CommonAppDataFolder();
    const char* programData = std::getenv("ProgramData");
    const bool named = programData && *programData;
    // The user's data folder is the user's own: made when missing, private to its owner.
    if (!named && !MakeFolders(common, 0700))
        return false;
    // Covers a folder named by ProgramData that is missing: nothing is made, false is returned,
    // and a later Save names that folder as the reason.
    if (!DirectoryExists(common))
        return false;
    // The settings folder itself is made with MakeFolders' default mode.
    return MakeFolders(SettingsFolderPath());
}

} // namespace zeb
