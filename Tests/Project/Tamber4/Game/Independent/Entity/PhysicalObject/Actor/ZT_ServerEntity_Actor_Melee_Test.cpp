#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_AIHookNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace zt_serverentity_actor_melee_test
{
typedef ZT_ServerEntity_Actor Actor;

constexpr unsigned int kuAttacker = 6100;
constexpr unsigned int kuVictim = 6101;

// The melee request's neighbours: an alerted victim fails the attack (type 3).
class Neighbours final : public ZT_Actor_Neighbours
{
public:
    // One switch drives both answers, so the alert state and the verdict on the attack cannot
    // disagree.
    int GetBrainAnimAlertState(ZT_ServerEntity_Actor const&) const override { return m_bFail ? 2 : 0; }
    bool AlertedVictimFailsMelee(ZT_ServerEntity_Actor const&) const override { return m_bFail; }
    bool m_bFail = false;
};

// Which client halves play the kill or traversal sequence.
class Layers final : public ZT_ServerActor_AIHookNeighbours
{
public:
    bool IsSequenceActive(ZT_ClientEntity_Actor const& rxClient, unsigned int uHash, bool&) override
    {
        // Keyed by guid and sequence together, so one half can still be playing after the other
        // has finished. The bool output is left as the caller set it.
        return m_xPlaying.count({rxClient.GetGuid(), uHash}) != 0;
    }
    std::set<std::pair<unsigned int, unsigned int>> m_xPlaying;
};

class Frame final : public ZT_ServerActor_FrameNeighbours
{
public:
    bool IsClientMeleeSynchronised(ZT_ClientEntity_Actor const& rxClient) override { return m_xSynchronised.count(rxClient.GetGuid()) != 0; }
    void DropCurrentItem(ZT_ServerEntity_Actor& rxActor, Tolva_Vector_3 const& rxDirection, float fSpeed) override
    {
        m_auDrops.push_back(rxActor.GetGuid());
        m_xDropDirection = rxDirection;
        m_fDropSpeed = fSpeed;
    }
    std::set<unsigned int> m_xSynchronised;
    std::vector<unsigned int> m_auDrops;
    Tolva_Vector_3 m_xDropDirection;
    float m_fDropSpeed = 0.0f;
};

// A victim whose damage intake notes the request and takes the health.
class Victim final : public Actor
{
public:
    // The physical object is a virtual base, so the most derived class has to construct it. The
    // initialiser inside Actor's own constructor is skipped for a Victim.
    explicit Victim(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), Actor(kusClassID, uGuid) {}
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool, bool) override
    {
        m_axTaken.push_back(rxRequest);
        // The health is taken at once, so a full-health strike leaves the victim at 0 and later
        // frames run with a dead victim.
        SetHealth(GetHealth() - rxRequest.m_fDamage);
        return true;
    }
    std::vector<ZT_EntityDamage_RequestVictim> m_axTaken;
};

// A client half that notes the melee messages it receives.
class Client final : public ZT_ClientEntity_Actor
{
public:
    explicit Client(unsigned int uGuid) : Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_Actor(kusClassID, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        // Other messages are accepted but not noted, so tests can compare the whole list. Nothing
        // is passed on to the base class, so no message changes this client half.
        if (pxMessage->usMsgID == Actor::kusMsgMeleeEnd || pxMessage->usMsgID == Actor::kusMsgMeleeCameraAdvance)
        {
            // -1 stands for a message without a one-byte payload, which keeps it apart from a real
            // byte of 0.
            int iByte = -1;
            if (pxMessage->pData && pxMessage->uDataSize == 1)
                iByte = *static_cast<unsigned char const*>(pxMessage->pData);
            m_axReceived.push_back({pxMessage->usMsgID, iByte});
        }
        return true;
    }
    struct Received
    {
        unsigned short usID;
        int iByte;
        bool operator==(Received const&) const = default;
    };
    std::vector<Received> m_axReceived;
};

