#pragma once
// Sharing a table between stations: the table lock, the temporary read lock, record locks and
// change notification, over the coordination file (Coordination.h). The public operations
// (LockTable, UnlockTable, LockRecord, UnlockRecord, UnlockAllRecords, KeyChangedElsewhere) are
// declared in Engine.h; these are the pieces the entry and exit checks and CloseTable use.
//
// Lock states of one open table with network data (record locks are independent of these and
// last until unlocked or the table is closed):
//
//                  LockTable                             entry check of a read
//     table- <------------------ unlocked ----------------------------------> read-
//     locked ------------------>  (reads take a read lock,  <--------------- locked
//                  UnlockTable     changes need the table lock)  exit check
//
//   unlocked -> table-locked   long lock on every slot, which waits until no station holds a
//                              read lock; this station's slot is read and what the other
//                              stations announced is read again; in safe mode the file is cut
//                              back at offset 1 for the undo log of the lock period
//   table-locked -> unlocked   changes committed; announced in every other station's slot;
//                              this station's slot cleared; the lock given back
//   unlocked -> read-locked    short lock on this station's own slot, announcements read in
//   read-locked -> unlocked    at the end of the one operation that took it
//
// Whoever locks or read-locks first after a station stopped inside a safe-mode change (no 2000
// tag at offset 1) replays that station's undo log before anything is read.

#include "engine/TableState.h"

namespace zeb::engine {

// The temporary read lock of the entry check. Refused: 10140 (the entry check reports 10399);
// a needed recovery while other stations hold their slots: 10330.
bool TakeReadLock(TableState& table);
bool ReleaseReadLock(TableState& table);

// What CloseTable does first on a table with network data: every record lock released
// (10323), and a held table or read lock given up as UnlockTable would (10322). A table
// changed outside a table lock without safe mode (records written under a record lock) is
// committed under a short table lock, so that its InUse mark does not outlive the close.
bool ReleaseLocksForClose(TableState& table);

} // namespace zeb::engine
