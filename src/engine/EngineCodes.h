#pragma once
// Every code the record-file engine reports through its status, with the values its users see
// in messages (" (ISAM ERROR " + code + ")"), and the class function that tells a client how to
// treat a code. 0 is success.

#include <cstdint>

namespace zeb::engine {

namespace Code {
// Text-file I/O result n of the rebuild's message file is reported as MessageFileBase + n.
inline constexpr int32_t MessageFileBase = 9500;

// Mapped from operating-system file errors by the file layer.
inline constexpr int32_t PathNotFound = 9900;
inline constexpr int32_t TooManyOpenFiles = 9901;
inline constexpr int32_t FileNotFound = 9903;
inline constexpr int32_t InvalidFileHandle = 9904;
inline constexpr int32_t AccessRefused = 9908;

inline constexpr int32_t TooFewPageBuffers = 10000;        // fewer than 8 buffers could be allocated
inline constexpr int32_t AddRecordRolledBack = 10001;
inline constexpr int32_t DeleteRecordRolledBack = 10002;
inline constexpr int32_t AddKeyRolledBack = 10003;
inline constexpr int32_t DeleteKeyRolledBack = 10004;
inline constexpr int32_t MustRebuild = 10010;              // data file in use, or index unusable
inline constexpr int32_t RecordLengthTooSmall = 10020;
inline constexpr int32_t NoMemoryForKeys = 10030;
inline constexpr int32_t TooManyKeys = 10050;
inline constexpr int32_t BadKeyLength = 10055;
inline constexpr int32_t HeaderTooManyKeys = 10060;
inline constexpr int32_t ReadOnlyTable = 10065;
inline constexpr int32_t ShortRead = 10070;
inline constexpr int32_t ShortWrite = 10075;               // also: a file copy failed
inline constexpr int32_t CloseNotOpen = 10080;
inline constexpr int32_t NoMemoryForNewTable = 10090;
inline constexpr int32_t NoMemoryForOpenTable = 10100;
inline constexpr int32_t KeyLengthNotWhole = 10120;
inline constexpr int32_t KeyLengthOutOfRange = 10121;
inline constexpr int32_t CapacityTooLarge = 10122;
inline constexpr int32_t KeyTooLong = 10125;
inline constexpr int32_t RecordNumberZero = 10130;
inline constexpr int32_t RecordNumberOutOfRange = 10135;
inline constexpr int32_t FileSystemError = 10140;
inline constexpr int32_t FlushImpossible = 10150;
inline constexpr int32_t CloseFailed = 10160;
inline constexpr int32_t BadKeyNumber = 10164;
inline constexpr int32_t FreeChainDamaged = 10170;
inline constexpr int32_t UndoLogUnreadable = 10180;
inline constexpr int32_t KeyNotFound = 10200;
inline constexpr int32_t RecordReadPastLock = 10205;
inline constexpr int32_t DataFileInconsistent = 10215;
inline constexpr int32_t DeleteKeyNotFound = 10220;
inline constexpr int32_t DuplicateKey = 10230;
inline constexpr int32_t NoNextKey = 10250;
inline constexpr int32_t NoPrevKey = 10260;
inline constexpr int32_t NoStationNumber = 10306;
inline constexpr int32_t NetworkStartFailed = 10310;
inline constexpr int32_t NetworkStopFailed = 10315;
inline constexpr int32_t CloseUnlockTableFailed = 10322;
inline constexpr int32_t CloseUnlockRecordFailed = 10323;
inline constexpr int32_t TableLockRefused = 10330;
inline constexpr int32_t RecordLockRefused = 10335;
inline constexpr int32_t NoMemoryForRecordLocks = 10337;
inline constexpr int32_t TableUnlockFailed = 10340;
inline constexpr int32_t SlotUnlockFailed = 10341;
inline constexpr int32_t OpenGuardUnlockFailed = 10342;
inline constexpr int32_t RecordUnlockFailed = 10345;
inline constexpr int32_t OpenGuardRefused = 10355;
inline constexpr int32_t NoMemoryForNetworkData = 10356;
inline constexpr int32_t RecoveryWhileActive = 10360;
inline constexpr int32_t SharedFileSystemError = 10397;    // 10140 on a read-only or network table
inline constexpr int32_t NeedsTableLock = 10398;
inline constexpr int32_t ReadLockFileSystemError = 10399;  // also: rename failed in a restructure
inline constexpr int32_t RestructureNoDataFile = 10410;
inline constexpr int32_t RebuildNoMemory = 10411;
inline constexpr int32_t RebuildRecordTooLong = 10412;
inline constexpr int32_t UndoLogOnReadOnly = 10430;
inline constexpr int32_t ReadOnlyOpenRefused = 10440;
inline constexpr int32_t InvalidHandle = 10445;
inline constexpr int32_t AlreadyStarted = 10450;
inline constexpr int32_t TooFewBuffersRequested = 10451;
inline constexpr int32_t NotStarted = 10455;
inline constexpr int32_t StoppedByProgressHook = 10460;
inline constexpr int32_t SaveAndDataFilePresent = 10465;
inline constexpr int32_t KeyBuilderFailed = 10470;
inline constexpr int32_t RecordFilterFailed = 10475;
} // namespace Code

// How a client treats a code: 0 success; 1 not found (file, key, next/previous entry, data file
// for a restructure); 2 lock conflict or access; 3 an operation that failed and was rolled back;
// 4 everything else. Clients show the number to the user only for classes 3 and 4.
int ErrorClass(int32_t code);

} // namespace zeb::engine
