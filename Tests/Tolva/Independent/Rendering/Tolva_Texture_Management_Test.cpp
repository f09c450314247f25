/*
 * Checks the texture table, which gives each texture name an index and finds it again by a hash of
 * the name without its extension. The table, the current reset group and the conversion list are
 * static state shared by the tests, so the fixture starts and shuts down the table around each
 * one, and some tests start it again midway to empty it. A typical test adds names, uses the
 * returned indices to set load values or destroy entries, then resets or unloads and looks at what
 * is left. A conversion list must be made before textures are added to its slots.
 */
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace Tolva_Texture_Management_Test
{
using TM = Tolva_Texture_Management;

class Tolva_Texture_ManagementTest : public ::testing::Test
{
protected:
    void SetUp() override { TM::Initialise(); }
    void TearDown() override { TM::Shutdown(); }
};

TEST_F(Tolva_Texture_ManagementTest, FullResetKeepsTheEngineGroups)
{
    struct Case
    {
        char const* szName;
        int iLoaded;
        bool bKept;
    };
    // All six are added under group 4, so only the load value can decide what stays: 1 and 2
    // survive a full reset, while 3, 7, 0 (not loaded) and a failed load go.
    Case const axCases[] = {
        {"group1", 1, true}, {"group2", 2, true}, {"group3", 3, false},
        {"group7", 7, false}, {"notloaded", 0, false}, {"failed", TM::kiLoadFailed, false},
    };
    int aiIndex[6] = {};
    for (unsigned int u = 0; u < 6; ++u)
    {
        aiIndex[u] = TM::AddTextureWithResetGroup(axCases[u].szName, 4);
        ASSERT_GE(aiIndex[u], 0);
        TM::SetLoaded(aiIndex[u], axCases[u].iLoaded);
    }
    TM::Reset();
    for (unsigned int u = 0; u < 6; ++u)
    {
        SCOPED_TRACE(axCases[u].szName);
        EXPECT_EQ(TM::GetIndexFromHashID(Tolva_GetHashID_IgnoreExtension(axCases[u].szName)), axCases[u].bKept ? aiIndex[u] : -1);
        EXPECT_EQ(TM::GetTextureDataFromID(aiIndex[u]) != nullptr, axCases[u].bKept);
    }
    // Start-up again empties everything.
    TM::Initialise();
    EXPECT_EQ(TM::GetTextureDataFromID(aiIndex[0]), nullptr);
}

TEST_F(Tolva_Texture_ManagementTest, ConvertIndexAnswersZeroPastTheEnd)
{
    // AddTexture's second argument is the slot in this list: rock fills 0, moss fills 2, and slot
    // 1 stays at -1.
    TM::NewConversionList(3);
    int const iRock = TM::AddTexture("rock.dds", 0, 4);
    int const iMoss = TM::AddTexture("moss.dds", 2, 4);
    struct Case
    {
        unsigned int uLocal;
        int iExpected;
    };
    Case const axCases[] = {
        {0, iRock}, {1, -1}, {2, iMoss}, {3, 0}, {1000, 0}, {0xFFFFFFFFu, 0},
    };
    for (Case const& xCase : axCases)
        EXPECT_EQ(TM::ConvertIndex(xCase.uLocal), xCase.iExpected) << xCase.uLocal;
    EXPECT_EQ(TM::GetConversionListSize(), 3u);
    // Reset drops the list as well, so even slot 0 is now past the end.
    TM::Reset();
    EXPECT_EQ(TM::ConvertIndex(0), 0);
}

TEST_F(Tolva_Texture_ManagementTest, NamesIgnoreTheExtensionAndLastAddedIsForgotten)
{
    bool bNew = false;
    int const iFirst = TM::AddTextureWithResetGroup("textures\\wall.dds", 5, &bNew);
    EXPECT_TRUE(bNew);
    EXPECT_EQ(TM::GetLastAddedTexID(), iFirst);
    // Only the extension differs, so the hash matches and the existing entry comes back with its
    // first name unchanged.
    int const iSecond = TM::AddTextureWithResetGroup("textures\\wall.png", 5, &bNew);
    EXPECT_FALSE(bNew);
    EXPECT_EQ(iSecond, iFirst);
    EXPECT_EQ(std::string(TM::GetTextureName(iFirst).c_str()), "textures\\wall.dds");
    EXPECT_EQ(TM::GetIndexFromHashID(0), -1);
    EXPECT_EQ(TM::GetTextureDataFromID(-1), nullptr);
    EXPECT_EQ(TM::GetTextureDataFromID(6044), nullptr);
    EXPECT_TRUE(TM::GetTextureName(6044).IsEmpty());
    TM::Reset(5);
    EXPECT_EQ(TM::GetLastAddedTexID(), -1);
    EXPECT_EQ(TM::GetTextureDataFromID(iFirst), nullptr);
}

TEST_F(Tolva_Texture_ManagementTest, ConversionListsAndNamesAreSafeAcrossThreads)
{
    // One thread replaces the conversion list and adds through it while
    // another reads it and the names: under the table's lock neither reads
    // freed memory (the sanitizer run catches it otherwise).
    std::thread xWriter([] {
        for (unsigned int u = 0; u < 300; ++u)
        {
            // The list has 1 + u % 7 slots and the texture goes to slot u % 7, its last one, so
            // each add stays in range.
            TM::NewConversionList(1 + u % 7);
            TM::AddTexture(("t" + std::to_string(u % 40)).c_str(), static_cast<int>(u % 7), 4);
        }
    });
    unsigned int uSeen = 0;
    for (unsigned int u = 0; u < 300; ++u)
    {
        // Depending on the timing this is -1, 0 or a texture's index, and the name lookup must
        // take them all; uSeen varies with it, so only its upper bound can be tested.
        int const iIndex = TM::ConvertIndex(u % 7);
        if (!TM::GetTextureName(iIndex).IsEmpty())
            ++uSeen;
    }
    // The writer must be finished before t39 is looked up, since that name is first added at u =
    // 39.
    xWriter.join();
    EXPECT_LE(uSeen, 300u);
    EXPECT_GE(TM::GetIndexFromHashID(Tolva_GetHashID_IgnoreExtension("t39")), 0);
}

TEST_F(Tolva_Texture_ManagementTest, FreeIndicesAreHandedOutInOrderAndReusedLast)
{
    EXPECT_EQ(TM::AddTextureWithResetGroup("a", 4), 0);
    EXPECT_EQ(TM::AddTextureWithResetGroup("b", 4), 1);
    EXPECT_EQ(TM::AddTextureWithResetGroup("c", 4), 2);
    TM::DestroyTexture(1);
    TM::DestroyTexture(1);   // already empty: nothing changes
    TM::DestroyTexture(-1);
    TM::DestroyTexture(6044);
    EXPECT_EQ(TM::GetNumberOfTextures(), 2u);
    EXPECT_EQ(TM::AddTextureWithResetGroup("d", 4), 3);   // a freed index waits behind the others
    EXPECT_EQ(TM::GetIndexFromHashID(Tolva_GetHashID_IgnoreExtension("b")), -1);

    // Fill the table: the freed index comes last, then the table is full.
    int iLast = -1;
    // Indices 4 to 6043 are still ahead of the freed 1 in the queue, so the loop ends on 6043 and
    // the next add gets 1.
    for (unsigned int u = 4; u < TM::kuMaxTextures; ++u)
        iLast = TM::AddTextureWithResetGroup(("fill" + std::to_string(u)).c_str(), 4);
    EXPECT_EQ(iLast, 6043);
    EXPECT_EQ(TM::AddTextureWithResetGroup("last", 4), 1);
    EXPECT_EQ(TM::GetNumberOfTextures(), TM::kuMaxTextures);
    bool bNew = true;
    EXPECT_EQ(TM::AddTextureWithResetGroup("one too many", 4, &bNew), -1);
    EXPECT_FALSE(bNew);
    EXPECT_EQ(TM::AddTextureWithResetGroup("c.png", 4), 2);   // known names are still found
    TM::UnloadTextures();
    EXPECT_EQ(TM::GetNumberOfTextures(), 0u);
    EXPECT_EQ(TM::GetIndexFromHashID(Tolva_GetHashID_IgnoreExtension("c")), -1);
}

TEST_F(Tolva_Texture_ManagementTest, NamesSharingABucketStayApart)
{
    // Three names whose hashes fall in one bucket: each is found, and
    // removing one (first, middle or last of the chain) keeps the others.
    std::vector<std::string> axNames;
    // The bucket is the hash's low bits, a mask that works only while kuHashBuckets is a power of
    // two.
    unsigned int const uBucket = Tolva_GetHashID_IgnoreExtension("n0") & (TM::kuHashBuckets - 1);
    for (unsigned int u = 0; axNames.size() < 3; ++u)
    {
        std::string const xName = "n" + std::to_string(u);
        if ((Tolva_GetHashID_IgnoreExtension(xName.c_str()) & (TM::kuHashBuckets - 1)) == uBucket)
            axNames.push_back(xName);
    }
    for (unsigned int uRemoved = 0; uRemoved < 3; ++uRemoved)
    {
        SCOPED_TRACE(uRemoved);
        // An empty table each round gives the same chain, so that each position in it is removed
        // once.
        TM::Initialise();
        int aiIndex[3];
        for (unsigned int u = 0; u < 3; ++u)
            aiIndex[u] = TM::AddTextureWithResetGroup(axNames[u].c_str(), 4);
        TM::DestroyTexture(aiIndex[uRemoved]);
        for (unsigned int u = 0; u < 3; ++u)
            EXPECT_EQ(TM::GetIndexFromHashID(Tolva_GetHashID_IgnoreExtension(axNames[u].c_str())),
                      u == uRemoved ? -1 : aiIndex[u])
                << axNames[u];
        EXPECT_EQ(TM::GetHashIDFromIndex(aiIndex[uRemoved]), 0u);
        EXPECT_EQ(TM::GetHashIDFromIndex(aiIndex[(uRemoved + 1) % 3]),
                  Tolva_GetHashID_IgnoreExtension(axNames[(uRemoved + 1) % 3].c_str()));
    }
}

TEST_F(Tolva_Texture_ManagementTest, AnotherGroupsTextureLeavesTheCurrentGroupAndMarksOnlyGroupTwo)
{
    EXPECT_EQ(TM::s_uCurResetGroup, 4u);
    // Adding under another group switches to it and back; leaving group 2 is what marks its
    // unloaded textures as owned.
    int const iPending = TM::AddTextureWithResetGroup("pending", 5);
    int const iOwned = TM::AddTextureWithResetGroup("owned", 2);
    EXPECT_EQ(TM::s_uCurResetGroup, 4u);
    // Added under group 2, the texture is its owner's; group 5's stays pending.
    EXPECT_EQ(TM::GetLoaded(iOwned), TM::kiLoadOwned);
    EXPECT_EQ(TM::GetLoaded(iPending), 0);

    // Group 2 is now current, so adding under it does not leave it and the new texture stays at 0.
    // Leaving for group 6 marks that texture, but not the failed one, whose value is no longer 0.
    TM::SetTextureResetGroup(2);
    int const iLater = TM::AddTextureWithResetGroup("later", 2);
    int const iFailed = TM::AddTextureWithResetGroup("failed", 2);
    TM::SetLoaded(iFailed, TM::kiLoadFailed);
    EXPECT_EQ(TM::GetLoaded(iLater), 0);   // until the group is left
    TM::SetTextureResetGroup(6);
    EXPECT_EQ(TM::s_uCurResetGroup, 6u);
    EXPECT_EQ(TM::GetLoaded(iLater), TM::kiLoadOwned);
    EXPECT_EQ(TM::GetLoaded(iFailed), TM::kiLoadFailed);
    EXPECT_EQ(TM::GetLoaded(iPending), 0);
}

TEST_F(Tolva_Texture_ManagementTest, ResetsTellTheCallbackTheirGroups)
{
    // The lambda captures nothing, so the list it fills has to be static.
    static std::vector<int> s_aiGroups;
    s_aiGroups.clear();
    TM::SetResetPlatformCallback([](int iGroup) { s_aiGroups.push_back(iGroup); });
    TM::Reset();
    // A full reset reports groups 3 to 10 in order and passes over 1 and 2, the ones it keeps.
    EXPECT_EQ(s_aiGroups, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));
    s_aiGroups.clear();
    TM::NewConversionList(2);
    TM::Reset(7);
    EXPECT_EQ(s_aiGroups, (std::vector<int>{7}));
    EXPECT_EQ(TM::GetConversionListSize(), 0u);
    TM::SetResetPlatformCallback(nullptr);
    s_aiGroups.clear();
    TM::Reset();
    EXPECT_TRUE(s_aiGroups.empty());
}

