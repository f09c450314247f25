#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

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
    TM::Reset();
    EXPECT_EQ(TM::ConvertIndex(0), 0);
}

TEST_F(Tolva_Texture_ManagementTest, NamesIgnoreTheExtensionAndLastAddedIsForgotten)
{
    bool bNew = false;
    int const iFirst = TM::AddTextureWithResetGroup("textures\\wall.dds", 5, &bNew);
    EXPECT_TRUE(bNew);
    EXPECT_EQ(TM::GetLastAddedTexID(), iFirst);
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
            TM::NewConversionList(1 + u % 7);
            TM::AddTexture(("t" + std::to_string(u % 40)).c_str(), static_cast<int>(u % 7), 4);
        }
    });
    unsigned int uSeen = 0;
    for (unsigned int u = 0; u < 300; ++u)
    {
        int const iIndex = TM::ConvertIndex(u % 7);
        if (!TM::GetTextureName(iIndex).IsEmpty())
            ++uSeen;
    }
    xWriter.join();
    EXPECT_LE(uSeen, 300u);
    EXPECT_GE(TM::GetIndexFromHashID(Tolva_GetHashID_IgnoreExtension("t39")), 0);
}
} // namespace Tolva_Texture_Management_Test
