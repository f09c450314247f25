// The global properties that read the squads and the local player's client
// actor (the audio and threat rows are tested with the game core's hooks).
#include "Project/Tamber4/Game/Independent/Entity/ZT_EntityProperties.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"

namespace ZT_EntityProperties_Test
{
// The GUID given to the local player as its actor, and the only one FindActor answers for. The
// player itself is constructed with 4000, so mixing up the two numbers makes the lookup fail.
constexpr unsigned int kuActorGuid = 4100;
constexpr unsigned int kuRelocating = 0x6AFD18FDu;
constexpr unsigned int kuDead = 0xF32D60E1u;
constexpr unsigned int kuLastKnownPosition = 0x8FF45387u;
constexpr unsigned int kuSquadSawTarget = 0x2FD8629Cu;

bool s_bSquadSaw = false;
bool s_bActorLive = false;
ZT_ClientEntity_Actor::PropertyState s_xActor;

bool SquadSaw() { return s_bSquadSaw; }
// Succeeds only for a live actor with the expected GUID; otherwise rxOut is left untouched. Tests
// change s_xActor and s_bActorLive to steer what the property code sees.
bool FindActor(unsigned int uGuid, ZT_ClientEntity_Actor::PropertyState& rxOut)
{
    if (!s_bActorLive || uGuid != kuActorGuid)
        return false;
    rxOut = s_xActor;
    return true;
}

class ZT_EntityPropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_bSquadSaw = false;
        s_bActorLive = false;
        s_xActor = {};
        ZT_Game_Core::Test_Reset();
        m_xPlayer.SetActor(kuActorGuid, nullptr);
        ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
        ZT_ServerEntity_Squad::SetAnyTargetFullySeenPlaceholder(&SquadSaw);
        ZT_ClientEntity_Actor::SetFindPropertyStatePlaceholder(&FindActor);
    }
    // The core holds a pointer to m_xPlayer, a member of this fixture that is destroyed after
    // TearDown, so the pointer must be cleared here. The hooks go too, as they are static.
    void TearDown() override
    {
        ZT_ServerEntity_Squad::SetAnyTargetFullySeenPlaceholder(nullptr);
        ZT_ClientEntity_Actor::SetFindPropertyStatePlaceholder(nullptr);
        ZT_Game_Core::SetLocalPlayer(nullptr);
        ZT_Game_Core::Test_Reset();
    }
    // False means the property went unanswered, and rxValue keeps its old content. An answer of
    // another type than T records a failure and yields T(), but still returns true.
    template <class T>
    static bool Read(unsigned int uHash, T& rxValue, unsigned int uGuid = 0)
    {
        Tolva_Any_Type xValue;
        if (!ZT_GetEntityProperty(uGuid, uHash, xValue, Tolva_Any_Type()))
            return false;
        T const* const pxValue = xValue.GetValuePointer<T>();
        EXPECT_NE(nullptr, pxValue);
        rxValue = pxValue ? *pxValue : T();
        return true;
    }
    ZT_Player m_xPlayer{4000u};
};
} // namespace ZT_EntityProperties_Test

using namespace ZT_EntityProperties_Test;

TEST_F(ZT_EntityPropertiesTest, ActorValuesNeedALiveActor)
{
    bool bValue = true;
    int iValue = 0;
    // No live actor: unanswered, also with no local player at all.
    for (unsigned int const uHash : {kuRelocating, kuDead, kuLastKnownPosition})
    {
        EXPECT_FALSE(Read(uHash, bValue)) << std::hex << uHash;
        // The reverse case: the actor is live but no local player leads to it. Both settings are
        // put back at the end of the pass, so the next property starts from the same state.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        s_bActorLive = true;
        EXPECT_FALSE(Read(uHash, bValue)) << std::hex << uHash;
        ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
        s_bActorLive = false;
    }
    struct Case
    {
        char const* pcName;
        bool bRelocationRequired;
        float fHearing, fThreshold, fHealth;
        bool bRelocating, bDead;
    };
    // Relocating needs both the request and hearing at or above the threshold: 0.9 against 0.4
    // without a request is false, 0.4 against 0.4 with one is true, 0.5 against 1.0 is false. Dead
    // means health of zero or less.
    Case const axCases[] = {
        {"calm and alive", false, 0.9f, 0.4f, 50.0f, false, false},
        {"relocating at the threshold", true, 0.4f, 0.4f, 50.0f, true, false},
        {"relocation asked, hearing below", true, 0.5f, 1.0f, 50.0f, false, false},
        {"health zero", false, 0.0f, 0.4f, 0.0f, false, true},
        {"health below zero", false, 0.0f, 0.4f, -3.0f, false, true},
    };
    s_bActorLive = true;
    for (Case const& c : axCases)
    {
        s_xActor.bRelocationRequired = c.bRelocationRequired;
        s_xActor.fHearingLevel = c.fHearing;
        s_xActor.fRelocationHearingThreshold = c.fThreshold;
        s_xActor.fHealth = c.fHealth;
        ASSERT_TRUE(Read(kuRelocating, bValue)) << c.pcName;
        EXPECT_EQ(c.bRelocating, bValue) << c.pcName;
        ASSERT_TRUE(Read(kuDead, bValue)) << c.pcName;
        EXPECT_EQ(c.bDead, bValue) << c.pcName;
    }
    // 200 lies above 127, so a value passed through a signed byte would come back as -56.
    s_xActor.ucLastKnownPositionState = 200;
    ASSERT_TRUE(Read(kuLastKnownPosition, iValue));
    EXPECT_EQ(200, iValue);
    // The actor is still live, so it is the GUID of 5 in place of the default 0 that leaves this
    // unanswered.
    EXPECT_FALSE(Read(kuLastKnownPosition, iValue, 5));
}

TEST_F(ZT_EntityPropertiesTest, SquadTargetSeenNeedsNoPlayer)
{
    ZT_Game_Core::SetLocalPlayer(nullptr);
    // Starts as true so that the false expected below must have been written by the read.
    bool bValue = true;
    ASSERT_TRUE(Read(kuSquadSawTarget, bValue));
    EXPECT_FALSE(bValue);
    // Changed between two reads of the same property, which shows that the squads are asked again
    // and no earlier answer is kept.
    s_bSquadSaw = true;
    ASSERT_TRUE(Read(kuSquadSawTarget, bValue));
    EXPECT_TRUE(bValue);
    EXPECT_FALSE(Read(kuSquadSawTarget, bValue, 5));
}