class ZT_ServerEntity_ActorMeleeTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        ZT_Actor_Neighbours::Install(&m_xNeighbours);
        ZT_ServerActor_AIHookNeighbours::Install(&m_xLayers);
        ZT_ServerActor_FrameNeighbours::Set(&m_xFrame);
        // Each update counts as 0.1 s, which sets how fast the cool-down runs in the tests.
        Tolva_TimersTestAccess::SetGameTime(0.1f);
    }
    void TearDown() override
    {
        m_pxAttackerClient.reset();
        m_pxVictimClient.reset();
        m_pxAttacker.reset();
        m_pxVictim.reset();
        ZT_ServerActor_FrameNeighbours::Set(nullptr);
        ZT_ServerActor_AIHookNeighbours::Install(nullptr);
        ZT_Actor_Neighbours::Install(nullptr);
        LocalServerWithPhysics::TearDown();
    }
    // A pair linked by an accepted request: the victim 2 ahead, facing away
    // (a back attack) or towards the attacker (a front attack, or with the
    // fail switch a type 3).
    void MakePair(bool bFacingAttacker = false, int iVictimStance = ZT_ACTORSTANCE_STANDING)
    {
        // The old pair has to go before the new one is made. Assigning over the pointers would
        // build the new actors first, and two entities would briefly share a guid.
        m_pxAttackerClient.reset();
        m_pxVictimClient.reset();
        m_pxAttacker.reset();
        m_pxVictim.reset();
        m_pxAttacker = std::make_unique<Actor>(Actor::kusClassID, kuAttacker);
        m_pxVictim = std::make_unique<Victim>(kuVictim);
        m_pxAttacker->SetHealth(100.0f);
        m_pxAttacker->SetMaxHealth(100.0f);
        // The victim's health differs from the attacker's 100, so a damage of 80 can only have
        // come from the victim.
        m_pxVictim->SetHealth(80.0f);
        m_pxVictim->SetMaxHealth(80.0f);
        // The attacker stands at the origin looking along +z. The identity makes the victim look
        // the same way, its back to the attacker; the half turn about y points its third column to
        // -z, back at the attacker.
        Tolva_Matrix_3x3 const xOrientation =
            bFacingAttacker ? Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(-1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, -1.0f))
                            : Tolva_Matrix_3x3();
        m_pxVictim->TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 2.0f), xOrientation, false);
        m_pxVictim->SetStance(iVictimStance, false, true);
        m_pxAttackerClient = std::make_unique<Client>(kuAttacker);
        m_pxVictimClient = std::make_unique<Client>(kuVictim);
        unsigned char aucPayload[28] = {};
        // The request names its target in the first four bytes of the payload; the rest stays
        // zero.
        std::memcpy(aucPayload, &kuVictim, 4);
        Tolva_Message xMessage;
        xMessage.usMsgID = Actor::kusMsgMeleeRequest;
        xMessage.uTargetGuid = kuAttacker;
        xMessage.uEntityGuid = kuAttacker;
        xMessage.pData = aucPayload;
        xMessage.uDataSize = sizeof aucPayload;
        ASSERT_TRUE(m_pxAttacker->HandleMessage(&xMessage));
        ASSERT_EQ(kuVictim, m_pxAttacker->GetMeleeTargetGuid());
        // Set by hand, because Client does not act on the messages it receives.
        m_pxVictimClient->SetMeleeAttacker(kuAttacker);
    }
    // The attacker goes first, so whatever it does to the pair is already there when the victim
    // updates in the same frame.
    void Step()
    {
        m_pxAttacker->UpdateMelee(0);
        m_pxVictim->UpdateMelee(0);
    }
    void ExpectEnded(int iByte)
    {
        // The whole list is compared, so a second end message or a camera advance would fail as
        // well.
        std::vector<Client::Received> const axEnd{{Actor::kusMsgMeleeEnd, iByte}};
        EXPECT_EQ(axEnd, m_pxAttackerClient->m_axReceived);
        EXPECT_EQ(axEnd, m_pxVictimClient->m_axReceived);
        for (Actor const* pxActor : {static_cast<Actor const*>(m_pxAttacker.get()), static_cast<Actor const*>(m_pxVictim.get())})
        {
            EXPECT_EQ(0, pxActor->GetMeleeState());
            // 999 is what both links read when they point at nobody.
            EXPECT_EQ(999u, pxActor->GetMeleeTargetGuid());
            EXPECT_EQ(999u, pxActor->GetMeleeAttackerGuid());
        }
    }
    // The neighbours are declared before the actors, so they are destroyed after them.
    Neighbours m_xNeighbours;
    Layers m_xLayers;
    Frame m_xFrame;
    std::unique_ptr<Actor> m_pxAttacker;
    std::unique_ptr<Victim> m_pxVictim;
    std::unique_ptr<Client> m_pxAttackerClient;
    std::unique_ptr<Client> m_pxVictimClient;
};

