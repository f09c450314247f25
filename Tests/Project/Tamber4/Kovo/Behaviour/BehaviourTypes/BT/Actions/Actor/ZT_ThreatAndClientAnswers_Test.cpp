// The soldiers' actions' default answers from the built vision records and
// client actors: the threat's vision level (its last-known-position record's
// detection ratio) for the suspicious search and the validation, the threat's
// vision record, client layers and dressings for close combat, the client half and its AI sequence for
// the advance on position, the threat's camera and the members' render times
// for the squad tally.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_AdvanceOnPosition_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CloseCombat_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ValidateLKP_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTally.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_threat_and_client_answers_test
{
namespace
{
// The fixture builds a local server with one soldier, a published player record for the threat and
// a squad stub that names that threat. Tests then add the missing halves step by step: a vision
// record through RegisterThreat, or a client actor through Client. Each default world is asked
// before and after such a step, so both the empty answer and the filled one are checked. Records,
// tables, installed neighbours and the clock are shared by the process, and TearDown puts them
// back.
constexpr unsigned int kuSoldier = 8601u;
constexpr unsigned int kuThreat = 8602u;
constexpr unsigned int kuOtherObserver = 8603u;

// The squad names the player threat.
class SquadThreat : public Kovo_Project_BrainNeighbours
{
public:
    // The same threat is named for any guid, so the tests need no real squad.
    unsigned int GetSquadBestThreat(unsigned int) const override { return kuThreat; }
    bool GetSquadBestThreatPosition(unsigned int, Tolva_Vector_3& rxAt) const override
    {
        rxAt = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
        return true;
    }
};

// Client actors are never drawn: a render only keeps its time.
struct Hidden final : ZT_ClientActor_PresentationNeighbours
{
    bool IsHiddenByCamera(ZT_ClientEntity_Actor const&) override { return true; }
};

class ZT_ThreatAndClientAnswersTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The threat exists only as a proxy record and has no server actor. The squad stub is
    // installed before the soldier is created, so it is already there for anything the new brain
    // asks.
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // A clock away from zero, so that a render time read later can't be mistaken for an unset
        // one.
        Tolva_TimersTestAccess::SetLocalScaledTime(100.0f);
        ZT_ClientActor_PresentationNeighbours::Set(&m_xHidden);
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        rxTable.Reset();
        ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
        ASSERT_NE(pxRecord, nullptr);
        pxRecord->m_uGuid = kuThreat;
        pxRecord->m_uFlags = ZT_ProxyEntityData::kuFlagPlayer;
        // Published only once the guid and the player flag are filled in.
        rxTable.Publish(*pxRecord);
        Kovo_Project_BrainNeighbours::Install(&s_xSquadThreat);
        m_pxSoldier.reset(ZT_ServerEntity_Actor::Create(kuSoldier));
        Soldier().SetEntityActive(true);
        Soldier().SetHealth(100.0f);
    }
    // Clients go before the server actor, and the actor goes before the squad stub is uninstalled,
    // so nothing is taken away while something built on it still lives. Unregistering the threat
    // keeps its vision record out of the next test.
    void TearDown() override
    {
        ZT_Knowledge_Vision::UnregisterTarget(kuThreat);
        m_apxClients.clear();
        m_pxSoldier.reset();
        ZT_ServerEntity_Actor::ResetBVH();
        Kovo_Project_BrainNeighbours::Install(nullptr);
        ZT_Collection_ProxyEntityTable::Get().Reset();
        ZT_ClientActor_PresentationNeighbours::Set(nullptr);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        LocalServerWithPhysics::TearDown();
    }
    // The reference cast throws if the created entity is of another class. The soldier must exist,
    // so this is for use after SetUp has succeeded.
    ZT_ServerEntity_Actor& Soldier() { return dynamic_cast<ZT_ServerEntity_Actor&>(*m_pxSoldier); }
    Kovo_Project_Brain& Brain() { return *Soldier().GetProjectBrain(); }
    // The returned reference points into the registered record, so it may be used only until
    // TearDown unregisters the threat.
    static ZT_Knowledge_RelocationData& RegisterThreat()
    {
        ZT_Knowledge_Vision::RegisterTarget(kuThreat);
        return ZT_Knowledge_Vision::Find(kuThreat)->GetRelocationData();
    }
    // The fixture owns each client until TearDown. They are held by pointer, so a reference
    // returned earlier stays valid when the vector grows.
    ZT_ClientEntity_Actor& Client(unsigned int uGuid)
    {
        m_apxClients.push_back(std::make_unique<ZT_ClientEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, uGuid));
        return *m_apxClients.back();
    }

    static inline SquadThreat s_xSquadThreat; // outlives the soldier's brain
    Hidden m_xHidden;
    std::unique_ptr<Tolva_Entity_Server> m_pxSoldier;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_apxClients;
};

