#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_CarryNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestAttachments.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zt_cliententity_actor_carrying_test
{
typedef ZT_ClientEntity_Actor Actor;

// The animation flags, layers, ragdolls and sends the carry frame asks for.
class Recorder : public ZT_ClientActor_CarryNeighbours, public ZT_ClientActor_MessageNeighbours, public ZT_ClientActor_Neighbours,
                 public ZT_ClientActor_FrameNeighbours
{
public:
    bool IsAnimFlagRaised(ZT_ClientEntity_Actor const& rxActor, unsigned int uBit) override
    {
        return m_xFlags.count(rxActor.GetGuid()) && m_xFlags[rxActor.GetGuid()].count(uBit);
    }
    bool HasLayerHandler(ZT_ClientEntity_Actor const& rxActor) override { return m_auLayers.count(rxActor.GetGuid()) != 0; }
    bool IsPlayingOrWaitingFor(ZT_ClientEntity_Actor const& rxActor, unsigned int uSequence) override
    {
        return m_auInSequence.count(rxActor.GetGuid()) != 0 && uSequence == Actor::kuSequenceBodyPickUp;
    }
    bool IsInCarryPose(ZT_ClientEntity_Actor const&) override { return m_bCarryPose; }
    bool ApplyImpulseToAllParts(ZT_ClientEntity_Actor& rxBody, Tolva_Vector_3 const& rxImpulse) override
    {
        m_axCalls.push_back("impulse " + std::to_string(rxBody.GetGuid()));
        m_xImpulse = rxImpulse;
        return true;
    }
    void SendBodyTeleport(ZT_ClientEntity_Actor&, unsigned int uBody, unsigned char const (&raucPayload)[28]) override
    {
        m_axCalls.push_back("teleport " + std::to_string(uBody));
        std::memcpy(m_afTeleport, raucPayload, sizeof(m_afTeleport));
    }
    bool GetMultiplayerTeam(ZT_ClientEntity_Actor const&, unsigned int& ruTeam) override
    {
        ruTeam = m_uTeam;
        return m_bTeam;
    }
    bool IsInLobby(ZT_ClientEntity_Actor const&) override { return m_bLobby; }
    bool PlayAttachmentAnimation(ZT_ClientEntity_Actor&, unsigned int uAttachment, unsigned int uAnimation) override
    {
        m_axCalls.push_back("anim " + std::to_string(uAttachment) + " " + std::to_string(uAnimation));
        return uAnimation != 0;
    }
    void StartContextSequence(ZT_ClientEntity_Actor& rxActor, unsigned int uSequence, unsigned int uPartner) override
    {
        m_axCalls.push_back("sequence " + std::to_string(rxActor.GetGuid()) + " " + std::to_string(uSequence) + " " + std::to_string(uPartner));
    }
    void MakeRagdoll(ZT_ClientEntity_Actor& rxActor) override { m_axCalls.push_back("ragdoll " + std::to_string(rxActor.GetGuid())); }
    void UpdateLightValue(ZT_ClientEntity_Actor& rxActor) override { m_axCalls.push_back("light " + std::to_string(rxActor.GetGuid())); }
    void SendStatisticsEvent(ZT_ClientEntity_Actor&, unsigned int uEvent) override { m_axCalls.push_back("statistic " + std::to_string(uEvent)); }
    void CollectCollectiblesFromActor(ZT_ClientEntity_Actor&, ZT_ClientEntity_Actor& rxBody) override
    {
        m_axCalls.push_back("collect " + std::to_string(rxBody.GetGuid()));
    }

    std::map<unsigned int, std::set<unsigned int>> m_xFlags;
    std::set<unsigned int> m_auLayers;
    std::set<unsigned int> m_auInSequence;
    bool m_bCarryPose = false;
    bool m_bTeam = false;
    bool m_bLobby = false;
    unsigned int m_uTeam = 0;
    Tolva_Vector_3 m_xImpulse;
    float m_afTeleport[7] = {};
    std::vector<std::string> m_axCalls;
};

class RagdollAllowed : public ZT_ClientActor_DamageNeighbours
{
public:
    bool CanRagdoll(ZT_ClientEntity_Actor const&) override { return true; }
};

// Effects made, moved and stopped.
class EffectHost : public Tolva_PFX_EffectHost
{
public:
    unsigned int Create(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, unsigned int uHash, Tolva_PFX_Volume const*, uint16_t usFlags,
                        unsigned int, Tolva_PFX_Effect_PostCreateFunctor*) override
    {
        m_axCalls.push_back("create " + std::to_string(uHash) + " " + std::to_string(usFlags));
        return 77;
    }
    void SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&, bool) override
    {
        m_axCalls.push_back("move " + std::to_string(ruHandle) + " " + std::to_string(static_cast<int>(rxPosition.x)));
    }
    void StopEffect(unsigned int uHandle, bool) override { m_axCalls.push_back("stop " + std::to_string(uHandle)); }
    std::vector<std::string> m_axCalls;
};

