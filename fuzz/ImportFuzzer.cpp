// libFuzzer target for one importer (comma, tab or fixed, chosen at compile time).
//
// Each input is an import file. Reading it must end normally or with one of the importers'
// numbered errors, never crash or hang; every respondent read must be well formed; and every
// respondent read must come back unchanged through an export and a second import in the same
// format (as far as the format's columns can hold its values).

#include "model/RespData.h"
#include "platform/ZebError.h"
#include "store/Export.h"
#include "store/Import.h"
#include "store/ImportExport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

#if defined(ZEB_FUZZ_KIND_COMMA)
constexpr int Kind = zeb::FileTypeComma;
#elif defined(ZEB_FUZZ_KIND_TAB)
constexpr int Kind = zeb::FileTypeTab;
#else
constexpr int Kind = zeb::FileTypeFixed;
#endif

// Files in memory, reached through their /proc names like any other file.
struct MemFile {
    int fd;
    std::string path;
    explicit MemFile(const char* name) : fd(memfd_create(name, 0)), path("/proc/self/fd/" + std::to_string(fd))
    {
        if (fd < 0)
            std::abort();
    }
    void Write(const std::uint8_t* data, std::size_t size) const
    {
        if (ftruncate(fd, 0) != 0 || (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
            std::abort();
    }
};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void CheckWellFormed(const zeb::TRespData& r)
{
    if (r.Signature.Str() != "ZEB" || r.Version != 1)
        Fail("signature or version changed");
    if (r.LastName.RawLength() > 25 || r.FirstName.RawLength() > 25 || r.MiddleName.RawLength() > 25 ||
        r.IDNumber.RawLength() > 15 || r.Gender.RawLength() > 1)
        Fail("string longer than its capacity");
    for (int i = 1; i <= zeb::ItemCount; ++i)
        if (zeb::TRespData::ResponseValue(r.Responses[i]) == 0 && r.Responses[i] != zeb::NoResponse)
            Fail("response outside 12345*");
    for (const zeb::TInt16& reserved : r.Reserved)
        if (reserved != 0)
            Fail("reserved field not zero");
    // Values are trimmed before they are cut to their capacity, so only the cut end of a long
    // value can hold a space.
    for (std::string_view text : {r.LastName.View(), r.FirstName.View(), r.MiddleName.View(), r.IDNumber.View(), r.Gender.View()})
        if (!text.empty() && text.front() == ' ')
            Fail("value not trimmed");
}

// Whether the format can carry the respondent: no format keeps a space at the end of a value (an
// import trims it; a long value cut to its capacity may end in one), and the fixed format's
// columns hold two characters of age and three of each scale score.
bool Representable(const zeb::TRespData& r)
{
    for (std::string_view text : {r.LastName.View(), r.FirstName.View(), r.MiddleName.View(), r.IDNumber.View()})
        if (!text.empty() && text.back() == ' ')
            return false;
    if (Kind != zeb::FileTypeFixed)
        return true;
    if (r.Age < -9 || r.Age > 99)
        return false;
    for (int j = 1; j <= zeb::ScaleCount; ++j)
        if (r.ScaleScores[j] < -99 || r.ScaleScores[j] > 999)
            return false;
    return true;
}

std::vector<zeb::TRespData> ReadAll(const std::string& path, bool& failed)
{
    std::vector<zeb::TRespData> read;
    auto importer = zeb::NewImport(Kind);
    importer->Open(path);
    failed = false;
    try {
        zeb::TRespData r;
        while (importer->ReadRespondent(r))
            read.push_back(r);
    } catch (const zeb::ZebError& e) {
        const int n = e.Number();
        const bool expected = n == 3524 || (Kind == zeb::FileTypeFixed ? n == 3525 : n == 3526);
        if (!expected)
            Fail(e.what());
        failed = true;
    }
    importer->Close();
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const MemFile input("zeb-import");
    static const MemFile output("zeb-export");
    input.Write(data, size);

    bool failed = false;
    std::vector<zeb::TRespData> read = ReadAll(input.path, failed);
    std::vector<zeb::TRespData> kept;
    for (const zeb::TRespData& r : read) {
        CheckWellFormed(r);
        if (Representable(r))
            kept.push_back(r);
    }
    if (kept.empty())
        return 0;

    auto exporter = zeb::NewExport(Kind);
    exporter->SetBuffered(true);
    exporter->Open(output.path);
    for (const zeb::TRespData& r : kept)
        exporter->WriteRespondent(r);
    exporter->Close();

    bool failedAgain = false;
    const std::vector<zeb::TRespData> back = ReadAll(output.path, failedAgain);
    if (failedAgain)
        Fail("own export does not import");
    if (back.size() != kept.size())
        Fail("own export gives a different number of respondents");
    for (std::size_t k = 0; k < kept.size(); ++k)
        if (std::memcmp(back[k].BodyBytes(), kept[k].BodyBytes(), zeb::RespBodySize) != 0)
            Fail("respondent changed by export and import");
    return 0;
}
