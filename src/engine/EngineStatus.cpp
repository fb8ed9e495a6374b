#include "engine/EngineStatus.h"

namespace zeb::engine {

namespace {
EngineStatus g_status;
bool g_osFieldsSet = false;
// The OS error of the file-system call that failed just now, for the failure it leads to.
uint32_t g_pendingSystemError = 0;
} // namespace

const EngineStatus& Status() { return g_status; }

namespace status {

void Reset()
{
    g_status.ok = true;
    g_status.code = 0;
    g_status.systemError = 0;
    g_pendingSystemError = 0;
}

bool Fail(int32_t code)
{
    if (g_status.ok) {
        g_status.ok = false;
        g_status.code = code;
        g_status.systemError = g_pendingSystemError;
    }
    g_pendingSystemError = 0;
    return false;
}

void Remap(int32_t code)
{
    if (!g_status.ok)
        g_status.code = code;
}

void Clear() { Reset(); }

void RecordOsFailure(uint16_t operation, uint32_t osError)
{
    g_pendingSystemError = osError;
    if (g_osFieldsSet)
        return;
    g_osFieldsSet = true;
    g_status.osOperation = operation;
    g_status.osError = osError;
}

void ClearOsFields()
{
    g_osFieldsSet = false;
    g_status.osOperation = 0;
    g_status.osError = 0;
}

} // namespace status

} // namespace zeb::engine