class ZTClientActorCarrying : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        ZT_ClientActor_CarryNeighbours::Set(&m_xRecorder);
        ZT_ClientActor_MessageNeighbours::Set(&m_xRecorder);
        ZT_ClientActor_Neighbours::Set(&m_xRecorder);
        ZT_ClientActor_FrameNeighbours::Set(&m_xRecorder);
        ZT_ClientActor_DamageNeighbours::Set(&m_xDamage);
    }
    void TearDown() override
    {
        m_axActors.clear();
        ZT_ClientActor_DamageNeighbours::Set(nullptr);
        ZT_ClientActor_FrameNeighbours::Set(nullptr);
        ZT_ClientActor_Neighbours::Set(nullptr);
        ZT_ClientActor_MessageNeighbours::Set(nullptr);
        ZT_ClientActor_CarryNeighbours::Set(nullptr);
        Tolva_PFX_EffectHost::Set(nullptr);
        Tolva_Blueprint_System::Reset();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    Actor& Make(unsigned int uGuid)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        m_axActors.back()->InitialiseHealth(100.0f);
        return *m_axActors.back();
    }
    // A body that can ragdoll (it has its animation handler).
    Actor& MakeBody(unsigned int uGuid, float fHealth)
    {
        Actor& rxBody = Make(uGuid);
        rxBody.MakeAI(uGuid + 1000);
        rxBody.SetBlueprint(0x1111u, 0x2222u);
        rxBody.PostCreateInitialise();
        rxBody.InitialiseHealth(fHealth);
        return rxBody;
    }
    // The body-control message: rescue, throw and keep-awake bytes, the body.
    static void PickUp(Actor& rxCarrier, unsigned int uBody, bool bThrow, bool bKeepAwake)
    {
        unsigned char aucPayload[12] = {0, static_cast<unsigned char>(bThrow), static_cast<unsigned char>(bKeepAwake), 0};
        std::memcpy(aucPayload + 8, &uBody, 4);
        Tolva_Message xMessage;
        xMessage.usMsgID = 0x813B;
        xMessage.pData = aucPayload;
        xMessage.uDataSize = sizeof(aucPayload);
        xMessage.uEntityGuid = xMessage.uTargetGuid = rxCarrier.GetGuid();
        bool bResult = false;
        rxCarrier.HandleActorMessage(&xMessage, bResult);
    }
    // Picked up, attached once both animations say so, then asked to drop.
    void CarryThenAskToDrop(Actor& rxCarrier, Actor& rxBody, bool bThrow, bool bKeepAwake)
    {
        PickUp(rxCarrier, rxBody.GetGuid(), bThrow, bKeepAwake);
        ASSERT_EQ(unsigned(ZT_CARRYSTATE_GRABBED), rxBody.GetCarryState());
        rxBody.UpdatePlayerCarryBody();
        EXPECT_EQ(unsigned(ZT_CARRYSTATE_GRABBED), rxBody.GetCarryState());   // the carrier has not attached it yet
        m_xRecorder.m_xFlags[rxCarrier.GetGuid()].insert(Actor::kuAnimFlagAttach);
        rxBody.UpdatePlayerCarryBody();
        EXPECT_EQ(unsigned(ZT_CARRYSTATE_CARRIED), rxBody.GetCarryState());
        m_xRecorder.m_xFlags.clear();
        PickUp(rxCarrier, rxBody.GetGuid(), bThrow, bKeepAwake);
        ASSERT_EQ(unsigned(ZT_CARRYSTATE_DROPPED), rxCarrier.GetCarryState());
        m_xRecorder.m_auInSequence.insert(rxBody.GetGuid());
        m_xRecorder.m_axCalls.clear();
        rxCarrier.UpdatePlayerCarryBody();
        EXPECT_TRUE(rxCarrier.GetStateFlags() & Actor::kuStateCarryingBody);   // no interact flag yet
    }
    Recorder m_xRecorder;
    RagdollAllowed m_xDamage;
    std::vector<std::unique_ptr<Actor>> m_axActors;
};

