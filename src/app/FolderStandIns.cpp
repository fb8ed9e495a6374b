/*
 * Puts the user's home folder into the empty folder settings for the run, recording which member
 * pointers it filled so that exactly those can be emptied again before saving.
 */
#include "app/FolderStandIns.h"

namespace zeb {

FolderStandIns FillEmptyFolders(TDefaults& settings, const std::string& home)
{
    FolderStandIns standIns{home, {}};
    for (std::string TDefaults::*folder : {&TDefaults::DataDir, &TDefaults::ImportDir, &TDefaults::OutputDir}) {
        if ((settings.*folder).empty()) {
            settings.*folder = home;
            standIns.folders.push_back(folder);
        }
    }
    return standIns;
}

void ClearStandIns(TDefaults& settings, const FolderStandIns& standIns)
{
    // A folder that the user changed during the run no longer equals home and keeps its new value.
    for (std::string TDefaults::*folder : standIns.folders)
        if (settings.*folder == standIns.home)
            (settings.*folder).clear();
}

} // namespace zeb
