/*
 * Sends hand-packed messages to client actors and checks three things: whether the actor's message
 * table decided the message, what it answered, and what changed on the actor or was asked of its
 * neighbours. One recorder serves three neighbour interfaces, so their calls land in a single
 * ordered log that a test compares as strings. The fixture installs the fakes before a test makes
 * its actors, and removes them once those actors are destroyed. Payloads are byte vectors filled
 * by offset, so the offsets written in a test are the message layout it relies on. Tests that
 * alter process-wide state, such as settings, the local player or the item store, put it back at
 * their own end.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_CorpseSearch.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DefuseHandler.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zt_cliententity_actor_messages_test
{
typedef ZT_ClientEntity_Actor Actor;

// Layer sequences and ragdolls as the message table asks for them.
class Recorder : public ZT_ClientActor_FrameNeighbours, public ZT_ClientActor_MessageNeighbours, public ZT_ClientActor_Neighbours
{
public:
    // The logging overrides write a word, then guids and arguments in decimal. Comparing the whole
    // vector therefore checks the calls, their order, their count and their arguments at once. The
    // expected strings in the tests spell out the same format, so a change of wording here has to
    // be made there too.
    void PrepareFocusInformation(ZT_ClientEntity_Actor& rxActor) override { m_axCalls.push_back("focus " + std::to_string(rxActor.GetGuid())); }
    // The return value says whether the actor has a layer handler. The hash is filled in either
    // way, so a test that sets m_uRunning must also set m_bLayer before the start-sequence filter
    // takes notice of it.
    bool GetActiveSequence(ZT_ClientEntity_Actor const&, unsigned int& ruHash, bool& rbValid) override
    {
        ruHash = m_uRunning;
        rbValid = true;
        return m_bLayer;
    }
    // Kept apart from m_bLayer so that a test can claim a running context sequence without a
    // layer, or a layer that is busy with another sequence.
    bool IsContextSequenceInProgress(ZT_ClientEntity_Actor const&) override { return m_bContext; }
    bool UpdateRunningSequence(ZT_ClientEntity_Actor& rxActor, Tolva_AnimLayer_SequenceData_Base& rxData) override
    {
        // The number logged is the type of the data object parsed from the payload, not the
        // payload's raw byte. "update 9951 2" thus shows that the bytes were turned into type 2
        // data and that they reached actor 9951.
        m_axCalls.push_back("update " + std::to_string(rxActor.GetGuid()) + " " + std::to_string(rxData.GetType()));
        return true;
    }
    void KeepPendingSequenceData(ZT_ClientEntity_Actor&, Tolva_AnimLayer_SequenceData_Base const& rxData) override
    {
        m_axCalls.push_back("pending " + std::to_string(rxData.GetType()));
    }
    void RequestCancelSequence(ZT_ClientEntity_Actor& rxActor) override { m_axCalls.push_back("cancel " + std::to_string(rxActor.GetGuid())); }
    // A hash of 0 means that no sequence is waiting. The hash is still written in that case, so
    // the return value is what tells the two apart.
    bool GetWaitingSequence(ZT_ClientEntity_Actor const&, unsigned int& ruHash) override
    {
        ruHash = m_uWaiting;
        return m_uWaiting != 0;
    }
    bool GetRunningSequenceStartTime(ZT_ClientEntity_Actor const&, float& rfTime) override
    {
        // The start-sequence filter measures a running sequence's age from this time to the
        // message's own time, which is why a test can set both and needs no clock.
        rfTime = m_fStarted;
        return true;
    }
    void StartContextSequence(ZT_ClientEntity_Actor& rxActor, unsigned int uSequence, unsigned int uPartner) override
    {
        m_axCalls.push_back("sequence " + std::to_string(rxActor.GetGuid()) + " " + std::to_string(uSequence) + " " + std::to_string(uPartner));
    }
    // Stored rather than logged, so the corpse-search test can expect exactly one logged call and
    // still check the counter. The starting value of -1 differs from both counters that test
    // expects, 10000 at the start and 10 at the end.
    void SetRagdollSleepCounter(ZT_ClientEntity_Actor&, int iCounter) override { m_iSleep = iCounter; }
    // Logs the two guids and ignores the payload. Where the victim stands and faces is therefore
    // not covered through this recorder, only that the response reached both actors in the order
    // attacker, victim.
    void StartMeleeSequences(ZT_ClientEntity_Actor& rxAttacker, ZT_ClientEntity_Actor& rxVictim, unsigned char const*) override
    {
        m_axCalls.push_back("melee " + std::to_string(rxAttacker.GetGuid()) + " " + std::to_string(rxVictim.GetGuid()));
    }
    // The order in the string is new stance, old stance, descriptor, kind. A change from 2 to 1
    // begins with "stance 1 2".
    void ApplyStancePhysics(ZT_ClientEntity_Actor&, unsigned int uNew, unsigned int uOld, unsigned int uDescriptor, unsigned int uKind) override
    {
        m_axCalls.push_back("stance " + std::to_string(uNew) + " " + std::to_string(uOld) + " " + std::to_string(uDescriptor) + " " +
                            std::to_string(uKind));
    }
    bool CanProneIncapacitated(ZT_ClientEntity_Actor const&) override { return m_bProneIncapacitated; }
    void ShowRelocationNotification(ZT_ClientEntity_Actor&, unsigned short usMessage, unsigned int uKind, unsigned int uValue) override
    {
        m_axCalls.push_back("relocation " + std::to_string(usMessage) + " " + std::to_string(uKind) + " " + std::to_string(uValue));
    }
    void RegisterNearMiss(ZT_ClientEntity_Actor&, Tolva_Vector_3 const&) override { m_axCalls.push_back("near miss"); }
    // A null position means that the sound plays without a place. The " at" suffix is the one
    // trace of it in the log, so "sound 77" proves that a bad position was left out and not passed
    // on.
    void PlaySoundAt(ZT_ClientEntity_Actor&, unsigned int uSound, Tolva_Vector_3 const* pxAt) override
    {
        m_axCalls.push_back("sound " + std::to_string(uSound) + (pxAt ? " at" : ""));
    }
    void DetachCarrierAttachment(ZT_ClientEntity_Actor& rxCarrier, unsigned int uAttachment) override
    {
        m_axCalls.push_back("carrier detach " + std::to_string(rxCarrier.GetGuid()) + " " + std::to_string(uAttachment));
    }
    void StopHUDAction(ZT_ClientEntity_Actor&, unsigned int uAction) override { m_axCalls.push_back("hud stop " + std::to_string(uAction)); }
    void DetachCarriedBody(ZT_ClientEntity_Actor&, ZT_ClientEntity_Actor& rxBody) override
    {
        m_axCalls.push_back("detach " + std::to_string(rxBody.GetGuid()));
    }
    // Says yes for each slot, so when slot 3 is ignored the refusal comes from the actor and not
    // from this answer.
    bool SlotHoldsUniqueItem(ZT_ClientEntity_Actor const&, unsigned int) override { return true; }
    void SelectSlot(ZT_ClientEntity_Actor&, unsigned int uSlot) override { m_axCalls.push_back("slot " + std::to_string(uSlot)); }
    // Ragdoll state lives in a set of guids that MakeRagdoll adds to. A test can put a guid there
    // beforehand, or look there afterwards to see that the actor under test was turned into a
    // ragdoll. Neither call is logged.
    bool IsRagdoll(ZT_ClientEntity_Actor const& rxActor) override { return m_auRagdolls.count(rxActor.GetGuid()) != 0; }
    void MakeRagdoll(ZT_ClientEntity_Actor& rxActor) override { m_auRagdolls.insert(rxActor.GetGuid()); }
    // Pickups, collectibles and the equipment's answers.
    bool FindClientPickup(unsigned int uGuid, ZT_PickupCandidate& rxOut) override
    {
        // A guid that is not in the map gives false and leaves rxOut untouched, which is how a
        // test plays a grant for an unknown pickup.
        auto const it = m_xPickups.find(uGuid);
        if (it == m_xPickups.end())
            return false;
        rxOut = it->second;
        return true;
    }
    void TellFlagPickedUp(ZT_ClientEntity_Actor&, unsigned int uPickup) override { m_axCalls.push_back("flag told " + std::to_string(uPickup)); }
    void ClearPickupAvailability(unsigned int uPickup) override { m_axCalls.push_back("unavailable " + std::to_string(uPickup)); }
    void GiveWeapon(ZT_ClientEntity_Actor&, unsigned int uType, unsigned int uSlot, unsigned int uCount) override
    {
        m_axCalls.push_back("weapon " + std::to_string(uType) + " " + std::to_string(uSlot) + " " + std::to_string(uCount));
    }
    void GiveItem(ZT_ClientEntity_Actor&, unsigned int uItem, unsigned int uQuantity) override
    {
        // Records the gift without putting anything in the inventory. In the pickup test the
        // quantity held stays at 25 after an ammunition grant, and the later cases count on that.
        m_axCalls.push_back("give " + std::to_string(uItem) + " " + std::to_string(uQuantity));
    }
    void ShowPickupNotice(ZT_ClientEntity_Actor&, unsigned int uNotice, unsigned int uItem, unsigned int uQuantity) override
    {
        m_axCalls.push_back("notice " + std::to_string(uNotice) + " " + std::to_string(uItem) + " " + std::to_string(uQuantity));
    }
    bool AttachCameraToFlagZone(ZT_ClientEntity_Actor&, unsigned int uTeam) override
    {
        // The attempt is logged before the answer is given, so the log holds it even when
        // m_bFlagZone is false and the actor has to fall back to another camera.
        m_axCalls.push_back("flag zone " + std::to_string(uTeam));
        return m_bFlagZone;
    }
    void AttachFlag(ZT_ClientEntity_Actor& rxActor) override { m_axCalls.push_back("attach flag " + std::to_string(rxActor.GetGuid())); }
    // A catalogue with one entry, type 0 with identifier 4. Any other pair gives 0, which stands
    // for a collectible that is not in the catalogue.
    unsigned int FindCollectibleBlueprint(unsigned int uType, int iId) override { return uType == 0 && iId == 4 ? kuCollectibleBlueprint : 0u; }
    void NewCollectiblesFound(unsigned int uCollectible, unsigned int uType, unsigned int uLevel) override
    {
        m_axCalls.push_back("new collectibles " + std::to_string(uCollectible) + " " + std::to_string(uType) + " " + std::to_string(uLevel));
    }
    void QueueCollectibleNotification(unsigned int uType, int iId) override
    {
        m_axCalls.push_back("collectible " + std::to_string(uType) + " " + std::to_string(iId));
    }
    bool AreNotificationsSuppressed() override { return m_bSuppressed; }
    void QueueNotification(unsigned int uNotification) override { m_axCalls.push_back("notify " + std::to_string(uNotification)); }
    void SetEquipmentIdle(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("idle"); }
    void CancelEquipmentUse(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("cancel use"); }
    void PassAnimationMessage(ZT_ClientEntity_Actor&, Tolva_Message const*) override { m_axCalls.push_back("animation message"); }
    // A fixed slot, so a swap back from binoculars shows up as "slot 2".
    unsigned int GetLastOnHandSlot(ZT_ClientEntity_Actor const&) override { return 2; }
    static constexpr unsigned int kuCollectibleBlueprint = 0x501u;
    // Keyed by pickup guid and filled by the test. Entries stay until the recorder is destroyed,
    // so a later message in the same test can name a pickup that was added earlier.
    std::map<unsigned int, ZT_PickupCandidate> m_xPickups;
    bool m_bFlagZone = false;
    bool m_bSuppressed = false;

    // False makes the actor look as if it had no layer handler, in which case a sequence start
    // goes on to the base.
    bool m_bLayer = false;
    bool m_bContext = false;
    bool m_bProneIncapacitated = false;
    unsigned int m_uRunning = 0;
    unsigned int m_uWaiting = 0;
    float m_fStarted = 0.0f;
    int m_iSleep = -1;
    // Grows through the whole test. Clear it before the step under test, or the setup's own calls,
    // such as the two sequences of a body pick-up, will be part of the comparison.
    std::vector<std::string> m_axCalls;
    std::set<unsigned int> m_auRagdolls;
};

// Lets each actor become a ragdoll, and keeps tutorial requests and statistics in vectors of their
// own. The recorder's call log stays free of them, and a test can check "nothing counted" on its
// own.
class RagdollAllowed : public ZT_ClientActor_DamageNeighbours
{
public:
    bool CanRagdoll(ZT_ClientEntity_Actor const&) override { return true; }
    void RequestEnemyTutorial(int iType) override { m_aiTutorials.push_back(iType); }
    void CountStatisticsEvent(unsigned int uEvent) override { m_auStatistics.push_back(uEvent); }
    std::vector<int> m_aiTutorials;
    std::vector<unsigned int> m_auStatistics;
};

// The fakes are members, so the raw pointers handed to the neighbour interfaces stay valid for as
// long as the fixture lives. Tests reach actors through Make and Send and read the results from
// m_xRecorder and m_xDamage.
class ZTClientActorMessages : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        // One recorder object is installed under all three interfaces. That is what puts calls
        // from different interfaces in one log with their relative order kept.
        ZT_ClientActor_FrameNeighbours::Set(&m_xRecorder);
        ZT_ClientActor_MessageNeighbours::Set(&m_xRecorder);
        ZT_ClientActor_Neighbours::Set(&m_xRecorder);
        ZT_ClientActor_DamageNeighbours::Set(&m_xDamage);
    }
    void TearDown() override
    {
        // The actors go first, while the fakes they may call are still installed and before the
        // base fixture takes down the server and physics they were made in. Keep this order when
        // adding members.
        m_axActors.clear();
        ZT_ClientActor_DamageNeighbours::Set(nullptr);
        ZT_ClientActor_Neighbours::Set(nullptr);
        ZT_ClientActor_MessageNeighbours::Set(nullptr);
        ZT_ClientActor_FrameNeighbours::Set(nullptr);
        // Some tests set the server time by hand. Resetting the timers keeps that time from
        // leaking into the next test.
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    Actor& Make(unsigned int uGuid)
    {
        // The fixture owns the actor. The vector holds pointers, so a reference returned here
        // stays valid when later calls make the vector grow. Guids have to differ within a test,
        // since messages and links between actors name them by guid.
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        m_axActors.back()->InitialiseHealth(100.0f);
        return *m_axActors.back();
    }
    // Whether the table decided, and its answer.
    struct Outcome
    {
        // False means that the message is left for the base class. The answer beside it can be
        // true even then, as the ragdoll test shows, so check both and do not read one from the
        // other.
        bool bDecided;
        bool bResult;
    };
    // Builds the message on the stack and hands it straight to HandleActorMessage. A message the
    // table leaves undecided is therefore not carried on to the base here; a test that wants the
    // full path has to call HandleMessage itself.
    static Outcome Send(Actor& rxActor, unsigned short usID, std::vector<unsigned char> const& aucPayload, float fTime = 0.0f)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        // An empty vector becomes a null pointer with size 0, so passing {} tests a message
        // without a payload. The cast just fits the message's non-const pointer; the bytes belong
        // to the caller and have to outlive the call.
        xMessage.pData = aucPayload.empty() ? nullptr : const_cast<unsigned char*>(aucPayload.data());
        xMessage.uDataSize = static_cast<unsigned int>(aucPayload.size());
        xMessage.fTime = fTime;
        xMessage.uEntityGuid = xMessage.uTargetGuid = rxActor.GetGuid();
        bool bResult = false;
        bool const bDecided = rxActor.HandleActorMessage(&xMessage, bResult);
        return {bDecided, bResult};
    }
    static void Put(std::vector<unsigned char>& raucTo, unsigned int uOffset, unsigned int uValue)
    {
        // Grows the vector as needed and never shrinks it. New bytes are zero, so gaps read as 0:
        // writing at offset 0 and then at offset 12 gives 16 bytes with bytes 4 to 11 zero. To
        // test a payload that is too short, cut the vector after the last Put.
        if (raucTo.size() < uOffset + 4)
            raucTo.resize(uOffset + 4);
        std::memcpy(raucTo.data() + uOffset, &uValue, 4);
    }
    static void PutFloat(std::vector<unsigned char>& raucTo, unsigned int uOffset, float fValue)
    {
        unsigned int u = 0;
        // Copies the bits and not the value, so a NaN arrives in the payload as a NaN.
        std::memcpy(&u, &fValue, 4);
        Put(raucTo, uOffset, u);
    }
    Recorder m_xRecorder;
    RagdollAllowed m_xDamage;
    std::vector<std::unique_ptr<Actor>> m_axActors;
};

// A ragdoll takes only three moves (they go on to the base); an upright
// actor passes every move on and keeps the data word of 0xF12BF754.
TEST_F(ZTClientActorMessages, RagdollsDropEveryMoveButThree)
{
    Actor& rxUpright = Make(9100);
    Actor& rxRagdoll = Make(9101);
    // Marks the second actor as a ragdoll before any message is sent. The two actors then differ
    // in this one respect and get the same bytes.
    m_xRecorder.m_auRagdolls.insert(9101);
    struct Case
    {
        unsigned int uMove;
        bool bRagdollDrops;
    };
    for (Case const& c : {Case{Actor::kuMoveRagdollKeepA, false}, Case{Actor::kuMoveRagdollKeepB, false}, Case{Actor::kuMoveRagdollKeepC, false},
                          Case{Actor::kuMoveWithData, true}, Case{0x12345678u, true}, Case{0u, true}})
    {
        std::vector<unsigned char> aucMove;
        Put(aucMove, 0, c.uMove);
        // The data word sits at offset 12, behind the move's identifier at offset 0, which makes
        // the payload 16 bytes long.
        Put(aucMove, 12, 0xABCDu);
        SCOPED_TRACE(c.uMove);
        Outcome const xRagdoll = Send(rxRagdoll, 199, aucMove);
        EXPECT_EQ(c.bRagdollDrops, xRagdoll.bDecided);
        // The answer is true in both outcomes: for the moves that are dropped and for the three
        // that go on to the base.
        EXPECT_TRUE(xRagdoll.bResult);
        EXPECT_FALSE(Send(rxUpright, 199, aucMove).bDecided);
    }
    // 999 is what the ragdoll shows while no data word has been kept. It was sent the move that
    // carries data as well, so this proves that a dropped move does not leave its word behind.
    EXPECT_EQ(999u, rxRagdoll.GetCurrentMoveData());
    EXPECT_EQ(0xABCDu, rxUpright.GetCurrentMoveData());
    // A move start without its identifier is consumed.
    Outcome const xShort = Send(rxUpright, 199, {1, 2, 3});
    EXPECT_TRUE(xShort.bDecided && xShort.bResult);
}

// The start-sequence filter: the special start times, the melee sequence
// holding the layer, a waiting layer letting three sequences through, and
// the old remote sequence cancelled after 0.4 s.
TEST_F(ZTClientActorMessages, StartSequenceFilter)
{
    Actor& rxActor = Make(9200);   // a remote player's actor: not locally controlled
    rxActor.SetRoleFlag(Actor::kuRolePlayer, true);
    std::vector<unsigned char> aucStart;
    // The two special hashes store the message's time in slots 0 and 1. This happens even without
    // a layer handler, before the message goes on to the base.
    Put(aucStart, 0, 0xF9CB93D7u);
    EXPECT_FALSE(Send(rxActor, 230, aucStart, 3.5f).bDecided);   // no layer handler: to the base
    EXPECT_EQ(3.5f, rxActor.GetSpecialSequenceStart(0));
    Put(aucStart, 0, 0x6E772C60u);
    Send(rxActor, 230, aucStart, 4.0f);
    EXPECT_EQ(4.0f, rxActor.GetSpecialSequenceStart(1));

    // From here on the actor has a layer. With the melee sequence running, the start still in
    // aucStart is consumed and does not reach the base.
    m_xRecorder.m_bLayer = true;
    m_xRecorder.m_uRunning = Actor::kuSequenceMelee;
    EXPECT_TRUE(Send(rxActor, 230, aucStart).bDecided);

    m_xRecorder.m_uRunning = 0x1111u;
    // The running sequence is now an ordinary one and another is waiting. The first row below is
    // the waiting sequence itself; the last is an ordinary hash, and it is the one consumed.
    m_xRecorder.m_uWaiting = 0x7A2A822Fu;
    struct Case
    {
        unsigned int uSequence;
        bool bPasses;
    };
    for (Case const& c : {Case{0x7A2A822Fu, true}, Case{0x9A86A7D9u, true}, Case{0xCB25C31Fu, true}, Case{0x2222u, false}})
    {
        Put(aucStart, 0, c.uSequence);
        EXPECT_EQ(!c.bPasses, Send(rxActor, 230, aucStart).bDecided) << c.uSequence;
    }
    m_xRecorder.m_uWaiting = 0;
    Put(aucStart, 0, 0xCA1FAB77u);
    // The running sequence began at 10.0. A start at 10.4 is just under 0.4 s later in float
    // arithmetic, so nothing is cancelled; at 10.5 the age is 0.5 s and the old sequence is
    // cancelled. The new start passes to the base both times, since cancelling is a side effect
    // and not a refusal.
    m_xRecorder.m_fStarted = 10.0f;
    m_xRecorder.m_axCalls.clear();
    EXPECT_FALSE(Send(rxActor, 230, aucStart, 10.4f).bDecided);
    EXPECT_TRUE(m_xRecorder.m_axCalls.empty());
    EXPECT_FALSE(Send(rxActor, 230, aucStart, 10.5f).bDecided);
    EXPECT_EQ(std::vector<std::string>{"cancel 9200"}, m_xRecorder.m_axCalls);
}

// Another actor's corpse-search sequence started with object-interaction
// data of the defuse kind marks it defusing; any other data, sequence or a
// start without data marks nothing; the defuse state's clearing clears it.
TEST_F(ZTClientActorMessages, ADefuseKindInteractionStartMarksTheActorDefusing)
{
    // The project's own sequence data types are created through this process-wide pointer, so it
    // has to be set before a payload with object-interaction data is read. The last line of the
    // test clears it for the tests that follow.
    Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = &ZT_Animation_Layer_SequenceManager::CreateSequenceData;
    auto Data = [](Tolva_AnimLayer_SequenceData_Base const& rxData) {
        // The stream dies with the lambda, so the bytes are copied out. The length comes from the
        // write position, not from the 64 bytes the stream starts with.
        Tolva_Chunk_Memory_Stream xOut(64u);
        Tolva_Animation_Layer_System::WriteSequenceDataToStream(rxData, xOut);
        auto const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
        return std::vector<unsigned char>(puc, puc + xOut.GetPosition());
    };
    auto Start = [](unsigned int uSequence, std::vector<unsigned char> const& aucData) {
        // The payload borrows aucData by pointer until WriteStartSequence has run, so the vector
        // has to live through the call. An empty vector is passed as null with length 0, which is
        // a start without data.
        Tolva_AnimLayer_StartSequencePayload xStart;
        xStart.m_uSequenceHash = uSequence;
        xStart.m_puData = aucData.empty() ? nullptr : aucData.data();
        xStart.m_uDataLength = static_cast<unsigned int>(aucData.size());
        return Tolva_AnimLayer_Messages::WriteStartSequence(xStart);
    };
    ZT_AnimLayer_SequenceData_ObjectInteract xDefuse;
    xDefuse.m_iInteractionKind = Actor::kiInteractDefuse;
    xDefuse.m_uObjectGuid = 9310;
    // Copied from the defuse data and then changed in its kind alone, so the kind is what
    // separates the first two rows of the table.
    ZT_AnimLayer_SequenceData_ObjectInteract xOther = xDefuse;
    xOther.m_iInteractionKind = 2;
    std::vector<unsigned char> const aucDefuse = Data(xDefuse);
    std::vector<unsigned char> aucCut = aucDefuse;
    // Removes the last byte of the sequence data. Start writes the shortened length, so the outer
    // message stays consistent and it is the inner data that ends too early.
    aucCut.pop_back();
    struct Case
    {
        char const* pszWhat;
        unsigned int uSequence;
        std::vector<unsigned char> aucData;
        bool bDefusing;
    };
    // Each row after the first departs from the defuse start in one respect: the kind, the type of
    // data, the sequence, the presence of data or its length. A row that fails therefore points at
    // the check concerned.
    Case const axCases[] = {
        {"defuse interaction", Actor::kuSequenceCorpseSearch, aucDefuse, true},
        {"another interaction", Actor::kuSequenceCorpseSearch, Data(xOther), false},
        {"a context sequence", Actor::kuSequenceCorpseSearch, Data(ZT_AnimLayer_SequenceData_ContextSequence()), false},
        {"another sequence", 0x2222u, aucDefuse, false},
        {"no data", Actor::kuSequenceCorpseSearch, {}, false},
        {"data cut short", Actor::kuSequenceCorpseSearch, aucCut, false},
    };
    unsigned int uGuid = 9300;
    for (Case const& c : axCases)
    {
        // A fresh actor for each row, because the mark set by the first row would otherwise still
        // be there for the rows that expect none.
        Actor& rxActor = Make(uGuid++);
        Send(rxActor, 230, Start(c.uSequence, c.aucData));
        EXPECT_EQ(c.bDefusing, rxActor.IsDefusing()) << c.pszWhat;
    }
    Actor& rxActor = Make(9310);
    // Works on the actor it was built with. Setting the bytes and then clearing the interact state
    // has to reset both the defusing mark and the completion flag, so both are checked afterwards.
    ZT_ClientActor_DefuseNeighbours xDefuseState(rxActor);
    xDefuseState.SetDefusingBytes(9310, true, true);
    EXPECT_TRUE(rxActor.IsDefusing());
    xDefuseState.ClearInteractState(9310);
    EXPECT_FALSE(rxActor.IsDefusing());
    EXPECT_FALSE(rxActor.GetPropertyMembers().bDefuseCompletion);
    Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = nullptr;
}

// The frame holds the body's own movement while a melee request waits for
// its answer (without layers no melee sequence plays).
TEST_F(ZTClientActorMessages, AWaitingMeleeRequestCountsAsMelee)
{
    Actor& rxActor = Make(9320);
    // Get returns the recorder, but the recorder does not override this query, so the answer
    // tested is the interface's own built-in one.
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    EXPECT_FALSE(rxFrame.IsMeleeRequestedOrActive(rxActor));
    rxActor.SetMeleeRequestPending(true);
    EXPECT_TRUE(rxFrame.IsMeleeRequestedOrActive(rxActor));
    rxActor.SetMeleeRequestPending(false);
    EXPECT_FALSE(rxFrame.IsMeleeRequestedOrActive(rxActor));
}

// Force state: stance 4 keeps the stance, a valid stance is taken; slots
// 0 to 2 holding a unique item go on hand, slot 3 is ignored, and a carrier
// keeps its slot; the flag byte becomes role flag 14.
TEST_F(ZTClientActorMessages, ForceStateStanceAndSlots)
{
    struct Case
    {
        unsigned int uSlot, uStance;
        unsigned char ucStanceValid;
        bool bCarrier;
        unsigned int uStanceAfter;
        bool bSlotTaken;
    };
    unsigned int uGuid = 9300;
    // Stance 2 is where a new actor starts. Row one names stance 4 and keeps 2; row two takes
    // stance 0 and slot 2; row three has its valid byte at 0, so stance 1 is not taken, and slot 3
    // is ignored; row four carries a body, so it takes stance 1 but keeps its slot.
    for (Case const& c : {Case{0, 4, 1, false, 2, true}, Case{2, 0, 1, false, 0, true}, Case{3, 1, 0, false, 2, false}, Case{1, 1, 1, true, 1, false}})
    {
        Actor& rxActor = Make(uGuid++);
        rxActor.SetStateFlags(c.bCarrier ? Actor::kuStateCarryingBody : 0u);
        // The layout is 13 bytes: the slot at 0, the stance at 4, the stance's valid byte at 9 and
        // the flag byte at 12.
        std::vector<unsigned char> aucForce(13, 0);
        Put(aucForce, 0, c.uSlot);
        Put(aucForce, 4, c.uStance);
        aucForce[9] = c.ucStanceValid;
        aucForce[12] = 1;
        m_xRecorder.m_axCalls.clear();
        Outcome const x = Send(rxActor, 0x800D, aucForce);
        SCOPED_TRACE(c.uSlot);
        EXPECT_TRUE(x.bDecided && x.bResult);
        EXPECT_EQ(c.uStanceAfter, rxActor.GetStance());
        // Any logged call counts as the slot being taken. This works because a stance change logs
        // nothing for these actors: the carrier row goes from stance 2 to 1 and still expects an
        // empty log.
        EXPECT_EQ(c.bSlotTaken, !m_xRecorder.m_axCalls.empty());
        EXPECT_TRUE(rxActor.GetRoleFlags() & Actor::kuRoleForceStateFlag);
    }
    // One byte short: nothing.
    Actor& rxShort = Make(uGuid);
    // Twelve bytes lack just the flag byte. The stance in them is marked valid and differs from
    // the current one, so an actor still at stance 2 shows that the message was refused whole and
    // not applied in part.
    std::vector<unsigned char> aucShort(12, 0);
    Put(aucShort, 4, 0);
    aucShort[9] = 1;
    Send(rxShort, 0x800D, aucShort);
    EXPECT_EQ(2u, rxShort.GetStance());
}

// A corpse-search start for a corpse another player searched resets that
// search and ends the local player's search indication; the end of a
// search that emptied the corpse clears its reveal value.
TEST_F(ZTClientActorMessages, CorpseSearchStartAndEnd)
{
    Actor& rxCorpse = Make(9400);
    Actor& rxNew = Make(9401);
    Actor& rxOld = Make(9402);
    rxOld.SetLocalPlayer(true);
    rxOld.SetRoleFlag(Actor::kuRolePlayer, true);
    // Sets the old searcher's side of the link: its target, its progress and, below, its interact
    // state. The test does not set a searcher on the corpse itself.
    rxOld.SetCorpseSearchTarget(9400, 0.3f);
    rxOld.SetInteractState(2);
    // The start goes to the corpse and names the new searcher at 0, with the progress at 8 and the
    // corpse's reveal value at 12. Bytes 4 to 7 stay zero.
    std::vector<unsigned char> aucStart;
    Put(aucStart, 0, 9401);
    PutFloat(aucStart, 8, 0.25f);
    PutFloat(aucStart, 12, 0.75f);
    EXPECT_TRUE(Send(rxCorpse, 0x80DA, aucStart).bResult);
    EXPECT_EQ(9401u, rxCorpse.GetSearcherGuid());
    EXPECT_EQ(0.75f, rxCorpse.GetCorpseRevealValue());
    // The corpse's body is given a long sleep count for the time it is searched; the end of the
    // search brings the count down to 10.
    EXPECT_EQ(10000, m_xRecorder.m_iSleep);
    EXPECT_EQ(2u, rxNew.GetInteractState());
    EXPECT_EQ(9400u, rxNew.GetCorpseSearchTarget());
    EXPECT_EQ(0.25f, rxNew.GetSearchProgress());
    EXPECT_EQ(0u, rxOld.GetInteractState());
    EXPECT_EQ(999u, rxOld.GetCorpseSearchTarget());
    EXPECT_EQ(std::vector<std::string>{"hud stop 9"}, m_xRecorder.m_axCalls);

    // Non-finite values are refused whole.
    std::vector<unsigned char> aucBad = aucStart;
    PutFloat(aucBad, 8, NAN);
    // Names a different searcher next to the NaN progress. If the values were checked after the
    // searcher had been stored, the corpse would now name 9402.
    Put(aucBad, 0, 9402);
    Send(rxCorpse, 0x80DA, aucBad);
    EXPECT_EQ(9401u, rxCorpse.GetSearcherGuid());

    // Set here so that the end of the search has something to clear; the emptied corpse loses this
    // role and gains the searched one.
    rxCorpse.SetRoleFlag(Actor::kuRoleHighPriorityCorpse, true);
    // The searcher's end: emptied byte, event byte, progress at 6, reveal at 10.
    std::vector<unsigned char> aucEnd(14, 0);
    Put(aucEnd, 0, 9401);
    aucEnd[4] = 1;
    PutFloat(aucEnd, 6, 1.0f);
    PutFloat(aucEnd, 10, 0.5f);
    // Thirteen of the 14 bytes. The searcher stays linked, so a short end message does not end the
    // search.
    Send(rxCorpse, 0x80CC, std::vector<unsigned char>(aucEnd.begin(), aucEnd.end() - 1));
    EXPECT_EQ(9401u, rxCorpse.GetSearcherGuid());
    Send(rxCorpse, 0x80CC, aucEnd);
    EXPECT_EQ(999u, rxCorpse.GetSearcherGuid());
    // The message carried a reveal value of 0.5, but its emptied byte is set, and that wins: the
    // value becomes 0.
    EXPECT_EQ(0.0f, rxCorpse.GetCorpseRevealValue());
    EXPECT_FALSE(rxCorpse.GetRoleFlags() & Actor::kuRoleHighPriorityCorpse);
    EXPECT_TRUE(rxCorpse.GetRoleFlags() & Actor::kuRoleCorpseSearched);
    EXPECT_EQ(1.0f, rxNew.GetSearchProgress());
    EXPECT_EQ(999u, rxNew.GetCorpseSearchTarget());
    EXPECT_EQ(10, m_xRecorder.m_iSleep);
}

// Corpse items: read by the copy that asked for them, at most 20 entries,
// each in the payload; a damaged reply keeps what was there and ends the
// request (it may be asked again); a reply nobody asked for is left alone.
TEST_F(ZTClientActorMessages, CorpseItemsAreReadWhenAskedForAndBounded)
{
    Actor& rxCorpse = Make(9500);
    // Builds a reply that can lie about itself: uCount is what the header claims, uEntries is how
    // many entries are really there, and uCut is how many bytes are missing at the end. Byte 0 is
    // set to 1, the count is at 1, 12-byte entries start at 5 and a closing word follows. An
    // honest reply with 2 entries has 5 + 24 + 4 = 33 bytes.
    auto const items = [&](unsigned int uCount, unsigned int uEntries, unsigned int uCut) {
        std::vector<unsigned char> auc(5, 0);
        auc[0] = 1;
        Put(auc, 1, uCount);
        for (unsigned int u = 0; u < uEntries; ++u)
        {
            Put(auc, 5 + 12 * u, 0x100u + u);
            PutFloat(auc, 9 + 12 * u, 2.0f);
            Put(auc, 13 + 12 * u, 3);
        }
        Put(auc, 5 + 12 * uEntries, 999);
        auc.resize(auc.size() - uCut);
        return auc;
    };
    // A complete reply, but nobody has asked, so neither the items nor the generated mark change.
    Send(rxCorpse, 0x812E, items(2, 2, 0));
    EXPECT_EQ(0u, rxCorpse.GetCarriedCorpseItemCount());
    EXPECT_FALSE(rxCorpse.AreCorpseItemsGenerated());
    struct Case
    {
        unsigned int uCount, uEntries, uCut, uKept;
    };
    // The first row stores 2 items and the rows after it have to leave those 2 in place. A count
    // of 3 would need 45 bytes where 33 are there; cuts of 1 and 4 damage the closing word; 21
    // entries are all present but exceed the limit; the largest count has one entry behind it. The
    // last row is exactly at the limit of 20 and is taken.
    for (Case const& c : {Case{2, 2, 0, 2}, Case{3, 2, 0, 2}, Case{2, 2, 1, 2}, Case{2, 2, 4, 2}, Case{21, 21, 0, 2}, Case{0xFFFFFFFFu, 1, 0, 2},
                          Case{20, 20, 0, 20}})
    {
        rxCorpse.SetCorpseItemsRequested(true);
        Send(rxCorpse, 0x812E, items(c.uCount, c.uEntries, c.uCut));
        EXPECT_EQ(c.uKept, rxCorpse.GetCarriedCorpseItemCount()) << c.uCount << " " << c.uCut;
        // A good reply with one item, sent right after. If the request were still open, even
        // following a damaged reply, the count would drop to 1.
        Send(rxCorpse, 0x812E, items(1, 1, 0));   // no longer asked for
        EXPECT_EQ(c.uKept, rxCorpse.GetCarriedCorpseItemCount()) << c.uCount << " " << c.uCut;
    }
    // The last entry of the full reply: entry 19 was written with hash 0x100 + 19 = 0x113.
    EXPECT_EQ(0x113u, rxCorpse.GetCarriedCorpseItem(19).uItemHash);
    EXPECT_TRUE(rxCorpse.AreCorpseItemsGenerated());
    // The body's search record asking counts as asking.
    rxCorpse.GetCorpseSearchRecord().bItemsRequested = true;
    Send(rxCorpse, 0x812E, items(1, 1, 0));
    EXPECT_EQ(1u, rxCorpse.GetCarriedCorpseItemCount());
    EXPECT_FALSE(rxCorpse.GetCorpseSearchRecord().bItemsRequested);
}

// A melee response links attacker and victim and starts both; its end
// without a payload answers false and changes nothing, with one it clears
// both links and the camera state.
TEST_F(ZTClientActorMessages, MeleeResponseAndEnd)
{
    Actor& rxAttacker = Make(9600);
    Actor& rxVictim = Make(9601);
    rxAttacker.SetMeleeRequestPending(true);
    // Victim guid at 0, melee type at 32 and the flag byte at 36, 37 bytes in all. Place and
    // direction stay zero, which does not matter here since the recorder logs only the guids.
    std::vector<unsigned char> aucResponse(37, 0);
    Put(aucResponse, 0, 9601);
    Put(aucResponse, 32, 3);
    aucResponse[36] = 1;
    EXPECT_TRUE(Send(rxAttacker, 0x811E, aucResponse).bResult);
    EXPECT_EQ(9601u, rxAttacker.GetMeleeTarget());
    EXPECT_EQ(9600u, rxVictim.GetMeleeAttacker());
    EXPECT_EQ(1, rxAttacker.GetMeleeCameraState());
    EXPECT_EQ(1, rxVictim.GetMeleeCameraState());
    EXPECT_FALSE(rxAttacker.IsMeleeRequestPending());
    EXPECT_EQ(std::vector<std::string>{"melee 9600 9601"}, m_xRecorder.m_axCalls);
    // The next message has no payload and needs none; it moves the attacker's camera state from 1
    // to 2.
    Send(rxAttacker, 0x811F, {});
    EXPECT_EQ(2, rxAttacker.GetMeleeCameraState());

    // Unlike the message before, the end does need a payload. Without one it is still decided, so
    // it does not reach the base, but it answers false and the link stays.
    Outcome const xNoPayload = Send(rxAttacker, 0x8120, {});
    EXPECT_TRUE(xNoPayload.bDecided);
    EXPECT_FALSE(xNoPayload.bResult);
    EXPECT_EQ(9601u, rxAttacker.GetMeleeTarget());
    // One byte of any value is enough. The end is sent to both actors before the links and camera
    // states of both are checked.
    EXPECT_TRUE(Send(rxAttacker, 0x8120, {0}).bResult);
    EXPECT_TRUE(Send(rxVictim, 0x8120, {0}).bResult);
    EXPECT_EQ(999u, rxAttacker.GetMeleeTarget());
    EXPECT_EQ(999u, rxVictim.GetMeleeAttacker());
    EXPECT_EQ(0, rxAttacker.GetMeleeCameraState());
    EXPECT_EQ(0, rxVictim.GetMeleeCameraState());

    // A response naming no actor only records the target.
    aucResponse[0] = 0x77;
    Send(rxAttacker, 0x811E, aucResponse);
    EXPECT_EQ(0, rxAttacker.GetMeleeCameraState());
}

// Downed: stance 3, the incapacitation time less the message's age, the
// corpse search ended, collision group 16; revived: the weapon flag clears.
TEST_F(ZTClientActorMessages, DowningAndRevival)
{
    Actor& rxPlayer = Make(9700);
    rxPlayer.SetRoleFlag(Actor::kuRolePlayer, true);
    Actor& rxCorpse = Make(9701);
    // Links player and corpse from both sides, as a search in progress would, so that the downing
    // has to release both ends.
    rxPlayer.SetCorpseSearchTarget(9701, 0.5f);
    rxCorpse.SetSearcher(9700);
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // The payload byte decides what happens. With 1 the player gets the incapacitated weapon and
    // stays up; with 0 the player goes down.
    Send(rxPlayer, 0x8090, {1}, fNow);
    EXPECT_TRUE(rxPlayer.IsIncapacitatedWeapon());
    EXPECT_FALSE(rxPlayer.IsDowned());
    // Stamped 2 seconds in the past, so the timer must start at the full incapacitation time minus
    // 2. The tolerance allows for rounding when the times are subtracted.
    Send(rxPlayer, 0x8090, {0}, fNow - 2.0f);
    EXPECT_TRUE(rxPlayer.IsDowned());
    EXPECT_EQ(3u, rxPlayer.GetStance());
    EXPECT_NEAR(rxPlayer.GetIncapacitatedTime() - 2.0f, rxPlayer.GetIncapacitationTimer(), 1e-4f);
    EXPECT_EQ(999u, rxPlayer.GetCorpseSearchTarget());
    EXPECT_EQ(999u, rxCorpse.GetSearcherGuid());
    std::vector<unsigned char> aucReviver;
    Put(aucReviver, 0, 9702);
    // Revival takes two messages. The first ends the downed state and sets the state bit that
    // SetResuscitating later refuses on; the second clears the weapon flag.
    Send(rxPlayer, 0x8093, aucReviver);
    EXPECT_FALSE(rxPlayer.IsDowned());
    EXPECT_TRUE(rxPlayer.GetStateFlags() & Actor::kuStateMessageBit19);
    Send(rxPlayer, 0x8094, aucReviver);
    EXPECT_FALSE(rxPlayer.IsIncapacitatedWeapon());
    // An empty downing message does nothing.
    Actor& rxOther = Make(9703);
    Send(rxOther, 0x8090, {});
    EXPECT_FALSE(rxOther.IsDowned());
    // Only the local player counts its revival and reports it.
    m_xDamage.m_auStatistics.clear();
    // The report counter is static and carries over from earlier tests, so the test notes its
    // value and compares the difference.
    unsigned int const uReports = Tolva_Recon::s_uStubReportCount;
    Send(rxPlayer, 0x8093, aucReviver);
    EXPECT_TRUE(m_xDamage.m_auStatistics.empty());
    EXPECT_EQ(uReports, Tolva_Recon::s_uStubReportCount);
    rxPlayer.SetLocalPlayer(true);
    // The same revival message as a moment ago, with the player now local. That alone adds
    // statistic 28 and one report, even though the player is already on their feet.
    Send(rxPlayer, 0x8093, aucReviver);
    EXPECT_EQ(std::vector<unsigned int>{28u}, m_xDamage.m_auStatistics);
    EXPECT_EQ(uReports + 1, Tolva_Recon::s_uStubReportCount);
    rxPlayer.SetLocalPlayer(false);
}

// Body pick-up and the forced drop: carry states 2 then 3, the body's
// carrier, both pick-up sequences; a guid naming no actor does nothing.
// Destruction drops the body: it ragdolls, is detached and dropped.
TEST_F(ZTClientActorMessages, BodyPickUpAndForcedDrop)
{
    Actor& rxCarrier = Make(9800);
    Actor& rxBody = Make(9801);
    // Order matters: the blueprint is set before PostCreateInitialise, which then completes the
    // actor. The body needs this because the drop at the end turns it into a ragdoll.
    rxBody.MakeAI(10801);   // with its animation handler, so that it can ragdoll
    rxBody.SetBlueprint(0x1111u, 0x2222u);
    rxBody.PostCreateInitialise();
    // The body's guid is at offset 8. 4242 names no actor, so the carrier must neither store the
    // guid nor enter a carry state.
    std::vector<unsigned char> aucPickUp(12, 0);
    Put(aucPickUp, 8, 4242);
    Send(rxCarrier, 0x813B, aucPickUp);
    EXPECT_EQ(999u, rxCarrier.GetCarriedBodyGuid());
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_NONE), rxCarrier.GetCarryState());
    Put(aucPickUp, 8, 9801);
    aucPickUp[1] = 1;
    Send(rxCarrier, 0x813B, aucPickUp);
    EXPECT_EQ(9801u, rxCarrier.GetCarriedBodyGuid());
    EXPECT_EQ(9800u, rxBody.GetCarrierGuid());
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_CARRIED), rxCarrier.GetCarryState());
    EXPECT_TRUE(rxCarrier.GetInteractionFlags() & (1u << 31));
    // Both actors start the same sequence, the carrier first, and each names the other as its
    // partner.
    EXPECT_EQ((std::vector<std::string>{"sequence 9800 " + std::to_string(Actor::kuSequenceBodyPickUp) + " 9801",
                                        "sequence 9801 " + std::to_string(Actor::kuSequenceBodyPickUp) + " 9800"}),
              m_xRecorder.m_axCalls);
    // The very same message a second time moves the carrier from carried to dropped and leaves the
    // body linked; the link is taken apart by the destruction below.
    Send(rxCarrier, 0x813B, aucPickUp);
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_DROPPED), rxCarrier.GetCarryState());

    m_xRecorder.m_axCalls.clear();
    // The destruction message stays undecided, so the base still gets it, but the body has to be
    // let go before that. Both ends of the link, the state flag and bit 31 are cleared.
    EXPECT_FALSE(Send(rxCarrier, 2, {}).bDecided);   // on to the base
    EXPECT_EQ(999u, rxCarrier.GetCarriedBodyGuid());
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_NONE), rxCarrier.GetCarryState());
    EXPECT_FALSE(rxCarrier.GetStateFlags() & Actor::kuStateCarryingBody);
    EXPECT_FALSE(rxCarrier.GetInteractionFlags() & (1u << 31));
    EXPECT_EQ(999u, rxBody.GetCarrierGuid());
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_DROPPED), rxBody.GetCarryState());
    EXPECT_EQ(1u, m_xRecorder.m_auRagdolls.count(9801));
    // The exact match also shows that no "carrier detach" was asked for, the call SetCarryState
    // makes when the body is already a ragdoll at the moment it is dropped.
    EXPECT_EQ(std::vector<std::string>{"detach 9801"}, m_xRecorder.m_axCalls);
}

// The static teleport takes a finite pose only; a short or non-finite one
// leaves the actor where it is.
TEST_F(ZTClientActorMessages, TeleportsTakeFinitePosesOnly)
{
    Actor& rxActor = Make(9900);
    rxActor.TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
    rxActor.SetCoverState(3);
    // Position at 0, 4 and 8, then a quaternion whose last float at 24 is 1, which is no rotation.
    // The pose takes 28 bytes.
    std::vector<unsigned char> aucPose;
    PutFloat(aucPose, 0, 20.0f);
    PutFloat(aucPose, 4, 0.0f);
    PutFloat(aucPose, 8, 0.0f);
    PutFloat(aucPose, 12, 0.0f);
    PutFloat(aucPose, 16, 0.0f);
    PutFloat(aucPose, 20, 0.0f);
    PutFloat(aucPose, 24, 1.0f);
    std::vector<unsigned char> aucShort(aucPose.begin(), aucPose.end() - 1);
    std::vector<unsigned char> aucNaN = aucPose;
    PutFloat(aucNaN, 4, NAN);
    // Both teleport messages have to refuse the 27-byte pose and the one with NaN in y. Start
    // position and cover state are set to recognisable values first, so a partial change would
    // show.
    for (unsigned short usID : {static_cast<unsigned short>(197), Actor::kusMsgTeleport})
    {
        Send(rxActor, usID, aucShort);
        Send(rxActor, usID, aucNaN);
        EXPECT_EQ(Tolva_Vector_3(1.0f, 2.0f, 3.0f), rxActor.GetCurrentPosition()) << usID;
    }
    EXPECT_EQ(3u, rxActor.GetCoverState());
    // A teleport during a corpse search releases the corpse.
    Actor& rxCorpse = Make(9901);
    rxActor.SetCorpseSearchTarget(9901, 0.5f);
    rxCorpse.SetSearcher(9900);
    // The good pose moves the actor and also resets what belonged to the old place: the cover
    // state, the search target and the searcher stored on the corpse.
    Send(rxActor, Actor::kusMsgTeleport, aucPose);
    EXPECT_EQ(Tolva_Vector_3(20.0f, 0.0f, 0.0f), rxActor.GetCurrentPosition());
    EXPECT_EQ(0u, rxActor.GetCoverState());
    EXPECT_EQ(999u, rxActor.GetCorpseSearchTarget());
    EXPECT_EQ(999u, rxCorpse.GetSearcherGuid());
}
// Context-sequence data: refused for the local player and when cut short;
// it updates a running context sequence, or waits while another plays.
TEST_F(ZTClientActorMessages, ContextSequenceDataIsChecked)
{
    Actor& rxLocal = Make(9950);
    rxLocal.SetLocalPlayer(true);
    Actor& rxActor = Make(9951);
    // Type 2: two pad bytes, a position and a direction.
    std::vector<unsigned char> aucData(27, 0);
    aucData[0] = 2;
    // A running context sequence is claimed before the bad messages are sent. A message that
    // slipped through the checks would then be logged as an update, so the empty log means refusal
    // and not the lack of a sequence.
    m_xRecorder.m_bContext = true;
    Send(rxLocal, Actor::kusMsgContextSequenceData, aucData);
    // 26 bytes, one short of the 1 type byte, 2 pad bytes and 24 bytes of vectors that type 2
    // needs.
    Send(rxActor, Actor::kusMsgContextSequenceData, std::vector<unsigned char>(aucData.begin(), aucData.end() - 1));
    Send(rxActor, Actor::kusMsgContextSequenceData, {200, 1, 2, 3});   // unknown type
    EXPECT_TRUE(m_xRecorder.m_axCalls.empty());
    Send(rxActor, Actor::kusMsgContextSequenceData, aucData);
    EXPECT_EQ(std::vector<std::string>{"update 9951 2"}, m_xRecorder.m_axCalls);
    m_xRecorder.m_bContext = false;
    // The layer is now busy with something that is not a context sequence. The same bytes are kept
    // for later, and the actor reports a continuation waiting.
    m_xRecorder.m_bLayer = true;
    m_xRecorder.m_axCalls.clear();
    Send(rxActor, Actor::kusMsgContextSequenceData, aucData);
    EXPECT_EQ(std::vector<std::string>{"pending 2"}, m_xRecorder.m_axCalls);
    EXPECT_TRUE(rxActor.HasPendingTraversalContinuation());
}

// An inactive actor takes a client update's pose first, a finite one only.
TEST_F(ZTClientActorMessages, InactiveActorTakesFiniteClientUpdatePoses)
{
    Actor& rxActor = Make(9960);
    rxActor.SetEntityActive(false);
    ASSERT_FALSE(rxActor.IsEntityActive());
    rxActor.TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
    std::vector<unsigned char> aucUpdate(ZT_Message_Actor_ClientUpdate::kuPayloadBytes, 0);
    // In a client update the quaternion comes before the position, so w is at 16 and the position
    // starts at 20, the reverse of the teleport pose.
    PutFloat(aucUpdate, 16, 1.0f);   // the quaternion's w
    PutFloat(aucUpdate, 20, 7.0f);
    PutFloat(aucUpdate, 24, NAN);
    Tolva_Message xMessage;
    xMessage.usMsgID = 168;
    // The message points into aucUpdate. The PutFloat calls below write inside its existing size,
    // so the buffer does not move and the message sees the new values without being rebuilt.
    xMessage.pData = aucUpdate.data();
    xMessage.uDataSize = static_cast<unsigned int>(aucUpdate.size());
    rxActor.HandleMessage(&xMessage);
    EXPECT_EQ(Tolva_Vector_3(1.0f, 2.0f, 3.0f), rxActor.GetCurrentPosition());
    rxActor.TeleportFromClientUpdate(&xMessage);
    PutFloat(aucUpdate, 24, 0.0f);
    // With y back at 0 the pose is finite and the actor goes to x = 7, although it is still
    // inactive.
    rxActor.TeleportFromClientUpdate(&xMessage);
    EXPECT_EQ(Tolva_Vector_3(7.0f, 0.0f, 0.0f), rxActor.GetCurrentPosition());
}
// Stance changes: the current stance does nothing; each stance's
// descriptor and collision kind; incapacitated, prone when the prone test
// passes, else the crouching descriptor with kind 2, out of cover, the
// carried body dropped; previous stance and timer follow.
TEST_F(ZTClientActorMessages, StanceDescriptorsKindsAndIncapacitation)
{
    struct Case
    {
        unsigned int uStance;
        bool bProneTest;
        unsigned int uDescriptor, uKind;
    };
    unsigned int uGuid = 9970;
    // Stances 0 and 1 ignore the prone test. Stance 3 depends on it: if it passes, the actor gets
    // the same descriptor and kind 0 as stance 1, otherwise a descriptor of its own with kind 2.
    for (Case const& c : {Case{0, false, 0xF12BBFA1u, 2}, Case{1, false, 0xF159DCE1u, 0}, Case{3, true, 0xF159DCE1u, 0},
                          Case{3, false, 0x49FB7D25u, 2}})
    {
        // A process without the server gives every actor a body of its own.
        struct ClientProcess
        {
            // Remembers the server setting and restores it in the destructor, so the setting
            // returns even if Make leaves early. The scope below covers only the creation of the
            // actor under test; the carried body is made as on a server.
            bool bWas = ZT_Settings::s_bIsServer;
            ClientProcess() { ZT_Settings::s_bIsServer = false; }
            ~ClientProcess() { ZT_Settings::s_bIsServer = bWas; }
        };
        Actor* pxActor = nullptr;
        {
            ClientProcess xClient;
            pxActor = &Make(uGuid++);
        }
        Actor& rxActor = *pxActor;
        // An assertion and not an expectation, because the collision descriptor is read through
        // this pointer further down.
        ASSERT_NE(nullptr, rxActor.GetPhysicsObjectHandler());
        Actor& rxBody = Make(uGuid++);
        rxActor.SetCoverState(2);
        std::vector<unsigned char> aucPickUp(12, 0);
        Put(aucPickUp, 8, rxBody.GetGuid());
        // A real pick-up message gives the actor a body to carry, so stance 3 has something to
        // drop. The sequences it logs are cleared before the stance is changed.
        Send(rxActor, 0x813B, aucPickUp);
        m_xRecorder.m_bProneIncapacitated = c.bProneTest;
        m_xRecorder.m_axCalls.clear();
        // A new actor already stands at 2, so setting 2 again must not reach the physics at all.
        rxActor.SetStance(2, false);
        EXPECT_TRUE(m_xRecorder.m_axCalls.empty());
        rxActor.SetStance(c.uStance, false);
        SCOPED_TRACE(c.uStance);
        ASSERT_FALSE(m_xRecorder.m_axCalls.empty());
        // Compares the last call and not the whole log, because stance 3 also drops the carried
        // body and that can log calls of its own.
        EXPECT_EQ("stance " + std::to_string(c.uStance) + " 2 " + std::to_string(c.uDescriptor) + " " + std::to_string(c.uKind),
                  m_xRecorder.m_axCalls.back());
        EXPECT_EQ(c.uDescriptor, rxActor.GetPhysicsObjectHandler()->GetCollisionDescriptor());
        EXPECT_EQ(c.uStance, rxActor.GetStance());
        EXPECT_EQ(2u, rxActor.GetPreviousStance());
        EXPECT_EQ(0.0f, rxActor.GetStanceTimer());
        bool const bIncapacitated = c.uStance == 3;
        // Stance 3 leaves cover, lets go of the body and limits the aim to the camera. The other
        // stances keep cover state 2 and the body, and leave the aim usage at none.
        EXPECT_EQ(bIncapacitated ? 0u : 2u, rxActor.GetCoverState());
        EXPECT_EQ(bIncapacitated ? 999u : rxBody.GetGuid(), rxActor.GetCarriedBodyGuid());
        EXPECT_EQ(bIncapacitated ? Actor::AIM_USAGE_CAMERA_LIMITED : Actor::AIM_USAGE_NONE, rxActor.GetAimDirectionUsage());
        // Stance 4 changes nothing but the stance requester of an incapacitated actor.
        rxActor.SetStance(4, false);
        EXPECT_EQ(c.uStance, rxActor.GetStance());
    }
}
// The notices: near misses and sounds for the local player (a NaN
// position plays without one), the relocation notifications with their
// default kinds, the light records (floats swapped), discovery.
TEST_F(ZTClientActorMessages, NoticesRelocationNearMissesAndRecords)
{
    Actor& rxLocal = Make(9980);
    rxLocal.SetLocalPlayer(true);
    Make(9981);   // a shooter of no enemy type: no near miss on the HUD
    Actor& rxRemote = Make(9982);
    // Sound at 0, a byte at 4, the position from 8 and the shooter's guid at 24. The position's x
    // is NaN, so the sound is still expected, but without a place.
    std::vector<unsigned char> aucNearMiss(28, 0);
    Put(aucNearMiss, 0, 77);
    aucNearMiss[4] = 1;
    PutFloat(aucNearMiss, 8, NAN);
    Put(aucNearMiss, 24, 9981);
    // The bullet camera's score counts the time since the last one (a
    // message time of 0 is still a near miss).
    ZT_BulletCam_Score_Neighbours& rxScore = ZT_BulletCam_Score_Neighbours::Get();
    Tolva_TimersTestAccess::SetServerAbsoluteTime(7.5f);
    // 1e30 means that there has been no near miss yet. The remote actor keeps this value after its
    // message, since near misses are recorded for the local player.
    EXPECT_EQ(1e30f, rxScore.GetTimeSinceWhizzBy(rxLocal));
    Send(rxRemote, 0x80BF, aucNearMiss, 5.0f);
    EXPECT_TRUE(m_xRecorder.m_axCalls.empty());
    EXPECT_EQ(1e30f, rxScore.GetTimeSinceWhizzBy(rxRemote));
    Send(rxLocal, 0x80BF, aucNearMiss, 0.0f);
    // Server time 7.5 minus message time 0. A time of 0 must not be taken for "none yet", or this
    // would still be 1e30. The next message, stamped 5.0, brings it down to 2.5.
    EXPECT_EQ(7.5f, rxScore.GetTimeSinceWhizzBy(rxLocal));
    m_xRecorder.m_axCalls.clear();
    Send(rxLocal, 0x80BF, aucNearMiss, 5.0f);
    EXPECT_EQ(std::vector<std::string>{"sound 77"}, m_xRecorder.m_axCalls);
    EXPECT_EQ(5.0f, rxLocal.GetNearMissTime());
    EXPECT_EQ(9981u, rxLocal.GetNearMissShooter());
    EXPECT_EQ(2.5f, rxScore.GetTimeSinceWhizzBy(rxLocal));
    // So does the player's adversarial bullet-camera rule.
    ZT_Player_Neighbours::ActorFacts xFacts;
    ASSERT_TRUE(ZT_Player_Neighbours::Get().GetActorFacts(9980, xFacts));
    EXPECT_EQ(2.5f, xFacts.fSecondsSinceStamp);
    // The player's facts use a plain stamp that starts at 0. An actor without a near miss
    // therefore reads as 7.5 seconds ago here, where the score above answers 1e30.
    ASSERT_TRUE(ZT_Player_Neighbours::Get().GetActorFacts(9982, xFacts));
    EXPECT_EQ(7.5f, xFacts.fSecondsSinceStamp);   // none yet: from 0

    m_xRecorder.m_axCalls.clear();
    // Message numbers appear in decimal in the log: 0x8109 is 33033, 0x810A is 33034 and 0x810B is
    // 33035. Without a payload the kind is 2; a first byte of 3 replaces it.
    Send(rxLocal, 0x8109, {});
    EXPECT_TRUE(rxLocal.IsRelocationFlagSet());
    Send(rxLocal, 0x810B, {});
    EXPECT_FALSE(rxLocal.IsRelocationFlagSet());
    Send(rxLocal, 0x810B, {3});
    Send(rxRemote, 0x810A, {});
    EXPECT_EQ((std::vector<std::string>{"relocation 33033 2 0", "relocation 33035 3 0", "relocation 33034 2 0"}), m_xRecorder.m_axCalls);
    // The same payload goes to both actors. The remote one ignores it and the local one takes it.
    Send(rxRemote, 0x80EC, {1});
    EXPECT_FALSE(rxRemote.IsRelocationRequired());
    Send(rxLocal, 0x80EC, {1});
    EXPECT_TRUE(rxLocal.IsRelocationRequired());

    std::vector<unsigned char> aucLight(24, 0);
    Put(aucLight, 8, 5);
    // The two floats have different values so that the swap can be seen: the one at 20 ends up
    // first and the one at 16 second. With 23 bytes nothing is recorded at all.
    PutFloat(aucLight, 16, 1.0f);
    PutFloat(aucLight, 20, 2.0f);
    Send(rxRemote, 0x80CF, std::vector<unsigned char>(aucLight.begin(), aucLight.end() - 1));
    EXPECT_FALSE(rxRemote.GetLightRecords().bA);
    Send(rxRemote, 0x80CF, aucLight);
    EXPECT_TRUE(rxRemote.GetLightRecords().bA);
    EXPECT_EQ(2.0f, rxRemote.GetLightRecords().afA[0]);
    EXPECT_EQ(1.0f, rxRemote.GetLightRecords().afA[1]);
    EXPECT_EQ(5u, rxRemote.GetLightRecords().auA[0]);

    // Guid 9981 and a byte of 1, five bytes in all. The role is set on the actor the message was
    // sent to, not on the one named in it.
    std::vector<unsigned char> aucDiscovered;
    Put(aucDiscovered, 0, 9981);
    aucDiscovered.push_back(1);
    m_xRecorder.m_axCalls.clear();
    Send(rxRemote, 0x812F, aucDiscovered);
    EXPECT_TRUE(rxRemote.GetRoleFlags() & Actor::kuRoleDiscovered);
    // The discovered actor's focus information, not the local player's.
    EXPECT_EQ((std::vector<std::string>{"focus " + std::to_string(rxRemote.GetGuid())}), m_xRecorder.m_axCalls);
    EXPECT_EQ(-1, rxRemote.GetCollectibleIdentifier());
}
// Resuscitating: players only, not while already resuscitating or just
// revived; the revive end offset becomes the resuscitation time. A dropped
// ragdoll has its carrier detach the body's attachment.
TEST_F(ZTClientActorMessages, ResuscitatingAndCarryState)
{
    Actor& rxAI = Make(9990);
    rxAI.SetRoleFlag(Actor::kuRoleAI, true);
    rxAI.SetResuscitating(true);
    EXPECT_FALSE(rxAI.GetStateFlags() & Actor::kuStateResuscitatingAlly);
    Actor& rxPlayer = Make(9991);
    rxPlayer.SetRoleFlag(Actor::kuRolePlayer, true);
    // This is the bit the first revival message sets. While it is there a player cannot start to
    // resuscitate; clearing the flags and asking again succeeds.
    rxPlayer.SetStateFlags(Actor::kuStateMessageBit19);
    rxPlayer.SetResuscitating(true);
    EXPECT_FALSE(rxPlayer.GetStateFlags() & Actor::kuStateResuscitatingAlly);
    rxPlayer.SetStateFlags(0);
    rxPlayer.SetResuscitating(true);
    EXPECT_TRUE(rxPlayer.GetStateFlags() & Actor::kuStateResuscitatingAlly);
    EXPECT_EQ(rxPlayer.GetResuscitationTime(), rxPlayer.GetReviveOffset());
    rxPlayer.SetResuscitating(false);
    EXPECT_FALSE(rxPlayer.GetStateFlags() & Actor::kuStateResuscitatingAlly);

    Actor& rxBody = Make(9992);
    rxBody.SetCarrier(9991, ZT_CARRYSTATE_CARRIED);
    rxBody.SetCarryState(ZT_CARRYSTATE_DROPPED);
    EXPECT_TRUE(m_xRecorder.m_axCalls.empty());   // not a ragdoll
    // Puts the body back to carried so that it can be dropped a second time, now as a ragdoll. The
    // log was empty after the first drop, so the single call expected below belongs to this one.
    rxBody.SetCarryState(ZT_CARRYSTATE_CARRIED);
    m_xRecorder.m_auRagdolls.insert(9992);
    rxBody.SetCarryState(ZT_CARRYSTATE_DROPPED);
    EXPECT_EQ(std::vector<std::string>{"carrier detach 9991 " + std::to_string(Actor::kuCarriedBodyAttachment)}, m_xRecorder.m_axCalls);
    EXPECT_EQ(unsigned(ZT_CARRYSTATE_DROPPED), rxBody.GetCarryState());
}
// Zoom locks reach the local player's input handler with a finite amount.
TEST_F(ZTClientActorMessages, ZoomLocksTakeFiniteAmounts)
{
    ZT_Player xPlayer(1000);
    ZT_Actor_InputHandler xHandler(1000u);
    // The lock reaches the handler by way of the player, so all the links are needed: the handler
    // on the player, the player in the game core, and the actor both marked local and made that
    // player.
    xPlayer.SetInputHandler(&xHandler);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    Actor& rxActor = Make(9995);
    rxActor.SetLocalPlayer(true);
    rxActor.MakePlayer(1000);
    // Nine bytes: a word at 0, the amount at 4 and a last byte at 8. The NaN amount must leave the
    // zoom unlocked; 0.5 locks it, and a message without a payload unlocks it again.
    std::vector<unsigned char> aucLock(9, 0);
    Put(aucLock, 0, 77);
    PutFloat(aucLock, 4, NAN);
    Send(rxActor, 0x8029, aucLock);
    EXPECT_FALSE(xHandler.IsZoomLocked());
    PutFloat(aucLock, 4, 0.5f);
    Send(rxActor, 0x8029, aucLock);
    EXPECT_TRUE(xHandler.IsZoomLocked());
    Send(rxActor, 0x802A, {});
    EXPECT_FALSE(xHandler.IsZoomLocked());
    // xHandler was declared after xPlayer and is destroyed first, and the actor outlives both
    // until TearDown. Clear the two pointers here so that neither is left pointing at a dead
    // object.
    xPlayer.SetInputHandler(nullptr);
    ZT_Game_Core::SetLocalPlayer(nullptr);
}
// A tag record whose byte 32 masked with 0x31 is 1 asks for the enemy
// tutorial and goes on to the base; the glint answers the equipment's result.
TEST_F(ZTClientActorMessages, TagTutorialAndGlint)
{
    Actor& rxActor = Make(9996);
    struct Case
    {
        unsigned char ucByte;
        unsigned int uBytes;
        bool bTutorial;
    };
    // 0x21 keeps its bit 5 under the mask and gives 0x21, so there is no tutorial. 0x03 loses its
    // bit 1 and gives 1, so there is one. The last row has the right byte 32 but is one byte short
    // of the 36-byte record.
    for (Case const& c : {Case{0x01, 36, true}, Case{0x21, 36, false}, Case{0x03, 36, true}, Case{0x01, 35, false}})
    {
        std::vector<unsigned char> aucTag(36, 0);
        aucTag[32] = c.ucByte;
        aucTag.resize(c.uBytes);
        m_xDamage.m_aiTutorials.clear();
        // Undecided in each row: the tutorial is an extra and does not keep the tag from the base.
        EXPECT_FALSE(Send(rxActor, Actor::kusMsgTag, aucTag).bDecided);
        EXPECT_EQ(c.bTutorial, !m_xDamage.m_aiTutorials.empty()) << int(c.ucByte) << " " << c.uBytes;
    }
    Outcome const xGlint = Send(rxActor, 0x80BD, {});
    EXPECT_TRUE(xGlint.bDecided);
    EXPECT_FALSE(xGlint.bResult);
}

// Collectibles, pickups, fake fire and the animation message are the
// table's own: consumed, never passed to the base.
TEST_F(ZTClientActorMessages, PickupCollectibleFakeFireAndAnimationMessagesAreConsumed)
{
    Actor& rxActor = Make(9700);
    for (unsigned short const usID : {Actor::kusMsgPickUpCollectible, Actor::kusMsgPickupGranted, Actor::kusMsgFakeFireStart,
                                      static_cast<unsigned short>(0x80D2)})
    {
        // Three bytes do not even hold one word. The messages still count as handled and answer
        // true, which keeps them from the base.
        std::vector<unsigned char> aucShort(3, 0);   // short of every layout: nothing done
        Outcome const xOutcome = Send(rxActor, usID, aucShort);
        EXPECT_TRUE(xOutcome.bDecided) << usID;
        EXPECT_TRUE(xOutcome.bResult) << usID;
    }
    EXPECT_TRUE(m_xRecorder.m_axCalls.empty());   // no animation: the message is not passed on
    EXPECT_EQ(0u, rxActor.GetFakeFireHandle());    // no effect hash, no marker
}

// A collectible is recorded once with the base mission; type 0 also
// queues the found notice unless notifications are suppressed; types
// above 8 are ignored.
TEST_F(ZTClientActorMessages, CollectiblesRecordOnceAndNotify)
{
    // The player profile is static and shared by the whole process. It is cleared before the test,
    // so that the collectible counts as new, and again at the end.
    ZT_GeneralGameSettings& rxSettings = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    rxSettings.ClearAllCollectibleDataAndStats();
    ZT_Settings::SetBaseMissionHashID(0xA0u);
    Actor& rxActor = Make(9701);
    std::vector<unsigned char> aucCollectible;
    // Identifier at 0, type at 4. Type 0 with identifier 4 is the pair the recorder's catalogue
    // knows, which the recording under the base mission depends on.
    Put(aucCollectible, 0, 4);
    Put(aucCollectible, 4, 0);
    std::string const sNotice = "notify " + std::to_string(Actor::kuCollectibleFoundNotice);
    Send(rxActor, Actor::kusMsgPickUpCollectible, aucCollectible);
    std::string const sNew = "new collectibles " + std::to_string(Recorder::kuCollectibleBlueprint) + " 0 " + std::to_string(0xA0u);
    // The order is part of the check: first the new entry, then the collectible's notification,
    // then the found notice.
    EXPECT_EQ((std::vector<std::string>{sNew, "collectible 0 4", sNotice}), m_xRecorder.m_axCalls);
    EXPECT_TRUE(rxSettings.GetCollectibleFound(Recorder::kuCollectibleBlueprint));
    EXPECT_EQ(1u, rxSettings.GetNumCollectiblesFound(0, 0xA0u));
    m_xRecorder.m_axCalls.clear();
    m_xRecorder.m_bSuppressed = true;
    // The second time the collectible is already in the profile, so no new entry is reported.
    // Notifications are suppressed as well, which takes the found notice away and leaves the
    // collectible's own notification.
    Send(rxActor, Actor::kusMsgPickUpCollectible, aucCollectible);   // known already
    EXPECT_EQ(std::vector<std::string>{"collectible 0 4"}, m_xRecorder.m_axCalls);
    m_xRecorder.m_axCalls.clear();
    Put(aucCollectible, 4, 9);
    // Type 9 lies above the limit of 8 and adds nothing to the log; the single entry expected
    // below comes from the type 3 message that follows.
    Send(rxActor, Actor::kusMsgPickUpCollectible, aucCollectible);
    Put(aucCollectible, 0, 7);
    Put(aucCollectible, 4, 3);   // not in the catalogue: only its notification
    Send(rxActor, Actor::kusMsgPickUpCollectible, aucCollectible);
    EXPECT_EQ(std::vector<std::string>{"collectible 3 7"}, m_xRecorder.m_axCalls);
    rxSettings.ClearAllCollectibleDataAndStats();
    ZT_Settings::SetBaseMissionHashID(0);
}

// The pickups the server grants, by kind: ammunition and items limited by
// the room left (a full inventory: nothing, no notice), a weapon unless
// already held, a collectible, a flag, a bundle through the master
// inventory; crates, the actor's own guid and unknown pickups do nothing.
TEST_F(ZTClientActorMessages, PickupsGrantedByKind)
{
    constexpr unsigned int kuRounds = 0xC1000011u, kuWeapon = 0xC1000012u;
    // Setup runs in order: the blueprint system, then the ammunition type's blueprint with its
    // values, then the item store that is initialised from it, and last the inventory that holds
    // the type.
    Tolva_Blueprint_System::Initialise();
    Tolva_Blueprint& rxType = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, kuRounds);
    tolva_testblueprints::Set(rxType, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxType, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_AMMO));
    tolva_testblueprints::Set(rxType, 0xBCE50C5Du, 30);   // the maximum quantity
    ZT_ItemTypeStore::InitialiseStatic();
    Actor& rxLocal = Make(9710);
    rxLocal.SetLocalPlayer(true);
    rxLocal.GetInventory().CreateNew(rxLocal, true);
    // 25 of at most 30 rounds leave room for 5. A pickup of 12 is therefore expected to give 5.
    rxLocal.GetInventory().GiveQuantity(kuRounds, 25);

    ZT_PickupCandidate xAmmo;
    xAmmo.uKind = ZT_PickupCandidate::kAmmo;
    xAmmo.uAmmoHash = kuRounds;
    xAmmo.uQuantity = 12;
    ZT_PickupCandidate xWeapon;
    xWeapon.uKind = ZT_PickupCandidate::kWeapon;
    xWeapon.uItemHash = kuWeapon;
    xWeapon.uItemCategory = 2;
    xWeapon.uSlot = 1;
    xWeapon.uQuantity = 20;
    ZT_PickupCandidate xCollectible;
    xCollectible.uKind = ZT_PickupCandidate::kCollectible;
    xCollectible.iCollectibleId = 7;
    xCollectible.uCollectibleType = 3;
    // Copied before the valid mark is set on the next line, so the two collectibles differ in that
    // mark alone. Swapping the lines would make the invalid case valid.
    ZT_PickupCandidate xInvalid = xCollectible;
    xCollectible.bCollectibleValid = true;
    ZT_PickupCandidate xFlag;
    xFlag.uKind = ZT_PickupCandidate::kFlag;
    xFlag.usFlags = 1u << 6;   // team 1
    ZT_PickupCandidate xPouch;
    xPouch.uKind = ZT_PickupCandidate::kSupplyPouch;
    xPouch.uPouchItemCount = 1;
    xPouch.auPouchItems[0] = kuRounds;
    xPouch.auPouchQuantities[0] = 3;
    ZT_PickupCandidate xCrate;
    xCrate.uKind = ZT_PickupCandidate::kCrate;
    struct Case
    {
        unsigned int uGuid;
        ZT_PickupCandidate xPickup;
        unsigned char ucFlag;
        std::vector<std::string> axCalls;
    };
    std::string const sRounds = std::to_string(kuRounds);
    // For the flag, byte 0 attaches it to the actor and byte 1 just tells of it in this game mode.
    // The pouch logs no "give", because its items go directly into the inventory; its 3 rounds fit
    // in the room for 5.
    Case const axCases[] = {
        {500, xAmmo, 0, {"give " + sRounds + " 5", "notice 141 " + sRounds + " 5"}},
        {501, xWeapon, 0, {"weapon " + std::to_string(kuWeapon) + " 1 20"}},
        {502, xCollectible, 0, {"collectible 3 7"}},
        {503, xInvalid, 0, {}},
        {504, xFlag, 0, {"flag told 504", "attach flag 9710"}},
        {505, xFlag, 1, {"flag told 505"}},
        {506, xPouch, 0, {"notice 141 " + sRounds + " 3", "unavailable 506"}},
        {507, xCrate, 0, {}},
        {9710, xAmmo, 0, {}},   // the actor's own guid
        {508, xAmmo, 0, {}},    // names no pickup
    };
    for (Case const& c : axCases)
    {
        // 508 is left out of the map and so names no pickup. The actor's own guid 9710 is entered,
        // which means its refusal comes from the guid check and not from a failed lookup.
        if (c.uGuid != 508)
        {
            m_xRecorder.m_xPickups[c.uGuid] = c.xPickup;
            m_xRecorder.m_xPickups[c.uGuid].uGuid = c.uGuid;
        }
        std::vector<unsigned char> aucPickup;
        Put(aucPickup, 0, c.uGuid);
        aucPickup.push_back(c.ucFlag);
        m_xRecorder.m_axCalls.clear();
        Send(rxLocal, Actor::kusMsgPickupGranted, aucPickup);
        EXPECT_EQ(c.axCalls, m_xRecorder.m_axCalls) << c.uGuid;
    }
    // The bundle went into the master inventory: 25 + 3.
    EXPECT_EQ(28u, rxLocal.GetInventory().GetItemQuantity(kuRounds));
    // Full: nothing given and no notice.
    rxLocal.GetInventory().GiveQuantity(kuRounds, 2);
    m_xRecorder.m_axCalls.clear();
    std::vector<unsigned char> aucAmmo;
    Put(aucAmmo, 0, 500);
    aucAmmo.push_back(0);
    Send(rxLocal, Actor::kusMsgPickupGranted, aucAmmo);
    EXPECT_TRUE(m_xRecorder.m_axCalls.empty());
    Put(aucAmmo, 0, 506);   // the bundle: only its availability goes
    Send(rxLocal, Actor::kusMsgPickupGranted, aucAmmo);
    EXPECT_EQ(std::vector<std::string>{"unavailable 506"}, m_xRecorder.m_axCalls);
    EXPECT_EQ(30u, rxLocal.GetInventory().GetItemQuantity(kuRounds));
    // Touching the flag: the camera goes to the team's zone (else type 11)
    // and the toucher leaves play.
    unsigned int const uMode = ZT_Settings::GetGameModeRules().GetMode();
    // The same flag message with byte 1 did no more than tell of the pickup in the previous mode.
    // Here it also asks for the team's zone, and since the recorder answers that there is none,
    // the fallback camera type is requested.
    ZT_Settings::SetGameMode(GAMEMODE_TOUCH_THE_FLAG);
    // Made active explicitly, so that the inactive state checked afterwards is the work of the
    // message.
    rxLocal.SetEntityActive(true);
    std::vector<unsigned char> aucFlag;
    Put(aucFlag, 0, 505);
    aucFlag.push_back(1);
    m_xRecorder.m_axCalls.clear();
    Send(rxLocal, Actor::kusMsgPickupGranted, aucFlag);
    EXPECT_EQ((std::vector<std::string>{"flag told 505", "flag zone 1"}), m_xRecorder.m_axCalls);
    EXPECT_EQ(Actor::kiCameraTypeFlagTouched, rxLocal.GetRequestedCameraType());
    EXPECT_FALSE(rxLocal.IsEntityActive());
    ZT_Settings::SetGameMode(uMode);
    // Taken down in the reverse of the setup order: the inventory uses the store's types, and the
    // store was initialised from the blueprints.
    rxLocal.GetInventory().Shutdown();
    ZT_ItemTypeStore::ShutdownStatic();
    Tolva_Blueprint_System::Shutdown();
}

// Answers for binoculars alone; a question about any other optic gets no, whatever m_bBinoculars
// says.
class OpticFake : public ZT_ClientActor_PresentationNeighbours
{
public:
    bool IsAimingThroughOptic(ZT_ClientEntity_Actor const&, bool bBinoculars) override { return bBinoculars && m_bBinoculars; }
    bool m_bBinoculars = true;
};

// A master copy aiming through binoculars swaps back to its last on-hand
// slot when all controls switch (and idles, cancelling equipment use), and
// outside single player when control 63 is disabled; a copy that is not
// the master does nothing.
TEST_F(ZTClientActorMessages, BinocularsCancelledByControlLocks)
{
    OpticFake xOptic;
    ZT_ClientActor_PresentationNeighbours::Set(&xOptic);
    ZT_Player xPlayer(1000);
    ZT_Actor_InputHandler xHandler(1000u);
    xPlayer.SetInputHandler(&xHandler);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    Actor& rxActor = Make(9720);
    rxActor.SetLocalPlayer(true);
    rxActor.MakePlayer(1000);
    // Uses HandleMessage and not the fixture's Send, so each message takes the actor's full path
    // and the value checked is the final answer.
    auto const send = [&](unsigned short usID, std::vector<unsigned char> const& aucPayload) {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = aucPayload.empty() ? nullptr : const_cast<unsigned char*>(aucPayload.data());
        xMessage.uDataSize = static_cast<unsigned int>(aucPayload.size());
        return rxActor.HandleMessage(&xMessage);
    };
    std::vector<unsigned char> aucMasks(24, 0);
    // Control 63 is bit 7 of mask byte 7. The masks begin behind the 4-byte count, so the bit lies
    // in byte 11 with value 0x80. The count of 5 words accounts for the other 20 of the 24 bytes.
    aucMasks[4 + 63 / 8] = static_cast<unsigned char>(1u << (63 % 8));   // the count word, then control 63
    Put(aucMasks, 0, 5);
    struct Case
    {
        bool bMaster;
        bool bSinglePlayer;
        bool bBinoculars;
        unsigned short usID;
        std::vector<std::string> axCalls;
    };
    // Switching all controls either way idles and cancels equipment use on a master copy, and
    // binoculars add the slot swap in front. The mask message swaps the slot only when it disables
    // and the game is not single player. The third row repeats the first on a copy that is not the
    // master and expects nothing.
    Case const axCases[] = {
        {true, true, true, Actor::kusMsgDisableAllControls, {"slot 2", "idle", "cancel use"}},
        {true, true, false, Actor::kusMsgEnableAllControls, {"idle", "cancel use"}},
        {false, true, true, Actor::kusMsgDisableAllControls, {}},
        {true, false, true, Actor::kusMsgDisableControls, {"slot 2"}},
        {true, true, true, Actor::kusMsgDisableControls, {}},
        {true, false, true, Actor::kusMsgEnableControls, {}},
    };
    bool const bSinglePlayer = ZT_Settings::s_bIsSinglePlayer;
    for (Case const& c : axCases)
    {
        // Whether the copy is the master is given when the inventory is created, so it has to be
        // shut down and made anew for each row.
        rxActor.GetInventory().Shutdown();
        rxActor.GetInventory().CreateNew(rxActor, c.bMaster);
        ZT_Settings::s_bIsSinglePlayer = c.bSinglePlayer;
        xOptic.m_bBinoculars = c.bBinoculars;
        m_xRecorder.m_axCalls.clear();
        EXPECT_TRUE(send(c.usID, c.usID == Actor::kusMsgDisableControls || c.usID == Actor::kusMsgEnableControls ? aucMasks
                                                                                                                : std::vector<unsigned char>{}));
        EXPECT_EQ(c.axCalls, m_xRecorder.m_axCalls) << c.usID << " " << c.bMaster << c.bSinglePlayer << c.bBinoculars;
    }
    ZT_Settings::s_bIsSinglePlayer = bSinglePlayer;
    rxActor.GetInventory().Shutdown();
    // The player, its handler and the optic fake are locals, but the actor lives on until
    // TearDown. Take the pointers back before they go out of scope.
    xPlayer.SetInputHandler(nullptr);
    ZT_Game_Core::SetLocalPlayer(nullptr);
    ZT_ClientActor_PresentationNeighbours::Set(nullptr);
}
} // namespace zt_cliententity_actor_messages_test

namespace zt_cliententity_actor_messages_test
{
// The built answer: the camera goes to the zone the flag's team holds, and
// only when the local player has a camera handler and such a zone exists.
TEST(ZTClientActorFlagZone, TheCameraAttachesOnlyToAZoneTheFlagsTeamHolds)
{
    // The interface's own object, without the recorder, so the built-in answer is what runs. No
    // fixture is involved, and the test builds each object the answer depends on.
    ZT_ClientActor_MessageNeighbours xDefault;
    ZT_ClientEntity_Actor xToucher(ZT_ClientEntity_Actor::kusClassID, 15001);
    ZT_Player xPlayer(15000);
    ZT_Camera_Handler xCamera;
    ZT_ClientEntity_ControlledZone xZone(15002);
    ZT_Message_ControlledZone_ClientUpdate xUpdate;
    // The zone learns its controlling team from a client update message, as it would in play. Team
    // 1 holds the one zone there is, so asking for team 0 later has to fail.
    xUpdate.iControllingTeam = 1;
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgClientUpdate;
    xMessage.pData = &xUpdate;
    xMessage.uDataSize = sizeof xUpdate;
    xZone.HandleMessage(&xMessage);
    // The conditions are added one at a time: no local player, then a player without a camera
    // handler, then both. Each refusal therefore has one cause.
    EXPECT_FALSE(xDefault.AttachCameraToFlagZone(xToucher, 1)) << "no local player";
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    EXPECT_FALSE(xDefault.AttachCameraToFlagZone(xToucher, 1)) << "no camera handler";
    xPlayer.SetCameraHandler(&xCamera);
    EXPECT_TRUE(xDefault.AttachCameraToFlagZone(xToucher, 1));
    EXPECT_FALSE(xDefault.AttachCameraToFlagZone(xToucher, 0)) << "team 0 holds no zone";
    // xCamera was declared after xPlayer and is destroyed before it, so the player must let go of
    // it first. The game core's pointer is cleared for the same reason.
    xPlayer.SetCameraHandler(nullptr);
    ZT_Game_Core::SetLocalPlayer(nullptr);
}
} // namespace zt_cliententity_actor_messages_test