// A dead body thrown with the keep-awake bit as well: put where it lies and
// told so, made a ragdoll, one impulse of 2.5 along the carrier's forward
// axis and 7 s awake; both bits cleared, both actors in state 3, the links
// gone.
namespace
{
// A bare attachment that counts its destructions.
class CountedAttachment final : public Tolva_AnimationAttachment
{
public:
    explicit CountedAttachment(int& riDestroyed) : m_riDestroyed(riDestroyed) {}
    ~CountedAttachment() override { ++m_riDestroyed; }
    Tolva_AnimationAttachment* Clone(Tolva_Animation*) override { return nullptr; }
    unsigned int GetClassHash() const override { return 0x0C0FFEE1u; }

private:
    int& m_riDestroyed;
};
} // namespace

// The carrier's animation lets go of the carried-body attachment only; its
// other attachments stay, and a carrier without an animation is left alone.
TEST_F(ZTClientActorCarrying, TheCarrierLetsGoOfTheBodyAttachment)
{
    constexpr unsigned int kuShoulder = 0x5A0001u;
    Tolva_TestMarkerSkin xSkin(2, {{kuShoulder, 1, {0.0f, 1.0f, 0.0f}}});
    int iDestroyed = 0;
    ZT_ClientActor_MessageNeighbours xDefaults;
    {
        ZT_ClientEntity_Actor xCarrier(ZT_ClientEntity_Actor::kusClassID, 6101);
        xDefaults.DetachCarrierAttachment(xCarrier, ZT_ClientEntity_Actor::kuCarriedBodyAttachment);   // no animation
        auto* const pxAnimation = new Tolva_TestPosedAnimation(xSkin);
        xCarrier.GetRenderInstance().SetAnimationPointer(pxAnimation);   // the render instance owns it
        auto* const pxBody = new CountedAttachment(iDestroyed);
        auto* const pxOther = new CountedAttachment(iDestroyed);
        ASSERT_TRUE(pxBody->LinkAttachment(pxAnimation, kuShoulder, true));
        ASSERT_TRUE(pxOther->LinkAttachment(pxAnimation, kuShoulder, true));
        pxBody->SetID(static_cast<int>(ZT_ClientEntity_Actor::kuCarriedBodyAttachment));
        pxOther->SetID(7);
        xDefaults.DetachCarrierAttachment(xCarrier, ZT_ClientEntity_Actor::kuCarriedBodyAttachment);
        EXPECT_EQ(1, iDestroyed);
        EXPECT_EQ(nullptr, pxAnimation->FindAttachmentByID(static_cast<int>(ZT_ClientEntity_Actor::kuCarriedBodyAttachment)));
        EXPECT_EQ(pxOther, pxAnimation->FindAttachmentByID(7));
        xDefaults.DetachCarrierAttachment(xCarrier, ZT_ClientEntity_Actor::kuCarriedBodyAttachment);   // gone already
        EXPECT_EQ(1, iDestroyed);
    }
    EXPECT_EQ(2, iDestroyed);
}

