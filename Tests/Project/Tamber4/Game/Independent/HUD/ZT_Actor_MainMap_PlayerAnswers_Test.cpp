// The full-screen map's default answers about the local player: the threat
// state of its icon from its actor's last-known-position state and its
// player object's general AI threat state, and the selection kept between
// openings by the HUD handler of the player's actor.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_actor_mainmap_playeranswers_test
{
// The player and its actor are built but left unlinked: each test calls SetActor itself, so it can
// first check the answers given without an actor.
class ZT_Actor_MainMapPlayerAnswersTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    static constexpr unsigned int kuInfo = 0x40011901u;
    static constexpr unsigned int kuActor = 0x40011902u;
    typedef ZT_Message_Actor_ClientUpdate U;

    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        m_pxPlayer = std::make_unique<ZT_Player>(kuInfo);
        ZT_Game_Core::SetLocalPlayer(m_pxPlayer.get());
        m_pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, kuActor);
        Send(0);
    }
    void TearDown() override
    {
        // The actor goes first. The global local-player pointer is then cleared before the player
        // it points to is freed, and the entity system is reset only once both objects are gone.
        m_pxActor.reset();
        ZT_Game_Core::SetLocalPlayer(nullptr);
        m_pxPlayer.reset();
        Tolva_Entity_System::ResetBeforeLoad();
        LocalServerWithPhysics::TearDown();
    }
    // The server's update of the player's actor with that last-known-position state.
    void Send(unsigned char ucLKPState)
    {
        U xUpdate;
        xUpdate.m_xPhysicalObject.fHealth = 100.0f;
        xUpdate.m_xPhysicalObject.xOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
        xUpdate.m_xPhysicalObject.uParentGuid = 999;
        xUpdate.m_uStateBitsA = U::kuA_IsPlayer;
        xUpdate.m_ucLastKnownPositionState = ucLKPState;
        // The clock advances by a second before each call, so every update carries a later time
        // than the last: SetUp's gets 1, the first one in a test gets 2.
        m_pxActor->ProcessClientUpdate(xUpdate, m_fTime += 1.0f, true);
    }
    void SetThreat(int iGeneral)
    {
        ZT_Player::AIThreat xThreat;
        xThreat.iGeneralState = iGeneral;
        m_pxPlayer->SetAIThreat(xThreat);
    }

    std::unique_ptr<ZT_Player> m_pxPlayer;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
    float m_fTime = 0.0f;
};

TEST_F(ZT_Actor_MainMapPlayerAnswersTest, TheIconsThreatStateComesFromThePlayersActorAndPlayerObject)
{
    ZT_Actor_MainMap_Neighbours xDefault;
    // A threat of 3 is set before the link, so the 0 expected below can only come from the missing
    // actor.
    SetThreat(3);
    EXPECT_FALSE(xDefault.IsBeingTriangulated()) << "no actor yet";
    EXPECT_EQ(xDefault.GetGeneralThreatState(), 0u) << "no actor yet";
    m_pxPlayer->SetActor(kuActor, m_pxActor.get());
    struct Case
    {
        unsigned char ucLKP;
        int iThreat;
        bool bTriangulated, bBeing;
        unsigned int uThreat;
    };
    // Any non-zero position state counts as being triangulated, but only 3 as triangulated, so 4
    // gives false and true. A general threat of -1 is answered as 0 and does not wrap to a huge
    // unsigned value.
    for (Case const& c : {Case{0, 0, false, false, 0}, Case{1, 1, false, true, 1}, Case{2, 2, false, true, 2}, Case{3, 3, true, true, 3},
                          Case{4, -1, false, true, 0}})
    {
        SCOPED_TRACE(static_cast<int>(c.ucLKP));
        Send(c.ucLKP);
        SetThreat(c.iThreat);
        EXPECT_EQ(xDefault.IsTriangulated(), c.bTriangulated);
        EXPECT_EQ(xDefault.IsBeingTriangulated(), c.bBeing);
        EXPECT_EQ(xDefault.GetGeneralThreatState(), c.uThreat);
    }
}

TEST_F(ZT_Actor_MainMapPlayerAnswersTest, TheSelectionIsKeptByThePlayersActorsHUDHandler)
{
    ZT_Actor_MainMap_Neighbours xDefault;
    unsigned int uDot = 0, uObjective = 0;
    // This pair is dropped, not queued: once the handler exists, the read below still finds
    // nothing.
    xDefault.StoreSelection(11, 12);
    EXPECT_FALSE(xDefault.GetStoredSelection(uDot, uObjective)) << "no HUD handler: nothing kept";
    m_pxPlayer->SetActor(kuActor, m_pxActor.get());
    // The handler refers to the actor. As a local it is destroyed at the end of the test, before
    // TearDown frees that actor.
    ZT_Actor_HUDHandler xHandler(*m_pxActor);
    EXPECT_FALSE(xDefault.GetStoredSelection(uDot, uObjective)) << "nothing stored yet";
    // The argument orders differ: StoreSelection takes the objective first, GetStoredSelection
    // returns the dot first. So 21, 22 comes back as dot 22 and objective 21.
    xDefault.StoreSelection(21, 22);
    ASSERT_TRUE(xDefault.GetStoredSelection(uDot, uObjective));
    EXPECT_EQ(uDot, 22u);
    EXPECT_EQ(uObjective, 21u);
    // A dot of 999 means none was selected. The combined read then fails, yet the handler still
    // holds objective 21.
    xDefault.StoreSelection(21, 999);
    EXPECT_FALSE(xDefault.GetStoredSelection(uDot, uObjective)) << "closed without a selected dot";
    EXPECT_EQ(xHandler.GetStoredMapObjective(), 21u);
}
}  // namespace zt_actor_mainmap_playeranswers_test
