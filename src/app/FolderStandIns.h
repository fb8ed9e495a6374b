#pragma once
// An empty folder setting names the program's folder, the current one, which on the program's
// original platform was the user's to write. Installed by the package it belongs to the system:
// the user's home folder then stands in for the run, so that backup files, and databases and
// reports named without a folder, go where the user may write. The stand-in is the run's only:
// the settings file keeps the folder empty, as the user left it (a shared settings folder would
// otherwise hand one user's home to the next).

#include "platform/Defaults.h"

#include <string>
#include <vector>

namespace zeb {

struct FolderStandIns {
    std::string home;
    std::vector<std::string TDefaults::*> folders; // the settings that were empty
};

// Fills the empty folder settings with `home`; says which it filled.
FolderStandIns FillEmptyFolders(TDefaults& settings, const std::string& home);
// Empties again the folders that still hold their stand-in, for saving.
void ClearStandIns(TDefaults& settings, const FolderStandIns& standIns);

} // namespace zeb