TEST_F(ZTClientActorCarrying, ThrowWithKeepAwakeIsOneImpulseAndSevenSeconds)
{
    Actor& rxCarrier = Make(9500);
    Actor& rxBody = MakeBody(9501, 0.0f);
    CarryThenAskToDrop(rxCarrier, rxBody, true, true);
    m_xRecorder.m_xFlags[9500].insert(Actor::kuAnimFlagInteract);
    rxCarrier.UpdatePlayerCarryBody();
    EXPECT_EQ((std::vector<std::string>{"teleport 9501", "ragdoll 9501", "light 9501", "impulse 9501"}), m_xRecorder.m_axCalls);
    EXPECT_FLOAT_EQ(2.5f, m_xRecorder.m_xImpulse.z);
    EXPECT_FLOAT_EQ(7.0f, rxBody.GetRagdollKeepAliveTimer());
    EXPECT_FALSE(rxCarrier.GetInteractionFlags() & ((1u << 31) | (1u << 12)));
    EXPECT_FALSE(rxCarrier.GetStateFlags() & Actor::kuStateCarryingBody);
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_DROPPED), rxCarrier.GetCarryState());
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_DROPPED), rxBody.GetCarryState());
    EXPECT_EQ(999u, rxBody.GetCarrierGuid());
    // Dropped once: the next frame does nothing more.
    m_xRecorder.m_axCalls.clear();
    rxCarrier.UpdatePlayerCarryBody();
    EXPECT_TRUE(m_xRecorder.m_axCalls.empty());
}

// The setters keep the server halves in step: the carrier's carried body
// and the body's carrier while carried, 999 and an update due once
// dropped, the body linked to the carrier between; the local player's first pick-up counts statistic 70 and hands
// over the body's collectibles, the drop request does neither.
TEST_F(ZTClientActorCarrying, ServerHalvesFollowThePickUpAndTheDrop)
{
    ASSERT_TRUE(Tolva_Network::IsServer());
    Actor& rxCarrier = Make(9550);
    rxCarrier.SetLocalPlayer(true);
    Actor& rxBody = MakeBody(9551, 0.0f);
    ZT_ServerEntity_Actor xCarrierServer(ZT_ServerEntity_Actor::kusClassID, 9550);
    ZT_ServerEntity_Actor xBodyServer(ZT_ServerEntity_Actor::kusClassID, 9551);
    PickUp(rxCarrier, 9551, false, false);
    EXPECT_EQ((std::vector<std::string>{"statistic 70", "collect 9551"}), std::vector<std::string>(m_xRecorder.m_axCalls.begin(),
                                                                                                m_xRecorder.m_axCalls.begin() + 2));
    EXPECT_EQ(9551u, xCarrierServer.GetCarriedBodyGuid());
    EXPECT_EQ(9550u, xBodyServer.GetCarrierGuid());
    EXPECT_FALSE(xBodyServer.NeedsUpdate());
    m_xRecorder.m_xFlags[9551].insert(Actor::kuAnimFlagAttach);   // the body's animation attaches it
    rxCarrier.UpdatePlayerCarryBody();
    EXPECT_EQ(9550u, xBodyServer.GetParentGuid());
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_CARRIED), rxBody.GetCarryState());
    m_xRecorder.m_xFlags.clear();
    m_xRecorder.m_axCalls.clear();
    PickUp(rxCarrier, 9551, false, false);   // the drop request
    EXPECT_EQ(0u, std::count(m_xRecorder.m_axCalls.begin(), m_xRecorder.m_axCalls.end(), "statistic 70"));
    m_xRecorder.m_xFlags[9550].insert(Actor::kuAnimFlagInteract);
    rxCarrier.UpdatePlayerCarryBody();
    EXPECT_EQ(999u, xCarrierServer.GetCarriedBodyGuid());
    EXPECT_EQ(999u, xBodyServer.GetCarrierGuid());
    EXPECT_TRUE(xBodyServer.NeedsUpdate());
    EXPECT_EQ(999u, xBodyServer.GetParentGuid());
}

