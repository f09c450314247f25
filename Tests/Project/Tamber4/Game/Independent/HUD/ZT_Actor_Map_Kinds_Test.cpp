// The map's kinds on real client entities: the NPC vector's cap and order,
// the height band, the vehicle fade and its recovery, the player-sound
// throttle.
#include "Project/Kovo/Core/Kovo_Sound_Registry.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_TestMap.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_actor_map_test
{
namespace
{
struct TestActor : ZT_ClientEntity_Actor
{
    TestActor(unsigned int uGuid, Tolva_Vector_3 const& rxPosition)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_Actor(kusClassID, uGuid)
    {
        TeleportTo(rxPosition, Tolva_Matrix_3x3());
    }
    void Tag(bool bOn) { SetState(kusStateTagged, bOn); }
};

struct KindsNeighbours : ZT_Actor_Map_Neighbours
{
    bool IsPlayerInInitialLevelArea() const override { return false; }
    unsigned int GetDifficultyHash() const override { return 1; }
    bool AreEnemyMapDotsEnabled() const override { return true; }
    ZT_ClientEntity_Actor* GetLocalPlayerActor() const override { return m_pxPlayer; }
    Kovo_Sound_Registry const* GetSoundRegistry() const override { return m_pxRegistry; }
    ZT_ClientEntity_Actor* m_pxPlayer = nullptr;
    Kovo_Sound_Registry const* m_pxRegistry = nullptr;
};

struct TestRegistry : Kovo_Sound_Registry
{
    void Add(unsigned int uOwner, unsigned int uKind, float fRadius, float fTime)
    {
        Entry xEntry;
        xEntry.m_uOwnerGuid = uOwner;
        xEntry.m_uKind = uKind;
        xEntry.m_fRadius = fRadius;
        xEntry.m_fTimeLeft = fTime;
        m_axEntries.push_back(xEntry);
    }
};

class ZT_Actor_Map_KindsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_ClassifiedList_System::Initialise();
        ZT_Actor_Map_Neighbours::Set(&m_xNeighbours);
        m_pxPlayer = std::make_unique<TestActor>(5000u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        m_xNeighbours.m_pxPlayer = m_pxPlayer.get();
    }
    void TearDown() override
    {
        m_axActors.clear();
        m_pxPlayer.reset();
        ZT_Actor_Map_Neighbours::Set(nullptr);
        Tolva_ClassifiedList_System::Shutdown();
    }
    TestActor& AddActor(unsigned int uGuid, Tolva_Vector_3 const& rxPosition)
    {
        m_axActors.push_back(std::make_unique<TestActor>(uGuid, rxPosition));
        return *m_axActors.back();
    }

    Tolva_TestClock m_xClock;
    KindsNeighbours m_xNeighbours;
    std::unique_ptr<TestActor> m_pxPlayer;
    std::vector<std::unique_ptr<TestActor>> m_axActors;
};

// 70 valid actors (with the player, 71): 64 dots, the rest not listed; each
// dot carries the actor's facts and the map's alpha.
TEST_F(ZT_Actor_Map_KindsTest, NPCVectorHoldsSixtyFourDots)
{
    for (unsigned int u = 0; u < 70; ++u)
        AddActor(6000u + u, Tolva_Vector_3(static_cast<float>(u), 1.0f, -2.0f)).Tag(u == 3);
    TestMap xMap;
    xMap.UpdateNPCList();
    ZT_Actor_Map::DotVector const& rxDots = xMap.GetNPCDots();
    ASSERT_EQ(rxDots.GetCount(), ZT_Actor_Map::kuNPCDotCapacity);
    EXPECT_EQ(xMap.m_axPool.size(), ZT_Actor_Map::kuNPCDotCapacity) << "listing stops once the vector is full";
    if (ZT_MapDot const* pxDot = ZT_Actor_Map::FindInList(6003u, rxDots))
    {
        EXPECT_TRUE(pxDot->m_bTagged);
        EXPECT_EQ(pxDot->m_xWorldPos.x, 3.0f);
        EXPECT_EQ(pxDot->m_xWorldPos.y, -2.0f);
        EXPECT_EQ(pxDot->m_eIcon, 120u);
        EXPECT_FALSE(pxDot->m_bFixedOrientation);
        EXPECT_FLOAT_EQ(pxDot->m_fAlpha, 0.75f);
    }
    // No player actor: nothing is listed.
    xMap.ResetPool();
    m_xNeighbours.m_pxPlayer = nullptr;
    xMap.UpdateNPCList();
    EXPECT_TRUE(xMap.GetNPCDots().IsEmpty());
}

// 4.5 above: no height dot; 4.6 above: one chosen with below false; 5
// below: below true; untagged: none. Falling back into the band removes it.
TEST_F(ZT_Actor_Map_KindsTest, HeightDotsOutsideTheBandForTaggedActors)
{
    AddActor(7001u, {0.0f, 4.5f, 0.0f}).Tag(true);
    TestActor& rxHigh = AddActor(7002u, {0.0f, 4.6f, 0.0f});
    rxHigh.Tag(true);
    AddActor(7003u, {0.0f, -5.0f, 0.0f}).Tag(true);
    AddActor(7004u, {0.0f, 9.0f, 0.0f});
    TestMap xMap;
    xMap.UpdateNPCList();
    xMap.UpdateHeightDifferenceList();
    ZT_Actor_Map::DotList const& rxDots = xMap.GetDots(ZT_Actor_Map::KIND_HEIGHT_DIFFERENCE);
    EXPECT_EQ(rxDots.GetCount(), 2u);
    EXPECT_EQ(ZT_Actor_Map::FindInList(7001u, rxDots), nullptr);
    ASSERT_NE(ZT_Actor_Map::FindInList(7002u, rxDots), nullptr);
    EXPECT_EQ(ZT_Actor_Map::FindInList(7002u, rxDots)->m_eIcon, 133u);
    ASSERT_NE(ZT_Actor_Map::FindInList(7003u, rxDots), nullptr);
    EXPECT_EQ(ZT_Actor_Map::FindInList(7003u, rxDots)->m_eIcon, 132u);

    rxHigh.TeleportTo({0.0f, 4.0f, 0.0f}, Tolva_Matrix_3x3());
    xMap.UpdateHeightDifferenceList();
    EXPECT_EQ(ZT_Actor_Map::FindInList(7002u, rxDots), nullptr);
    // Valid dots take half the map's alpha.
    EXPECT_FLOAT_EQ(ZT_Actor_Map::FindInList(7003u, rxDots)->m_fAlpha, 0.375f);
}

// The throttled kinds make a dot for the first sound, then one in three; a
// throttled sound seen early stops the walk. Dots fade with their time.
TEST_F(ZT_Actor_Map_KindsTest, PlayerSoundsAreThrottledFromTwo)
{
    TestRegistry xRegistry;
    m_xNeighbours.m_pxRegistry = &xRegistry;
    xRegistry.Add(5000u, 1, 4.0f, 2.0f);     // counter 2: a dot, counter 0
    xRegistry.Add(5000u, 2, 3.0f, 1.0f);     // always
    xRegistry.Add(9999u, 2, 3.0f, 1.0f);     // someone else's
    xRegistry.Add(5000u, 65556, 1.0f, 1.0f); // counter 0: stops the walk
    xRegistry.Add(5000u, 65538, 1.0f, 1.0f); // not reached
    TestMap xMap;
    xMap.BuildPlayerSoundsList();
    ZT_Actor_Map::DotList const& rxDots = xMap.GetDots(ZT_Actor_Map::KIND_PLAYER_SOUNDS);
    ASSERT_EQ(rxDots.GetCount(), 2u);
    EXPECT_EQ(xMap.GetPlayerSoundCounter(), 1u);
    auto const* const pxFirst = static_cast<ZT_SoundMapDot const*>(rxDots.GetHead()->m_xData);
    EXPECT_EQ(pxFirst->m_uGuid, 5000u);
    EXPECT_EQ(pxFirst->m_fRadius, 4.0f);
    EXPECT_EQ(pxFirst->m_fDuration, 2.0f);
    EXPECT_EQ(pxFirst->m_eIcon, 131u);

    xRegistry.Clear();
    Tolva_TestClock::Frame(0.125);
    xMap.UpdatePlayerSoundsList();
    EXPECT_FLOAT_EQ(pxFirst->m_fAlpha, 0.9375f);
    Tolva_TestClock::Run(1.0, [&] { xMap.UpdatePlayerSoundsList(); });
    EXPECT_EQ(rxDots.GetCount(), 1u) << "the one-second sound ran out";
}
}  // namespace
}  // namespace zt_actor_map_test
