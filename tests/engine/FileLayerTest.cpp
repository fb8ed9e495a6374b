/*
 * Tests how the file layer turns operating-system errors into engine status codes and OS fields,
 * and checks short reads and writes, truncation by an empty write, share modes, flushing when no
 * handle is free, copying, and matching extensions in any letter case. A FaultFileSystem installed
 * for a scope injects faults; without one the real file system is used. A failure stays in the
 * status until status::Reset, and the OS fields stay until status::ClearOsFields, so tests reset
 * both before the call they check. The fixture gives two files in a temporary directory and closes
 * whichever one is still open.
 */
#include "engine/EngineCodes.h"
#include "engine/EngineStatus.h"
#include "engine/FileLayer.h"

#include "FaultFileSystem.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace zeb::engine {
namespace {

using test::FaultFileSystem;
using test::ReadFileBytes;
using test::ScopedFileSystem;
using test::TempDir;
using test::WriteFileBytes;

class FileLayerTest : public ::testing::Test {
protected:
    // Clears the status and its OS fields, so a failure left by an earlier test cannot be read as
    // this one's.
    void SetUp() override
    {
        status::Reset();
        status::ClearOsFields();
    }
    void TearDown() override
    {
        // An assertion that fails can leave m_a or m_b open; closing them here keeps a handle from
        // outliving the test.
        for (DiskFile* file : {&m_a, &m_b}) {
            if (file->IsOpen())
                FileClose(*file);
        }
    }

    // Defaults to exclusive and to an existing file only, so a missing path fails instead of being
    // created.
    bool OpenRW(const std::string& path, DiskFile& file, Share share = Share::Exclusive,
        Disposition disposition = Disposition::OpenExisting)
    {
        return FileOpen(path, Access::ReadWrite, share, disposition, file);
    }

    TempDir m_dir;
    DiskFile m_a;
    DiskFile m_b;
};

TEST_F(FileLayerTest, OsErrorsMapToEngineCodesAndAreRecorded)
{
    std::string path = m_dir.File("F.DAT");
    WriteFileBytes(path, "0123456789");
    struct Case {
        const char* operation;
        int osError;
        int32_t code;
        uint16_t osOperation;
    };
    // Each row names the failing call, the errno injected, and the engine code and OS operation
    // expected. Truncate is a write of zero bytes, so its failure is recorded as a write.
    const Case cases[] = {
        {"open", ENOENT, Code::FileNotFound, OsOperation::Open},
        {"open", ENOTDIR, Code::PathNotFound, OsOperation::Open},
        {"open", EMFILE, Code::TooManyOpenFiles, OsOperation::Open},
        {"open", ENFILE, Code::TooManyOpenFiles, OsOperation::Open},
        {"open", EACCES, Code::AccessRefused, OsOperation::Open},
        {"open", EPERM, Code::AccessRefused, OsOperation::Open},
        {"open", EIO, Code::FileSystemError, OsOperation::Open},
        {"read", EBADF, Code::InvalidFileHandle, OsOperation::Read},
        {"read", EIO, Code::FileSystemError, OsOperation::Read},
        {"write", EBADF, Code::InvalidFileHandle, OsOperation::Write},
        {"write", ENOSPC, Code::FileSystemError, OsOperation::Write},
        {"truncate", EIO, Code::FileSystemError, OsOperation::Write},
        {"flush", EBADF, Code::InvalidFileHandle, OsOperation::Flush},
        {"flush", EIO, Code::FileSystemError, OsOperation::Flush},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.osError));
        // A fresh fault file system for each case, installed only for this iteration, so call
        // counts never carry over between cases.
        FaultFileSystem fs;
        ScopedFileSystem installed(fs);
        status::Reset();
        status::ClearOsFields();
        std::string op = c.operation;
        DiskFile file;
        bool ok = false;
        char buffer[4];
        if (op == "open") {
            // The first open fails with the chosen errno. The other cases open normally and then
            // fail their first read, write or flush.
            fs.FailOpen(1, c.osError);
            ok = OpenRW(path, file);
        } else {
            ASSERT_TRUE(OpenRW(path, file));
            if (op == "read") {
                fs.FailRead(1, c.osError);
                ok = FileRead(file, 0, buffer, 4);
            } else if (op == "write" || op == "truncate") {
                fs.FailWrite(1, c.osError);
                // Length 0 turns the write into a truncate at offset 0.
                ok = FileWrite(file, 0, "abcd", op == "write" ? 4 : 0);
            } else {
                fs.FailFlush(1, c.osError);
                ok = FileFlush(file, false);
            }
            FileClose(file);
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(Status().ok);
        EXPECT_EQ(Status().code, c.code);
        EXPECT_EQ(Status().osOperation, c.osOperation);
        // The raw errno is kept beside the mapped code.
        EXPECT_EQ(Status().osError, static_cast<uint32_t>(c.osError));
    }
    // Each injected failure struck before any byte changed, so the file keeps its content.
    EXPECT_EQ(ReadFileBytes(path), "0123456789");
}

