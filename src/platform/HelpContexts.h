#pragma once
// The help context numbers of the program: every window, dialog and menu item carries one, and a
// numbered error uses its number (500 for numbers whose last three digits exceed 500). Each has
// a page "<number>.html" in the help folder beside the program; "index.html" is the contents.

#include <array>

namespace zeb::help {

// Windows and dialogs.
constexpr int MainWindow = 1000;
constexpr int FormatParagraph = 1290;
constexpr int AboutBox = 2001;
constexpr int AdministrationSettings = 2021;
constexpr int OutputWindow = 2041;
constexpr int PrinterAndPageSetup = 2051;
constexpr int ProgramSettings = 2061;
constexpr int ReportSettings = 2081;
constexpr int OnScreenAdministration = 3001;
constexpr int ConfirmProcessing = 3011;
constexpr int RespondentDatabase = 3021;
constexpr int EditRespondent = 3031;
constexpr int EditResponses = 3041;
constexpr int GeneratingReport = 3061;
constexpr int ReportType = 3071;
constexpr int EditScaleScores = 3081;

// Menus and their items.
constexpr int FileMenu = 1100;
constexpr int FileNew = 1110;
constexpr int FileOpen = 1115;
constexpr int FileSave = 1120;
constexpr int FileSaveAs = 1125;
constexpr int FileRebuild = 1130;
constexpr int FileExport = 1135;
constexpr int FileImport = 1140;
constexpr int FilePrint = 1155;
constexpr int FileExit = 1160;
constexpr int FileRecent = 1195;
constexpr int EditMenu = 1200;
constexpr int EditCut = 1210;
constexpr int EditCopy = 1220;
constexpr int EditPaste = 1230;
constexpr int EditSelectAll = 1240;
constexpr int EditDeselectAll = 1250;
constexpr int EditFind = 1260;
constexpr int EditReplace = 1270;
constexpr int EditFormatCharacter = 1280;
constexpr int EditFormatParagraph = 1290;
constexpr int EditInsertPageBreak = 1295;
constexpr int OptionsMenu = 1400;
constexpr int OptionsProgram = 1410;
constexpr int OptionsAdministration = 1420;
constexpr int OptionsReport = 1430;
constexpr int WindowMenu = 1500;
constexpr int WindowRespondentDatabase = 1510;
constexpr int WindowOutput = 1520;
constexpr int HelpMenu = 1600;
constexpr int HelpContents = 1610;
constexpr int HelpTutorial = 1620;
constexpr int HelpAbout = 1630;

// Messages and errors.
constexpr int GeneralError = 500;
constexpr int PictureNotFound = 2042;
constexpr int TableLocked = 2092;
constexpr int RecordInUse = 2093;
constexpr int TooManyUnscorable = 2121;
constexpr int OutputDiskFull = 2511;
constexpr int OutputWindowError = 2512;
constexpr int DatabaseInitError = 2531;
constexpr int SettingsSaveError = 2543;
constexpr int UnknownExportFormat = 3022;
constexpr int NothingImported = 3023;
constexpr int UnknownImportFormat = 3024;
constexpr int MissingRespondentField = 3032;
constexpr int UnlikelyRespondentValue = 3033;
constexpr int EraseScaleScores = 3052;
constexpr int EraseResponses = 3053;
constexpr int UnexpectedEndOfAdministration = 3501;
constexpr int ProcessingRequest = 3502;
constexpr int ErrorUpdatingDatabase = 3511;
constexpr int UnableToReindex = 3512;
constexpr int UnableToRebuild = 3513;
constexpr int ScaleScoreRange = 3541;

// The numbered store and file errors have pages of their own as well, for readers who look a
// number up in the contents; their message boxes open the general error page (500).
inline constexpr std::array<int, 17> NumberedErrors = {2532, 2533, 2534, 2535, 2536, 2537, 2538, 2539, 2540,
                                                 2541, 2542, 3521, 3522, 3523, 3524, 3525, 3526};

// Every context above, each with its page.
inline constexpr std::array AllContexts = {
    MainWindow, AboutBox, AdministrationSettings, OutputWindow, PrinterAndPageSetup, ProgramSettings,
    ReportSettings, OnScreenAdministration, ConfirmProcessing, RespondentDatabase, EditRespondent, EditResponses,
    GeneratingReport, ReportType, EditScaleScores,
    FileMenu, FileNew, FileOpen, FileSave, FileSaveAs, FileRebuild, FileExport, FileImport, FilePrint, FileExit,
    FileRecent, EditMenu, EditCut, EditCopy, EditPaste, EditSelectAll, EditDeselectAll, EditFind, EditReplace,
    EditFormatCharacter, EditFormatParagraph, EditInsertPageBreak, OptionsMenu, OptionsProgram,
    OptionsAdministration, OptionsReport, WindowMenu, WindowRespondentDatabase, WindowOutput, HelpMenu,
    HelpContents, HelpTutorial, HelpAbout,
    GeneralError, PictureNotFound, TableLocked, RecordInUse, TooManyUnscorable, OutputDiskFull, OutputWindowError,
    DatabaseInitError, SettingsSaveError, UnknownExportFormat, NothingImported, UnknownImportFormat,
    MissingRespondentField, UnlikelyRespondentValue, EraseScaleScores, EraseResponses,
    UnexpectedEndOfAdministration, ProcessingRequest, ErrorUpdatingDatabase, UnableToReindex, UnableToRebuild,
    ScaleScoreRange,
    2532, 2533, 2534, 2535, 2536, 2537, 2538, 2539, 2540, 2541, 2542, 3521, 3522, 3523, 3524, 3525, 3526};

} // namespace zeb::help
