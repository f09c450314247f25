/*
 * Drives a container-reaction registry against a fake world and checks which soldiers it sends to
 * investigate, when an entry is dropped and what a saved record brings back. The fixture installs
 * the fake as the shared neighbours; the tests then register stimuli, call Update and read the
 * investigation counts, light values and entry count left behind. TearDown has to uninstall the
 * fake, since the installed pointer would otherwise outlive the fixture. The last test stands
 * outside the fixture and follows the default neighbours' own route to the HUD manager.
 */
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIContainerReaction_Registry.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_HUD_AI_State_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zt_aicontainerreaction_test
{
typedef ZT_AIContainerReaction_Registry Registry;
typedef ZT_AIContainerReaction_Neighbours Neighbours;
constexpr unsigned int kuContainer = 300;
constexpr unsigned int kuMedium = 0xBFBE8F75u, kuCancel = 0xB7CCE6E7u;
// A stimulus's position in this array is the index the registry keeps in the entry: registering
// kauStimuli[1] reads back as iStimulus 1. Reordering the hashes would break the case table below.
constexpr unsigned int kauStimuli[] = {0x1910C08Au, 0xF243248Bu, 0x1C8733D6u, 0x5D9B1ABFu, 0xF310B732u};
constexpr unsigned int kuSabotaged = 0x18C4F21Cu;

// One container on waypoint 4 at the origin; soldiers by guid; waypoint 1
// sees waypoint 4, waypoint 2 does not.
class Fake : public Neighbours
{
public:
    bool GetContainer(unsigned int uGuid, Container& rxOut) const override
    {
        // Any other guid reads as a container that does not exist, which is how the entry for
        // kuContainer + 1 comes to end at an update.
        if (uGuid != kuContainer || !m_bContainer)
            return false;
        rxOut = m_xContainer;
        return true;
    }
    void GetSoldiersInBox(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, std::vector<Soldier>& rxOut) const override
    {
        // Half the box's width, taken from its upper corner: a radius of 8 around a container at x
        // 0 gives 8. The list below is returned unfiltered, so leaving out unsuitable soldiers is
        // up to the registry.
        m_fLastHalfSize = rxMax.x - m_xContainer.xPosition.x;
        (void)rxMin;
        rxOut = m_axSoldiers;
    }
    bool CanSeeWaypoint(unsigned int uFrom, unsigned int uTo) const override { return uFrom == 1 && uTo == 4; }
    // Valid waypoints are 0 to 9, so a container placed on 10 is just off the range.
    unsigned int GetNumWaypoints() const override { return 10; }
    void AddInvestigation(unsigned int uSoldier, unsigned int uContainer, Tolva_Vector_3 const&, unsigned int uCause, float) override
    {
        EXPECT_EQ(uContainer, kuContainer);
        EXPECT_EQ(uCause, Registry::kuDetectionCause);
        ++m_xInvestigations[uSoldier];
    }
    void OnLightChanged(unsigned int, float fValue) override { m_afLight.push_back(fValue); }

    bool m_bContainer = true;
    Container m_xContainer = [] {
        Container x;
        x.bCanUpdateWaypoint = true;
        x.uWaypoint = 4;
        return x;
    }();
    std::vector<Soldier> m_axSoldiers;
    std::map<unsigned int, int> m_xInvestigations;
    std::vector<float> m_afLight;
    mutable float m_fLastHalfSize = 0.0f;
};

// Gives a soldier fit to investigate: active, with a brain, alive and, by default, not alerted.
// The fixture then spoils one field at a time to get those that must be passed over.
Neighbours::Soldier MakeSoldier(unsigned int uGuid, unsigned int uWaypoint, unsigned int uAlert = 0)
{
    Neighbours::Soldier x;
    x.uGuid = uGuid;
    x.bActive = x.bHasBrain = true;
    x.fHealth = 100.0f;
    x.uWaypoint = uWaypoint;
    x.uAnimAlertState = uAlert;
    return x;
}

class ZT_AIContainerReactionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Neighbours::Install(&m_xFake);
        m_xRegistry.Initialise();
        // 11 and 12 differ only in waypoint, so a stimulus that needs sight reaches 11 alone. 13
        // shares 11's waypoint, and its alert state 2 is what keeps it out.
        m_xFake.m_axSoldiers = {MakeSoldier(11, 1), MakeSoldier(12, 2), MakeSoldier(13, 1, 2)};
        Neighbours::Soldier xPlayer = MakeSoldier(14, 1);
        xPlayer.bPlayer = true;
        Neighbours::Soldier xDead = MakeSoldier(15, 1);
        xDead.fHealth = 0.0f;
        m_xFake.m_axSoldiers.push_back(xPlayer);
        m_xFake.m_axSoldiers.push_back(xDead);
    }
    void TearDown() override { Neighbours::Install(nullptr); }
    Fake m_xFake;
    Registry m_xRegistry;
};

