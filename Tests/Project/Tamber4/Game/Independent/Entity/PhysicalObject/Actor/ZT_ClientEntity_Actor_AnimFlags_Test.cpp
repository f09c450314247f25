/*
 * Runs a client actor's animation-flag handling against scripted answers and checks what it asks
 * of the systems around it. Recorder classes implement the four neighbour interfaces: a test
 * writes the flags, sequence and camera state into them, calls an actor method such as
 * HandleAnimFlags, then reads back the shakes, effects, ragdolls and counts they logged. Messages
 * to server entities arrive by a separate hook and pile up in a global list. The fixture installs
 * all of this before a test builds an actor and removes it after the actors are destroyed. Most
 * tests walk a table of cases, so recorded state has to be reset, or a new actor made, between
 * rows.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace zt_cliententity_actor_animflags_test
{
typedef ZT_ClientEntity_Actor Actor;
typedef ZT_ClientActor_AnimFlagNeighbours::TargetKind Kind;

// The 64-bit literal matters because the tests use flags well above bit 31: Bit(41) is
// 0x20000000000, which a shift of a 32-bit 1 could not produce. The argument must stay below 64.
constexpr uint64_t Bit(unsigned int uBit) { return 1ull << uBit; }
constexpr unsigned int kuInteractionSequence = 0x80020F63u;
constexpr unsigned int kuUpperBodyLayer = 0x6018E200u;
constexpr unsigned int kuVictimLayer = 0x1A33F0C9u;
// Reaches an actor only through the blueprint entry that the ragdoll test writes, and comes back
// from GetAnimationSet. It has to differ from the two layers above for the layer cases to tell
// them apart.
constexpr unsigned int kuMeleeRagdollLayer = 0x5150u;

// What the flag step asks of the systems around the actor.
class FlagRecorder : public ZT_ClientActor_AnimFlagNeighbours
{
public:
    // The flags are written even when the result is false, so a test can offer flags and still say
    // that no animation is there to carry them.
    bool GetAnimationFlags(ZT_ClientEntity_Actor const&, uint64_t& ruFlags) override
    {
        ruFlags = m_uFlags;
        return m_bAnimation;
    }
    // Answers for the go-ragdoll flag alone; a query for a different flag reads as not set,
    // whichever layers are listed.
    bool IsLayerFlagSet(ZT_ClientEntity_Actor const&, unsigned int uLayer, uint64_t uFlag) override
    {
        return uFlag == ZT_ANIMFLAG_GO_RAGDOLL && m_auRagdollLayers.count(uLayer) != 0;
    }
    // Sequence 0 stands for no active sequence. Whether it runs is reported separately, so a test
    // can have a sequence that is active but not running. The answer is the same for whichever
    // actor is asked about.
    bool GetActiveSequence(ZT_ClientEntity_Actor const&, unsigned int& ruSequence, bool& rbRunning) override
    {
        ruSequence = m_uSequence;
        rbRunning = m_bRunning;
        return m_uSequence != 0;
    }
    void StartShake(ZT_ClientEntity_Actor&, unsigned int uShake) override { m_auShakes.push_back(uShake); }
    // The guid is ignored, so an interaction target needs no real entity behind it; the test picks
    // the kind directly.
    Kind GetTargetKind(unsigned int) override { return m_eKind; }
    void TriggerEventsFromFlags(ZT_ClientEntity_Actor&, uint64_t uFlags) override { m_auEvents.push_back(uFlags); }
    bool GetFootStepFlags(ZT_ClientEntity_Actor const&, uint64_t& ruFlags) override
    {
        ruFlags = m_uFootsteps;
        return true;
    }
    uint64_t GetItemAnimFlags(ZT_ClientEntity_Actor const&) override { return m_uItemFlags; }
    void HandleEquipmentAnimFlags(ZT_ClientEntity_Actor&, uint64_t uFlags) override { m_auEquipment.push_back(uFlags); }
    void ShutdownLayerHandler(ZT_ClientEntity_Actor&) override { ++m_uShutdowns; }
    bool IsMeleeKillCameraTargeting(ZT_ClientEntity_Actor const&) override { return m_bCameraTarget; }
    bool IsMeleeKillCameraScriptOnly(ZT_ClientEntity_Actor const&) override { return m_bScriptOnly; }
    // Counts the question as well as answering it, which lets a test tell an actor that asked and
    // was refused from one that never got this far.
    bool CanCreateCurrentSequenceData(ZT_ClientEntity_Actor const&) override
    {
        ++m_uSequenceDataAsks;
        return m_bSequenceData;
    }
    bool IsMeleeKillCameraCurrent() override { return m_bCameraCurrent; }
    void TriggerMeleeCameraPhase() override { ++m_uPhaseTriggers; }
    // Logs actor, attachment and marker in that order, then fills in a fixed place even when the
    // result is false. The orientation swaps the x and y axes, so its first column is (0, 1, 0)
    // and each column is different: a caller that took the direction from another column would be
    // noticed.
    bool GetAttachmentMarkerLocation(ZT_ClientEntity_Actor const& rxActor, unsigned int uAttachment, unsigned int uMarker,
                                     Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) override
    {
        m_axMarkerAsks.push_back({rxActor.GetGuid(), uAttachment, uMarker});
        rxPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        rxOrientation = Tolva_Matrix_3x3(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        return m_bMarker;
    }
    struct Effect
    {
        unsigned int uActor;
        unsigned int uEffect;
        int iBone;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xDirection;
    };
    // Copies position and direction by value, so they can be compared after the caller's vectors
    // are gone.
    bool AttachBoneRelativeEffect(ZT_ClientEntity_Actor& rxActor, unsigned int uEffect, int iBone, Tolva_Vector_3 const& rxPosition,
                                  Tolva_Vector_3 const& rxDirection) override
    {
        m_axEffects.push_back({rxActor.GetGuid(), uEffect, iBone, rxPosition, rxDirection});
        return true;
    }
    bool m_bCameraCurrent = false;
    bool m_bMarker = true;
    unsigned int m_uPhaseTriggers = 0;
    std::vector<std::vector<unsigned int>> m_axMarkerAsks;
    std::vector<Effect> m_axEffects;
    bool m_bSequenceData = false;
    unsigned int m_uSequenceDataAsks = 0;

    // By default an animation is present but carries no flags, and no sequence is active; a test
    // changes just the answers its case depends on.
    bool m_bAnimation = true;
    uint64_t m_uFlags = 0;
    std::set<unsigned int> m_auRagdollLayers;
    unsigned int m_uSequence = 0;
    bool m_bRunning = true;
    Kind m_eKind = Kind::None;
    uint64_t m_uFootsteps = 0;
    uint64_t m_uItemFlags = 0;
    bool m_bCameraTarget = false;
    bool m_bScriptOnly = false;
    std::vector<unsigned int> m_auShakes;
    std::vector<uint64_t> m_auEvents;
    std::vector<uint64_t> m_auEquipment;
    unsigned int m_uShutdowns = 0;
};

// The ragdoll the actor asks for, and the move a passenger's death aborts.
class RagdollRecorder : public ZT_ClientActor_Neighbours
{
public:
    // Answers from what MakeRagdoll recorded, so an actor that has asked for a ragdoll counts as
    // one from then on.
    bool IsRagdoll(ZT_ClientEntity_Actor const& rxActor) override { return m_auRagdolls.count(rxActor.GetGuid()) != 0; }
    void MakeRagdoll(ZT_ClientEntity_Actor& rxActor) override { m_auRagdolls.insert(rxActor.GetGuid()); }
    // Keyed by guid and not emptied during a test. Table tests therefore give each row's actor a
    // new guid; a reused one would start out as a ragdoll.
    std::set<unsigned int> m_auRagdolls;
};
class DamageRecorder : public ZT_ClientActor_DamageNeighbours
{
public:
    // Permission is always given, so when no ragdoll appears the refusal did not come from this
    // neighbour.
    bool CanRagdoll(ZT_ClientEntity_Actor const&) override { return true; }
    // The move's kind is always written as 1; m_bMove alone decides whether the actor has a move
    // that could be aborted.
    bool GetMove(ZT_ClientEntity_Actor const&, unsigned int& ruKind) override
    {
        ruKind = 1;
        return m_bMove;
    }
    void AbortMove(ZT_ClientEntity_Actor&) override { ++m_uAborts; }
    bool HasFlinchHandler(ZT_ClientEntity_Actor const&) override { return m_bFlinch; }
    // Keeps a copy of the damage result with the fatal flag at the same index of a second vector.
    // The two trailing flags are not recorded. Returning true tells the caller that the flinch was
    // handled.
    bool HandleFlinch(ZT_ClientEntity_Actor&, DamageResult const& rxResult, bool bFatal, bool, bool) override
    {
        m_axFlinches.push_back(rxResult);
        m_abFatal.push_back(bFatal);
        return true;
    }
    bool m_bFlinch = false;
    std::vector<DamageResult> m_axFlinches;
    std::vector<bool> m_abFatal;
    bool m_bMove = false;
    unsigned int m_uAborts = 0;
};
class FrameRecorder : public ZT_ClientActor_FrameNeighbours
{
public:
    void SendStatisticsEvent(ZT_ClientEntity_Actor&, unsigned int uEvent) override { m_auStatistics.push_back(uEvent); }
    void EndMeleeKillCamera(ZT_ClientEntity_Actor&) override { ++m_uCameraEnds; }
    std::vector<unsigned int> m_auStatistics;
    unsigned int m_uCameraEnds = 0;
};

// One message as it was delivered. The payload is an owned copy, so it stays readable whatever the
// sender does with its buffer afterwards.
struct Sent
{
    unsigned short usMsgID;
    unsigned int uFrom;
    unsigned int uTarget;
    std::vector<unsigned char> aucData;
};
// Global because the delivery hook is a plain function pointer and cannot carry a fixture with it.
// It outlives each test, hence the clear in SetUp.
std::vector<Sent> g_axSent;
// A null data pointer gives an empty payload whatever size the message states, so the range is
// never built from null plus a length.
bool RecordSent(Tolva_Message const* pxMessage)
{
    unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    g_axSent.push_back({pxMessage->usMsgID, pxMessage->uEntityGuid, pxMessage->uTargetGuid,
                        std::vector<unsigned char>(pucData, pucData + (pucData ? pxMessage->uDataSize : 0))});
    return true;
}
// Reads the 32-bit word at a word index, not a byte offset, and gives 0 if the payload is too
// short. With 5 bytes, index 0 needs 4 and is read, while index 1 needs 8 and yields 0. A zero can
// thus mean a missing word, so check the size where that matters. The memcpy avoids an unaligned
// read.
unsigned int Word(Sent const& rxSent, unsigned int uIndex)
{
    unsigned int uWord = 0;
    if (rxSent.aucData.size() >= 4 * (uIndex + 1))
        std::memcpy(&uWord, rxSent.aucData.data() + 4 * uIndex, 4);
    return uWord;
}

class ZTClientActorAnimFlags : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The base fixture comes up first, then the blueprint system and the neighbours, all before a
    // test can build an actor, because MakeSoldier sets a blueprint and initialises the actor
    // straight away.
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_ClientActor_AnimFlagNeighbours::Set(&m_xFlags);
        ZT_ClientActor_Neighbours::Set(&m_xRagdolls);
        ZT_ClientActor_DamageNeighbours::Set(&m_xDamage);
        ZT_ClientActor_FrameNeighbours::Set(&m_xFrame);
        g_axSent.clear();
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = &RecordSent;
        Tolva_TimersTestAccess::SetFrameTime(0.1f);
        Tolva_TimersTestAccess::SetGameTime(0.1f);
    }
    // Actors go first, while the neighbours and the blueprint system they may call are still in
    // place. The global pointers are then reset because they refer to recorders inside this
    // fixture object, which is destroyed after each test. The base fixture, set up first, is taken
    // down last.
    void TearDown() override
    {
        m_axActors.clear();
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
        ZT_ClientActor_FrameNeighbours::Set(nullptr);
        ZT_ClientActor_DamageNeighbours::Set(nullptr);
        ZT_ClientActor_Neighbours::Set(nullptr);
        ZT_ClientActor_AnimFlagNeighbours::Set(nullptr);
        // The actors are already destroyed here, so a pointer to one of them must not stay behind
        // for the next test.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // An AI soldier with its animation and flinch handlers, made alive (one
    // made dead starts as a ragdoll) and then given its health.
    Actor& MakeSoldier(unsigned int uGuid, float fHealth)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        Actor& rxActor = *m_axActors.back();
        rxActor.InitialiseHealth(100.0f);
        // The offset keeps this second guid clear of the actor guids used in the same test:
        // soldier 200 gets 1200.
        rxActor.MakeAI(uGuid + 1000);
        rxActor.SetBlueprint(0x1111u, 0x2222u);
        rxActor.PostCreateInitialise();
        rxActor.InitialiseHealth(fHealth);
        // An EXPECT rather than an ASSERT, because a fatal assertion can only be used in a
        // function returning void. It confirms that setup alone made no ragdoll, so one seen later
        // was caused by the step under test.
        EXPECT_FALSE(IsRagdoll(rxActor));
        return rxActor;
    }
    // Unlike MakeSoldier this sets no blueprint and skips PostCreateInitialise. The actor is
    // marked as local before it is made a player, and always has 100 health.
    Actor& MakeLocal(unsigned int uGuid)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        Actor& rxActor = *m_axActors.back();
        rxActor.InitialiseHealth(100.0f);
        rxActor.SetLocalPlayer(true);
        rxActor.MakePlayer(uGuid + 1000);
        return rxActor;
    }
    bool IsRagdoll(Actor const& rxActor) const { return m_xRagdolls.m_auRagdolls.count(rxActor.GetGuid()) != 0; }

    FlagRecorder m_xFlags;
    RagdollRecorder m_xRagdolls;
    DamageRecorder m_xDamage;
    FrameRecorder m_xFrame;
    // Holding pointers keeps the references from MakeSoldier and MakeLocal valid when the vector
    // grows, since only the pointers move. Tests rely on this when they make a second actor while
    // still using the first.
    std::vector<std::unique_ptr<Actor>> m_axActors;
};

TEST_F(ZTClientActorAnimFlags, ShakesStartOnlyTheHighestBitsShakeOnTheLocalPlayer)
{
    struct Case
    {
        uint64_t uFlags;
        bool bLocal;
        unsigned int uShake;   // 0: none
    };
    // Bits 41 to 44 each have a shake and the highest one set wins: 41 with 43 gives the shake of
    // 43, and all four give that of 44. Bits 40 and 45, just outside the range, start nothing, and
    // neither does bit 44 on an actor that is not the local player.
    Case const axCases[] = {
        {Bit(41), true, 0x8D8EABF0u},
        {Bit(41) | Bit(43), true, 0x4E950C30u},
        {Bit(41) | Bit(42) | Bit(43) | Bit(44), true, 0xC6ADF745u},
        {Bit(42), true, 0xFB31F05Eu},
        {Bit(40) | Bit(45), true, 0},
        {Bit(44), false, 0},
    };
    Actor& rxLocal = MakeLocal(100);
    Actor& rxAI = MakeSoldier(200, 100.0f);
    for (Case const& rxCase : axCases)
    {
        // Both actors and the recorder serve every row, so the previous row's shake has to go
        // before the next call.
        m_xFlags.m_auShakes.clear();
        m_xFlags.m_uFlags = rxCase.uFlags;
        (rxCase.bLocal ? rxLocal : rxAI).HandleAnimFlags();
        if (rxCase.uShake)
        {
            ASSERT_EQ(1u, m_xFlags.m_auShakes.size()) << rxCase.uFlags;
            EXPECT_EQ(rxCase.uShake, m_xFlags.m_auShakes[0]);
        }
        else
            EXPECT_TRUE(m_xFlags.m_auShakes.empty()) << rxCase.uFlags;
    }
}

TEST_F(ZTClientActorAnimFlags, RagdollFlagTakesOnlyTheDeadUnlessGrabbedReducedOrHeld)
{
    struct Case
    {
        char const* pszName;
        uint64_t uFlags;
        float fHealth;
        unsigned int uCarry;
        bool bReduced;
        bool bDeathAnimation;
        // Held means that a melee attacker guid is set on the actor; 77 belongs to no actor made
        // in this test.
        bool bHeld;
        // The layers that report the go-ragdoll flag. They make a difference only in the rows
        // where the actor is held.
        std::set<unsigned int> auLayers;
        bool bRagdoll;
    };
    // Bit 31 or bit 11 turns a dead, free actor into a ragdoll, and health above 0 always prevents
    // it. Being grabbed prevents it too, unless a death animation plays. While held, bit 11 is not
    // enough, and with bit 31 the layers must agree: the victim layer alone or the upper body
    // alone blocks it, while victim plus melee-ragdoll layer, or no layer at all, lets it through.
    Case const axCases[] = {
        {"living", Bit(31), 100.0f, ZT_CARRYSTATE_NONE, false, false, false, {}, false},
        {"living in a death animation", Bit(31), 100.0f, ZT_CARRYSTATE_NONE, false, true, false, {}, false},
        {"dead", Bit(31), 0.0f, ZT_CARRYSTATE_NONE, false, false, false, {}, true},
        {"dead, pending flag", Bit(11), 0.0f, ZT_CARRYSTATE_NONE, false, false, false, {}, true},
        {"living, pending flag", Bit(11), 50.0f, ZT_CARRYSTATE_NONE, false, false, false, {}, false},
        {"dead, grabbed", Bit(31), 0.0f, ZT_CARRYSTATE_GRABBED, false, false, false, {}, false},
        {"dead, grabbed, death animation", Bit(31), 0.0f, ZT_CARRYSTATE_GRABBED, false, true, false, {}, true},
        {"dead, reduced", Bit(31), 0.0f, ZT_CARRYSTATE_NONE, true, false, false, {}, false},
        {"dead, held, layers disagree", Bit(31), 0.0f, ZT_CARRYSTATE_NONE, false, false, true, {kuVictimLayer}, false},
        {"dead, held, upper body disagrees", Bit(31), 0.0f, ZT_CARRYSTATE_NONE, false, false, true, {kuUpperBodyLayer}, false},
        {"dead, held, layers agree", Bit(31), 0.0f, ZT_CARRYSTATE_NONE, false, false, true, {kuVictimLayer, kuMeleeRagdollLayer}, true},
        {"dead, held, no layer asks", Bit(31), 0.0f, ZT_CARRYSTATE_NONE, false, false, true, {}, true},
        {"dead, held, pending flag only", Bit(11), 0.0f, ZT_CARRYSTATE_NONE, false, false, true, {}, false},
    };
    // The soldiers' blueprint names their melee-ragdoll layer.
    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(0x1111u, 0x2222u);
    tolva_testblueprints::Set(rxBlueprint, 0xDC70AECFu, kuMeleeRagdollLayer);
    unsigned int uGuid = 300;
    for (Case const& rxCase : axCases)
    {
        Actor& rxActor = MakeSoldier(uGuid++, rxCase.fHealth);
        rxActor.InitialiseFromBlueprint(rxBlueprint);
        // Stops here if the blueprint's layer did not reach the actor, since the rows about
        // agreeing layers would then prove nothing.
        ASSERT_EQ(kuMeleeRagdollLayer, rxActor.GetAnimationSet());
        rxActor.SetCarryState(rxCase.uCarry);
        // Writes the whole flag word, so a row that is not reduced gets 0.
        rxActor.SetStateFlags(rxCase.bReduced ? ZT_Actor_FlinchHandler::kuNoFlinchStateFlag : 0u);
        rxActor.SetRoleFlag(Actor::kuRoleDeathAnimation, rxCase.bDeathAnimation);
        rxActor.SetMeleeAttacker(rxCase.bHeld ? 77u : Actor::kuNoGuid);
        m_xFlags.m_auRagdollLayers = rxCase.auLayers;
        m_xFlags.m_uFlags = rxCase.uFlags;
        rxActor.HandleAnimFlags();
        EXPECT_EQ(rxCase.bRagdoll, IsRagdoll(rxActor)) << rxCase.pszName;
    }
}

TEST_F(ZTClientActorAnimFlags, DeathFlinchFlagIsKeptAndForcesTheRagdollWithoutFlags)
{
    Actor& rxActor = MakeSoldier(400, 0.0f);
    ZT_Actor_FlinchHandler* const pxFlinch = ZT_Actor_FlinchHandler::Find(rxActor);
    ASSERT_NE(nullptr, pxFlinch);
    // Bit 11 is copied into the handler's death-flinch flag.
    m_xFlags.m_uFlags = Bit(11);
    // Being held separates the two effects of bit 11: the handler still takes the flag, but the
    // ragdoll is put off.
    rxActor.SetMeleeAttacker(77u);
    rxActor.HandleAnimFlags();
    EXPECT_TRUE(pxFlinch->IsBlocked());
    EXPECT_FALSE(IsRagdoll(rxActor));
    // Released, the flag alone forces the ragdoll on a frame with no flags.
    rxActor.SetMeleeAttacker(Actor::kuNoGuid);
    // With the animation flags at zero, only the flag kept by the handler since the previous frame
    // can cause the ragdoll.
    m_xFlags.m_uFlags = 0;
    rxActor.HandleAnimFlags();
    EXPECT_TRUE(IsRagdoll(rxActor));
    // Making the ragdoll uses the kept flag up; it does not stay set for later frames.
    EXPECT_FALSE(pxFlinch->IsBlocked());
}

TEST_F(ZTClientActorAnimFlags, DeathRagdollFlagByFlinchType)
{
    struct Case
    {
        unsigned int uType;
        float fHealth;
        unsigned int uCarry;
        bool bHeld;
        bool bRagdoll;
        unsigned int uAborts;
        unsigned int uShutdowns;
    };
    // With bit 6, types 1, 2 and 4 make a dead actor a ragdoll, and a living one is left alone.
    // Type 5 never does: with no carry state it aborts the move and shuts the layer handler down,
    // when carried it only shuts the handler down, and when dropped or held it does neither. Type
    // 8 has no effect at all.
    Case const axCases[] = {
        {1, 0.0f, ZT_CARRYSTATE_NONE, false, true, 0, 0},
        {2, 0.0f, ZT_CARRYSTATE_NONE, false, true, 0, 0},
        {4, 0.0f, ZT_CARRYSTATE_NONE, false, true, 0, 0},
        {1, 10.0f, ZT_CARRYSTATE_NONE, false, false, 0, 0},
        {5, 0.0f, ZT_CARRYSTATE_NONE, false, false, 1, 1},
        {5, 0.0f, ZT_CARRYSTATE_DROPPED, false, false, 0, 0},
        {5, 0.0f, ZT_CARRYSTATE_CARRIED, false, false, 0, 1},
        {5, 0.0f, ZT_CARRYSTATE_NONE, true, false, 0, 0},
        {8, 0.0f, ZT_CARRYSTATE_NONE, false, false, 0, 0},
    };
    unsigned int uGuid = 500;
    for (Case const& rxCase : axCases)
    {
        // There has to be a move to abort, otherwise a count of 0 would say nothing about the
        // flinch type.
        m_xDamage.m_bMove = true;
        Actor& rxActor = MakeSoldier(uGuid++, rxCase.fHealth);
        ZT_Actor_FlinchHandler* const pxFlinch = ZT_Actor_FlinchHandler::Find(rxActor);
        ASSERT_NE(nullptr, pxFlinch);
        pxFlinch->SetFlinchType(rxCase.uType);
        rxActor.SetCarryState(rxCase.uCarry);
        rxActor.SetMeleeAttacker(rxCase.bHeld ? 77u : Actor::kuNoGuid);
        // Zeroed after the actor is built and configured, so that the counts cover the single
        // HandleAnimFlags call below.
        m_xDamage.m_uAborts = 0;
        m_xFlags.m_uShutdowns = 0;
        m_xFlags.m_uFlags = Bit(6);
        rxActor.HandleAnimFlags();
        EXPECT_EQ(rxCase.bRagdoll, IsRagdoll(rxActor)) << rxCase.uType << " " << rxCase.uCarry;
        // (Making a ragdoll aborts the move on its own.)
        if (!rxCase.bRagdoll)
        {
            EXPECT_EQ(rxCase.uAborts, m_xDamage.m_uAborts) << rxCase.uType << " " << rxCase.uCarry;
        }
        EXPECT_EQ(rxCase.uShutdowns, m_xFlags.m_uShutdowns) << rxCase.uType << " " << rxCase.uCarry;
    }
}

TEST_F(ZTClientActorAnimFlags, InteractionCompletesOnlyInItsSequencesForTheLocalPlayer)
{
    // No entity with this guid is created. It only has to come back as the target or in the
    // payload of the messages.
    constexpr unsigned int kuTarget = 900;
    struct Case
    {
        char const* pszName;
        unsigned int uState;
        Kind eKind;
        bool bLocal;
        unsigned int uSequence;
        bool bRunning;
        std::vector<unsigned short> ausMessages;
        unsigned int uStateHash;   // the state word of message 106 or 0x8048
        bool bStatistic;
        unsigned int uStateAfter;
    };
    // Bit 9 completes the interaction only for the local player in one of two sequences, and only
    // while it runs; otherwise the state stays 7. Once complete, the state returns to 0 even if
    // nothing is sent, as for state 14 without a container. States 8 and 13 send 0x8154 first, and
    // a vehicle then gets 0x8048 as well. Only states 7 and 12 on a container log a statistic.
    Case const axCases[] = {
        {"charge on a container", 7, Kind::Container, true, kuInteractionSequence, true, {106}, 0xC5969DC5u, true, 0},
        {"charge, search sequence", 12, Kind::Container, true, 0x0D9946E4u, true, {106}, 0xC5969DC5u, true, 0},
        {"armed charge on a vehicle", 8, Kind::Vehicle, true, kuInteractionSequence, true, {0x8154, 0x8048}, 0x4D48E03Du, false, 0},
        {"armed charge on nothing known", 13, Kind::None, true, kuInteractionSequence, true, {0x8154}, 0, false, 0},
        {"blueprint interaction", 14, Kind::Container, true, kuInteractionSequence, true, {106}, 0xABCD1234u, false, 0},
        {"blueprint interaction, no container", 14, Kind::None, true, kuInteractionSequence, true, {}, 0, false, 0},
        {"remote actor", 7, Kind::Container, false, kuInteractionSequence, true, {}, 0, false, 7},
        {"other sequence", 7, Kind::Container, true, 0x1234u, true, {}, 0, false, 7},
        {"sequence not running", 7, Kind::Container, true, kuInteractionSequence, false, {}, 0, false, 7},
    };
    // For state 14 the state word is not fixed in code but read from the blueprint chosen by
    // GetBlueprintForInteraction. The value stored here, 0xABCD1234, is what that row expects back
    // in message 106.
    tolva_testblueprints::Set(tolva_testblueprints::Add(0x43563E73u, ZT_ServerEntity_Actor::GetBlueprintForInteraction(14)), 0xA90BEB6Bu, 0xABCD1234u);
    unsigned int uGuid = 600;
    for (Case const& rxCase : axCases)
    {
        Actor& rxActor = rxCase.bLocal ? MakeLocal(uGuid++) : MakeSoldier(uGuid++, 100.0f);
        rxActor.SetInteractState(rxCase.uState);
        rxActor.SetInteractTarget(kuTarget);
        m_xFlags.m_eKind = rxCase.eKind;
        m_xFlags.m_uSequence = rxCase.uSequence;
        m_xFlags.m_bRunning = rxCase.bRunning;
        m_xFlags.m_uFlags = Bit(9);
        // Cleared once the actor exists, so messages sent while it was being made are not counted.
        g_axSent.clear();
        m_xFrame.m_auStatistics.clear();
        rxActor.HandleAnimFlags();
        // Fatal on purpose: the loop runs over the sent messages and uses the same index into the
        // expected ones, so the two lengths have to match first.
        ASSERT_EQ(rxCase.ausMessages.size(), g_axSent.size()) << rxCase.pszName;
        for (size_t u = 0; u < g_axSent.size(); ++u)
        {
            Sent const& rxSent = g_axSent[u];
            EXPECT_EQ(rxCase.ausMessages[u], rxSent.usMsgID) << rxCase.pszName;
            if (rxSent.usMsgID == 0x8154)
            {
                // From the player's info entity to itself: the target, then a place.
                EXPECT_EQ(rxActor.GetPlayerInfoGuid(), rxSent.uFrom);
                EXPECT_EQ(rxActor.GetPlayerInfoGuid(), rxSent.uTarget);
                // 4 bytes of target guid followed by 12 bytes for the place.
                ASSERT_EQ(16u, rxSent.aucData.size());
                EXPECT_EQ(kuTarget, Word(rxSent, 0));
                // This message is addressed to the info entity, so the check below, which expects
                // the interaction target, must not see it.
                continue;
            }
            EXPECT_EQ(kuTarget, rxSent.uTarget) << rxCase.pszName;
            if (rxSent.usMsgID == 106)
            {
                // The state word fills the first 4 of the 5 bytes.
                ASSERT_EQ(5u, rxSent.aucData.size());
                EXPECT_EQ(rxCase.uStateHash, Word(rxSent, 0)) << rxCase.pszName;
            }
            else
            {
                EXPECT_EQ(0x21338DFDu, Word(rxSent, 0));
                EXPECT_EQ(rxCase.uStateHash, Word(rxSent, 1)) << rxCase.pszName;
            }
        }
        EXPECT_EQ(rxCase.bStatistic ? 1u : 0u, m_xFrame.m_auStatistics.size()) << rxCase.pszName;
        EXPECT_EQ(rxCase.uStateAfter, rxActor.GetInteractState()) << rxCase.pszName;
    }
}

TEST_F(ZTClientActorAnimFlags, EventsFootstepsBackfireAndEquipment)
{
    Actor& rxAI = MakeSoldier(700, 100.0f);
    // Without an animation nothing at all happens.
    m_xFlags.m_bAnimation = false;
    m_xFlags.m_uFlags = Bit(4) | Bit(35);
    // With a vehicle linked and bits 4 and 35 offered, this frame would produce equipment flags
    // and a message; the missing animation is all that stops it.
    rxAI.SetLinkedVehicle(880);
    rxAI.HandleAnimFlags();
    EXPECT_TRUE(m_xFlags.m_auEquipment.empty());
    EXPECT_TRUE(g_axSent.empty());

    // Events take bits 4 and up, then the handler's footsteps; the equipment
    // its own flags with the item's.
    m_xFlags.m_bAnimation = true;
    m_xFlags.m_uFlags = Bit(0) | Bit(4) | Bit(35) | Bit(36);
    // The two sources are masked in opposite ways. The animation's bit 0 is dropped from its
    // events while bits 4, 35 and 36 pass; of the footsteps, bit 2 passes and bit 20 is dropped.
    m_xFlags.m_uFootsteps = Bit(2) | Bit(20);
    m_xFlags.m_uItemFlags = Bit(50);
    rxAI.HandleAnimFlags();
    ASSERT_EQ(2u, m_xFlags.m_auEvents.size());
    EXPECT_EQ(Bit(4) | Bit(35) | Bit(36), m_xFlags.m_auEvents[0]);
    EXPECT_EQ(Bit(2), m_xFlags.m_auEvents[1]);
    ASSERT_EQ(1u, m_xFlags.m_auEquipment.size());
    EXPECT_EQ(Bit(4) | Bit(35) | Bit(36) | Bit(50), m_xFlags.m_auEquipment[0]);
    // The start wins over the stop: one message to the vehicle.
    ASSERT_EQ(1u, g_axSent.size());
    EXPECT_EQ(0x80F7, g_axSent[0].usMsgID);
    EXPECT_EQ(880u, g_axSent[0].uTarget);
    EXPECT_EQ(880u, Word(g_axSent[0], 0));
    EXPECT_EQ(700u, Word(g_axSent[0], 1));

    // A frame with no flags hands only the item's flags on; no vehicle, no backfire.
    m_xFlags.m_auEvents.clear();
    m_xFlags.m_auEquipment.clear();
    g_axSent.clear();
    // The footstep bits are still set in the recorder, so the empty event list below shows that a
    // frame without flags does not fetch footsteps either.
    m_xFlags.m_uFlags = 0;
    rxAI.HandleAnimFlags();
    EXPECT_TRUE(m_xFlags.m_auEvents.empty());
    ASSERT_EQ(1u, m_xFlags.m_auEquipment.size());
    EXPECT_EQ(Bit(50), m_xFlags.m_auEquipment[0]);
    rxAI.SetLinkedVehicle(Actor::kuNoGuid);
    m_xFlags.m_uFlags = Bit(36);
    rxAI.HandleAnimFlags();
    // The list was last cleared before the frame without flags, so this covers two frames: a
    // linked vehicle with no flags, and bit 36 with no vehicle.
    EXPECT_TRUE(g_axSent.empty());
}

TEST_F(ZTClientActorAnimFlags, MeleePhaseFromFlagsWhileAVictimIsHeld)
{
    struct Case
    {
        uint64_t uFlags;
        bool bVictim;
        bool bCamera;
        unsigned int uPhase;
    };
    // Bit 22 gives phase 3, bit 27 phase 1 and bit 24 phase 2, tested in that order: 24 with 27
    // gives 1, and 22 with 27 gives 3. A kill camera aimed at the actor counts as much as a held
    // victim. The last row follows a 3 and expects 0, so the phase is worked out afresh on each
    // call and not carried over.
    Case const axCases[] = {
        {Bit(27), false, false, 0},
        {Bit(27), true, false, 1},
        {Bit(24), true, false, 2},
        {Bit(24) | Bit(27), true, false, 1},
        {Bit(22) | Bit(27), true, false, 3},
        {Bit(22), false, true, 3},
        {0, true, false, 0},
    };
    Actor& rxLocal = MakeLocal(800);
    for (Case const& rxCase : axCases)
    {
        rxLocal.SetMeleeTarget(rxCase.bVictim ? 801u : Actor::kuNoGuid);
        // Set to 0 before each call so that a non-zero value afterwards must come from it. A
        // victim or the camera starts the cooldown even when no flag is set, as in the last row.
        rxLocal.SetMeleeCooldown(0.0f);
        m_xFlags.m_bCameraTarget = rxCase.bCamera;
        m_xFlags.m_uFlags = rxCase.uFlags;
        rxLocal.UpdateMeleeThreaded();
        EXPECT_EQ(rxCase.uPhase, rxLocal.GetMeleePhase()) << rxCase.uFlags;
        EXPECT_EQ(rxCase.bVictim || rxCase.bCamera ? ZT_ServerEntity_Actor::GetMeleeCooldownTime() : 0.0f, rxLocal.GetMeleeCooldown());
    }
    // Bit 39 ends the melee camera only while it runs in script-only mode.
    rxLocal.SetMeleeTarget(801u);
    m_xFlags.m_uFlags = Bit(39);
    rxLocal.UpdateMeleeThreaded();
    EXPECT_EQ(0u, m_xFrame.m_uCameraEnds);
    // The flag and the victim stay as they were, so the script-only answer is the only difference
    // between the call that leaves the camera alone and the one that ends it.
    m_xFlags.m_bScriptOnly = true;
    rxLocal.UpdateMeleeThreaded();
    EXPECT_EQ(1u, m_xFrame.m_uCameraEnds);
}
// Gamescene sequence data is taken outside a traversal and a melee hold,
// and only with a sequence.
TEST_F(ZTClientActorAnimFlags, SequenceDataOnlyOutsideTraversalAndMelee)
{
    Actor& rxActor = MakeSoldier(900, 100.0f);
    rxActor.SetMeleeAttacker(77u);
    rxActor.HandleAnimSequenceData(0xAA, 3);
    // Each obstacle is lifted before the next is put up, so every refused call has just one
    // reason: the hold, then the traversal, then the zero sequence.
    rxActor.SetMeleeAttacker(Actor::kuNoGuid);
    rxActor.SetTraversalState(2);
    rxActor.HandleAnimSequenceData(0xBB, 4);
    rxActor.SetTraversalState(0);
    rxActor.HandleAnimSequenceData(0, 5);
    EXPECT_EQ(0u, rxActor.GetRequestedGamesceneSequence());
    // None of the offered properties 3, 4 and 5 was stored; a refused call leaves both the
    // sequence and the property alone.
    EXPECT_EQ(1u, rxActor.GetSequenceProperty());
    rxActor.HandleAnimSequenceData(0xCC, 6);
    EXPECT_EQ(0xCCu, rxActor.GetRequestedGamesceneSequence());
    EXPECT_EQ(6u, rxActor.GetSequenceProperty());
}
// The melee blueprints are named by type and variant (".Safe" continues
// the variant's name); without sequence data, or with a chain that names
// no attachment kind, no attachment is added.
TEST_F(ZTClientActorAnimFlags, MeleeAttachmentBlueprintChain)
{
    EXPECT_EQ(Tolva_GetHashID("Prone"), Actor::GetMeleeTypeHash(10));
    EXPECT_EQ(Tolva_GetHashID("Cylinder Ladder"), Actor::GetMeleeTypeHash(11));
    EXPECT_EQ(0u, Actor::GetMeleeTypeHash(12));
    // The variant index counts from 0 and the name from 1, so index 1 is "Variant_02" and index 5
    // is "Variant_06". Index 6 is out of range and gives 0, just as type 12 does above.
    EXPECT_EQ(Tolva_GetHashID("Variant_02"), Actor::GetMeleeVariantHash(1, false));
    EXPECT_EQ(Tolva_GetHashID("Variant_06.Safe"), Actor::GetMeleeVariantHash(5, true));
    EXPECT_EQ(0u, Actor::GetMeleeVariantHash(6, false));

    Tolva_Blueprint& rxMelee = tolva_testblueprints::Add(Actor::kuMeleeBlueprintType, Tolva_GetHashID("Front"));
    // The lookup goes from the melee type to this variant entry, from there to blueprint 0x4444,
    // and from its attachment parameter to 0x5555. Each step uses the value found by the one
    // before, so one missing link ends the chain.
    tolva_testblueprints::Set(rxMelee, Tolva_GetHashID("Variant_01.Safe"), 0x4444u);
    tolva_testblueprints::Set(tolva_testblueprints::Add(Actor::kuMeleeBlueprintType, 0x4444u), Actor::kuMeleeAttachmentParameter, 0x5555u);
    tolva_testblueprints::Add(Actor::kuAttachmentBlueprintType, 0x5555u);
    Actor& rxActor = MakeSoldier(910, 100.0f);
    rxActor.GetPropertyMembers().uMeleeType = 1;
    rxActor.GetPropertyMembers().bSafeMelee = true;
    rxActor.AddMeleeAttachment();
    // The actor asked for sequence data once, was refused and added nothing.
    EXPECT_EQ(1u, m_xFlags.m_uSequenceDataAsks);
    EXPECT_EQ(Actor::kuNoGuid, rxActor.GetMeleeAttachment());
    // The blank attachment blueprint is of no kind the manager makes.
    m_xFlags.m_bSequenceData = true;
    rxActor.AddMeleeAttachment();
    EXPECT_EQ(Actor::kuNoGuid, rxActor.GetMeleeAttachment());
    // Removing is allowed when nothing is attached and leaves the guid at kuNoGuid.
    rxActor.RemoveMeleeAttachment();
    EXPECT_EQ(Actor::kuNoGuid, rxActor.GetMeleeAttachment());
}
// The blow advances the melee kill camera (current, or run script-only)
// and starts the variant's hit effect on the victim's bone at the marker of
// the attacker's melee weapon, only while the victim plays the melee
// sequence; a prone melee only advances the local player's camera.
TEST_F(ZTClientActorAnimFlags, MeleeHitAdvancesTheCameraAndStartsTheVariantsEffectOnTheVictim)
{
    constexpr unsigned int kuVariant = 0x4444u;
    Tolva_Blueprint& rxMelee = tolva_testblueprints::Add(Actor::kuMeleeBlueprintType, Tolva_GetHashID("Front"));
    // Stored under the plain name although the attacker below has bSafeMelee set: the hit effect
    // is found without the ".Safe" suffix that the attachment lookup uses.
    tolva_testblueprints::Set(rxMelee, Tolva_GetHashID("Variant_01"), kuVariant);
    Tolva_Blueprint& rxVariant = tolva_testblueprints::Add(Actor::kuMeleeBlueprintType, kuVariant);
    tolva_testblueprints::Set(rxVariant, Actor::kuMeleeHitEffectParameter, 0xE1u);
    tolva_testblueprints::Set(rxVariant, Actor::kuMeleeHitMarkerParameter, 0xB1u);
    tolva_testblueprints::Set(rxVariant, Actor::kuMeleeHitBoneParameter, 7);
    Actor& rxLocal = MakeLocal(1000);
    Actor& rxVictim = MakeSoldier(1001, 100.0f);
    rxLocal.GetPropertyMembers().uMeleeType = 1;
    rxLocal.GetPropertyMembers().bSafeMelee = true;
    // The weapon guid is set directly, with no entity behind it; the recorder answers the marker
    // query for it.
    rxLocal.Test_SetMeleeAttachment(0x77u);
    m_xFlags.m_bSequenceData = true;
    struct Case
    {
        char const* szName;
        unsigned int uSequence;
        bool bRunning;
        bool bCamera;
        bool bScriptOnly;
        bool bMarker;
        unsigned int uPhases;
        bool bEffect;
    };
    // Camera and effect are decided separately. Without the running melee sequence neither
    // happens. With it, a camera elsewhere still leaves the effect, and a weapon without the
    // marker still leaves the camera phase.
    Case const axCases[] = {
        {"victim not in the melee sequence", kuInteractionSequence, true, true, false, true, 0, false},
        {"melee sequence not running", Actor::kuSequenceMelee, false, true, false, true, 0, false},
        {"camera elsewhere", Actor::kuSequenceMelee, true, false, false, true, 0, true},
        {"melee kill camera", Actor::kuSequenceMelee, true, true, false, true, 1, true},
        {"script only", Actor::kuSequenceMelee, true, false, true, true, 1, true},
        {"weapon without the marker", Actor::kuSequenceMelee, true, true, false, false, 1, false},
    };
    for (Case const& rxCase : axCases)
    {
        m_xFlags.m_uPhaseTriggers = 0;
        m_xFlags.m_axEffects.clear();
        m_xFlags.m_uSequence = rxCase.uSequence;
        m_xFlags.m_bRunning = rxCase.bRunning;
        m_xFlags.m_bCameraCurrent = rxCase.bCamera;
        m_xFlags.m_bMarker = rxCase.bMarker;
        // A static switch that outlives the row, so every row writes it. It is set to false again
        // before the prone part and stays that way for later tests.
        ZT_Melee_Kill_Camera::Test_SetRunScriptOnly(rxCase.bScriptOnly);
        rxLocal.HandleMeleeHit(rxVictim);
        EXPECT_EQ(rxCase.uPhases, m_xFlags.m_uPhaseTriggers) << rxCase.szName;
        ASSERT_EQ(rxCase.bEffect ? 1u : 0u, m_xFlags.m_axEffects.size()) << rxCase.szName;
        if (!rxCase.bEffect)
            continue;
        FlagRecorder::Effect const& rxEffect = m_xFlags.m_axEffects[0];
        EXPECT_EQ(1001u, rxEffect.uActor);
        EXPECT_EQ(0xE1u, rxEffect.uEffect);
        EXPECT_EQ(7, rxEffect.iBone);
        EXPECT_EQ(Tolva_Vector_3(1.0f, 2.0f, 3.0f), rxEffect.xPosition);
        // The marker's first column.
        EXPECT_EQ(Tolva_Vector_3(0.0f, 1.0f, 0.0f), rxEffect.xDirection);
    }
    // The marker is looked up on the attacker's melee weapon; without one,
    // no effect.
    ASSERT_FALSE(m_xFlags.m_axMarkerAsks.empty());
    // The last row had no marker, yet the query was made: attacker 1000, weapon 0x77, marker 0xB1.
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((std::vector<unsigned int>{1000u, 0x77u, 0xB1u}), m_xFlags.m_axMarkerAsks.back());
    m_xFlags.m_axEffects.clear();
    // The last row left this false. With the marker available again, the missing weapon alone
    // accounts for the missing effect.
    m_xFlags.m_bMarker = true;
    rxLocal.Test_SetMeleeAttachment(Actor::kuNoGuid);
    rxLocal.HandleMeleeHit(rxVictim);
    EXPECT_TRUE(m_xFlags.m_axEffects.empty());

    // Prone: the local player's camera only, whatever the victim plays.
    m_xFlags.m_uSequence = 0;
    m_xFlags.m_bCameraCurrent = true;
    ZT_Melee_Kill_Camera::Test_SetRunScriptOnly(false);
    m_xFlags.m_uPhaseTriggers = 0;
    rxLocal.GetPropertyMembers().uMeleeType = Actor::kuMeleeTypeProne;
    rxLocal.HandleMeleeHit(rxVictim);
    // The same prone blow from an actor that is not the local player; the phase count stays at the
    // 1 that the local player caused.
    Actor& rxAI = MakeSoldier(1002, 100.0f);
    rxAI.GetPropertyMembers().uMeleeType = Actor::kuMeleeTypeProne;
    rxAI.HandleMeleeHit(rxVictim);
    EXPECT_EQ(1u, m_xFlags.m_uPhaseTriggers);
    EXPECT_TRUE(m_xFlags.m_axEffects.empty());
}
// The default effect needs the victim's animation and a bone.
TEST_F(ZTClientActorAnimFlags, BoneRelativeEffectNeedsAnAnimationAndABone)
{
    // The base class itself and not a recorder, so these calls run its default implementations.
    ZT_ClientActor_AnimFlagNeighbours xDefault;
    Actor& rxVictim = MakeSoldier(1100, 100.0f);
    Tolva_Vector_3 const xAt(0.0f, 1.0f, 0.0f);
    EXPECT_FALSE(xDefault.AttachBoneRelativeEffect(rxVictim, 0xE1u, -1, xAt, Tolva_Vector_3(0.0f, 0.0f, 1.0f)));
    EXPECT_FALSE(xDefault.AttachBoneRelativeEffect(rxVictim, 0u, 0, xAt, Tolva_Vector_3(0.0f, 0.0f, 1.0f)));
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // No attachment with guid 0x77 exists in this test, so the default lookup has nothing to find.
    EXPECT_FALSE(xDefault.GetAttachmentMarkerLocation(rxVictim, 0x77u, 0xB1u, xPosition, xOrientation));
}
// Dead in a seat: the death plays as a fatal blow of 200 from no one at
// the actor's place.
TEST_F(ZTClientActorAnimFlags, DeathInASeatPlaysAsAFatalBlowWithoutAnAttacker)
{
    Actor& rxActor = MakeSoldier(1200, 0.0f);
    m_xDamage.m_bFlinch = true;
    // RagdollRecorder does not override this method, so the base implementation runs and reaches
    // the damage recorder through the neighbour pointer installed in SetUp.
    m_xRagdolls.PlayDeathAnimationInSeat(rxActor);
    ASSERT_EQ(1u, m_xDamage.m_axFlinches.size());
    EXPECT_TRUE(m_xDamage.m_abFatal[0]);
    EXPECT_EQ(200.0f, m_xDamage.m_axFlinches[0].fDamage);
    // 999 is not the guid of an actor made here.
    EXPECT_EQ(999u, m_xDamage.m_axFlinches[0].uSourceGuid);
    EXPECT_EQ(rxActor.GetCurrentPosition(), m_xDamage.m_axFlinches[0].xPosition);
    // The flinch was reported as handled, and the actor, although at 0 health, is not turned into
    // a ragdoll as well.
    EXPECT_FALSE(IsRagdoll(rxActor));
}
} // namespace zt_cliententity_actor_animflags_test