TEST_F(Tolva_Texture_ManagementTest, NameListAndSizes)
{
    int const iRock = TM::AddTextureWithResetGroup("rock.dds", 4);
    int const iMoss = TM::AddTextureWithResetGroup("moss.dds", 4);
    TM::DestroyTexture(TM::AddTextureWithResetGroup("gone.dds", 4));
    // ASSERT_EQ compares these pointers by address, so a slot passes only if MakeNameList left it
    // alone, even the destroyed one.
    static char const kszUntouched[] = "untouched";
    // MakeNameList gets no size and writes at texture indices, so the array needs kuMaxTextures
    // entries.
    std::vector<char const*> apszNames(TM::kuMaxTextures, kszUntouched);
    TM::MakeNameList(apszNames.data());
    EXPECT_STREQ(apszNames[iRock], "rock.dds");
    EXPECT_STREQ(apszNames[iMoss], "moss.dds");
    for (unsigned int u = 0; u < TM::kuMaxTextures; ++u)
    {
        if (static_cast<int>(u) != iRock && static_cast<int>(u) != iMoss)
        {
            ASSERT_EQ(apszNames[u], kszUntouched) << u;
        }
    }

    TM::SetTextureFileSize(iRock, 4096);
    // Indices outside the table are ignored on writing and read back as size 0.
    TM::SetTextureFileSize(-1, 7);
    TM::SetTextureFileSize(6044, 7);
    EXPECT_EQ(TM::GetTextureFileSize(iRock), 4096u);
    EXPECT_EQ(TM::GetTextureFileSize(iMoss), 0u);
    EXPECT_EQ(TM::GetTextureFileSize(6044), 0u);
}

