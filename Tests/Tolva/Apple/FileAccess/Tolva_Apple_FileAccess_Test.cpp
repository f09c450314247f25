/*
 * Checks how file names from game data turn into real paths below the bundle, cache and documents
 * roots, and how files behave once open. The lower layer, Tolva_Apple_FileAccess, is tested by
 * name, open mode and handle; the slot layer, Tolva_FileAccess, by buffered reads and file
 * searches on top of the same roots. Each test writes the files it needs straight to disk first,
 * then goes through the code under test and compares full paths, bytes or handles. Failure shows
 * as an empty path, a false result or a handle of -1.
 */
#include "Tolva/Apple/FileAccess/Tolva_Apple_FileAccess.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tolva_apple_fileaccess_test
{

typedef std::vector<unsigned char> Bytes;

// The bytes carry no terminating zero, so a file's size equals the number of characters, as the
// size check of 1 for "m" relies on.
Bytes Text(std::string const& szText) { return Bytes(szText.begin(), szText.end()); }

class Tolva_Apple_FileAccessTest : public ::testing::Test
{
protected:
    // Turns the path into a string before the local buffer goes out of scope. A name that cannot
    // be resolved gives an empty string, which the tests compare with "".
    std::string FullPath(char const* szName, TOLVA_APPLE_OPEN eMode, bool bDirectoryAllowed = false)
    {
        char acPath[Tolva_Apple_FileAccess::kuMaxPathLength];
        return Tolva_Apple_FileAccess::GenerateFullPath(szName, acPath, sizeof acPath, eMode, bDirectoryAllowed);
    }

    // Made anew for each test, so files written by one are not found by another through these
    // roots.
    Tolva_TestContentRoots m_xRoots;
};

// The search callback is a plain function without context, so the names gather in a global. It
// keeps its contents between searches and must be cleared before each one.
std::vector<std::string> g_axFound;
void Collect(char const* szPath) { g_axFound.push_back(szPath); }

TEST_F(Tolva_Apple_FileAccessTest, BundleNamesResolveWithoutRegardToCaseOrSeparators)
{
    m_xRoots.WriteBundleFile("envs/marina/m02_marina.pc", Text("m"));
    m_xRoots.WriteBundleFile("Levels/Mission1/Level.tlx", Text("l"));
    std::string const szMarina = m_xRoots.Bundle() + "/envs/marina/m02_marina.pc";
    EXPECT_EQ(FullPath("envs/marina/m02_marina.pc", TOLVA_APPLE_OPEN_READ), szMarina);
    // The result has the spelling found on disk, not the one asked for, so upper case and
    // backslashes lead to the same string.
    EXPECT_EQ(FullPath("ENVS\\MARINA\\M02_MARINA.PC", TOLVA_APPLE_OPEN_READ), szMarina);
    EXPECT_EQ(FullPath("levels\\mission1\\level.tlx", TOLVA_APPLE_OPEN_READ),
              m_xRoots.Bundle() + "/Levels/Mission1/Level.tlx");
    // A full path that already lies in the bundle comes back unchanged.
    EXPECT_EQ(FullPath(szMarina.c_str(), TOLVA_APPLE_OPEN_READ), szMarina);
    // The tail must match whole names: a.pc does not find xa.pc.
    EXPECT_EQ(FullPath("arina.pc", TOLVA_APPLE_OPEN_READ), "");
    // The last argument lets a folder count as a result.
    EXPECT_EQ(FullPath("envs/marina", TOLVA_APPLE_OPEN_READ, true), m_xRoots.Bundle() + "/envs/marina");

    EXPECT_EQ(FullPath("envs/marina/missing.pc", TOLVA_APPLE_OPEN_READ), "");
    EXPECT_FALSE(Tolva_Apple_FileAccess::FileExists("envs/marina/missing.pc", TOLVA_APPLE_OPEN_READ));
    EXPECT_TRUE(Tolva_Apple_FileAccess::FileExists("ENVS/Marina/M02_Marina.pc", TOLVA_APPLE_OPEN_READ));
    EXPECT_EQ(Tolva_Apple_FileAccess::GetFileSize("envs/marina/m02_marina.pc"), 1u);
    // A missing file reports size 0, the same as an empty one, so the size alone does not tell
    // whether a file exists.
    EXPECT_EQ(Tolva_Apple_FileAccess::GetFileSize("nothing.pc"), 0u);

    // Reads fall back to the cache root, where on-demand content lands.
    Tolva_TestContentRoots::WriteFile(m_xRoots.Caches() + "/Packs/Extra.tlx", Text("e"));
    EXPECT_EQ(FullPath("packs\\extra.tlx", TOLVA_APPLE_OPEN_READ), m_xRoots.Caches() + "/Packs/Extra.tlx");
    char acRelative[Tolva_Apple_FileAccess::kuMaxPathLength];
    // SafeFOpen gives the name relative to the root it was found in, with the case on disk and
    // forward slashes.
    EXPECT_TRUE(Tolva_Apple_FileAccess::SafeFOpen("packs\\extra.tlx", acRelative, TOLVA_APPLE_OPEN_READ));
    EXPECT_STREQ(acRelative, "Packs/Extra.tlx");
}

TEST_F(Tolva_Apple_FileAccessTest, NamesFromDataCannotLeaveTheRoots)
{
    // A real file just outside the roots, so that a name climbing out would find something. The
    // data folder exists as well, which lets "data/../.." lead through a real folder.
    Tolva_TestContentRoots::WriteFile(m_xRoots.Root() + "/secret.txt", Text("s"));
    m_xRoots.WriteBundleFile("data/a.txt", Text("a"));
    char const* const aszNames[] = {
        "../secret.txt",
        "data/../../secret.txt",
        "data\\..\\..\\secret.txt",
        "..",
    };
    for (char const* szName : aszNames)
    {
        SCOPED_TRACE(szName);
        // Reading and writing modes must both refuse: a writing mode could otherwise create a file
        // outside its root.
        for (TOLVA_APPLE_OPEN eMode : {TOLVA_APPLE_OPEN_READ, TOLVA_APPLE_OPEN_CACHE, TOLVA_APPLE_OPEN_DOCUMENTS})
        {
            EXPECT_EQ(FullPath(szName, eMode), "");
            // Starts at 0 so that the -1 below proves the failed open wrote the handle.
            int iHandle = 0;
            EXPECT_FALSE(Tolva_Apple_FileAccess::Open(szName, iHandle, eMode));
            EXPECT_EQ(iHandle, -1);
        }
    }
    // A full path outside the root is taken as a name below it.
    std::string szOutside = m_xRoots.Root() + "/secret.txt";
    // Reading finds nothing, since no such file lies below a root. The documents mode does yield a
    // path, because the file may still be created, and the comparison checks that it begins with
    // the documents root.
    EXPECT_EQ(FullPath(szOutside.c_str(), TOLVA_APPLE_OPEN_READ), "");
    std::string szInDocuments = FullPath(szOutside.c_str(), TOLVA_APPLE_OPEN_DOCUMENTS);
    EXPECT_EQ(szInDocuments.compare(0, m_xRoots.Documents().size(), m_xRoots.Documents()), 0);
    // The root itself or a folder above it is no file name.
    EXPECT_EQ(FullPath(m_xRoots.Documents().c_str(), TOLVA_APPLE_OPEN_DOCUMENTS), "");
}

TEST_F(Tolva_Apple_FileAccessTest, WritingModesCreateFoldersInLowerCaseAndKeepExistingOnes)
{
    Tolva_TestContentRoots::WriteFile(m_xRoots.Caches() + "/Existing/keep.txt", Text("k"));
    int iHandle = -1;
    // Folders already there keep their spelling and new parts become lower case: EXISTING matches
    // Existing, while NewDir and File.DAT are made as newdir and file.dat.
    ASSERT_TRUE(Tolva_Apple_FileAccess::Open("EXISTING\\NewDir\\File.DAT", iHandle, TOLVA_APPLE_OPEN_CACHE));
    EXPECT_TRUE(Tolva_Apple_FileAccess::Write(iHandle, "abc", 3, nullptr, nullptr));
    EXPECT_TRUE(Tolva_Apple_FileAccess::Close(iHandle));
    EXPECT_EQ(Tolva_TestContentRoots::ReadFile(m_xRoots.Caches() + "/Existing/newdir/file.dat"), Text("abc"));

    // A file directly in the root is created too.
    ASSERT_TRUE(Tolva_Apple_FileAccess::Open("profile.sav", iHandle, TOLVA_APPLE_OPEN_DOCUMENTS));
    Tolva_Apple_FileAccess::Close(iHandle);
    EXPECT_TRUE(Tolva_Apple_FileAccess::FileExists("profile.sav", TOLVA_APPLE_OPEN_DOCUMENTS));
    // Makes the folders of the name but not the file. A name without a folder has nothing to make
    // and returns false, as the last check shows.
    EXPECT_TRUE(Tolva_Apple_FileAccess::CreateDirectoryForFile("Saves/Slot1/data.sav", TOLVA_APPLE_OPEN_DOCUMENTS));
    EXPECT_TRUE(Tolva_Apple_FileAccess::FileExists("saves/slot1", TOLVA_APPLE_OPEN_DOCUMENTS));
    EXPECT_FALSE(Tolva_Apple_FileAccess::CreateDirectoryForFile("nofolder.sav", TOLVA_APPLE_OPEN_DOCUMENTS));
}

TEST_F(Tolva_Apple_FileAccessTest, RewritingKeepsTheTailAndAppendStartsAtTheEnd)
{
    Tolva_TestContentRoots::WriteFile(m_xRoots.Documents() + "/slot.sav", Bytes(100, 'o'));
    int iHandle = -1;
    // Opening for writing does not cut the file: it starts at position 0 over the old 100 bytes.
    // Writing 60 replaces bytes 0 to 59 and leaves 60 to 99, so a shorter save keeps the end of
    // the longer one.
    ASSERT_TRUE(Tolva_Apple_FileAccess::Open("slot.sav", iHandle, TOLVA_APPLE_OPEN_DOCUMENTS));
    EXPECT_EQ(Tolva_Apple_FileAccess::GetPosition(iHandle), 0u);
    Bytes axNew(60, 'n');
    EXPECT_TRUE(Tolva_Apple_FileAccess::Write(iHandle, axNew.data(), 60, nullptr, nullptr));
    Tolva_Apple_FileAccess::Close(iHandle);
    Bytes axFile = Tolva_TestContentRoots::ReadFile(m_xRoots.Documents() + "/slot.sav");
    ASSERT_EQ(axFile.size(), 100u);
    EXPECT_EQ(axFile[59], 'n');
    EXPECT_EQ(axFile[60], 'o');

    // Append finds the same file in the documents root but starts at its end, 100. One byte more
    // makes the position 101, so stepping back 101 lands on the first byte, an 'n' from the
    // rewrite.
    ASSERT_TRUE(Tolva_Apple_FileAccess::Open("slot.sav", iHandle, TOLVA_APPLE_OPEN_APPEND));
    EXPECT_EQ(Tolva_Apple_FileAccess::GetPosition(iHandle), 100u);
    EXPECT_TRUE(Tolva_Apple_FileAccess::Write(iHandle, "z", 1, nullptr, nullptr));
    EXPECT_TRUE(Tolva_Apple_FileAccess::Seek(iHandle, -101, TOLVA_APPLE_SEEK_CURRENT));
    char c = 0;
    EXPECT_TRUE(Tolva_Apple_FileAccess::Read(iHandle, &c, 1, nullptr, nullptr));
    EXPECT_EQ(c, 'n');
    // A target before the start of the file is refused.
    EXPECT_FALSE(Tolva_Apple_FileAccess::Seek(iHandle, -5, TOLVA_APPLE_SEEK_SET));
    // Delete takes the open handle, so it comes before Close; the handle still has to be closed.
    EXPECT_TRUE(Tolva_Apple_FileAccess::Delete(iHandle));
    Tolva_Apple_FileAccess::Close(iHandle);
    EXPECT_FALSE(Tolva_Apple_FileAccess::FileExists("slot.sav", TOLVA_APPLE_OPEN_DOCUMENTS));
}

TEST_F(Tolva_Apple_FileAccessTest, FiftySeventhOpenFailsAndLeavesTheOthers)
{
    m_xRoots.WriteBundleFile("one.bin", Text("1234"));
    std::vector<int> aiHandles;
    // Takes every handle there is by opening one file again and again, which also shows that a
    // file may be open many times at once.
    for (unsigned int u = 0; u < Tolva_Apple_FileAccess::kuMaxOpenFiles; ++u)
    {
        int iHandle = -1;
        ASSERT_TRUE(Tolva_Apple_FileAccess::Open("one.bin", iHandle, TOLVA_APPLE_OPEN_READ));
        aiHandles.push_back(iHandle);
    }
    int iExtra = 5;
    EXPECT_FALSE(Tolva_Apple_FileAccess::Open("one.bin", iExtra, TOLVA_APPLE_OPEN_READ));
    EXPECT_EQ(iExtra, -1);
    char acData[4];
    // A handle from the middle still reads from its own start, so the refused open disturbed
    // nothing.
    EXPECT_TRUE(Tolva_Apple_FileAccess::Read(aiHandles[30], acData, 4, nullptr, nullptr));
    EXPECT_EQ(acData[3], '4');
    for (int iHandle : aiHandles)
        EXPECT_TRUE(Tolva_Apple_FileAccess::Close(iHandle));
    // A handle already closed is refused, not closed twice.
    EXPECT_FALSE(Tolva_Apple_FileAccess::Close(aiHandles[0]));
}

TEST_F(Tolva_Apple_FileAccessTest, SlotReadsAreBufferedAndRefuseToPassTheEnd)
{
    Bytes axFile(40000);
    // 251 is prime, so the pattern does not line up with buffers sized in powers of two, and data
    // taken from a wrong buffer offset would differ.
    for (size_t u = 0; u < axFile.size(); ++u)
        axFile[u] = static_cast<unsigned char>(u % 251);
    m_xRoots.WriteBundleFile("slot.bin", axFile);
    int iSlot = Tolva_FileAccess::Open("slot.bin");
    ASSERT_NE(iSlot, -1);
    Bytes axOut(39990);
    // Large enough to leave just 10 bytes before the end, which the next request of 20 overruns.
    ASSERT_TRUE(Tolva_FileAccess::Platform_ReadData(iSlot, axOut.data(), 39990));
    EXPECT_TRUE(std::equal(axOut.begin(), axOut.end(), axFile.begin()));
    EXPECT_FALSE(Tolva_FileAccess::Platform_ReadData(iSlot, axOut.data(), 20));
    // The failed request took the buffered bytes only; what is left is gone.
    EXPECT_FALSE(Tolva_FileAccess::Platform_ReadData(iSlot, axOut.data(), 1));
    // A seek makes the slot usable again after the failed reads. Position 39999 is the last byte
    // of 40000, so exactly one can be read.
    ASSERT_TRUE(Tolva_FileAccess::Platform_SeekFile(iSlot, 39999));
    unsigned char ucLast = 0;
    EXPECT_TRUE(Tolva_FileAccess::Platform_ReadDataFast(iSlot, &ucLast, 1));
    EXPECT_EQ(ucLast, axFile.back());
    EXPECT_EQ(Tolva_FileAccess::Platform_GetFileSize(iSlot), 40000u);
    EXPECT_EQ(Tolva_FileAccess::Platform_GetFileSize("slot.bin"), 40000u);
    EXPECT_TRUE(Tolva_FileAccess::Platform_FileExists("SLOT.BIN"));
    Tolva_FileAccess::Close(iSlot);
}

TEST_F(Tolva_Apple_FileAccessTest, FindFilesListsBundleThenCache)
{
    m_xRoots.WriteBundleFile("DLCData/a.tlx", Text("a"));
    m_xRoots.WriteBundleFile("DLCData/b.txt", Text("b"));
    m_xRoots.WriteBundleFile("DLCData/sub/c.TLX", Text("c"));
    Tolva_TestContentRoots::WriteFile(m_xRoots.Caches() + "/DLCData/d.tlx", Text("d"));
    g_axFound.clear();
    // The first flag takes in subfolders. The extension matches without regard to case, so c.TLX
    // is found and b.txt is not.
    Tolva_FileAccess::Platform_FindFiles("DLCData\\", ".tlx", Collect, true, false);
    std::vector<std::string> const axExpected = {
        m_xRoots.Bundle() + "/DLCData/a.tlx",
        m_xRoots.Bundle() + "/DLCData/sub/c.TLX",
        m_xRoots.Caches() + "/DLCData/d.tlx",
    };
    EXPECT_EQ(g_axFound, axExpected);
    g_axFound.clear();
    Tolva_FileAccess::Platform_FindFiles("DLCData\\", ".tlx", Collect, false, false);
    // Without subfolders c.TLX drops out, leaving a.tlx from the bundle and d.tlx from the cache.
    EXPECT_EQ(g_axFound.size(), 2u);
    g_axFound.clear();
    Tolva_FileAccess::Platform_FindFiles("DLCData\\", ".tlx", Collect, true, true);
    EXPECT_TRUE(g_axFound.empty());
}

}  // namespace tolva_apple_fileaccess_test
