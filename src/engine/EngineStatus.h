#pragma once
// The engine's one status, set by every public operation. Operations never throw: a caller
// looks at ok and code after each call. Inside the engine the first failure wins: once ok is
// false, later steps are skipped and their failures do not overwrite the code.

#include <cstdint>

namespace zeb::engine {

struct EngineStatus {
    bool ok = true;
    int32_t code = 0;
    // The file-system operation that failed first since the OS fields were last cleared
    // (see OsOperation in FileLayer.h) and the operating system's error number. For diagnostics.
    uint16_t osOperation = 0;
    uint32_t osError = 0;
    // The operating system's error number behind the failure the status reports now: 0 when
    // there is no failure or it did not come from the file system. Unlike osError it always
    // belongs to the current code, so that a message can give the system's reason with it.
    uint32_t systemError = 0;
};

// The process-wide status.
const EngineStatus& Status();

// Used by the engine itself.
namespace status {

// Start of a public operation: ok true, code 0 (the OS fields are kept).
void Reset();
// Records a failure unless an earlier failure is already recorded. Returns false, so that a
// step can end with `return status::Fail(code);`.
bool Fail(int32_t code);
// Replaces the code of the recorded failure (remapping at the end of an operation). Does
// nothing when the status is ok.
void Remap(int32_t code);
// Forgets a failure (the steps that tolerate one, such as reading past another's lock).
void Clear();
// Records the OS operation and error of a failure, keeping the first since the last clearing;
// the failure recorded next (Fail) takes the error as its systemError.
void RecordOsFailure(uint16_t operation, uint32_t osError);
void ClearOsFields();
inline bool Ok() { return Status().ok; }

} // namespace status

} // namespace zeb::engine
