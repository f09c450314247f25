/*
 * Exercises the static resource bank system and the sets registered with it. Banks sit in a fixed
 * array of slots, one of them current; an entry added to a set is tied to the current bank by a
 * bit in its mask. When a bank is destroyed the system tells the registered sets, and an entry
 * goes with its last bank. All this state is static, so the fixture initialises it before each
 * case and shuts it down afterwards.
 */
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_resource_system_test
{

// Counts live objects, so a case can tell whether a set deleted what it was handed. A copy would
// lower the count without having raised it, so pass these by pointer only.
struct Tolva_Test_Resource
{
    static int s_iLive;
    explicit Tolva_Test_Resource(int iValue) : m_iValue(iValue) { ++s_iLive; }
    ~Tolva_Test_Resource() { --s_iLive; }
    int m_iValue;
};
int Tolva_Test_Resource::s_iLive = 0;

// Records the order in which sets see bank destructions.
class Tolva_Test_RecordingSet : public Tolva_ResourceSet_Base
{
public:
    // The log is kept by reference and must outlive the set.
    explicit Tolva_Test_RecordingSet(std::vector<int>& raiLog, int iTag) : m_raiLog(raiLog), m_iTag(iTag)
    {
        Tolva_Resource_System::AddResourceSet(*this);
    }
    ~Tolva_Test_RecordingSet() override { Tolva_Resource_System::RemoveResourceSet(*this); }
    // Tag and bank slot share one number: set 2 told of slot 1 logs 201.
    void DestroyResourceBank(unsigned int uBankIndex) override { m_raiLog.push_back(m_iTag * 100 + int(uBankIndex)); }
    void DestroyAllResourceBanks() override {}

private:
    std::vector<int>& m_raiLog;
    int m_iTag;
};

// Global because the callback is a plain function with no user data; SetUp empties it.
std::vector<unsigned int> g_auPlatformReleased;
void RecordPlatformRelease(unsigned int uBankID) { g_auPlatformReleased.push_back(uBankID); }

class Tolva_Resource_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        g_auPlatformReleased.clear();
    }
    void TearDown() override
    {
        // A callback object local to a test is gone by now, so its pointer is cleared before
        // Shutdown destroys banks.
        Tolva_Resource_System::SetDestroyBankPlatformCallback(nullptr);
        Tolva_Resource_System::Shutdown();
    }
};

TEST_F(Tolva_Resource_SystemTest, PermanentBankIsCurrentAfterInitialise)
{
    EXPECT_EQ(Tolva_Resource_System::s_axResourceBanks[0].m_uBankID, 668488878u);
    EXPECT_EQ(Tolva_Resource_System::s_axResourceBanks[0].m_uTextureResetGroup, 1u);
    EXPECT_EQ(Tolva_Resource_System::s_iCurrentResourceBankIndex, 0);
    for (unsigned int u = 1; u < Tolva_Resource_System::kuMaxResourceBanks; ++u)
        EXPECT_EQ(Tolva_Resource_System::s_axResourceBanks[u].m_uBankID, 0u);
}

TEST_F(Tolva_Resource_SystemTest, ThirtyTwoBanksAndTheFreedSlotIsReused)
{
    // The permanent bank holds slot 0, so 31 creations fill all 32 slots; bank 1000 + u lands in
    // slot u, which puts 1007 in slot 7.
    for (unsigned int u = 1; u < 32; ++u)
        ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(1000 + u, "bank", 2)) << u;
    EXPECT_EQ(Tolva_Resource_System::s_iCurrentResourceBankIndex, 31);
    EXPECT_FALSE(Tolva_Resource_System::CreateResourceBank(5000, "one too many", 2));
    EXPECT_TRUE(Tolva_Resource_System::DestroyResourceBank(1007));
    EXPECT_EQ(Tolva_Resource_System::s_iCurrentResourceBankIndex, 31); // another bank was current
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(5000, "reuse", 2));
    EXPECT_EQ(Tolva_Resource_System::s_iCurrentResourceBankIndex, 7);
    EXPECT_TRUE(Tolva_Resource_System::DestroyResourceBank(5000));
    // Destroying the current bank leaves none current (-1); the permanent bank does not take over.
    EXPECT_EQ(Tolva_Resource_System::s_iCurrentResourceBankIndex, -1);
}

TEST_F(Tolva_Resource_SystemTest, DestroyingCallsThePlatformThenEverySetAndShutdownGoesInReverse)
{
    std::vector<int> aiLog;
    Tolva_Test_RecordingSet xFirst(aiLog, 1), xSecond(aiLog, 2);
    Tolva_Callback_Void_1Arg<void, unsigned int> xRelease(RecordPlatformRelease);
    Tolva_Resource_System::SetDestroyBankPlatformCallback(&xRelease);
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(0xAAAA, "shared", 2));
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(0xBBBB, "level", 3));

    EXPECT_FALSE(Tolva_Resource_System::DestroyResourceBank(0x1234)); // no such bank: nothing called
    EXPECT_TRUE(aiLog.empty());
    EXPECT_TRUE(g_auPlatformReleased.empty());

    EXPECT_TRUE(Tolva_Resource_System::DestroyResourceBank(0xAAAA));
    // 0xAAAA went into slot 1, the first after the permanent bank; sets hear of it in the order
    // they registered.
    EXPECT_EQ(aiLog, (std::vector<int>{101, 201}));
    EXPECT_EQ(g_auPlatformReleased, (std::vector<unsigned int>{0xAAAA}));

    aiLog.clear();
    Tolva_Resource_System::Shutdown();
    // Slot 1 is already empty, so slot 2 goes first and the permanent bank in slot 0 last.
    // TearDown calls Shutdown a second time after this.
    EXPECT_EQ(aiLog, (std::vector<int>{102, 202, 100, 200}));
}

