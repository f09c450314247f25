// The turret members' behaviours: the pre-mount's link to the turret, its
// mount request from the controlling side, its end once the turret reports
// the actor, the cancelled sequence when the link goes, and its abort.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ServerEntity_Turret.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"


namespace ZT_Move_Turret_Test
{
// A movement system whose actor is driven here or not, as the case asks.
class System final : public ZT_Actor_Movement_System
{
public:
    System(ZT_ClientEntity_Actor* pxActor, bool bControlled) : ZT_Actor_Movement_System(pxActor, nullptr), m_bControlled(bControlled) {}
    bool IsControlledByLocalPlayer(unsigned int) const override { return m_bControlled; }

private:
    bool m_bControlled;
};

struct Cancels final : ZT_Move_Neighbours
{
    Cancels() { Set(this); }
    ~Cancels() override { Set(nullptr); }
    void CancelSequence(ZT_ClientEntity_Actor&) override { ++iCancelled; }
    int iCancelled = 0;
};

class ZT_Move_TurretTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    Tolva_Message StartMessage(unsigned int uTurret)
    {
        m_xStart.Clear();
        m_xStart.m_xHeader.m_uMoveID = ZT_Move_PreMount::kuMoveID;
        m_xStart.m_uOtherGuid = uTurret;
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
        xMessage.pData = &m_xStart;
        xMessage.uDataSize = ZT_Msg_MoveStart::kuBytes;
        return xMessage;
    }
    ZT_Msg_MoveStart m_xStart;
};

TEST_F(ZT_Move_TurretTest, PreMountLinksAsksAndEndsWhenTheTurretHasTheActor)
{
    ZT_ClientEntity_Turret xTurret(700);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 10);
    // The server half that answers the request, its actor beside it.
    ZT_ServerEntity_Turret xServer(700);
    ZT_ServerEntity_Actor xServerActor(ZT_ServerEntity_Actor::kusClassID, 10);
    xServerActor.SetMaxHealth(100.0f);
    xServerActor.SetHealth(100.0f);
    xServerActor.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    struct Case
    {
        char const* szName;
        unsigned int uTurret;
        unsigned int uOccupier;
        bool bControlled;
        bool bStarts;
        bool bAsks;
    };
    for (Case const& rxCase : {Case{"no turret", 701, 999, true, false, false}, Case{"another's", 700, 11, true, false, false},
                               Case{"free, driven here", 700, 999, true, true, true},
                               Case{"its own already", 700, 10, true, true, false},
                               Case{"free, driven elsewhere", 700, 999, false, true, false}})
    {
        xServer.SetOccupierGuid(999);
        xTurret.SetOccupierGuid(rxCase.uOccupier);
        xActor.SetTurretToMount(999);
        System xSystem(&xActor, rxCase.bControlled);
        ZT_Move_PreMount* const pxMove = new ZT_Move_PreMount(xSystem);
        Tolva_Message const xMessage = StartMessage(rxCase.uTurret);
        ASSERT_EQ(rxCase.bStarts, pxMove->Start(&xMessage)) << rxCase.szName;
        Tolva_Network::FlushBufferedMessages();
        Tolva_Network::Update();
        EXPECT_EQ(rxCase.bAsks ? 10u : 999u, xServer.GetOccupierGuid()) << "asked and granted: " << rxCase.szName;
        if (!rxCase.bStarts)
        {
            EXPECT_EQ(999u, xActor.GetTurretToMount()) << rxCase.szName;
            continue;
        }
        EXPECT_EQ(700u, xActor.GetTurretToMount()) << "linked: " << rxCase.szName;
        EXPECT_EQ(700u, pxMove->GetTurretGuid());
        // A granted request's answer has come back to the client turret.
        EXPECT_EQ(rxCase.bAsks || rxCase.uOccupier == 10, pxMove->HasFinished()) << rxCase.szName;
        xTurret.SetOccupierGuid(10);
        EXPECT_TRUE(pxMove->HasFinished()) << "the turret reports the actor: " << rxCase.szName;
    }
}

TEST_F(ZT_Move_TurretTest, PreMountCancelsTheSequenceOnceWhenTheLinkGoesAndAbortsBackToFree)
{
    ZT_ClientEntity_Turret xTurret(700);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 10);
    Cancels xCancels;
    for (bool bControlled : {true, false})
    {
        xCancels.iCancelled = 0;
        xTurret.SetOccupierGuid(999);
        System xSystem(&xActor, bControlled);
        ZT_Move_PreMount* const pxMove = new ZT_Move_PreMount(xSystem);
        Tolva_Message const xMessage = StartMessage(700);
        ASSERT_TRUE(pxMove->Start(&xMessage));
        pxMove->Update();
        EXPECT_EQ(0, xCancels.iCancelled) << "still linked";
        xActor.SetTurretToMount(999);   // the mount refused
        pxMove->Update();
        pxMove->Update();
        EXPECT_EQ(1, xCancels.iCancelled);
        // Aborted after the turret took the actor: the controlling side lets
        // the turret go; either way the actor is unlinked and the move done.
        xActor.SetTurretToMount(700);
        xTurret.SetOccupierGuid(10);
        xActor.RequestCameraType(8);
        pxMove->Abort();
        EXPECT_EQ(bControlled ? 999u : 10u, xTurret.GetOccupierGuid()) << bControlled;
        EXPECT_EQ(999u, xActor.GetTurretToMount());
        EXPECT_NE(0, pxMove->GetFlags() & Tolva_Move::kuFlagFinished);
        EXPECT_EQ(8, xActor.GetRequestedCameraType()) << "not the local player's";
    }
}
} // namespace ZT_Move_Turret_Test