TEST_F(Tolva_Texture_ManagementTest, ResetGroupReport)
{
    // The report cuts long names: of these 120 characters the first 83 are printed, and the line
    // end still follows.
    std::string const xLong(120, 'x');
    // The load value, not the group 4 given to the add, picks the report the texture appears in.
    TM::SetLoaded(TM::AddTextureWithResetGroup("rock.dds", 4), 5);
    TM::SetLoaded(TM::AddTextureWithResetGroup(xLong.c_str(), 4), 5);
    TM::SetLoaded(TM::AddTextureWithResetGroup("moss.dds", 4), 6);
    struct Case
    {
        unsigned int uGroup;
        std::string xExpected;
    };
    Case const axCases[] = {
        {5, "Texture:\t\t\trock.dds\nTexture:\t\t\t" + std::string(83, 'x') + "\n"},
        {6, "Texture:\t\t\tmoss.dds\n"},
        {9, "Texture:\t\t\tNone\n"},
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.uGroup);
        std::FILE* const pxFile = std::tmpfile();
        ASSERT_NE(pxFile, nullptr);
        TM::WriteResetGroupReport(xCase.uGroup, pxFile);
        std::rewind(pxFile);
        std::string xText;
        // c is an int so that EOF stays apart from every byte value.
        for (int c; (c = std::fgetc(pxFile)) != EOF;)
            xText += static_cast<char>(c);
        std::fclose(pxFile);
        EXPECT_EQ(xText, xCase.xExpected);
    }
    TM::WriteResetGroupReport(5, nullptr);
}
} // namespace Tolva_Texture_Management_Test