// The strike without a kill sequence: the victim's full health as silent
// melee damage for a back attack, then both halves of both actors end with
// byte 1; later frames send nothing more and the cool-down runs down.
TEST_F(ZT_ServerEntity_ActorMeleeTest, StrikeKillsWithFullHealthAndEndsOnce)
{
    MakePair();
    ASSERT_EQ(ZT_MELEE_BACK, m_pxAttacker->GetMeleeType());
    // With no sequence playing there is nothing to wait for: this single attacker update strikes,
    // ends the pair and clears the victim's side too.
    m_pxAttacker->UpdateMelee(0);
    ASSERT_EQ(1u, m_pxVictim->m_axTaken.size());
    ZT_EntityDamage_RequestVictim const& r = m_pxVictim->m_axTaken[0];
    EXPECT_EQ(0xD2C22890u, r.m_uDamageTypeHash);
    EXPECT_EQ(80.0f, r.m_fDamage);
    EXPECT_EQ(kuAttacker, r.m_uSourceGuid);
    EXPECT_EQ(ZT_ATTACK_TYPE_MELEE, r.m_ucAttackType);
    EXPECT_TRUE(r.m_bSilent);
    EXPECT_EQ(-1, r.m_iHitElement);
    // The direction runs from the attacker at z = 0 to the victim at z = 2. y grows downwards, so
    // a normal of -1 in y points up.
    EXPECT_EQ(1.0f, r.m_xDirection.z);
    EXPECT_EQ(-1.0f, r.m_xNormal.y);
    ExpectEnded(1);
    EXPECT_EQ(Actor::GetMeleeCooldownTime(), m_pxAttacker->GetMeleeCooldown());
    for (int i = 0; i < 3; ++i)
        Step();
    ExpectEnded(1);
    // Three steps took 0.3 s and left 0.2, so the cool-down started at 0.5.
    EXPECT_FLOAT_EQ(0.2f, m_pxAttacker->GetMeleeCooldown());
    for (int i = 0; i < 5; ++i)
        Step();
    // Five more steps are 0.5 s, more than the 0.2 left, so the cool-down has to stop at 0 and not
    // go negative.
    EXPECT_EQ(0.0f, m_pxAttacker->GetMeleeCooldown());
}

// While the victim plays the kill sequence the synchronised bit lands the
// strike: camera advance to both, both in progress; the end waits for
// the sequence to finish and for a victim on a ladder to leave it.
TEST_F(ZT_ServerEntity_ActorMeleeTest, SynchronisedStrikeAdvancesThenEndsAfterSequences)
{
    MakePair(true);
    ASSERT_EQ(ZT_MELEE_FRONT, m_pxAttacker->GetMeleeType());
    m_xLayers.m_xPlaying = {{kuVictim, ZT_ClientEntity_Actor::kuSequenceMelee}, {kuAttacker, ZT_ClientEntity_Actor::kuSequenceMelee}};
    // Sequences play but no synchronised bit is set, so the strike is held back and nobody hears
    // anything.
    Step();
    EXPECT_TRUE(m_pxVictim->m_axTaken.empty());
    EXPECT_TRUE(m_pxVictimClient->m_axReceived.empty());
    m_xFrame.m_xSynchronised = {kuVictim};
    m_pxAttacker->UpdateMelee(0);
    EXPECT_FALSE(m_pxVictim->m_axTaken[0].m_bSilent);
    std::vector<Client::Received> const axAdvance{{Actor::kusMsgMeleeCameraAdvance, -1}};
    EXPECT_EQ(axAdvance, m_pxVictimClient->m_axReceived);
    EXPECT_EQ(axAdvance, m_pxAttackerClient->m_axReceived);
    // State 2 means the strike has landed and the end is still to come. The attacker's update
    // alone put both actors into it.
    EXPECT_EQ(2, m_pxAttacker->GetMeleeState());
    EXPECT_EQ(2, m_pxVictim->GetMeleeState());
    // Kill sequences still running, then the victim's ladder exit.
    Step();
    // The kill sequences are over and only the victim's traversal sequence still runs. With its
    // client half in traversal state 14, that is enough to hold back the end.
    m_xLayers.m_xPlaying = {{kuVictim, ZT_ClientEntity_Actor::kuSequenceTraversalPlayer}};
    m_pxVictimClient->SetTraversalState(14);
    m_pxVictim->UpdateMelee(0);
    EXPECT_EQ(axAdvance, m_pxVictimClient->m_axReceived);
    EXPECT_EQ(2, m_pxVictim->GetMeleeState());
    m_xLayers.m_xPlaying.clear();
    m_pxVictim->UpdateMelee(0);
    m_pxAttacker->UpdateMelee(0);
    // Both sides update after the sequences stop, yet each client half hears a single end. The
    // byte is 1 although the victim is dead by now, since it died by the strike itself.
    std::vector<Client::Received> const axEnded{{Actor::kusMsgMeleeCameraAdvance, -1}, {Actor::kusMsgMeleeEnd, 1}};
    EXPECT_EQ(axEnded, m_pxVictimClient->m_axReceived);
    EXPECT_EQ(axEnded, m_pxAttackerClient->m_axReceived);
    EXPECT_EQ(0, m_pxAttacker->GetMeleeState());
}

