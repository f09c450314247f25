// The player infos with their default neighbours and real actors: the
// server half's puppet changes and leaving reach the server actor (player,
// disconnection, death, the flag's drop), the client half's reach the
// client actor (player, spawned, relocation, offered messages); a guid
// without an actor is nothing to either.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfoTestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace ZT_PlayerInfo_Actors_Test
{
using Server = ZT_ServerEntity_PlayerInfo;
using Client = ZT_ClientEntity_PlayerInfo;
using ServerActor = ZT_ServerEntity_Actor;
using ClientActor = ZT_ClientEntity_Actor;
using ZT_PlayerInfoTestSupport::Message;

constexpr unsigned int kuPlayer = 1000;
constexpr unsigned int kuPuppet = 400;

// The flag pickups the server actors make when they drop the flag.
class FlagPickups final : public ZT_Actor_Neighbours
{
public:
    struct Pickup
    {
        unsigned int uActor;
        unsigned int uTeam;
        bool bAtBase;
        bool operator==(Pickup const&) const = default;
        friend void PrintTo(Pickup const& rxPickup, std::ostream* pxOut)
        {
            *pxOut << "actor " << rxPickup.uActor << " team " << rxPickup.uTeam << (rxPickup.bAtBase ? " at base" : "");
        }
    };
    void CreateFlagPickup(ZT_ServerEntity_Actor& rxActor, unsigned int uTeam, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, bool bAtBase) override
    {
        m_axPickups.push_back({rxActor.GetGuid(), uTeam, bAtBase});
    }
    std::vector<Pickup> m_axPickups;
};

// A living server actor (and a living puppet that is no actor).
class LivingActor final : public ZT_ServerEntity_Actor
{
public:
    explicit LivingActor(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Actor(kusClassID, uGuid) { SetHealth(100.0f); }
};
class LivingObject final : public ZT_ServerEntity_PhysicalObject
{
public:
    explicit LivingObject(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_PhysicalObject(kusClassID, uGuid) { SetHealth(100.0f); }
};

class PlayerInfoActorsTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_Knowledge_Vision::Reset();
        ZT_Actor_Neighbours::Install(&m_xPickups);
        m_uOldMode = ZT_Settings::GetGameMode();
        ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    }
    void TearDown() override
    {
        m_axClientActors.clear();
        Tolva_Entity_System::ResetBeforeLoad();
        ZT_Settings::SetGameMode(m_uOldMode);
        ZT_Actor_Neighbours::Install(nullptr);
        ZT_Knowledge_Vision::Reset();
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        LocalServerWithPhysics::TearDown();
    }
    // A server actor the entity system owns.
    static ServerActor& MakeServerActor(unsigned int uGuid, bool bCarriesFlag)
    {
        ServerActor* const pxActor = new LivingActor(uGuid);
        if (bCarriesFlag)
            pxActor->SetFlags2(pxActor->GetFlags2() | ServerActor::kuFlag2CarriesFlag);
        return *pxActor;
    }
    ClientActor& MakeClientActor(unsigned int uGuid)
    {
        m_axClientActors.emplace_back(new ClientActor(ClientActor::kusClassID, uGuid));
        m_axClientActors.back()->InitialiseHealth(100.0f);
        return *m_axClientActors.back();
    }
    static bool Carries(ServerActor const& rxActor) { return (rxActor.GetFlags2() & ServerActor::kuFlag2CarriesFlag) != 0; }

    FlagPickups m_xPickups;
    std::vector<std::unique_ptr<ClientActor>> m_axClientActors;
    unsigned int m_uOldMode = 0;
};

// The new actor becomes the player's; the old one is let go, and while
// swapping team a flag carrier drops its own team's flag where it stands
// and dies. A puppet that is no actor is neither made nor let go.
TEST_F(PlayerInfoActorsTest, ServerPuppetChangesReachTheActors)
{
    struct Case
    {
        char const* szName;
        bool bSwapping;
        bool bCarrier;
        bool bDrops;
    };
    unsigned int uGuid = kuPuppet;
    unsigned int uPlayer = kuPlayer;
    for (Case const& rxCase : {Case{"swapping carrier", true, true, true}, Case{"swapping", true, false, false},
                               Case{"carrier staying", false, true, false}, Case{"staying", false, false, false}})
    {
        SCOPED_TRACE(rxCase.szName);
        ServerActor& rxOld = MakeServerActor(uGuid, rxCase.bCarrier);
        ServerActor& rxNew = MakeServerActor(uGuid + 1, false);
        Server* const pxInfo = Server::Create(uPlayer, 0, 1, false);
        ASSERT_NE(pxInfo, nullptr);
        ASSERT_TRUE(pxInfo->ChangePuppetGuid(rxOld.GetGuid()));
        EXPECT_TRUE(rxOld.IsPlayer());
        EXPECT_EQ(rxOld.GetPlayerInfoGuid(), uPlayer);
        m_xPickups.m_axPickups.clear();
        if (rxCase.bSwapping)
            pxInfo->SetSwappingTeam();

        ASSERT_TRUE(pxInfo->ChangePuppetGuid(rxNew.GetGuid()));
        EXPECT_EQ(rxOld.GetPlayerInfoGuid(), 999u) << "the old actor is let go";
        EXPECT_EQ(rxNew.GetPlayerInfoGuid(), uPlayer);
        EXPECT_TRUE(rxNew.IsPlayer());
        EXPECT_EQ(rxOld.IsStillSettling(), rxCase.bSwapping) << "only a team swap kills the old actor";
        EXPECT_EQ(Carries(rxOld), rxCase.bCarrier && !rxCase.bDrops);
        std::vector<FlagPickups::Pickup> axDrops;
        if (rxCase.bDrops)
            axDrops.push_back({rxOld.GetGuid(), 1, false});
        EXPECT_EQ(m_xPickups.m_axPickups, axDrops);
        uGuid += 2;
        ++uPlayer;
    }

    // A puppet without an actor: the puppet changes, nothing is asked of it.
    new LivingObject(480);
    Server* const pxInfo = Server::Create(1100, 0, 0, false);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(480));
    pxInfo->SetSwappingTeam();
    EXPECT_TRUE(pxInfo->ChangePuppetGuid(999));
    EXPECT_EQ(pxInfo->GetPuppetGuid(), 999u);
    EXPECT_TRUE(m_xPickups.m_axPickups.empty());
}