TEST_F(Tolva_Resource_SystemTest, ResourceSetKeepsEntriesUntilTheirLastBankGoes)
{
    // Static sets may be registered before any test runs, so counts are compared with this
    // baseline.
    unsigned int const uStaticSets = Tolva_Resource_System::GetNumResourceSets();
    Tolva_Test_Resource::s_iLive = 0;
    {
        Tolva_ResourceSet<Tolva_Test_Resource, unsigned int, 2u> xSet;
        ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(0xAAAA, "shared", 2));
        // Keys 1, 5 and 9 share a bucket; 3 sits between them in no chain.
        EXPECT_TRUE(xSet.AddResource(9, new Tolva_Test_Resource(9)));
        EXPECT_TRUE(xSet.AddResource(1, new Tolva_Test_Resource(1)));
        EXPECT_TRUE(xSet.AddResource(5, new Tolva_Test_Resource(5)));
        ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(0xBBBB, "level", 3));
        // The first definition loaded wins; the second bank joins it.
        EXPECT_TRUE(xSet.AddResource(5, new Tolva_Test_Resource(55)));
        EXPECT_TRUE(xSet.AddResource(7, new Tolva_Test_Resource(7)));
        // Five objects were made and four live: the set deleted the duplicate 55 although
        // AddResource returned true, so a caller must not keep using the pointer it passed.
        EXPECT_EQ(Tolva_Test_Resource::s_iLive, 4);
        EXPECT_EQ(xSet.GetNumEntries(), 4u);
        EXPECT_EQ(xSet.GetResource(5)->m_iValue, 5);
        // One bit per bank slot: slots 1 and 2 give 0x2 | 0x4 = 0x6.
        EXPECT_EQ(xSet.GetBankMask(5), 0x6u);
        EXPECT_EQ(xSet.GetResource(3), nullptr);
        EXPECT_EQ(xSet.GetResource(13), nullptr);

        // Entries 1 and 9 had only this bank's bit and are deleted; 5 keeps 0x4 and 7 was never in
        // this bank, so two objects remain.
        EXPECT_TRUE(Tolva_Resource_System::DestroyResourceBank(0xAAAA));
        EXPECT_EQ(xSet.GetResource(1), nullptr);
        EXPECT_EQ(xSet.GetResource(9), nullptr);
        ASSERT_NE(xSet.GetResource(5), nullptr);
        EXPECT_EQ(xSet.GetBankMask(5), 0x4u);
        EXPECT_EQ(Tolva_Test_Resource::s_iLive, 2);

        EXPECT_TRUE(Tolva_Resource_System::DestroyResourceBank(0xBBBB));
        EXPECT_EQ(xSet.GetNumEntries(), 0u);
        EXPECT_EQ(Tolva_Test_Resource::s_iLive, 0);

        // With no current bank an entry belongs to no bank and stays until
        // the set itself goes.
        EXPECT_TRUE(xSet.AddResource(4, new Tolva_Test_Resource(4)));
        Tolva_Resource_System::DestroyAllResourceBanks();
        EXPECT_EQ(Tolva_Test_Resource::s_iLive, 1);
        EXPECT_EQ(Tolva_Resource_System::GetNumResourceSets(), uStaticSets + 1u);
    }
    EXPECT_EQ(Tolva_Test_Resource::s_iLive, 0);
    EXPECT_EQ(Tolva_Resource_System::GetNumResourceSets(), uStaticSets);
}

TEST_F(Tolva_Resource_SystemTest, ThirtyThirdSetIsNotRegistered)
{
    // The engine's own static sets (text pages, skins, clips, ...) come first.
    unsigned int const uStaticSets = Tolva_Resource_System::GetNumResourceSets();
    int const iRoom = static_cast<int>(Tolva_Resource_System::kuMaxResourceSets - uStaticSets);
    // With room for two or more, the set moved below differs from the one deleted.
    ASSERT_GE(iRoom, 2);
    std::vector<int> aiLog;
    std::vector<Tolva_Test_RecordingSet*> apxSets;
    // The bound is inclusive: iRoom + 1 sets are made, one more than fits.
    for (int i = 0; i <= iRoom; ++i)
        apxSets.push_back(new Tolva_Test_RecordingSet(aiLog, i));
    EXPECT_EQ(Tolva_Resource_System::GetNumResourceSets(), 32u);
    // Removing one moves the last registered set into its place.
    delete apxSets[0];
    // The last registered set is iRoom - 1, since the one at iRoom found no room.
    EXPECT_EQ(Tolva_Resource_System::s_axResourceSets[uStaticSets], apxSets[iRoom - 1]);
    // This also deletes the set that was never registered; its removal must leave the others'
    // registrations alone.
    for (int i = 1; i <= iRoom; ++i)
        delete apxSets[i];
    EXPECT_EQ(Tolva_Resource_System::GetNumResourceSets(), uStaticSets);
}

}  // namespace tolva_resource_system_test