// Two worlds read the same number, so they are checked side by side, first without a record and
// then with one whose ratio changes.
TEST_F(ZT_ThreatAndClientAnswersTest, TheThreatsVisionLevelIsItsRecordsDetectionRatio)
{
    ASSERT_NE(Soldier().GetProjectBrain(), nullptr);
    // Makes the threat known to the brain; the next line confirms that it is now the best threat,
    // which the validation relies on.
    Brain().SetKnownLKPState(kuThreat, 2);
    ASSERT_EQ(Brain().GetBestThreatGuid(false), kuThreat);
    ZT_SuspiciousSearch_Neighbours const& rxSearch = ZT_SuspiciousSearch_Neighbours::Get();
    ZT_ValidateLKP_Neighbours const& rxValidate = ZT_ValidateLKP_Neighbours::Get();

    ZT_ValidateLKP_Neighbours::Threat xThreat;
    rxValidate.GetThreat(Brain(), xThreat);
    EXPECT_FALSE(xThreat.bRecord);
    EXPECT_EQ(xThreat.fVisionLevel, 0.0f) << "no record";
    EXPECT_EQ(rxSearch.GetThreatVisionLevel(kuSoldier, kuThreat), 0.0f) << "no record";

    ZT_Knowledge_RelocationData& rxRecord = RegisterThreat();
    // The first ratio is 0, the same level as without a record, so there only bRecord tells the
    // two apart. The other values must come through unscaled and unclamped.
    for (float fRatio : {0.0f, 0.35f, 0.95f, 1.0f})
    {
        // Written straight into the live record, so the worlds must read it on every call and not
        // keep an earlier value.
        rxRecord.m_fDetectionRatio = fRatio;
        rxValidate.GetThreat(Brain(), xThreat);
        EXPECT_TRUE(xThreat.bRecord);
        EXPECT_FLOAT_EQ(xThreat.fVisionLevel, fRatio);
        EXPECT_FLOAT_EQ(rxSearch.GetThreatVisionLevel(kuSoldier, kuThreat), fRatio);
    }
    EXPECT_EQ(rxSearch.GetThreatVisionLevel(kuSoldier, kuOtherObserver), 0.0f) << "another target has no record";
}

TEST_F(ZT_ThreatAndClientAnswersTest, CloseCombatReadsTheThreatsRecordAndThisObserversStartDistance)
{
    ZT_CloseCombat_Neighbours const& rxClose = ZT_CloseCombat_Neighbours::Get();
    ZT_CloseCombat_Neighbours::ThreatVision xVision;
    // A stale value, to show that a failed read clears the output as well as returning false.
    xVision.iTraversalState = 9;
    EXPECT_FALSE(rxClose.GetThreatVision(Brain(), kuThreat, xVision)) << "no record";
    EXPECT_EQ(xVision.iTraversalState, 0) << "cleared";

    ZT_Knowledge_RelocationData& rxRecord = RegisterThreat();
    rxRecord.m_iTargetTraversalState = 5;
    rxRecord.m_uTargetTraversalAttractor = 77u;
    // Start distances are kept for each observer's guid. This one belongs to somebody else, so the
    // soldier's read must succeed without an observer entry.
    ZT_Knowledge_Vision::Find(kuThreat)->SetStartDistance(kuOtherObserver, 900.0f);
    ASSERT_TRUE(rxClose.GetThreatVision(Brain(), kuThreat, xVision));
    EXPECT_EQ(xVision.iTraversalState, 5);
    EXPECT_TRUE(rxClose.IsThreatOnLedge(xVision)) << "traversal state 5 is a ledge";
    EXPECT_EQ(xVision.uAttractorID, 77u);
    EXPECT_FALSE(xVision.bObserverEntry) << "only another observer's entry";

    ZT_Knowledge_Vision::Find(kuThreat)->SetStartDistance(kuSoldier, 400.0f);
    ASSERT_TRUE(rxClose.GetThreatVision(Brain(), kuThreat, xVision));
    EXPECT_TRUE(xVision.bObserverEntry);
    // Both entries exist now, and the soldier must get his own 400, not the other observer's 900.
    EXPECT_FLOAT_EQ(xVision.fObserverValue, 400.0f);
}