// A death ends the carry whichever side dies: a carried body's carrier
// lets go of it, a carrier drops its body; either way the body's server
// half is unlinked from the carrier, the body lies dropped and the carrier
// carries nothing.
TEST_F(ZTClientActorCarrying, ADeathOnEitherSideDropsAndUnlinksTheBody)
{
    struct Case
    {
        char const* szName;
        bool bBodyDies;
        unsigned int uCarrier;
    };
    for (Case const& c : {Case{"the body dies", true, 9560}, Case{"the carrier dies", false, 9570}})
    {
        SCOPED_TRACE(c.szName);
        Actor& rxCarrier = Make(c.uCarrier);
        Actor& rxBody = MakeBody(c.uCarrier + 1, 10.0f);
        ZT_ServerEntity_Actor xCarrierServer(ZT_ServerEntity_Actor::kusClassID, c.uCarrier);
        ZT_ServerEntity_Actor xBodyServer(ZT_ServerEntity_Actor::kusClassID, c.uCarrier + 1);
        PickUp(rxCarrier, rxBody.GetGuid(), false, false);
        m_xRecorder.m_xFlags[rxBody.GetGuid()].insert(Actor::kuAnimFlagAttach);
        rxCarrier.UpdatePlayerCarryBody();
        m_xRecorder.m_xFlags.clear();
        ASSERT_EQ(c.uCarrier, xBodyServer.GetParentGuid());
        ASSERT_EQ(unsigned(ZT_CARRYSTATE_CARRIED), rxBody.GetCarryState());
        ZT_ClientActor_DamageNeighbours::Get().ForceDropCarried(c.bBodyDies ? rxBody : rxCarrier);
        EXPECT_EQ(999u, xBodyServer.GetParentGuid());
        EXPECT_EQ(999u, rxBody.GetCarrierGuid());
        EXPECT_EQ(unsigned(ZT_CARRYSTATE_DROPPED), rxBody.GetCarryState());
        EXPECT_EQ(999u, rxCarrier.GetCarriedBodyGuid());
        EXPECT_EQ(unsigned(ZT_CARRYSTATE_NONE), rxCarrier.GetCarryState());
        EXPECT_FALSE(rxCarrier.GetStateFlags() & Actor::kuStateCarryingBody);
    }
}

// A carried body has no dismount left to finish; the finish unlinks the
// body's server half from its carrier.
TEST_F(ZTClientActorCarrying, ADroppedBodysDismountFinishUnlinksItsServerHalf)
{
    ZT_ServerActor_FrameNeighbours xDefaults;
    Actor& rxCarrier = Make(9580);
    Actor& rxBody = MakeBody(9581, 0.0f);
    ZT_ServerEntity_Actor xCarrierServer(ZT_ServerEntity_Actor::kusClassID, 9580);
    ZT_ServerEntity_Actor xBodyServer(ZT_ServerEntity_Actor::kusClassID, 9581);
    PickUp(rxCarrier, 9581, false, false);
    m_xRecorder.m_xFlags[9581].insert(Actor::kuAnimFlagAttach);
    rxCarrier.UpdatePlayerCarryBody();
    ASSERT_EQ(9580u, xBodyServer.GetParentGuid());
    EXPECT_FALSE(xDefaults.IsClientDismountUnfinished(rxBody));   // carried
    xDefaults.FinishClientDismount(rxBody);
    EXPECT_EQ(999u, xBodyServer.GetParentGuid());
}

// A living carried comrade is not teleported or ragdolled; a body leaving
// the carry sequence (its layer handler no longer plays or waits for it)
// drops it without the interact flag; the keep-awake bit alone keeps it
// awake with no impulse.
TEST_F(ZTClientActorCarrying, LivingBodyLeavingTheSequenceJustDrops)
{
    Actor& rxCarrier = Make(9510);
    Actor& rxBody = MakeBody(9511, 50.0f);
    CarryThenAskToDrop(rxCarrier, rxBody, false, true);
    m_xRecorder.m_auLayers.insert(9511);
    rxCarrier.UpdatePlayerCarryBody();
    EXPECT_TRUE(rxCarrier.GetStateFlags() & Actor::kuStateCarryingBody);   // still in the sequence
    m_xRecorder.m_auInSequence.clear();
    rxCarrier.UpdatePlayerCarryBody();
    EXPECT_TRUE(m_xRecorder.m_axCalls.empty());
    EXPECT_FLOAT_EQ(7.0f, rxBody.GetRagdollKeepAliveTimer());
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_DROPPED), rxBody.GetCarryState());
    EXPECT_FALSE(rxCarrier.GetStateFlags() & Actor::kuStateCarryingBody);
}

// The teleport goes out only for a finite pose within 2 m of the carrier:
// the receiver refuses non-finite poses but would put a body anywhere.
TEST_F(ZTClientActorCarrying, DropTeleportOnlyNearTheCarrier)
{
    Actor& rxCarrier = Make(9520);
    Actor& rxBody = MakeBody(9521, 0.0f);
    CarryThenAskToDrop(rxCarrier, rxBody, false, false);
    Tolva_Matrix_3x3 xOrientation;
    rxBody.TeleportTo({0.0f, 0.0f, 5.0f}, xOrientation);
    m_xRecorder.m_xFlags[9520].insert(Actor::kuAnimFlagInteract);
    rxCarrier.UpdatePlayerCarryBody();
    EXPECT_EQ((std::vector<std::string>{"ragdoll 9521", "light 9521"}), m_xRecorder.m_axCalls);
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_DROPPED), rxBody.GetCarryState());
}