TEST_F(FileLayerTest, RealFileSystemErrors)
{
    EXPECT_FALSE(OpenRW(m_dir.File("MISSING.DAT"), m_a));
    EXPECT_EQ(Status().code, Code::FileNotFound);
    EXPECT_EQ(Status().osError, static_cast<uint32_t>(ENOENT));

    // A path that runs through a file.
    status::Reset();
    // PLAIN is a regular file, so the path PLAIN/INNER.DAT runs through it and maps to
    // PathNotFound, not FileNotFound.
    WriteFileBytes(m_dir.File("PLAIN"), "x");
    EXPECT_FALSE(OpenRW(m_dir.File("PLAIN/INNER.DAT"), m_a));
    EXPECT_EQ(Status().code, Code::PathNotFound);

    status::Reset();
    status::ClearOsFields();
    EXPECT_FALSE(FileDelete(m_dir.File("MISSING.DAT")));
    EXPECT_EQ(Status().code, Code::FileNotFound);
    // Delete records its own OS operation.
    EXPECT_EQ(Status().osOperation, OsOperation::Delete);
}

TEST_F(FileLayerTest, TheFirstFailureIsKept)
{
    EXPECT_FALSE(OpenRW(m_dir.File("ONE.DAT"), m_a));
    WriteFileBytes(m_dir.File("PLAIN"), "x");
    // The rename also fails, with no status::Reset since the open, yet the status still shows the
    // open's code and operation.
    EXPECT_FALSE(FileRename(m_dir.File("PLAIN/X"), m_dir.File("Y")));
    EXPECT_EQ(Status().code, Code::FileNotFound);
    EXPECT_EQ(Status().osOperation, OsOperation::Open);
    // A new operation resets ok and code, but the OS fields keep the first failure until cleared.
    status::Reset();
    EXPECT_EQ(Status().code, 0);
    EXPECT_EQ(Status().osOperation, OsOperation::Open);
}

TEST_F(FileLayerTest, ShortReadsAndWritesHaveTheirOwnCodes)
{
    std::string path = m_dir.File("F.DAT");
    WriteFileBytes(path, "0123456789");
    ASSERT_TRUE(OpenRW(path, m_a));
    char buffer[8];
    // Only 4 of the 8 bytes lie past offset 6 in a 10-byte file, so the read is short.
    EXPECT_FALSE(FileRead(m_a, 6, buffer, 8));
    EXPECT_EQ(Status().code, Code::ShortRead);

    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    // The first write stores only 3 bytes: abc lands over 012 and the rest of the file is left as
    // it was.
    fs.ShortWrite(1, 3);
    status::Reset();
    EXPECT_FALSE(FileWrite(m_a, 0, "abcdef", 6));
    EXPECT_EQ(Status().code, Code::ShortWrite);
    FileClose(m_a);
    EXPECT_EQ(ReadFileBytes(path), "abc3456789");
}

TEST_F(FileLayerTest, WritingNothingTruncates)
{
    std::string path = m_dir.File("F.DAT");
    WriteFileBytes(path, "0123456789");
    ASSERT_TRUE(OpenRW(path, m_a));
    // A zero-length write at offset 4 cuts the 10-byte file to 4 bytes.
    ASSERT_TRUE(FileWrite(m_a, 4, nullptr, 0));
    int64_t size = 0;
    ASSERT_TRUE(FileSize(m_a, size));
    EXPECT_EQ(size, 4);
    // Writing at 6, past the 4-byte end, leaves bytes 4 and 5 as zeros.
    ASSERT_TRUE(FileWrite(m_a, 6, "xy", 2));
    FileClose(m_a);
    EXPECT_EQ(ReadFileBytes(path), std::string("0123\0\0xy", 8));
}