// Close combat reads the client half's layer handler: whether there is one,
// the sequences it holds (in one, on its way in, or pending) and whether it
// has settled; it plays, marks and cancels the server actor's dressing
// animations and sends the brain's dressing angle.
TEST_F(ZT_ThreatAndClientAnswersTest, CloseCombatReadsTheClientLayersAndDressesTheServerActor)
{
    constexpr unsigned int kuSurprise = 0x1DA0153Bu;
    ZT_CloseCombat_Neighbours& rxClose = ZT_CloseCombat_Neighbours::Get();
    ZT_CloseCombat_Neighbours::Weapon xWeapon;
    rxClose.GetWeapon(Brain(), xWeapon);
    EXPECT_FALSE(xWeapon.bLayerHandler) << "no client half";
    // Without a layer handler there is nothing to wait for, so the weapon counts as settled.
    EXPECT_TRUE(xWeapon.bInDesiredState);
    EXPECT_FALSE(rxClose.IsPlayingSequence(Brain(), kuSurprise));

    ZT_ClientEntity_Actor& rxClient = Client(kuSoldier);
    Tolva_Animation_Layer_Handler xLayers;
    // The handler is a local that the client only points to, so it has to be detached again before
    // this test ends.
    rxClient.SetLayerHandler(&xLayers);
    struct Case
    {
        char const* szWhat;
        unsigned int uSequence;
        uint16_t uState;
        bool bPlaying;
    } const axCases[] = {
        {"playing", kuSurprise, 2, true},
        {"on its way in", kuSurprise, 0xFFFF, true},
        {"another sequence", 0x96625E49u, 2, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szWhat);
        Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xLayers, c.uSequence, c.uState);
        EXPECT_EQ(c.bPlaying, rxClose.IsPlayingSequence(Brain(), kuSurprise));
    }
    rxClose.GetWeapon(Brain(), xWeapon);
    EXPECT_TRUE(xWeapon.bLayerHandler);
    EXPECT_FALSE(xWeapon.bLayerHandlerBlocked);
    // Compared with the handler's own answer, so the test does not depend on which state the last
    // case left behind.
    EXPECT_EQ(xLayers.IsInDesiredState(false), xWeapon.bInDesiredState);
    // The client lives on until TearDown, after xLayers is gone, so it must not keep the pointer.
    rxClient.SetLayerHandler(nullptr);

    rxClose.MarkDressing(Brain(), 25, 0.5f);
    // Marking writes to two places: the animation number goes to the server actor and the angle to
    // the brain.
    EXPECT_EQ(25, Soldier().GetBehaviourDressingAnimation());
    EXPECT_FLOAT_EQ(0.5f, Brain().GetDressingAngle());
    rxClose.SetDressingAngle(Brain(), -0.25f);
    EXPECT_FLOAT_EQ(-0.25f, Brain().GetDressingAngle());
    rxClose.CancelDressing(Brain());
    // Zero stands for no dressing animation.
    EXPECT_EQ(0, Soldier().GetBehaviourDressingAnimation());
    rxClose.PlayDressing(Brain(), 12, 0.75f);
    EXPECT_EQ(12, Soldier().GetBehaviourDressingAnimation());
    // Playing stores its value as the actor's dressing parameter, where marking stored it as the
    // brain's angle.
    EXPECT_FLOAT_EQ(0.75f, Soldier().GetDressingParameter());
}

// The client half is added in steps, because having a client, having been rendered and playing a
// sequence are separate answers.
TEST_F(ZT_ThreatAndClientAnswersTest, TheAdvanceSeesTheClientHalfAndTheTallyItsCameraAndRenderTime)
{
    ZT_AdvanceOnPosition_Neighbours const& rxAdvance = ZT_AdvanceOnPosition_Neighbours::Get();
    ZT_SquadTally_Neighbours const& rxTally = ZT_SquadTally_Neighbours::Get();
    ZT_AdvanceOnPosition_Neighbours::Actor xActor;
    ASSERT_TRUE(rxAdvance.GetActor(Brain(), xActor));
    EXPECT_FALSE(xActor.bClient) << "no client half yet";
    Tolva_Vector_3 xCamera(1.0f, 2.0f, 3.0f);
    Tolva_Matrix_3x3 xOrientation;
    EXPECT_FALSE(rxTally.GetCamera(kuThreat, xCamera, xOrientation)) << "no client half";
    float fRendered = -1.0f;
    EXPECT_FALSE(rxTally.GetLastRenderTime(kuSoldier, fRendered)) << "no client half";

    ZT_ClientEntity_Actor& rxSoldierClient = Client(kuSoldier);
    ASSERT_TRUE(rxAdvance.GetActor(Brain(), xActor));
    EXPECT_TRUE(xActor.bClient);
    EXPECT_FALSE(xActor.bClientSequence) << "no sequence plays";
    // A client that exists but has not been rendered still gives no time.
    EXPECT_FALSE(rxTally.GetLastRenderTime(kuSoldier, fRendered)) << "never rendered";
    // Moved on from the 100 of SetUp, so the 104.5 read below can only come from this render.
    Tolva_TimersTestAccess::SetLocalScaledTime(104.5f);
    rxSoldierClient.Render();
    ASSERT_TRUE(rxTally.GetLastRenderTime(kuSoldier, fRendered));
    EXPECT_FLOAT_EQ(fRendered, 104.5f);

    // A threat that is not the local player: its own place and facing.
    ZT_ClientEntity_Actor& rxThreatClient = Client(kuThreat);
    // Both outputs are filled by a single call and must equal the client's position and facing
    // exactly, as they are read and not computed.
    ASSERT_TRUE(rxTally.GetCamera(kuThreat, xCamera, xOrientation));
    EXPECT_EQ(xCamera.x, rxThreatClient.GetCurrentPosition().x);
    EXPECT_EQ(xCamera.y, rxThreatClient.GetCurrentPosition().y);
    EXPECT_EQ(xCamera.z, rxThreatClient.GetCurrentPosition().z);
    EXPECT_EQ(xOrientation.GetColumn(2).z, rxThreatClient.GetCurrentOrientation().GetColumn(2).z);
}
} // namespace
} // namespace zt_threat_and_client_answers_test
