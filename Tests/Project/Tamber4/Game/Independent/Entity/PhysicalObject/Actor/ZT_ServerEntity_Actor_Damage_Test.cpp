/*
 * Follows a hit on a server actor from the damage request, through the client half that accepts or
 * refuses it, to the health, events, barks, knock-outs, flag drops and booby traps that result.
 * Further tests cover the actor's properties, what the AI learns of a hit, and how the damage
 * intake and blasts read actors. Results are observed through recording subclasses: an actor that
 * notes its events, a client that notes its messages, and neighbours that note calls and answer
 * queries from settable members. The two halves of an actor are paired by guid. The neighbours are
 * one installed global, so a test that swaps in its own puts the fixture's back before its local
 * one goes out of scope.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ComputeDamageResults.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Intake.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Tolva/Independent/Entity/Tolva_TestNumberedEvents.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObjectTestSupport.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/Tolva_Entity_StaticMessageBlock.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace zt_serverentity_actor_damage_test
{
typedef ZT_ServerEntity_Actor Actor;
typedef ZT_ClientEntity_PhysicalObject Client;

// Both the maximum and the starting health: a hit for this amount kills, and a hit for 10 leaves
// 40.
constexpr float kfHealth = 50.0f;
// Damage type that SetUp registers with the bullet parameter on. A test has to put it in the
// request itself, as Hit leaves the damage type at its default.
constexpr unsigned int kuBulletDamage = 0x5150B011u;

// Notes the calls an actor makes outwards and answers its questions from members the tests set.
// The guid members start at 999, the value these tests use for no entity.
class Neighbours final : public ZT_Actor_Neighbours
{
public:
    void PlayPriorityBark(ZT_ServerEntity_Actor&, int iBark) override { m_aiBarks.push_back(iBark); }
    void DropFlagOnDeath(ZT_ServerEntity_Actor&, bool bToBase) override { m_abFlagDrops.push_back(bToBase); }
    // Accepts whatever trap it is given. The two lists grow together, so entry n of one belongs to
    // entry n of the other.
    bool ExplodeBoobyTrap(unsigned int uTrap, unsigned int uTicket) override
    {
        m_auTraps.push_back(uTrap);
        m_auTickets.push_back(uTicket);
        return true;
    }
    void ReportPassengerCasualty(unsigned int uVehicle) override { m_auCasualties.push_back(uVehicle); }
    std::vector<unsigned int> m_auCasualties;
    // A single guid can be a ragdoll at a time, and with the default 999 none of the test actors
    // is.
    bool IsClientRagdoll(unsigned int uGuid) const override { return uGuid == m_uRagdoll; }
    void PushClientRagdollBodies(unsigned int, Tolva_Vector_3 const& rxImpulse) override { m_axPushes.push_back(rxImpulse); }
    unsigned int m_uRagdoll = 999;
    // Every actor is given a brain here, but only the best threat is filled in; the other fields
    // of the view keep what the caller put there.
    bool GetBrainView(ZT_ServerEntity_Actor const&, BrainView& rxView) const override
    {
        rxView.uBestThreatGuid = m_uBestThreat;
        return true;
    }
    // The stamp is written even when the answer is false, so the return value alone says whether
    // there is an animation. The tests leave the stamp at 0, which counts as never rendered.
    bool GetClientAnimRenderedFrame(unsigned int, unsigned int& ruFrame) const override
    {
        ruFrame = m_uStamp;
        return m_bAnimation;
    }
    unsigned int m_uBestThreat = 999;
    unsigned int m_uStamp = 0;
    bool m_bAnimation = false;
    std::vector<Tolva_Vector_3> m_axPushes;
    // The type is written for any guid; only the return value says whether the guid was the
    // container.
    bool GetContainerType(unsigned int uGuid, unsigned int& ruType) const override
    {
        ruType = m_uContainerType;
        return uGuid == m_uContainerGuid;
    }
    std::vector<int> m_aiBarks;
    std::vector<bool> m_abFlagDrops;
    std::vector<unsigned int> m_auTraps;
    std::vector<unsigned int> m_auTickets;
    unsigned int m_uContainerGuid = 999;
    unsigned int m_uContainerType = 0;
};

// An actor whose designer events are noted: each event's block carries the
// event as its index.
class EventActor final : public ZT_ServerEntity_Actor
{
public:
    // The physical object is a virtual base, so this most derived class has to construct it
    // itself; the arguments ZT_ServerEntity_Actor passes on to it are ignored.
    explicit EventActor(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Actor(kusClassID, uGuid)
    {
        Tolva_TestNumberedEvents::Set(*this, {10006, 10034, 10054, 10068, 10069, 10089, 10090, 10092, 10094, 10095, 10096,
                                              10097, 10098, 10099});
    }
    // Recording ends the path: the base is not called, so the block goes no further.
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override { m_aiEvents.push_back(rxBlock.GetIndex()); }
    // Everyone starts on side 1, so a test that needs enemies has to change one of the two sides.
    unsigned int GetAllegianceID() const override { return m_uAllegianceForTest; }
    unsigned int m_uAllegianceForTest = 1;
    // Nothing clears the list, so a count is the total since the actor was made, and tests compare
    // running totals.
    int Count(int iEvent) const { return static_cast<int>(std::count(m_aiEvents.begin(), m_aiEvents.end(), iEvent)); }
    std::vector<int> m_aiEvents;
};

// The client half: takes damage, notes what the server sends it.
class RecordingClient final : public Client
{
public:
    explicit RecordingClient(unsigned int uGuid) : Tolva_ClientEntity_PhysicalObject(Client::kusClassID, uGuid), Client(Client::kusClassID, uGuid) {}
    // The create message is left out of the record because Make sends it as setup. The payload is
    // copied since the sender's buffer may be gone when the test looks; null data gives an empty
    // payload whatever its size says. The message then goes on to the real handler, so the
    // client's own state still changes.
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        if (pxMessage->usMsgID != kusMsgCreate)
        {
            unsigned char const* puc = static_cast<unsigned char const*>(pxMessage->pData);
            m_axReceived.push_back({pxMessage->usMsgID, std::vector<unsigned char>(puc, puc + (puc ? pxMessage->uDataSize : 0))});
        }
        return Client::HandleMessage(pxMessage);
    }
    // Replaces the client's own judgement of a hit with a switch, which lets a test have a hit
    // refused without building a situation that would cause it.
    bool ShouldHandleDamage(ZT_EntityDamage_RequestVictim const&, bool) const override { return m_bHandles; }
    int Count(unsigned short usID) const
    {
        return static_cast<int>(std::count_if(m_axReceived.begin(), m_axReceived.end(), [&](Received const& r) { return r.usID == usID; }));
    }
    struct Received
    {
        unsigned short usID;
        std::vector<unsigned char> aucPayload;
    };
    std::vector<Received> m_axReceived;
    bool m_bHandles = true;
};

// Gives each test a local server with physics, installed neighbours, one bullet damage type and
// helpers that build actors and hits. It owns every actor made by Make and every client made with
// it.
class ZT_ServerEntity_ActorDamageTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, Client::kusClassID);
        ZT_Actor_Neighbours::Install(&m_xNeighbours);
        // The intake keeps state between tests, so it is reset both here and in TearDown.
        ZT_EntityDamage_Intake::Test_Reset();
        tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, kuBulletDamage),
                                  ZT_EntityDamage_RequestVictim::kuParamIsBulletDamage, true);
    }
    void TearDown() override
    {
        // Clients and then actors are destroyed while the neighbours and the server still exist.
        // The lines below undo what is global: the installed neighbours, the forced non-lethal
        // melee switch, the intake, the blueprints and the message registrations, none of which
        // ends with the fixture object.
        m_axClients.clear();
        m_axActors.clear();
        ZT_Actor_Neighbours::Install(nullptr);
        Actor::SetForceNonLethalMelee(false);
        ZT_EntityDamage_Intake::Test_Reset();
        Tolva_Blueprint_System::Reset();
        Tolva_NetMsg::UnregisterAll();
        LocalServerWithPhysics::TearDown();
    }
    // Builds the server half and, unless told not to, the client half with the same guid.
    // TakeDamageExtended needs a client half to accept the hit, so pass false only for tests that
    // expect a refusal, supply their own client, or do not send hits to that actor.
    EventActor& Make(unsigned int uGuid, bool bWithClient = true)
    {
        m_axActors.emplace_back(new EventActor(uGuid));
        EventActor& rxActor = *m_axActors.back();
        // The maximum is set before the health, so that 50 is already within range when it is
        // assigned.
        rxActor.SetMaxHealth(kfHealth);
        rxActor.SetDestructible(true);
        rxActor.SetHealth(kfHealth);
        if (!bWithClient)
            return rxActor;
        m_axClients.emplace_back(new RecordingClient(uGuid));
        // The client is started through a real create stream rather than setters, with the same
        // health as the server half and with damage on.
        ZT_ClientPhysicalObjectTestSupport::CreateFields xFields;
        xFields.xRecord.fHealth = kfHealth;
        xFields.bDamageEnabled = true;
        std::vector<unsigned char> const xPayload = ZT_ClientPhysicalObjectTestSupport::WriteCreateStream(xFields);
        Tolva_Message xMessage;
        xMessage.usMsgID = Client::kusMsgCreate;
        xMessage.uEntityGuid = uGuid;
        xMessage.usEntityClassification = Client::kusClassID;
        // The message wants a non-const pointer. The bytes belong to the local vector, which
        // outlives the HandleMessage call below.
        xMessage.pData = const_cast<unsigned char*>(xPayload.data());
        xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
        xMessage.fTime = 1.0f;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(m_axClients.back()->HandleMessage(&xMessage));
        return rxActor;
    }
    // Ask only for a guid that was made with a client. A guid that is not found yields the client
    // made last, and the list must not be empty.
    RecordingClient& ClientOf(unsigned int uGuid)
    {
        for (auto& rpxClient : m_axClients)
            if (rpxClient->GetGuid() == uGuid)
                return *rpxClient;
        return *m_axClients.back();
    }
    // A plain hit from source 42, which is no actor in these tests and therefore not a player. The
    // direction is +z and the normal -z, as for a surface facing the shot. Shot location, damage
    // type, request hash and attack ID stay at their defaults until a test sets them.
    static ZT_EntityDamage_RequestVictim Hit(unsigned int uVictim, float fDamage, unsigned char ucAttackType = ZT_ATTACK_TYPE_STANDARD)
    {
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_uVictimGuid = uVictim;
        xRequest.m_uSourceGuid = 42;
        xRequest.m_fDamage = fDamage;
        xRequest.m_ucAttackType = ucAttackType;
        xRequest.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        xRequest.m_xNormal = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
        return xRequest;
    }
    // Declared before the actors, so it is destroyed after them if any are left when the fixture
    // ends.
    Neighbours m_xNeighbours;
    std::vector<std::unique_ptr<EventActor>> m_axActors;
    std::vector<std::unique_ptr<RecordingClient>> m_axClients;
};

// GetDeathEvents turns the facts of a death into an ordered list, each event with a flag saying
// whether the spawner gets it too. The test compares order as well as content, so moving an event
// within the list fails it.
TEST(ZT_ServerEntity_ActorDamage, DeathEventsByAttackerLocationItemAndKind)
{
    struct Case
    {
        char const* szName;
        Actor::DeathFacts xFacts;
        std::vector<std::pair<int, bool>> axExpected;
    };
    // In these rows -1 stands for no shot location or no item class, and 0 for no item.
    auto Facts = [](bool bPlayer, signed char cLocation, unsigned int uItem, int iClass, unsigned char ucKind, bool bKnockOut) {
        Actor::DeathFacts x;
        x.bAttackerIsPlayer = bPlayer;
        x.cShotLocation = cLocation;
        x.uItemHash = uItem;
        x.iItemClass = iClass;
        x.ucAttackType = ucKind;
        x.bKnockOut = bKnockOut;
        return x;
    };
    // The last event follows the attack kind: 10097 for standard and bleed-out, 10092 for
    // explosive, 10090 for melee, 10099 for a melee knock-out, none for environment. Before it
    // come location and item events. Head and eye shots give 10006 where the other rows have
    // 10096, and the player's headshot puts 10054 in front.
    Case const axCases[] = {
        {"AI bullet, no location", Facts(false, -1, 0, -1, ZT_ATTACK_TYPE_STANDARD, false), {{10096, true}, {10097, true}}},
        {"player headshot", Facts(true, ZT_SHOT_LOCATION_HEAD, 0, -1, ZT_ATTACK_TYPE_STANDARD, false),
         {{10054, true}, {10006, true}, {10097, true}}},
        {"eye shot", Facts(false, ZT_SHOT_LOCATION_EYE, 0, -1, ZT_ATTACK_TYPE_STANDARD, false), {{10006, true}, {10095, true}, {10097, true}}},
        {"testicle, special item of class 11", Facts(false, ZT_SHOT_LOCATION_TESTICLE, 0x9FF7CA6Bu, 11, ZT_ATTACK_TYPE_STANDARD, false),
         {{10096, true}, {10068, true}, {10094, true}, {10089, false}, {10097, true}}},
        {"class 15 explosive", Facts(false, -1, 7, 15, ZT_ATTACK_TYPE_EXPLOSIVE, false), {{10096, true}, {10069, true}, {10092, false}}},
        {"environment: no kind event", Facts(false, -1, 0, -1, ZT_ATTACK_TYPE_ENVIRONMENT, false), {{10096, true}}},
        {"melee", Facts(false, -1, 0, -1, ZT_ATTACK_TYPE_MELEE, false), {{10096, true}, {10090, false}}},
        {"melee knock-out", Facts(false, -1, 0, -1, ZT_ATTACK_TYPE_MELEE, true), {{10096, true}, {10099, false}}},
        {"bleed-out", Facts(false, -1, 0, -1, ZT_ATTACK_TYPE_BLEEDOUT, false), {{10096, true}, {10097, true}}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // The caller supplies room for the largest possible list, and the return value says how
        // many entries were filled.
        Actor::DeathEvent axEvents[Actor::kuMaxDeathEvents];
        unsigned int const uCount = Actor::GetDeathEvents(c.xFacts, axEvents);
        // ASSERT, because the loop below indexes the expected list up to uCount.
        ASSERT_EQ(c.axExpected.size(), uCount);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            EXPECT_EQ(c.axExpected[u].first, axEvents[u].iEvent);
            EXPECT_EQ(c.axExpected[u].second, axEvents[u].bSpawnerToo);
        }
    }
    EXPECT_TRUE(Actor::IsSilentReaction(0xDFEEEDEDu));
    EXPECT_TRUE(Actor::IsSilentReaction(0x1E5A9179u));
    // Zero must match neither lookup, so a hit without a reaction hash is not silent and a
    // container of type 0 does not return a flag.
    EXPECT_FALSE(Actor::IsSilentReaction(0));
    EXPECT_TRUE(Actor::IsFlagReturningContainerType(0xB190C5DAu));
    EXPECT_FALSE(Actor::IsFlagReturningContainerType(0));
}

// Without a client half, or when it refuses the hit, nothing happens.
TEST_F(ZT_ServerEntity_ActorDamageTest, NoClientHalfOrARefusedHitDoesNothing)
{
    // The damage would be fatal if it were applied, so a leak at any stage would show: in the
    // health, the trap, the events or the time of last damage, where -1 means never damaged.
    EventActor& rxLone = Make(7101, false);
    rxLone.SetBoobyTrapGuid(7900);
    EXPECT_FALSE(rxLone.TakeDamageExtended(Hit(7101, kfHealth), false, false));
    EXPECT_EQ(kfHealth, rxLone.GetHealth());
    EXPECT_EQ(7900u, rxLone.GetBoobyTrapGuid());
    EXPECT_TRUE(rxLone.m_aiEvents.empty());
    EXPECT_EQ(-1.0f, rxLone.GetTimeOfLastDamage());

    EventActor& rxRefused = Make(7102);
    // This actor has a client, so the refusal alone is what stops the hit.
    ClientOf(7102).m_bHandles = false;
    EXPECT_FALSE(rxRefused.TakeDamageExtended(Hit(7102, kfHealth), false, false));
    EXPECT_EQ(kfHealth, rxRefused.GetHealth());
    EXPECT_TRUE(m_xNeighbours.m_aiBarks.empty());
}

// A hit that leaves the actor alive barks unless its reaction is a silent
// one; the AI's hit event; the next hit after force-full-damage is fatal.
TEST_F(ZT_ServerEntity_ActorDamageTest, BarksHitEventAndForcedFullDamage)
{
    EventActor& rxActor = Make(7201);
    EXPECT_TRUE(rxActor.TakeDamageExtended(Hit(7201, 10.0f), false, false));
    EXPECT_EQ(40.0f, rxActor.GetHealth());
    // The hit is from a non-player and not fatal: one hit bark and one AI hit event, and 50 - 10
    // leaves 40.
    EXPECT_EQ(std::vector<int>{Actor::kiBarkHit}, m_xNeighbours.m_aiBarks);
    EXPECT_EQ(1, rxActor.Count(Actor::kiEventHitInAIFight));
    EXPECT_GE(rxActor.GetTimeOfLastDamage(), 0.0f);
    ZT_EntityDamage_RequestVictim xSilent = Hit(7201, 10.0f);
    // The damage still lands and takes the health from 40 to 30; only the bark is held back, so
    // the list keeps its single entry.
    xSilent.m_uRequestHash = 0xE62E3616u;
    rxActor.TakeDamageExtended(xSilent, false, false);
    EXPECT_EQ(1u, m_xNeighbours.m_aiBarks.size());

    // With 30 health left, a hit for 1 could not kill by itself. The flag makes it fatal and is
    // used up by that hit.
    rxActor.SetForceFullDamage(true);
    rxActor.TakeDamageExtended(Hit(7201, 1.0f), false, false);
    EXPECT_FALSE(rxActor.IsForceFullDamage());
    EXPECT_FALSE(rxActor.GetHealth() > 0.0f);
    EXPECT_EQ((std::vector<int>{Actor::kiBarkHit, Actor::kiBarkDeath}), m_xNeighbours.m_aiBarks);   // no hit bark, the death bark
    // The same pair the death table gives for a standard hit by a non-player with no shot
    // location.
    EXPECT_EQ(1, rxActor.Count(10096));
    EXPECT_EQ(1, rxActor.Count(10097));
}

// Any hit on an AI passenger, lethal or not, reports a casualty to its
// vehicle; a player passenger, or an AI in no seat, does not.
TEST_F(ZT_ServerEntity_ActorDamageTest, HitAIPassengerReportsACasualtyToItsVehicle)
{
    EventActor& rxPassenger = Make(7251);
    // The seat and the vehicle guid are separate settings, and the report needs both; the walker
    // below has only the guid.
    rxPassenger.SetVehicleSeat(4, 1);
    rxPassenger.SetVehicleGuid(9200);
    rxPassenger.TakeDamageExtended(Hit(7251, 1.0f), false, false);
    EXPECT_TRUE(rxPassenger.GetHealth() > 0.0f);
    EXPECT_EQ(std::vector<unsigned int>{9200u}, m_xNeighbours.m_auCasualties);

    EventActor& rxPlayer = Make(7252);
    rxPlayer.SetFlags(Actor::kuFlagPlayer);
    rxPlayer.SetVehicleSeat(4, 1);
    rxPlayer.SetVehicleGuid(9200);
    rxPlayer.TakeDamageExtended(Hit(7252, 1.0f), false, false);
    EventActor& rxWalker = Make(7253);
    rxWalker.SetVehicleGuid(9200);
    rxWalker.TakeDamageExtended(Hit(7253, 1.0f), false, false);
    // All three hits share one list, so a size of 1 shows that neither the player nor the walker
    // added to it.
    EXPECT_EQ(1u, m_xNeighbours.m_auCasualties.size());
}

// The window is twenty seconds times the frame rate: at 30 frames a second that is 600 frames, so
// a stamp of 400 at frame 1000 is just inside and 399, at 601 frames, is outside. In the last row
// 5 - 9 would wrap to a huge unsigned age, so a stamp ahead of the counter has to be handled
// before subtracting.
TEST(ZT_ServerEntity_ActorDamage, RenderedRecentlyIsWithinTwentySecondsOfFrames)
{
    struct Case
    {
        unsigned int uNow, uStamp;
        float fFps;
        bool bRecent;
    };
    Case const axCases[] = {
        {1000, 0, 30.0f, false},     // never rendered
        {1000, 400, 30.0f, true},    // 600 frames: the edge
        {1000, 399, 30.0f, false},
        {1000, 1000, 30.0f, true},
        {1000, 999, 0.0f, false},    // no frame rate: no window
        {5, 9, 30.0f, true},         // a stamp ahead of the counter: rendered
    };
    for (Case const& c : axCases)
        EXPECT_EQ(c.bRecent, Actor::IsRenderedRecently(c.uNow, c.uStamp, c.fFps)) << c.uNow << " " << c.uStamp << " " << c.fFps;
}

// An AI whose best threat is another AI takes no hit while its animation
// has not been rendered; against a player, or without an animation, it does.
TEST_F(ZT_ServerEntity_ActorDamageTest, UnrenderedAIFightingAnAITakesNoDamage)
{
    // Only the victim needs a client half, since the other two are never hit; they exist so that
    // the best threat guid leads to an AI or to a player.
    EventActor& rxVictim = Make(7261);
    Make(7262, false);   // an AI threat
    EventActor& rxPlayer = Make(7263, false);
    rxPlayer.SetFlags(Actor::kuFlagPlayer);
    m_xNeighbours.m_uBestThreat = 7262;
    // The animation exists but its stamp is 0, so it counts as not rendered and the hit returns
    // false.
    m_xNeighbours.m_bAnimation = true;
    EXPECT_FALSE(rxVictim.TakeDamageExtended(Hit(7261, 10.0f), false, false));
    EXPECT_EQ(kfHealth, rxVictim.GetHealth());
    m_xNeighbours.m_bAnimation = false;
    EXPECT_TRUE(rxVictim.TakeDamageExtended(Hit(7261, 10.0f), false, false));
    EXPECT_EQ(40.0f, rxVictim.GetHealth());
    m_xNeighbours.m_bAnimation = true;
    // The animation is still unrendered; only the threat has changed, from an AI to a player, and
    // that lets the hit through: 40 to 30.
    m_xNeighbours.m_uBestThreat = 7263;
    EXPECT_TRUE(rxVictim.TakeDamageExtended(Hit(7261, 10.0f), false, false));
    EXPECT_EQ(30.0f, rxVictim.GetHealth());
}

// Non-lethal melee knocks out; a second hit on the body is the kill, once.
// An incapacitated target takes an ordinary melee death.
TEST_F(ZT_ServerEntity_ActorDamageTest, NonLethalMeleeKnocksOutAndASecondHitKillsOnce)
{
    EventActor& rxActor = Make(7301);
    rxActor.SetFlags2(Actor::kuFlag2NonLethalMelee);
    // The damage is fatal, but the flag turns the death into a knock-out: the knocked-out event
    // replaces the melee death event 10090, the melee mark is used up, and the client is told to
    // set its corpse flag.
    rxActor.TakeDamageExtended(Hit(7301, kfHealth, ZT_ATTACK_TYPE_MELEE), false, false);
    EXPECT_TRUE(rxActor.IsKnockOutPending());
    EXPECT_FALSE(rxActor.HasPendingNonLethalMeleeHit());
    EXPECT_EQ(1, rxActor.Count(Actor::kiEventKnockedOut));
    EXPECT_EQ(0, rxActor.Count(10090));
    EXPECT_EQ(0, rxActor.Count(Actor::kiEventKnockOutKill));
    RecordingClient& rxClient = ClientOf(7301);
    EXPECT_EQ(1, rxClient.Count(Actor::kusMsgCorpseFlagOn));

    // Two hits on the knocked-out body. The first turns the pending knock-out into a kill and
    // clears the client's corpse flag; the second finds nothing pending, so each count stays at 1.
    rxActor.TakeDamageExtended(Hit(7301, 5.0f), false, false);
    rxActor.TakeDamageExtended(Hit(7301, 5.0f), false, false);
    EXPECT_EQ(1, rxActor.Count(Actor::kiEventKnockOutKill));
    EXPECT_EQ(1, rxClient.Count(Actor::kusMsgCorpseFlagOff));
    EXPECT_FALSE(rxActor.IsKnockOutPending());
    EXPECT_EQ(1, rxActor.Count(Actor::kiEventKnockedOut));

    EventActor& rxDowned = Make(7302);
    // This switch is static and applies to all actors, so TearDown turns it off again.
    Actor::SetForceNonLethalMelee(true);
    // The stance has to be set before the hit. Even with non-lethal melee forced on, it makes the
    // blow an ordinary death with event 10090.
    rxDowned.SetStance(3, false, false);
    rxDowned.TakeDamageExtended(Hit(7302, kfHealth, ZT_ATTACK_TYPE_MELEE), false, false);
    EXPECT_FALSE(rxDowned.IsKnockOutPending());
    EXPECT_EQ(1, rxDowned.Count(10090));
    EXPECT_EQ(0, rxDowned.Count(Actor::kiEventKnockedOut));
}

// A bullet death leaves the body's update mode alone; other deaths settle.
TEST_F(ZT_ServerEntity_ActorDamageTest, OnlyNonBulletDeathsSettleTheBody)
{
    EventActor& rxShot = Make(7401);
    ZT_EntityDamage_RequestVictim xBullet = Hit(7401, kfHealth);
    // Both hits in this test are fatal; this one is told apart by its damage type hash, whose
    // blueprint has the bullet parameter on.
    xBullet.m_uDamageTypeHash = kuBulletDamage;
    rxShot.TakeDamageExtended(xBullet, false, false);
    EXPECT_FALSE(rxShot.GetHealth() > 0.0f);
    EXPECT_FALSE(rxShot.IsDeadBodySettling());

    EventActor& rxBlown = Make(7402);
    rxBlown.TakeDamageExtended(Hit(7402, kfHealth, ZT_ATTACK_TYPE_EXPLOSIVE), false, false);
    EXPECT_TRUE(rxBlown.IsDeadBodySettling());
    EXPECT_EQ(1, rxBlown.Count(10092));
}

// "Rock" leaves a booby trap on the body; anything else sets it off once.
TEST_F(ZT_ServerEntity_ActorDamageTest, BoobyTrapGoesOffUnlessHitByRock)
{
    EventActor& rxBody = Make(7501);
    rxBody.SetBoobyTrapGuid(7950);
    ZT_EntityDamage_RequestVictim xRock = Hit(7501, 1.0f);
    // The hit lands like any other, but this damage type leaves the trap's guid in place and calls
    // no explosion.
    xRock.m_uDamageTypeHash = Actor::kuRockDamage;
    rxBody.TakeDamageExtended(xRock, false, false);
    EXPECT_EQ(7950u, rxBody.GetBoobyTrapGuid());
    EXPECT_TRUE(m_xNeighbours.m_auTraps.empty());

    ZT_EntityDamage_RequestVictim xShot = Hit(7501, 1.0f);
    // The attack ID is handed on as the ticket of the explosion, which is why 77 is expected
    // below.
    xShot.m_uAttackID = 77;
    rxBody.TakeDamageExtended(xShot, false, false);
    // The first shot cleared the trap's guid to 999, so this repeat finds no trap and adds no
    // entry.
    rxBody.TakeDamageExtended(xShot, false, false);
    EXPECT_EQ(999u, rxBody.GetBoobyTrapGuid());
    EXPECT_EQ(std::vector<unsigned int>{7950u}, m_xNeighbours.m_auTraps);
    EXPECT_EQ(std::vector<unsigned int>{77u}, m_xNeighbours.m_auTickets);
    EXPECT_TRUE(m_xNeighbours.m_axPushes.empty());   // not a ragdoll

    // A ragdolled body is kicked by its blueprint's tuning (4 without one).
    EventActor& rxRagdoll = Make(7502);
    m_xNeighbours.m_uRagdoll = 7502;
    // The ragdoll guid is set before the hit, because the explosion asks the neighbours about it.
    // The push is then noted with y = -4: the default strength, directed down.
    rxRagdoll.SetBoobyTrapGuid(7951);
    rxRagdoll.TakeDamageExtended(Hit(7502, 1.0f), false, false);
    ASSERT_EQ(1u, m_xNeighbours.m_axPushes.size());
    EXPECT_EQ(0.0f, m_xNeighbours.m_axPushes[0].x);
    EXPECT_EQ(-4.0f, m_xNeighbours.m_axPushes[0].y);
    // Back to the first body, hit three times in all. Its client was told about the trap once, at
    // the explosion, and not for the rock or the repeated shot.
    RecordingClient& rxClient = ClientOf(7501);
    ASSERT_EQ(1, rxClient.Count(Actor::kusMsgBoobyTrapSet));
    for (auto const& r : rxClient.m_axReceived)
    {
        if (r.usID != Actor::kusMsgBoobyTrapSet)
            continue;
        ASSERT_EQ(8u, r.aucPayload.size());
        unsigned int auWords[2] = {};
        // Copied out rather than cast, since a byte buffer promises no alignment for integers. The
        // words are 0 and then 999, the value for no trap.
        std::memcpy(auWords, r.aucPayload.data(), 8);
        EXPECT_EQ(0u, auWords[0]);
        EXPECT_EQ(999u, auWords[1]);
    }
}

// A killed carrier drops its flag: at its base when a hazard container
// killed it, where it stands otherwise; a survivor keeps it.
TEST_F(ZT_ServerEntity_ActorDamageTest, KilledFlagCarrierDropsTheFlag)
{
    // The neighbours name 8800 as the only container, so source 42 is none even though the type is
    // still reported for it.
    m_xNeighbours.m_uContainerGuid = 8800;
    struct Case
    {
        unsigned int uSource, uType;
        float fDamage;
        std::vector<bool> abDrops;
    };
    // True in the drop list means at the base. That needs both the container as source and a
    // flag-returning type; changing either gives false. The last row has both, but 10 damage
    // leaves the carrier alive, so nothing is dropped.
    Case const axCases[] = {
        {8800, 0x24E96714u, kfHealth, {true}},
        {8800, 0x12345678u, kfHealth, {false}},
        {42, 0x24E96714u, kfHealth, {false}},
        {8800, 0x24E96714u, 10.0f, {}},
    };
    unsigned int uGuid = 7601;
    for (Case const& c : axCases)
    {
        // The neighbours outlive each case, so the list is cleared, and a new guid gives every
        // case a fresh carrier with full health.
        m_xNeighbours.m_abFlagDrops.clear();
        m_xNeighbours.m_uContainerType = c.uType;
        EventActor& rxCarrier = Make(uGuid);
        rxCarrier.SetFlags2(Actor::kuFlag2CarriesFlag);
        // The guid is advanced here, after Make has used the same value, so the hit reaches the
        // carrier just made.
        ZT_EntityDamage_RequestVictim xHit = Hit(uGuid++, c.fDamage);
        xHit.m_uSourceGuid = c.uSource;
        rxCarrier.TakeDamageExtended(xHit, false, false);
        EXPECT_EQ(c.abDrops, m_xNeighbours.m_abFlagDrops);
    }
}
// Answers for one vehicle, guid 9100, with motion flags the test switches. The aim marker is a
// constant point whose y of 2 shows when a position came from the marker and not from the eyes.
class VehicleNeighbours final : public ZT_Actor_Neighbours
{
public:
    bool GetVehicleMotion(unsigned int uGuid, bool& rbMoving, bool& rbBackfiring) const override
    {
        rbMoving = m_bMoving;
        rbBackfiring = m_bBackfiring;
        return uGuid == 9100u;
    }
    bool GetAimMarkerPosition(ZT_ServerEntity_Actor const&, Tolva_Vector_3& rxOut) const override
    {
        rxOut = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
        return true;
    }
    bool m_bMoving = false;
    bool m_bBackfiring = false;
};

// Reads an enumeration property. It starts from -99 because -1 is a real answer here (no vehicle),
// so a failed read cannot pass for one.
int EnumOf(Actor const& rxActor, unsigned int uName)
{
    Tolva_Any_Type xOut;
    EXPECT_TRUE(rxActor.GetProperty(uName, xOut, Tolva_Any_Type()));
    Tolva_Enum_Wrapper x{-99, 0};
    EXPECT_TRUE(xOut.GetValue(x));
    return x.iValue;
}
// As for EnumOf, but a failed read leaves false, so it is the two EXPECT lines that reveal it and
// not the returned value.
bool BoolOf(Actor const& rxActor, unsigned int uName)
{
    Tolva_Any_Type xOut;
    EXPECT_TRUE(rxActor.GetProperty(uName, xOut, Tolva_Any_Type()));
    bool b = false;
    EXPECT_TRUE(xOut.GetValue(b));
    return b;
}

// Vehicle seat, passenger state, stance, flags and links as properties.
TEST_F(ZT_ServerEntity_ActorDamageTest, PropertiesAnswerFromTheActor)
{
    VehicleNeighbours xVehicles;
    ZT_Actor_Neighbours::Install(&xVehicles);
    EventActor& rxActor = Make(7701, false);
    EXPECT_EQ(-1, EnumOf(rxActor, 0x9E99F89Au));   // in no vehicle
    EXPECT_EQ(ZT_PASSENGER_STATE_NONE, EnumOf(rxActor, 0xADC5BBF1u));
    // The first number answers property 0x9E99F89A and the second, the seat within the vehicle,
    // answers 0x7FD6C73A. Until the vehicle guid is set as well, the actor is in no vehicle.
    rxActor.SetVehicleSeat(5, 0);
    rxActor.SetVehicleGuid(9100);
    EXPECT_EQ(5, EnumOf(rxActor, 0x9E99F89Au));
    EXPECT_EQ(0, EnumOf(rxActor, 0x7FD6C73Au));
    EXPECT_EQ(ZT_PASSENGER_STATE_NONE, EnumOf(rxActor, 0xADC5BBF1u));   // stationary
    xVehicles.m_bMoving = true;
    EXPECT_EQ(ZT_PASSENGER_STATE_MOVING, EnumOf(rxActor, 0xADC5BBF1u));
    xVehicles.m_bBackfiring = true;
    EXPECT_EQ(ZT_PASSENGER_STATE_BACKFIRING, EnumOf(rxActor, 0xADC5BBF1u));
    // The vehicle is still both moving and backfiring, so outside seat 0 the answer falls back to
    // moving.
    rxActor.SetVehicleSeat(5, 2);
    EXPECT_EQ(ZT_PASSENGER_STATE_MOVING, EnumOf(rxActor, 0xADC5BBF1u));   // backfire only hits seat 0
    // Dismounting wins over moving and backfiring, although the seat and the vehicle guid are
    // still set.
    rxActor.SetDismountingVehicleGuid(9100);
    EXPECT_EQ(ZT_PASSENGER_STATE_DISMOUNTING, EnumOf(rxActor, 0xADC5BBF1u));

    EXPECT_FALSE(BoolOf(rxActor, 0x811D042Au));
    EXPECT_FALSE(BoolOf(rxActor, 0xC80E4B21u));
    // One of these two answers comes from the aim move type, the other from bit 9 of the second
    // flag word.
    rxActor.SetAimMoveType(1);
    EXPECT_TRUE(BoolOf(rxActor, 0xDD5F5C95u));
    rxActor.SetFlags2(1u << 9);
    EXPECT_TRUE(BoolOf(rxActor, 0x57692A30u));

    Tolva_Any_Type xOut;
    Tolva_Vector_3 xEyes, xAim;
    rxActor.GetEyesPosition(xEyes);
    ASSERT_TRUE(rxActor.GetProperty(0xC2631EDBu, xOut, Tolva_Any_Type()));
    ASSERT_TRUE(xOut.GetValue(xAim));
    EXPECT_EQ(xEyes.y, xAim.y);   // not aiming: the eyes
    // A bool of true starts aiming, as state 2. The same property also takes an enumeration, used
    // below to return to state 0, while a float is refused.
    ASSERT_TRUE(rxActor.SetProperty(0x17A2FCFCu, Tolva_Any_Type(true), Tolva_Any_Type()));
    ASSERT_EQ(2, rxActor.GetAimingState());
    ASSERT_TRUE(rxActor.GetProperty(0xC2631EDBu, xOut, Tolva_Any_Type()));
    ASSERT_TRUE(xOut.GetValue(xAim));
    EXPECT_EQ(2.0f, xAim.y);   // aiming: the marker
    EXPECT_FALSE(rxActor.SetProperty(0x17A2FCFCu, Tolva_Any_Type(1.0f), Tolva_Any_Type()));
    EXPECT_TRUE(rxActor.SetProperty(0x17A2FCFCu, Tolva_Any_Type(Tolva_Enum_Wrapper{0, 0x227F8C45u}), Tolva_Any_Type()));
    EXPECT_EQ(0, rxActor.GetAimingState());
    // The squad property answers with a guid paired with user data 0x8010, so both parts are
    // checked.
    rxActor.SetSquadGuid(8400);
    ASSERT_TRUE(rxActor.GetProperty(0xBD989904u, xOut, Tolva_Any_Type()));
    Tolva_GuidAndUserData xSquad;
    ASSERT_TRUE(xOut.GetValue(xSquad));
    EXPECT_EQ(8400u, xSquad.m_uGuid);
    EXPECT_EQ(0x8010, xSquad.m_iUserData);
    EXPECT_FALSE(rxActor.GetProperty(0x0BADF00Du, xOut, Tolva_Any_Type()));   // no squad entity to ask
    // xVehicles is a local object, so the fixture's neighbours have to be back in place before it
    // is destroyed.
    ZT_Actor_Neighbours::Install(&m_xNeighbours);
}

// Setting: designer flags by bool, stance and speed by enumeration; the
// wrong kind is refused; an incapacitated actor keeps its stance.
TEST_F(ZT_ServerEntity_ActorDamageTest, SetPropertyChecksKindsAndKeepsADownedStance)
{
    EventActor& rxActor = Make(7801, false);
    // Each of these names stands for its own bit: 0x5EFD9905 sets bit 2, giving flags of 4, and
    // the neighbouring name 0x5EFD9906 still reads false.
    EXPECT_TRUE(rxActor.SetProperty(0x5EFD9905u, Tolva_Any_Type(true), Tolva_Any_Type()));
    EXPECT_EQ(1u << 2, rxActor.GetDesignerFlags());
    EXPECT_TRUE(BoolOf(rxActor, 0x5EFD9905u));
    EXPECT_FALSE(BoolOf(rxActor, 0x5EFD9906u));
    EXPECT_FALSE(rxActor.SetProperty(0x5EFD9907u, Tolva_Any_Type(3.0f), Tolva_Any_Type()));
    EXPECT_TRUE(rxActor.SetProperty(0x5EFD9905u, Tolva_Any_Type(false), Tolva_Any_Type()));
    EXPECT_EQ(0u, rxActor.GetDesignerFlags());

    EXPECT_TRUE(rxActor.SetProperty(0xAAE6E4A3u, Tolva_Any_Type(Tolva_Enum_Wrapper{2, 0x5A2EBF53u}), Tolva_Any_Type()));
    EXPECT_EQ(2, EnumOf(rxActor, 0xAAE6E4A3u));
    // A plain integer is refused even where its value would be in range; the property insists on
    // an enumeration value.
    EXPECT_FALSE(rxActor.SetProperty(0xAAE6E4A3u, Tolva_Any_Type(1), Tolva_Any_Type()));

    EXPECT_TRUE(rxActor.SetProperty(0xF59BE7A6u, Tolva_Any_Type(Tolva_Enum_Wrapper{1, 0x3E341F83u}), Tolva_Any_Type()));
    EXPECT_EQ(1, EnumOf(rxActor, 0xF59BE7A6u));
    EXPECT_FALSE(rxActor.SetProperty(0xF59BE7A6u, Tolva_Any_Type(true), Tolva_Any_Type()));
    // The return value tells only whether the kind was right. Stance 9 is accepted as an
    // enumeration and then ignored, so a caller has to read the property back to know whether it
    // changed.
    EXPECT_TRUE(rxActor.SetProperty(0xF59BE7A6u, Tolva_Any_Type(Tolva_Enum_Wrapper{9, 0x3E341F83u}), Tolva_Any_Type()));
    EXPECT_EQ(1, EnumOf(rxActor, 0xF59BE7A6u));   // out of range: kept
    rxActor.SetStance(3, false, true);
    ASSERT_TRUE(BoolOf(rxActor, 0xC80E4B21u));
    // Stance 2 is in range and returns true, but the actor is incapacitated, so it stays at 3.
    EXPECT_TRUE(rxActor.SetProperty(0xF59BE7A6u, Tolva_Any_Type(Tolva_Enum_Wrapper{2, 0x3E341F83u}), Tolva_Any_Type()));
    EXPECT_EQ(3, EnumOf(rxActor, 0xF59BE7A6u));
}
// What the AI knowledge of a hit is told.
class KnowledgeNeighbours final : public ZT_Actor_Neighbours
{
public:
    // These overrides keep just the argument the tests compare, such as the loud flag or the
    // source guid, and drop the actor and position.
    void PlayPriorityBark(ZT_ServerEntity_Actor&, int iBark) override { m_aiBarks.push_back(iBark); }
    void RegisterVisualEventTest(ZT_ServerEntity_Actor&, unsigned int, Tolva_Vector_3 const&, bool bLoud) override { m_abVisual.push_back(bLoud); }
    void RegisterSound(ZT_ServerEntity_Actor&, Tolva_Vector_3 const&, unsigned int uKind) override { m_auSounds.push_back(uKind); }
    void BrainRegistersDamage(ZT_ServerEntity_Actor&, unsigned int uSource) override { m_auBrainDamage.push_back(uSource); }
    void SetSecondaryThreat(ZT_ServerEntity_Actor&, unsigned int uSource) override { m_auSecondary.push_back(uSource); }
    void TriggerAIReaction(ZT_ServerEntity_Actor&, unsigned int uReaction) override { m_auReactions.push_back(uReaction); }
    // The brain can be switched off here. The best threat is filled in either way, so the return
    // value has to be respected.
    bool GetBrainView(ZT_ServerEntity_Actor const&, BrainView& rxView) const override
    {
        rxView.uBestThreatGuid = m_uBestThreat;
        return m_bBrain;
    }
    std::vector<int> m_aiBarks;
    std::vector<bool> m_abVisual;
    std::vector<unsigned int> m_auSounds, m_auBrainDamage, m_auSecondary, m_auReactions;
    unsigned int m_uBestThreat = 999;
    bool m_bBrain = true;
};

// A death is seen, heard and barked; a hurt AI also remembers the hit; a
// player registers nothing.
TEST_F(ZT_ServerEntity_ActorDamageTest, KnowledgeOfHitsAndDeaths)
{
    KnowledgeNeighbours xKnowledge;
    ZT_Actor_Neighbours::Install(&xKnowledge);
    EventActor& rxAI = Make(7901, false);
    // The results are made by hand and passed straight to RegisterDamageAsKnowledge, so no client
    // half is needed and no health changes; only the fatal flag tells a death from a hurt.
    ZT_ComputeDamageResults xKilled;
    xKilled.m_bFatal = true;
    ZT_EntityDamage_RequestVictim const xGrenade = Hit(7901, 60.0f, ZT_ATTACK_TYPE_EXPLOSIVE);
    rxAI.RegisterDamageAsKnowledge(xGrenade, xKilled);
    EXPECT_EQ(std::vector<bool>{true}, xKnowledge.m_abVisual);
    EXPECT_EQ(std::vector<int>{Actor::kiBarkDeath}, xKnowledge.m_aiBarks);
    EXPECT_EQ(std::vector<unsigned int>{Actor::kuSoundKilled}, xKnowledge.m_auSounds);
    // The dead do not remember who hit them, so the brain is told nothing.
    EXPECT_TRUE(xKnowledge.m_auBrainDamage.empty());

    // Not fatal by default. The visual event is now quiet, the sound is the hurt one, and the
    // brain learns of source 42 from Hit.
    ZT_ComputeDamageResults xHurt;
    xHurt.m_fDamage = 5.0f;
    rxAI.RegisterDamageAsKnowledge(Hit(7901, 5.0f, ZT_ATTACK_TYPE_MELEE), xHurt);
    EXPECT_EQ(false, xKnowledge.m_abVisual.back());
    EXPECT_EQ(Actor::kuSoundHurt, xKnowledge.m_auSounds.back());
    EXPECT_EQ(std::vector<unsigned int>{42u}, xKnowledge.m_auBrainDamage);

    EventActor& rxPlayer = Make(7902, false);
    rxPlayer.SetFlags(Actor::kuFlagPlayer);
    rxPlayer.RegisterDamageAsKnowledge(xGrenade, xKilled);
    // Still the two sounds made by the AI above: the same fatal hit on a player adds none.
    EXPECT_EQ(2u, xKnowledge.m_auSounds.size());
    ZT_Actor_Neighbours::Install(&m_xNeighbours);
}

// A player hitting an AI busy with a distant threat of another side
// becomes its secondary threat.
TEST_F(ZT_ServerEntity_ActorDamageTest, SecondaryThreatNeedsADistantBestThreatAndAnEnemyPlayer)
{
    KnowledgeNeighbours xKnowledge;
    ZT_Actor_Neighbours::Install(&xKnowledge);
    EventActor& rxAI = Make(8001, false);
    EventActor& rxFar = Make(8002, false);
    // Distances count from rxAI, which is never moved: 20 is beyond the limit of 10, while exactly
    // 10 is not.
    rxFar.TeleportTo(Tolva_Vector_3(20.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    EventActor& rxNear = Make(8003, false);
    rxNear.TeleportTo(Tolva_Vector_3(10.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);   // exactly 10: not beyond
    EventActor& rxPlayer = Make(8004, false);
    rxPlayer.SetFlags(Actor::kuFlagPlayer);
    rxPlayer.m_uAllegianceForTest = 2;
    // On the enemy side as well, so in its row the lack of the player flag is what stops the
    // reaction.
    EventActor& rxAIAttacker = Make(8005, false);
    rxAIAttacker.m_uAllegianceForTest = 2;
    struct Case
    {
        char const* szName;
        bool bBrain;
        unsigned int uBest, uSource, uAllegiance;
        bool bTriggered;
    };
    // Each row after the first changes one input of the first row and loses the reaction.
    Case const axCases[] = {
        {"far threat, enemy player", true, 8002, 8004, 2, true},
        {"no brain", false, 8002, 8004, 2, false},
        {"no best threat", true, 999, 8004, 2, false},
        {"the source is the best threat", true, 8004, 8004, 2, false},
        {"no source", true, 8002, 999, 2, false},
        {"best threat within 10", true, 8003, 8004, 2, false},
        {"same side", true, 8002, 8004, 1, false},
        {"an AI source", true, 8002, 8005, 2, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // Both lists belong to the shared neighbours, so they are emptied before each case and a
        // size of 1 means this case alone.
        xKnowledge.m_auSecondary.clear();
        xKnowledge.m_auReactions.clear();
        xKnowledge.m_bBrain = c.bBrain;
        xKnowledge.m_uBestThreat = c.uBest;
        // rxAI stays on side 1, so 2 makes the player an enemy and 1 an ally.
        rxPlayer.m_uAllegianceForTest = c.uAllegiance;
        rxAI.TriggerSecondaryThreatReaction(c.uSource);
        EXPECT_EQ(c.bTriggered ? 1u : 0u, xKnowledge.m_auSecondary.size());
        // The new threat and the reaction come as a pair: both are noted or neither is.
        EXPECT_EQ(c.bTriggered ? std::vector<unsigned int>{Actor::kuSecondaryThreatReaction} : std::vector<unsigned int>{}, xKnowledge.m_auReactions);
    }
    ZT_Actor_Neighbours::Install(&m_xNeighbours);
}

// The damage intake reads the actor pair of the victim's guid: the client
// half's stance, traversal and role for its rules, the server half's
// stance, vehicle and player info for its own; a guid of neither half is no
// actor. Its three changes go to the server half.
TEST_F(ZT_ServerEntity_ActorDamageTest, TheIntakeReadsAndChangesTheActorPair)
{
    ZT_EntityDamage_IntakeNeighbours& rxIntake = ZT_EntityDamage_IntakeNeighbours::Get();
    ZT_EntityDamage_IntakeActor xActor;
    // No actor has this guid yet, so the lookup fails.
    EXPECT_FALSE(rxIntake.FindActor(7301, false, xActor));

    // The server half alone is enough to be found. Fields with nothing behind them read as no guid
    // for the player info and -1 for the inventory slot.
    EventActor& rxServer = Make(7301, false);
    rxServer.SetStance(ZT_ACTORSTANCE_CROUCHING, false, false);
    rxServer.SetVehicleGuid(7400);
    ASSERT_TRUE(rxIntake.FindActor(7301, false, xActor));
    EXPECT_FALSE(xActor.bPlayer);
    EXPECT_EQ(ZT_ACTORSTANCE_CROUCHING, xActor.iStance);
    EXPECT_EQ(7400u, xActor.uPassengerGuid);
    EXPECT_EQ(Actor::kuNoGuid, xActor.uPlayerInfoGuid);
    EXPECT_FALSE(xActor.bIncapacitated);
    EXPECT_EQ(-1, xActor.iOnHandInventorySlot);

    // The client half shares the guid. The server half is still crouching, so the incapacitated
    // answer below can only come from the client.
    ZT_ClientEntity_Actor xClient(ZT_ClientEntity_Actor::kusClassID, 7301);
    xClient.SetStance(ZT_ACTORSTANCE_INCAPACITATED);
    xClient.SetTraversalState(2);
    ASSERT_TRUE(rxIntake.FindActor(7301, false, xActor));
    EXPECT_TRUE(xActor.bIncapacitated);
    EXPECT_TRUE(xActor.bInTraversal);
    EXPECT_FALSE(xActor.bDowned);
    EXPECT_FALSE(xActor.bImmuneToRegularDamage);
    EXPECT_EQ(0.0f, xActor.fExplosiveDamageDivisor);
    EXPECT_EQ(0.0f, xActor.fIncapacitationAllowance);

    // An AI taken down by a hit: the incapacitated stance, its countdown
    // from the full duration; a downing hit marks the first flag word.
    rxServer.SetIncapacitationTimeLeft(1.0f);
    rxIntake.IncapacitateAIActor(7301);
    EXPECT_EQ(ZT_ACTORSTANCE_INCAPACITATED, rxServer.GetCurrentStance());
    EXPECT_EQ(rxServer.GetIncapacitationDuration(), rxServer.GetIncapacitationTimeLeft());
    // Taking an AI down changes its stance and countdown but not this flag; SetActorDowned sets it
    // separately.
    EXPECT_EQ(0u, rxServer.GetFlags() & Actor::kuFlagDowned);
    rxIntake.SetActorDowned(7301);
    EXPECT_NE(0u, rxServer.GetFlags() & Actor::kuFlagDowned);
    // The AI's knowledge passes over a target both incapacitated and downed
    // (the only target: players another test spawned may still be listed).
    ZT_Knowledge_Vision::Reset();
    ZT_Knowledge_Vision::RegisterTarget(7301);
    ZT_Knowledge_Neighbours::TargetFacts xTarget;
    ASSERT_TRUE(ZT_Knowledge_Neighbours::Get().GetVisionTarget(0, 50, xTarget));
    EXPECT_TRUE(xTarget.bIncapacitated);
    EXPECT_TRUE(xTarget.bDowned);
    // The target list is static, so the guid is taken out again before the next test.
    ZT_Knowledge_Vision::Reset();

    EventActor& rxPlayer = Make(7302, false);
    // The player bit is added to the existing flags so that the others are kept.
    rxPlayer.SetFlags(rxPlayer.GetFlags() | Actor::kuFlagPlayer);
    rxIntake.SetupPlayerIncapacitationState(7302);
    EXPECT_EQ(ZT_ACTORSTANCE_INCAPACITATED, rxPlayer.GetCurrentStance());
    rxIntake.SetupPlayerIncapacitationState(7399);   // no actor: nothing
}

// A blast sees the live server actors in guid order, with what decides its
// two passes over them (brain, dead body), and aims at their chests.
TEST_F(ZT_ServerEntity_ActorDamageTest, BlastsSeeTheServerActors)
{
    ZT_EntityDamage_AreaNeighbours xArea;
    // Made before 7311 on purpose: the results must come in guid order, not in order of creation.
    EventActor& rxBody = Make(7312, false);
    rxBody.SetFlags(rxBody.GetFlags() | Actor::kuFlagDeadBody | Actor::kuFlagPlayer);
    Make(7311, false).SetEntityActive(true);
    ZT_EntityDamage_ActorFacts axFacts[ZT_EntityDamage_AreaNeighbours::kuMaxActors];
    // The last argument is the guid to start after, so 0 starts at the beginning.
    ASSERT_EQ(2u, xArea.GetServerActors(axFacts, ZT_EntityDamage_AreaNeighbours::kuMaxActors, 0));
    EXPECT_EQ(7311u, axFacts[0].uGuid);
    EXPECT_TRUE(axFacts[0].bActive);
    EXPECT_FALSE(axFacts[0].bRagdollOrDeadBody);
    EXPECT_EQ(7312u, axFacts[1].uGuid);
    EXPECT_TRUE(axFacts[1].bRagdollOrDeadBody);
    // A page holds what fits; the next starts after the last guid of one.
    ASSERT_EQ(1u, xArea.GetServerActors(axFacts, 1, 0));
    // The first page left 7311 in entry 0. Its guid is read as an argument before the call
    // overwrites that entry with 7312.
    ASSERT_EQ(1u, xArea.GetServerActors(axFacts, 1, axFacts[0].uGuid));
    EXPECT_EQ(7312u, axFacts[0].uGuid);
    // Nothing follows the highest guid, and a count of 0 is how a caller knows it has seen them
    // all.
    EXPECT_EQ(0u, xArea.GetServerActors(axFacts, 1, 7312));
    EXPECT_EQ(ZT_DAMAGE_TARGET_AI_ACTOR, xArea.GetTargetKind(7311));
    EXPECT_EQ(ZT_DAMAGE_TARGET_PLAYER, xArea.GetTargetKind(7312));
    // No actor has guid 7313: its kind is other, and below its eye position cannot be found.
    EXPECT_EQ(ZT_DAMAGE_TARGET_OTHER, xArea.GetTargetKind(7313));
    Tolva_Vector_3 xChest;
    EXPECT_TRUE(xArea.GetActorChestPosition(7311, xChest));
    EXPECT_FALSE(xArea.GetActorEyePosition(7313, xChest));
}

// A client actor whose damage is on (its create message's flag).
class DamageableClientActor final : public ZT_ClientEntity_Actor
{
public:
    // No create message is sent to this client, so the constructor sets by hand what a hit needs:
    // damage on, the entity active, and the same 50 health as the server half.
    explicit DamageableClientActor(unsigned int uGuid) : Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_Actor(kusClassID, uGuid)
    {
        SetState(kusStateDamageEnabled, true);
        SetEntityActive(true);
        InitialiseHealth(kfHealth);
    }
};

// Through both halves of an AI soldier: a bullet in the gut that does not
// kill takes it down (the incapacitated stance, the AI mark); the same
// bullet anywhere else only hurts.
TEST_F(ZT_ServerEntity_ActorDamageTest, AGutShotTakesAnAISoldierDown)
{
    struct Case
    {
        char const* szName;
        signed char cLocation;
        bool bDown;
    };
    unsigned int uGuid = 7320;
    for (Case const& c : {Case{"gut", ZT_SHOT_LOCATION_GUT, true}, Case{"head", ZT_SHOT_LOCATION_HEAD, false},
                          Case{"no location", ZT_SHOT_LOCATION_NONE, false}})
    {
        SCOPED_TRACE(c.szName);
        // Made without a recording client, so the one declared below is the only client half of
        // this guid. It ends with each pass, while the server half stays until TearDown, hence a
        // new guid for every case.
        EventActor& rxServer = Make(uGuid, false);
        rxServer.SetEntityActive(true);
        DamageableClientActor xClient(uGuid);
        xClient.MakeAI(999);
        ZT_EntityDamage_RequestVictim xHit = Hit(uGuid, 10.0f);
        xHit.m_cShotLocation = c.cLocation;
        ASSERT_TRUE(rxServer.TakeDamageExtended(xHit, false, false));
        // All three cases lose the same 10 and stand at 40, so the location alone decides whether
        // the soldier goes down.
        EXPECT_EQ(kfHealth - 10.0f, rxServer.GetHealth());
        EXPECT_EQ(c.bDown ? ZT_ACTORSTANCE_INCAPACITATED : ZT_ACTORSTANCE_STANDING, rxServer.GetCurrentStance());
        // The status bit must agree with the stance in both directions: set for the gut shot,
        // clear for the others.
        EXPECT_EQ(c.bDown, (rxServer.GetStatusBits() & ZT_ServerEntity_PhysicalObject::kuStatusAIIncapacitated) != 0);
        ++uGuid;
    }
}
} // namespace zt_serverentity_actor_damage_test