TEST_F(ZT_AIContainerReactionTest, EachStimulusReachesItsSoldiersAndStaysOrGoes)
{
    struct Case
    {
        int iStimulus;
        bool bSabotaged;
        std::map<unsigned int, int> xAfterTwoUpdates; // investigations per soldier
        unsigned int uEntriesLeft;
    };
    // The last row traced: the first update makes no sight test, so 11 and 12 get one
    // investigation each; the second does, so only 11 on waypoint 1 gets another, giving 2 and 1.
    Case const axCases[] = {
        {0, false, {{11, 1}}, 0},          // sight, once
        {1, false, {{11, 1}}, 0},          // sight: done when not sabotaged
        {1, true, {{11, 2}}, 1},           // sabotaged: every frame
        {2, true, {{11, 1}, {12, 1}}, 0},  // no sight test, once even when sabotaged
        {3, true, {{11, 2}, {12, 2}}, 1},  // kept while sabotaged
        {4, true, {{11, 2}, {12, 1}}, 1},  // once without sight, then with it
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.iStimulus << rxCase.bSabotaged);
        // The rows share one fake, so the counts of the row before must go before the first
        // update.
        m_xFake.m_xInvestigations.clear();
        m_xFake.m_xContainer.uStateHash = rxCase.bSabotaged ? kuSabotaged : 0u;
        m_xRegistry.RegisterContainerAIReaction(kuContainer, kuMedium, kauStimuli[rxCase.iStimulus], 8.0f);
        m_xRegistry.Update();
        m_xRegistry.Update();
        EXPECT_EQ(m_xFake.m_xInvestigations, rxCase.xAfterTwoUpdates) << "the soldier in combat (13), the player and the dead never";
        EXPECT_EQ(m_xRegistry.GetNumEntries(), rxCase.uEntriesLeft);
        EXPECT_EQ(m_xFake.m_fLastHalfSize, 8.0f);
        m_xRegistry.ClearEntryList();
    }
}

TEST_F(ZT_AIContainerReactionTest, RegistrationsReplaceCancelCompleteAndReportLight)
{
    // The radii differ from call to call so that the light list shows which calls reported: 5 and
    // 6 appear, the cancel's 7 does not.
    m_xRegistry.RegisterContainerAIReaction(kuContainer, kuMedium, kauStimuli[3], 5.0f);
    m_xRegistry.RegisterContainerAIReaction(kuContainer, kuMedium, kauStimuli[1], 6.0f);
    ASSERT_EQ(m_xRegistry.GetNumEntries(), 1u) << "a second announcement replaces the first";
    EXPECT_EQ(m_xRegistry.GetEntry(0)->iStimulus, 1);
    m_xRegistry.RegisterContainerAIReaction(kuContainer, kuCancel, 0u, 7.0f);
    EXPECT_EQ(m_xRegistry.GetNumEntries(), 0u);
    EXPECT_EQ(m_xFake.m_afLight, (std::vector<float>{5.0f, 6.0f})) << "the cancel reports no light";
    // Light is reported before or apart from the hash lookup's outcome: 2 and 3 join the list
    // although no entry is made.
    m_xRegistry.RegisterContainerAIReaction(kuContainer, 0x12345u, kauStimuli[1], 2.0f);
    m_xRegistry.RegisterContainerAIReaction(kuContainer, kuMedium, 0x12345u, 3.0f);
    EXPECT_EQ(m_xRegistry.GetNumEntries(), 0u) << "unknown hashes register nothing";
    EXPECT_EQ(m_xFake.m_afLight, (std::vector<float>{5.0f, 6.0f, 2.0f, 3.0f}));
    m_xRegistry.RegisterContainerAIReaction(kuContainer, 1, 3, 4.0f);
    // The fake has no container under this guid, yet the registration is taken; its absence only
    // counts at the next Update.
    m_xRegistry.RegisterContainerAIReaction(kuContainer + 1, 1, 3, 4.0f);
    m_xRegistry.RegisterContainerAIReactionCompleted(kuContainer);
    ASSERT_EQ(m_xRegistry.GetNumEntries(), 1u);
    EXPECT_EQ(m_xRegistry.GetEntry(0)->uContainer, kuContainer + 1);
    // A container that is gone ends its entries; one off the waypoints keeps them.
    m_xRegistry.Update();
    EXPECT_EQ(m_xRegistry.GetNumEntries(), 0u);
    m_xFake.m_xContainer.uWaypoint = 10;
    m_xRegistry.RegisterContainerAIReaction(kuContainer, 1, 3, 4.0f);
    m_xRegistry.Update();
    EXPECT_EQ(m_xRegistry.GetNumEntries(), 1u);
    EXPECT_TRUE(m_xFake.m_xInvestigations.empty());
}