// The watchdog: only a full second in a carry pose without carrying sends
// the drop sequence, once, and starts again; carrying keeps it at 0.
TEST_F(ZTClientActorCarrying, CarryPoseWatchdogFiresAfterOneSecond)
{
    Actor& rxActor = Make(9530);
    Tolva_TimersTestAccess::SetGameTime(0.4f);
    rxActor.UpdatePlayerCarryingBody();
    EXPECT_FLOAT_EQ(0.0f, rxActor.GetCarryAnimationWatchdog());   // not in the pose
    m_xRecorder.m_bCarryPose = true;
    rxActor.UpdatePlayerCarryingBody();
    rxActor.UpdatePlayerCarryingBody();
    EXPECT_TRUE(m_xRecorder.m_axCalls.empty());
    EXPECT_NEAR(0.8f, rxActor.GetCarryAnimationWatchdog(), 1e-6f);
    rxActor.UpdatePlayerCarryingBody();
    EXPECT_EQ((std::vector<std::string>{"sequence 9530 " + std::to_string(Actor::kuSequenceBodyDrop) + " 999"}), m_xRecorder.m_axCalls);
    EXPECT_FLOAT_EQ(0.0f, rxActor.GetCarryAnimationWatchdog());
    rxActor.UpdatePlayerCarryingBody();
    Actor& rxBody = MakeBody(9531, 0.0f);
    PickUp(rxActor, rxBody.GetGuid(), false, false);
    rxActor.UpdatePlayerCarryingBody();
    EXPECT_FLOAT_EQ(0.0f, rxActor.GetCarryAnimationWatchdog());
}

// The flag blueprint by team: team 1, any other team, and the neutral flag
// without a lobby entry; the attachment's animation follows the speed, the
// run animation standing in for a missing one; the effect follows the
// carrier and is stopped with the flag.
TEST_F(ZTClientActorCarrying, FlagByTeamAnimationsAndEffect)
{
    EXPECT_EQ(Actor::kuFlagTeam1, Actor::GetFlagBlueprintHash(true, 1));
    EXPECT_EQ(Actor::kuFlagTeamOther, Actor::GetFlagBlueprintHash(true, 2));
    EXPECT_EQ(Actor::kuFlagNeutral, Actor::GetFlagBlueprintHash(false, 1));

    EffectHost xEffects;
    Tolva_PFX_EffectHost::Set(&xEffects);
    Tolva_Blueprint& rxNeutral = tolva_testblueprints::Add(Actor::kuFlagBlueprintType, Actor::kuFlagNeutral);
    tolva_testblueprints::Set(rxNeutral, Actor::kuFlagEffectParam, 0x5151u);
    Actor& rxActor = Make(9540);
    rxActor.CreateAttachmentManager();
    rxActor.AttachFlag();   // no team: the neutral flag and its effect
    EXPECT_EQ(std::vector<std::string>{"create 20817 15"}, xEffects.m_axCalls);
    EXPECT_EQ(77u, rxActor.GetFlagEffect());
    EXPECT_TRUE(m_xRecorder.m_axCalls.empty());   // the animations look only for the team flags

    rxActor.SetFlagCarrier(true);
    Tolva_Matrix_3x3 xOrientation;
    rxActor.TeleportTo({3.0f, 0.0f, 0.0f}, xOrientation);
    rxActor.UpdateFlagPFX();
    EXPECT_EQ("move 77 3", xEffects.m_axCalls.back());
    rxActor.DestroyFlagAttachment();
    EXPECT_EQ("stop 77", xEffects.m_axCalls.back());
    EXPECT_EQ(0u, rxActor.GetFlagEffect());
    size_t const uCalls = xEffects.m_axCalls.size();
    rxActor.UpdateFlagPFX();
    EXPECT_EQ(uCalls, xEffects.m_axCalls.size());
}
}  // namespace zt_cliententity_actor_carrying_test
