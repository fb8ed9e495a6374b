/*
 * Holds the engine-wide progress hook in a function-local static and gives both rebuild operations
 * their shared helpers: reporting progress through that hook, closing a half-done table without
 * losing the failure's code, and deleting a file whatever its extension's case.
 */
#include "engine/RebuildSupport.h"

#include "engine/Engine.h"
#include "engine/EngineState.h"
#include "engine/FileLayer.h"
#include "engine/Lifecycle.h"

#include <utility>

namespace zeb::engine {

namespace {

ProgressHook& InstalledHook()
{
    static ProgressHook hook;
    return hook;
}

} // namespace

void SetProgressHook(ProgressHook hook) { InstalledHook() = std::move(hook); }

bool ReportRebuildProgress(const RebuildProgress& progress)
{
    const ProgressHook& hook = InstalledHook();
    if (hook && !hook(progress))
        return status::Fail(Code::StoppedByProgressHook);
    return true;
}

void CloseAfterFailure(TableHandle& handle)
{
    if (!handle)
        return;
    // The failure is saved before CloseTable, whose own result would otherwise replace it. Reset
    // then clears whatever the close reported, and only the saved failure's code is restored.
    const EngineStatus failure = Status();
    CloseTable(handle);
    if (IsRegistered(handle))
        ReleaseTable(handle);
    handle = nullptr;
    status::Reset();
    if (!failure.ok)
        status::Fail(failure.code);
}

void DeleteFileQuietly(const std::string& path) { CurrentFileSystem().Delete(ExistingCaseVariant(path)); }

} // namespace zeb::engine