// A living carrier leaving the game drops the other team's flag where it
// stands; its actor goes with it.
TEST_F(PlayerInfoActorsTest, ALeavingCarrierDropsTheOtherTeamsFlag)
{
    ServerActor& rxActor = MakeServerActor(kuPuppet, true);
    Server* const pxInfo = Server::Create(kuPlayer, 0, 1, false);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(kuPuppet));
    Tolva_Message xLeave = Message(Tolva_Entity::kusMsgDestroy, kuPlayer, nullptr, 0);
    EXPECT_TRUE(pxInfo->HandleMessage(&xLeave));
    EXPECT_EQ(m_xPickups.m_axPickups, (std::vector<FlagPickups::Pickup>{{kuPuppet, 0, false}}));
    EXPECT_FALSE(Carries(rxActor));
    EXPECT_TRUE(rxActor.IsDestroyed());
}

// The client half: a new client actor becomes the player's and learns it
// has spawned, the old one is let go; a ragdoll or a guid without a client
// actor is not taken.
TEST_F(PlayerInfoActorsTest, ClientPuppetChangesReachTheClientActors)
{
    ClientActor& rxFirst = MakeClientActor(kuPuppet);
    ClientActor& rxSecond = MakeClientActor(kuPuppet + 1);
    ClientActor& rxRagdoll = MakeClientActor(kuPuppet + 2);
    // An adversarial player's body ragdolls when its player lets it go.
    rxRagdoll.MakePlayer(3000);
    rxRagdoll.DisconnectPlayer();
    ASSERT_TRUE(rxRagdoll.IsRagdoll());

    Client xInfo(2000);
    xInfo.SetPlayerHasSpawned(true);
    xInfo.ChangePuppetGuid(kuPuppet);
    EXPECT_TRUE(rxFirst.IsPlayer());
    EXPECT_EQ(rxFirst.GetPlayerInfoGuid(), 2000u);
    EXPECT_TRUE(rxFirst.HasPlayerSpawned());
    xInfo.ChangePuppetGuid(kuPuppet + 1);
    EXPECT_EQ(rxFirst.GetPlayerInfoGuid(), 999u);
    EXPECT_EQ(rxFirst.GetLastPlayerInfoGuid(), 2000u);
    EXPECT_EQ(rxSecond.GetPlayerInfoGuid(), 2000u);
    EXPECT_EQ(xInfo.GetPuppetGuid(), kuPuppet + 1);

    for (unsigned int const uNew : {kuPuppet + 2, 600u})
    {
        SCOPED_TRACE(uNew);
        xInfo.ChangePuppetGuid(uNew);
        EXPECT_EQ(xInfo.GetPuppetGuid(), 999u);
        EXPECT_EQ(rxSecond.GetPlayerInfoGuid(), 999u);
        EXPECT_EQ(rxRagdoll.GetPlayerInfoGuid(), 999u);
    }
}

// The local player's client actor hears of relocation and of the messages
// the player info does not take; a client actor that is gone hears nothing.
TEST_F(PlayerInfoActorsTest, ClientUpdatesAndMessagesReachTheLocalActor)
{
    ClientActor& rxActor = MakeClientActor(kuPuppet);
    Client xInfo(2000);
    using Update = ZT_Message_PlayerInfo_ClientUpdate;
    ZT_PlayerInfo_UpdatePayload xUpdate;
    xUpdate.m_uPuppetGuid = kuPuppet;
    xUpdate.m_fPuppetChangeTime = 1.0f;
    xInfo.ProcessClientUpdate(xUpdate, 0.0f);
    ASSERT_EQ(rxActor.GetPlayerInfoGuid(), 2000u);
    EXPECT_TRUE(rxActor.HasPlayerSpawned()) << "the actor counts as spawned whatever the flag says";
    rxActor.SetLocalPlayer(true);

    for (bool const bRequired : {true, false})
    {
        SCOPED_TRACE(bRequired);
        xUpdate.m_uFlags = bRequired ? Update::FLAG_RELOCATION_REQUIRED : 0u;
        xInfo.ProcessClientUpdate(xUpdate, 0.0f);
        EXPECT_EQ(rxActor.IsRelocationRequired(), bRequired);
    }

    // A relocation notice is the actor's: the local actor shows it.
    Tolva_Message xNotice = Message(0x8109, 2000, nullptr, 0);
    EXPECT_TRUE(xInfo.HandleMessage(&xNotice));
    EXPECT_TRUE(rxActor.IsRelocationFlagSet());

    // The actor gone: the update and the message reach nobody.
    m_axClientActors.clear();
    xUpdate.m_uFlags = Update::FLAG_RELOCATION_REQUIRED;
    xInfo.ProcessClientUpdate(xUpdate, 0.0f);
    xInfo.HandleMessage(&xNotice);
    EXPECT_EQ(xInfo.GetPuppetGuid(), kuPuppet);
}
} // namespace ZT_PlayerInfo_Actors_Test