// What breaks a requested pair, from either side's frame: both client
// halves hear 0x8120 with byte 0, and no damage is done.
TEST_F(ZT_ServerEntity_ActorMeleeTest, BrokenPairsEndWithByteZero)
{
    enum Reason
    {
        kVictimShot,
        kAttackerDowned,
        kAttackerDead
    };
    for (Reason eReason : {kVictimShot, kAttackerDowned, kAttackerDead})
        for (bool bVictimFirst : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "reason " << eReason << " victim first " << bVictimFirst);
            MakePair();
            // The victim's kill sequence without a synchronised bit keeps the strike from landing.
            // Without it the attacker's first update could strike before the break is noticed.
            m_xLayers.m_xPlaying = {{kuVictim, ZT_ClientEntity_Actor::kuSequenceMelee}};
            if (eReason == kVictimShot)
                m_pxVictim->SetHealth(0.0f);
            else if (eReason == kAttackerDowned)
                m_pxAttacker->SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, true);
            else
                m_pxAttacker->SetHealth(0.0f);
            // Here the victim's side has to notice the break by itself. The full step that follows
            // must then add no second end message.
            if (bVictimFirst)
                m_pxVictim->UpdateMelee(0);
            Step();
            EXPECT_TRUE(m_pxVictim->m_axTaken.empty());
            ExpectEnded(0);
        }
}

// A non-lethal type 3 strike takes no health and ends with byte 0; a
// prone victim's strike waits for the attacker's own synchronised bit.
TEST_F(ZT_ServerEntity_ActorMeleeTest, FailDoesNoDamageAndProneWaitsForAttacker)
{
    // The switch has to be set before the pair is made, because the melee type is already fixed
    // when the request has been handled.
    m_xNeighbours.m_bFail = true;
    MakePair(true);
    ASSERT_EQ(ZT_MELEE_FAIL, m_pxAttacker->GetMeleeType());
    m_pxAttacker->UpdateMelee(0);
    EXPECT_TRUE(m_pxVictim->m_axTaken.empty());
    ExpectEnded(0);

    m_xNeighbours.m_bFail = false;
    MakePair(false, ZT_ACTORSTANCE_PRONE);
    ASSERT_EQ(ZT_MELEE_PRONE, m_pxAttacker->GetMeleeType());
    // The victim's bit would land a front attack but counts for nothing against a prone victim. No
    // sequence is playing either, so unlike a back attack this one does not strike at once.
    m_xFrame.m_xSynchronised = {kuVictim};
    m_pxAttacker->UpdateMelee(0);
    EXPECT_TRUE(m_pxVictim->m_axTaken.empty());
    m_xFrame.m_xSynchronised = {kuAttacker};
    m_pxAttacker->UpdateMelee(0);
    ASSERT_EQ(1u, m_pxVictim->m_axTaken.size());
    EXPECT_EQ(2, m_pxVictim->GetMeleeState());
}

// The being-meleed flag follows the attacker link; a release flag makes a
// victim drop its item straight down at speed 1, never the attacker.
TEST_F(ZT_ServerEntity_ActorMeleeTest, BeingMeleedFlagAndReleaseDrop)
{
    MakePair();
    // Keeps the strike waiting, so the pair is still linked while the release flag is handled.
    m_xLayers.m_xPlaying = {{kuVictim, ZT_ClientEntity_Actor::kuSequenceMelee}};
    m_pxAttacker->UpdateMelee(ZT_ANIMFLAG_RELEASE);
    m_pxVictim->UpdateMelee(ZT_ANIMFLAG_RELEASE);
    // Both actors were given the release flag, but only the victim's guid is in the list.
    EXPECT_EQ(std::vector<unsigned int>{kuVictim}, m_xFrame.m_auDrops);
    EXPECT_EQ(1.0f, m_xFrame.m_xDropDirection.y);
    EXPECT_EQ(1.0f, m_xFrame.m_fDropSpeed);
    EXPECT_NE(0u, m_pxVictim->GetPhysicalObjectFlags() & Actor::kuPhysicalFlagBeingMeleed);
    EXPECT_EQ(0u, m_pxAttacker->GetPhysicalObjectFlags() & Actor::kuPhysicalFlagBeingMeleed);
    m_pxVictim->BreakMelee();
    // The victim gets one more update after the break before its flag is read again.
    m_pxVictim->UpdateMelee(0);
    EXPECT_EQ(0u, m_pxVictim->GetPhysicalObjectFlags() & Actor::kuPhysicalFlagBeingMeleed);
}
} // namespace zt_serverentity_actor_melee_test