TEST_F(ZT_AIContainerReactionTest, RecordRoundTripsAndRefusesDamage)
{
    m_xRegistry.RegisterContainerAIReaction(kuContainer, 1, 3, 4.0f);
    m_xRegistry.RegisterContainerAIReaction(kuContainer + 1, 2, 1, 9.0f);
    Tolva_Chunk_Memory_Stream xOut(64u);
    m_xRegistry.WriteToChunkStream(xOut);
    std::vector<unsigned char> const xBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    struct Case
    {
        char const* szWhat;
        std::vector<unsigned char> xBytes;
        bool bRead;
        unsigned int uEntries;
    };
    std::vector<unsigned char> xNewer = xBytes, xHuge = xBytes, xCut(xBytes.begin(), xBytes.end() - 3);
    // Byte 0 is the low byte of the version word. Byte 7 is the high byte of the count after it,
    // so 0x40 there turns 2 entries into 0x40000002.
    xNewer[0] = 1;
    xHuge[7] = 0x40;
    Case const axCases[] = {{"whole", xBytes, true, 2},
                            {"another version: nothing further, nothing lost", xNewer, true, 1},
                            {"a count past the bytes", xHuge, false, 1},
                            {"cut short: nothing lost", xCut, false, 1}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Registry xRead;
        xRead.Initialise();
        // An entry present before the read shows what a read does to old contents: the whole
        // record replaces it, giving 2 and not 3, while the other cases leave it as the 1
        // remaining.
        xRead.RegisterContainerAIReaction(1, 0, 0, 1.0f);
        Tolva_Chunk_Memory_Stream xIn(rxCase.xBytes.data(), static_cast<unsigned int>(rxCase.xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        // True does not mean that entries were loaded, since an unknown version also returns true.
        EXPECT_EQ(xRead.ReadFromRecord(xReader), rxCase.bRead);
        EXPECT_EQ(xRead.GetNumEntries(), rxCase.uEntries);
        if (rxCase.uEntries == 2)
        {
            EXPECT_EQ(xRead.GetEntry(1)->uContainer, kuContainer + 1);
            EXPECT_EQ(xRead.GetEntry(1)->fRadius, 9.0f);
        }
    }
}
// By default a soldier noticing a destroyed container is a new detection of
// cause 19 for the HUD AI state manager (none without the manager).
TEST(ZT_AIContainerReactionDefaults, ADestroyedContainerNoticedReachesTheHUDAsItsCause)
{
    Neighbours xDefaults;
    xDefaults.OnDestroyedContainerNoticed(5);   // no manager: nothing to tell
    ZT_Settings::Test_Reset();
    ZT_ServerEntity_PlayerInfo::InitialiseAIStateManager();
    ZT_HUD_AI_State_Manager* const pxManager = ZT_ServerEntity_PlayerInfo::GetAIStateManager();
    ASSERT_NE(pxManager, nullptr);
    // The wanted event is looked up instead of written out. The two checks after it matter:
    // without a real event and an empty manager, the final comparison could succeed with nothing
    // delivered.
    unsigned char const ucWanted = ZT_HUD_AI_State_Manager::EventForDetectionCause(Registry::kuDetectionCause);
    ASSERT_NE(ucWanted, ZT_HUD_AI_State_Manager::kucNoEvent);
    ASSERT_EQ(pxManager->GetNextEvent(), ZT_HUD_AI_State_Manager::kucNoEvent);
    xDefaults.OnDestroyedContainerNoticed(5);
    EXPECT_EQ(pxManager->GetNextEvent(), ucWanted);
    EXPECT_GT(pxManager->GetDelay(), 0.0f) << "the burst's delay started";
    // The manager is shared by the whole process, and the first call in this test relies on there
    // being none.
    ZT_ServerEntity_PlayerInfo::ShutdownAIStateManager();
}
} // namespace zt_aicontainerreaction_test
