#pragma once
// What a test of the program's windows starts from: fresh settings whose data and import folders
// are a fresh temporary folder, and a scripted interaction installed for the test's lifetime.
// Tests that need subfolders set the folders again.

#include "platform/Defaults.h"

#include "ScriptedInteraction.h"
#include "TempDir.h"

namespace zeb::test {

class ScriptedSession {
public:
    ScriptedSession() : m_scope(Ui)
    {
        Settings() = TDefaults();
        Settings().DataDir = Dir.Path();
        Settings().ImportDir = Dir.Path();
    }
    ScriptedSession(const ScriptedSession&) = delete;
    ScriptedSession& operator=(const ScriptedSession&) = delete;

    TempDir Dir;
    ScriptedInteraction Ui;

private:
    ScopedInteraction m_scope;
};

} // namespace zeb::test