TEST_F(FileLayerTest, ShareSwitchKeepsOutOtherOpens)
{
    std::string path = m_dir.File("F.DAT");
    WriteFileBytes(path, "keep");
    // Exclusive against everything, in the same process too.
    ASSERT_TRUE(OpenRW(path, m_a, Share::Exclusive));
    EXPECT_FALSE(OpenRW(path, m_b, Share::Shared));
    // A share conflict is reported as FileSystemError, with no code of its own.
    EXPECT_EQ(Status().code, Code::FileSystemError);
    status::Reset();
    EXPECT_FALSE(OpenRW(path, m_b, Share::Exclusive, Disposition::CreateAlways));
    EXPECT_EQ(ReadFileBytes(path), "keep") << "a refused create-always must not empty the file";
    FileClose(m_a);

    // Shared opens live together, and keep an exclusive open out.
    status::Reset();
    ASSERT_TRUE(OpenRW(path, m_a, Share::Shared));
    ASSERT_TRUE(OpenRW(path, m_b, Share::Shared));
    DiskFile third;
    // An exclusive open is refused while shared handles exist; after both close, it succeeds.
    EXPECT_FALSE(OpenRW(path, third, Share::Exclusive));
    FileClose(m_b);
    FileClose(m_a);
    status::Reset();
    EXPECT_TRUE(OpenRW(path, m_a, Share::Exclusive));
}

TEST_F(FileLayerTest, FlushWithoutHandlesReopensOrFailsOnNetworkTables)
{
    std::string path = m_dir.File("F.DAT");
    WriteFileBytes(path, "0123");
    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    ASSERT_TRUE(OpenRW(path, m_a));

    // EMFILE on a flush of a table not opened for the network: the layer reopens the file, and the
    // flush reports success.
    fs.FailFlush(1, EMFILE);
    EXPECT_TRUE(FileFlush(m_a, false));
    EXPECT_TRUE(Status().ok);
    ASSERT_TRUE(m_a.IsOpen());
    EXPECT_TRUE(FileWrite(m_a, 0, "ab", 2)) << "the reopened handle must work";
    // One handle after the reopen, so the old handle was not left open.
    EXPECT_EQ(fs.OpenHandles(), 1);

    fs.FailFlush(2, EMFILE);
    // The second flush call fails the same way, but with the network flag set the layer gives
    // FlushImpossible instead of reopening.
    EXPECT_FALSE(FileFlush(m_a, true));
    EXPECT_EQ(Status().code, Code::FlushImpossible);
    FileClose(m_a);
    // ab over 01 shows that the write through the reopened handle reached the file.
    EXPECT_EQ(ReadFileBytes(path), "ab23");
}

TEST_F(FileLayerTest, CopyReplacesTheTargetAndFailsAs10075)
{
    std::string from = m_dir.File("A.DAT");
    std::string to = m_dir.File("B.DAT");
    // 200000 bytes whose values change with the index, so a block copied to the wrong place or
    // dropped is caught.
    std::string content(200000, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    WriteFileBytes(from, content);
    WriteFileBytes(to, "old and longer than nothing");
    // The target already holds other content; the copy replaces it whole.
    ASSERT_TRUE(FileCopy(from, to));
    EXPECT_EQ(ReadFileBytes(to), content);

    EXPECT_FALSE(FileCopy(m_dir.File("MISSING"), to));
    // A missing source also fails as ShortWrite, so copy failures share one code.
    EXPECT_EQ(Status().code, Code::ShortWrite);

    FaultFileSystem fs;
    ScopedFileSystem installed(fs);
    // The second write fails after part of the copy is on disk; the partly written target must
    // then be deleted.
    fs.FailWrite(2, ENOSPC);
    status::Reset();
    EXPECT_FALSE(FileCopy(from, m_dir.File("C.DAT")));
    EXPECT_EQ(Status().code, Code::ShortWrite);
    EXPECT_FALSE(FileExists(m_dir.File("C.DAT"))) << "a partial copy is removed";
}

TEST_F(FileLayerTest, ExtensionsMatchInAnyLetterCase)
{
    WriteFileBytes(m_dir.File("resp.dat"), "x");
    EXPECT_EQ(ExistingCaseVariant(m_dir.File("resp.DAT")), m_dir.File("resp.dat"));
    // Only the extension's case is free; the rest of the name must match exactly.
    EXPECT_EQ(ExistingCaseVariant(m_dir.File("RESP.DAT")), m_dir.File("RESP.DAT"));
    WriteFileBytes(m_dir.File("resp.DAT"), "y");
    // Once both spellings exist, the exact spelling is chosen.
    EXPECT_EQ(ExistingCaseVariant(m_dir.File("resp.DAT")), m_dir.File("resp.DAT"));
    EXPECT_TRUE(FileExists(m_dir.File("resp.dat")));
    EXPECT_FALSE(FileExists(m_dir.File("other.dat")));
}

} // namespace
} // namespace zeb::engine
