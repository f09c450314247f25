#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace zt_serverentity_actor_handlers_test
{
typedef ZT_ServerEntity_Actor Actor;

// Answers the actor's questions about other systems with values a test sets beforehand, and
// records the calls whose arguments matter. One instance serves the whole test, so a test that
// loops over cases must set or clear the fields again for each case.
class Neighbours final : public ZT_Actor_Neighbours
{
public:
    // Notes the slot but not the actor, so a recorded swap can be told apart by actor only if the
    // list is emptied between actors.
    void SwapOnHandToSlot(ZT_ServerEntity_Actor&, int iSlot) override { m_aiSwaps.push_back(iSlot); }
    void SetSettingsForStance(ZT_ServerEntity_Actor&, int, int, unsigned int, int) override {}
    bool GetClientAttractorKind(unsigned int, unsigned int& ruKind) const override
    {
        // Zero doubles as "no attractor known": the kind is written either way, but the result is
        // true only for a nonzero kind. A test therefore needs one field to cover both answers.
        ruKind = m_uAttractor;
        return m_uAttractor != 0;
    }
    int GetBrainAnimAlertState(ZT_ServerEntity_Actor const&) const override { return m_iAlertState; }
    bool AlertedVictimFailsMelee(ZT_ServerEntity_Actor const&) const override { return m_bAlertedFails; }
    bool MeleeShouldUseSafeAnim(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const&, Tolva_Vector_3 const&) const override { return false; }
    // Fills slots 0 and 4 and leaves a gap between them, so a reply that lists two items proves
    // that empty slots are skipped. The reveal time of slot 4 is not written and keeps whatever
    // the caller put there.
    void GenerateCorpseItems(ZT_ServerEntity_Actor const&, unsigned int uSearcher, unsigned int, float, float, unsigned int (&rauHashes)[20],
                             float (&rafReveal)[20], unsigned int (&rauQuantities)[20]) const override
    {
        ++m_iGenerated;
        rauHashes[0] = 0xA1u;
        rafReveal[0] = 0.5f;
        rauQuantities[0] = 3;
        rauHashes[4] = 0xA2u;
        rauQuantities[4] = uSearcher;
    }
    // Knows a single anchor point, 7500. Any other guid is turned down both here and in the
    // existence check, so the two answers cannot disagree.
    bool AddAnchorPointActor(unsigned int uAnchor, ZT_ServerEntity_Actor&) override { return uAnchor == 7500u; }
    bool AnchorPointExists(unsigned int uAnchor) const override { return uAnchor == 7500u; }
    void ClearAnchorPointActor(unsigned int uAnchor, ZT_ServerEntity_Actor&) override { m_auCleared.push_back(uAnchor); }
    std::vector<unsigned int> m_auCleared;
    // Mutable because items are generated through a const method, and the count is what shows that
    // a second request does not generate again.
    mutable int m_iGenerated = 0;
    std::vector<int> m_aiSwaps;
    unsigned int m_uAttractor = 0;
    int m_iAlertState = 0;
    bool m_bAlertedFails = false;
};

// An actor whose damage intake notes what it is asked to take.
class DamageActor final : public ZT_ServerEntity_Actor
{
public:
    // The physical object is a virtual base, so this most derived class has to construct it
    // itself. The initialiser inside the actor's own constructor is not used for it, hence the
    // guid is passed twice.
    explicit DamageActor(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Actor(kusClassID, uGuid) {}
    // Stores a copy of the request and never calls the base version, so no damage is applied and
    // one actor can take several requests in a row in the same state.
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool, bool) override
    {
        m_axTaken.push_back(rxRequest);
        return true;
    }
    std::vector<ZT_EntityDamage_RequestVictim> m_axTaken;
};

// The client halves' end of what an actor sends to its guid.
class ClientEnd final : public Tolva_Entity_Client
{
public:
    // Uses the guid of the actor under test, which is how messages sent to that guid arrive here.
    explicit ClientEnd(unsigned int uGuid) : Tolva_Entity_Client(2, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        unsigned char const* puc = static_cast<unsigned char const*>(pxMessage->pData);
        // Copies the bytes, because the sender's buffer need not outlive the call. Without data
        // the length is forced to 0, so the range runs from null to null and gives an empty
        // payload whatever size the message claims.
        m_axReceived.push_back({pxMessage->usMsgID, std::vector<unsigned char>(puc, puc + (puc ? pxMessage->uDataSize : 0))});
        return true;
    }
    struct Received
    {
        unsigned short usID;
        std::vector<unsigned char> aucPayload;
    };
    std::vector<Received> m_axReceived;
};

// A melee response as its bytes say.
struct MeleeResponse
{
    // Zero is neither a guid used by the tests nor the 999 of a refusal. If no response was
    // received, a check on the victim therefore fails instead of passing by accident.
    unsigned int uVictim = 0;
    float afPosition[3] = {};
    float afDirection[3] = {};
    int iVariant = -1;
    int iType = -1;
    bool bSafe = false;
};

// Owns the actors and client ends through pointers, so the references handed out by the two Make
// helpers stay valid while the vectors grow. They end when a vector is cleared.
class ZT_ServerEntity_ActorHandlersTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        // The base goes first so that the server and physics exist before anything is built on
        // them.
        LocalServerWithPhysics::SetUp();
        ZT_Actor_Neighbours::Install(&m_xNeighbours);
    }
    void TearDown() override
    {
        // Clients and actors are destroyed while the neighbours and the base server are still up,
        // so whatever their destructors reach for is still there. The neighbours pointer must be
        // taken back because it points into this fixture, and the non-lethal switch because it is
        // static and would otherwise carry over to the next test.
        m_axClients.clear();
        m_axActors.clear();
        ZT_Actor_Neighbours::Install(nullptr);
        Actor::SetForceNonLethalMelee(false);
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    // Every actor gets the same default orientation, so position alone decides how two of them
    // face each other. With the attacker at the origin, a victim at z -2 is attacked from the
    // front and one at z +2 from behind.
    Actor& Make(unsigned int uGuid, Tolva_Vector_3 const& xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f))
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        m_axActors.back()->TeleportTo(xPosition, Tolva_Matrix_3x3(), false);
        return *m_axActors.back();
    }
    ClientEnd& MakeClient(unsigned int uGuid)
    {
        m_axClients.emplace_back(new ClientEnd(uGuid));
        return *m_axClients.back();
    }
    // Calls the handler directly, so its effects on the actor can be checked as soon as this
    // returns. The size is separate from the data, which lets a test cut a payload short. The
    // tests expect true even for refused or short messages, so the result tells nothing about
    // whether the request was carried out.
    static bool Send(Actor& rxActor, unsigned short usID, void const* pData, unsigned int uSize, unsigned int uSender = 999)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uTargetGuid = rxActor.GetGuid();
        xMessage.uEntityGuid = uSender;
        // The message field is not const, so the qualifier is cast away. Some tests pass const
        // arrays, and a handler that wrote through this pointer would have undefined behaviour.
        xMessage.pData = const_cast<void*>(pData);
        xMessage.uDataSize = uSize;
        return rxActor.HandleMessage(&xMessage);
    }
    static bool SendFloat(Actor& rxActor, unsigned short usID, float f, unsigned int uSender)
    {
        return Send(rxActor, usID, &f, 4, uSender);
    }
    // A melee request against the victim from the traversal state.
    static void RequestMelee(Actor& rxAttacker, unsigned int uVictim, unsigned int uTraversal = 0)
    {
        // The victim guid sits at byte 0 and the traversal state at byte 4. The remaining 20 bytes
        // stay zero. The request is sent in the attacker's own name.
        unsigned char aucPayload[28] = {};
        std::memcpy(aucPayload, &uVictim, 4);
        std::memcpy(aucPayload + 4, &uTraversal, 4);
        EXPECT_TRUE(Send(rxAttacker, Actor::kusMsgMeleeRequest, aucPayload, sizeof aucPayload, rxAttacker.GetGuid()));
    }
    // Searches from the newest message back and skips other ids and wrong sizes, so a test can
    // make several requests and still read the latest answer. With no match the defaults come back
    // unchanged.
    static MeleeResponse LastMelee(ClientEnd const& rxClient)
    {
        MeleeResponse x;
        for (auto it = rxClient.m_axReceived.rbegin(); it != rxClient.m_axReceived.rend(); ++it)
        {
            if (it->usID != Actor::kusMsgMeleeResponse || it->aucPayload.size() != Actor::kuMeleeResponseBytes)
                continue;
            // Fields are packed without padding: victim at 0, position at 4, direction at 16,
            // variant at 28, type at 32 and the flag byte at 36. They are copied out by memcpy, so
            // alignment does not matter. A response has to be at least 37 bytes long for the last
            // read to stay inside it.
            unsigned char const* puc = it->aucPayload.data();
            std::memcpy(&x.uVictim, puc, 4);
            std::memcpy(x.afPosition, puc + 4, 12);
            std::memcpy(x.afDirection, puc + 16, 12);
            std::memcpy(&x.iVariant, puc + 28, 4);
            std::memcpy(&x.iType, puc + 32, 4);
            x.bSafe = puc[36] != 0;
            break;
        }
        return x;
    }
    Neighbours m_xNeighbours;
    std::vector<std::unique_ptr<Actor>> m_axActors;
    std::vector<std::unique_ptr<ClientEnd>> m_axClients;
};

// Force state: stance 4 keeps the stance, slots above 2 are ignored and a
// carrier keeps its slot; the message always reaches the client halves.
TEST_F(ZT_ServerEntity_ActorHandlersTest, ForceStateKeepsStanceFourIgnoresHighSlotsAndCarriers)
{
    struct Case
    {
        // The stance in the message is not the stance enum: 0 asks for crouching and 1 for prone.
        // The two valid flags decide whether the stance and the aiming byte are applied at all.
        unsigned int uSlot, uStance;
        unsigned char ucAiming, ucStanceValid, ucAimingValid;
        bool bCarrying;
        int iStance, iAiming, iSwap;   // expected; iSwap -1: none
    };
    // In the first row slot 1, stance 0 and aiming 1 with both flags set give crouching, aiming
    // state 2 and one swap to slot 1. In the last row aiming is also 1 but its flag is 0, so the
    // aiming state stays 0 while the stance and the swap still go through.
    Case const axCases[] = {
        {1, 0, 1, 1, 1, false, ZT_ACTORSTANCE_CROUCHING, 2, 1},
        {0, 4, 1, 1, 1, false, ZT_ACTORSTANCE_STANDING, 2, 0},   // stance 4: kept
        {3, 1, 0, 1, 0, false, ZT_ACTORSTANCE_PRONE, 0, -1},     // slot 3: ignored
        {2, 0, 1, 0, 1, true, ZT_ACTORSTANCE_STANDING, 2, -1},   // stance not valid; a carrier keeps its slot
        {2, 0, 1, 1, 0, false, ZT_ACTORSTANCE_CROUCHING, 0, 2},  // aiming not valid
    };
    unsigned int uGuid = 5501;
    for (Case const& c : axCases)
    {
        Actor& rxActor = Make(uGuid);
        // The guid moves on only after the actor and its client end have both taken it. Each case
        // thus starts from a fresh actor, with no stance or aiming left from the row before.
        ClientEnd& rxClient = MakeClient(uGuid++);
        if (c.bCarrying)
            rxActor.SetCarriedBodyGuid(7000);
        m_xNeighbours.m_aiSwaps.clear();
        // Eleven packed bytes: slot at 0, stance at 4, then aiming, stance valid and aiming valid
        // in one byte each.
        unsigned char aucPayload[11] = {};
        std::memcpy(aucPayload, &c.uSlot, 4);
        std::memcpy(aucPayload + 4, &c.uStance, 4);
        aucPayload[8] = c.ucAiming;
        aucPayload[9] = c.ucStanceValid;
        aucPayload[10] = c.ucAimingValid;
        EXPECT_TRUE(Send(rxActor, Actor::kusMsgForceState, aucPayload, sizeof aucPayload));
        SCOPED_TRACE(testing::Message() << "slot " << c.uSlot << " stance " << c.uStance);
        EXPECT_EQ(c.iStance, rxActor.GetCurrentStance());
        EXPECT_EQ(c.iAiming, rxActor.GetAimingState());
        // Comparing whole lists also catches a surplus swap. The braces matter: they make a list
        // holding the slot, where round brackets would make a list of that many zeros.
        EXPECT_EQ(c.iSwap < 0 ? std::vector<int>{} : std::vector<int>{c.iSwap}, m_xNeighbours.m_aiSwaps);
        ASSERT_EQ(1u, rxClient.m_axReceived.size());
        EXPECT_EQ(Actor::kusMsgForceState, rxClient.m_axReceived[0].usID);
    }
    // Cut short: nothing done, nothing forwarded.
    Actor& rxActor = Make(uGuid);
    ClientEnd& rxClient = MakeClient(uGuid);
    // Complete except for the final flag byte. It asks for slot 1 and a valid crouch, so a handler
    // that read the fields before checking the length would show up in the stance.
    unsigned char const aucShort[10] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_TRUE(Send(rxActor, Actor::kusMsgForceState, aucShort, sizeof aucShort));
    EXPECT_EQ(ZT_ACTORSTANCE_STANDING, rxActor.GetCurrentStance());
    EXPECT_TRUE(rxClient.m_axReceived.empty());
}

// Refused requests answer victim 999 and type 1 and link nobody.
TEST_F(ZT_ServerEntity_ActorHandlersTest, MeleeOnAFallerFighterOrCoolingVictimIsRefused)
{
    // Each value spoils one precondition of a melee that would otherwise be accepted, so a refusal
    // can be traced to that condition alone.
    enum Reason
    {
        kFalling,
        kFighting,
        kCooling,
        kAttackerCooling,
        kDead,
        kNoVictim,
    };
    // Actors from earlier rounds live until the teardown, so each round needs new guids. A round
    // uses at most three in a row, and the step of 10 keeps them apart.
    unsigned int uGuid = 5600;
    for (Reason eReason : {kFalling, kFighting, kCooling, kAttackerCooling, kDead, kNoVictim})
    {
        SCOPED_TRACE(static_cast<int>(eReason));
        Actor& rxAttacker = Make(uGuid);
        ClientEnd& rxClient = MakeClient(uGuid);
        Actor& rxVictim = Make(uGuid + 1, Tolva_Vector_3(0.0f, 0.0f, -2.0f));
        if (eReason == kFalling)
            rxVictim.SetFlags2(rxVictim.GetFlags2() | (1u << 6));
        if (eReason == kFighting)
        {
            // A third actor links the victim first by an ordinary request. The assertion makes
            // sure that this worked, since otherwise the refusal below would be tested on a free
            // victim.
            Actor& rxOther = Make(uGuid + 2, Tolva_Vector_3(2.0f, 0.0f, 0.0f));
            RequestMelee(rxOther, rxVictim.GetGuid());
            ASSERT_EQ(uGuid + 2, rxVictim.GetMeleeAttackerGuid());
        }
        if (eReason == kCooling)
            rxVictim.SetMeleeCooldown(1.0f);
        if (eReason == kAttackerCooling)
            rxAttacker.SetMeleeCooldown(1.0f);
        if (eReason == kDead)
            rxVictim.SetHealth(0.0f);
        RequestMelee(rxAttacker, eReason == kNoVictim ? 9999u : rxVictim.GetGuid());
        // A refusal is still a message to the attacker's client end. Reading 999 here, and not the
        // default 0, proves that the answer was really sent.
        MeleeResponse const x = LastMelee(rxClient);
        EXPECT_EQ(999u, x.uVictim);
        EXPECT_EQ(ZT_MELEE_FRONT, x.iType);
        EXPECT_EQ(0, x.iVariant);
        EXPECT_FALSE(x.bSafe);
        EXPECT_EQ(0.0f, x.afPosition[0]);
        EXPECT_EQ(0, rxAttacker.GetMeleeState());
        EXPECT_EQ(999u, rxAttacker.GetMeleeTargetGuid());
        uGuid += 10;
    }
}

// Accepted requests: the type by the facts, the variant counter, both
// actors linked and typed; camera advance and end run the states.
TEST_F(ZT_ServerEntity_ActorHandlersTest, MeleeTypesDirectionsAndStates)
{
    Actor& rxAttacker = Make(5700);
    ClientEnd& rxClient = MakeClient(5700);
    // Starting at 2 lets two accepted attacks cover both the plain step from 2 to 3 and the wrap
    // from 3 to 0.
    rxAttacker.SetMeleeVariant(2);
    // The victim faces the attacker: an AI's front attack.
    Actor& rxFront = Make(5701, Tolva_Vector_3(0.0f, 0.0f, -2.0f));
    RequestMelee(rxAttacker, 5701);
    MeleeResponse x = LastMelee(rxClient);
    EXPECT_EQ(5701u, x.uVictim);
    EXPECT_EQ(ZT_MELEE_FRONT, x.iType);
    EXPECT_EQ(2, x.iVariant);
    // The direction is the unit vector from attacker to victim: from the origin to (0, 0, -2)
    // gives -1 in z.
    EXPECT_EQ(-1.0f, x.afDirection[2]);
    EXPECT_EQ(1, rxAttacker.GetMeleeState());
    EXPECT_EQ(1, rxFront.GetMeleeState());
    EXPECT_EQ(5701u, rxAttacker.GetMeleeTargetGuid());
    EXPECT_EQ(5700u, rxFront.GetMeleeAttackerGuid());
    EXPECT_EQ(ZT_MELEE_FRONT, rxFront.GetMeleeType());
    // The response carries the counter as it was before the step, so 2 went out and 3 is stored
    // for the next attack.
    EXPECT_EQ(3, rxAttacker.GetMeleeVariant());

    // A second request while linked is refused; the end clears the links.
    Make(5702, Tolva_Vector_3(0.0f, 0.0f, 2.0f));
    // The new victim is free and would be a valid target, so it is the attacker's own link that
    // causes the refusal. The refused request also leaves the counter alone, as the next accepted
    // attack still uses 3.
    RequestMelee(rxAttacker, 5702);
    EXPECT_EQ(999u, LastMelee(rxClient).uVictim);
    EXPECT_TRUE(Send(rxAttacker, Actor::kusMsgMeleeCameraAdvance, nullptr, 0));
    // An accepted request puts the attacker in state 1, and the camera advance moves it to 2. The
    // end message returns it to 0, after which the next request is accepted.
    EXPECT_EQ(2, rxAttacker.GetMeleeState());
    EXPECT_TRUE(Send(rxAttacker, Actor::kusMsgMeleeEnd, nullptr, 0));
    EXPECT_EQ(0, rxAttacker.GetMeleeState());
    EXPECT_EQ(999u, rxAttacker.GetMeleeTargetGuid());
    // The camera advance without a melee does nothing.
    EXPECT_TRUE(Send(rxAttacker, Actor::kusMsgMeleeCameraAdvance, nullptr, 0));
    EXPECT_EQ(0, rxAttacker.GetMeleeState());

    // Facing away: from behind; the counter wraps to 0.
    RequestMelee(rxAttacker, 5702);
    x = LastMelee(rxClient);
    EXPECT_EQ(ZT_MELEE_BACK, x.iType);
    EXPECT_EQ(3, x.iVariant);
    // Variant 3 was sent and the counter is back at 0, so the ordinary variants run from 0 to 3.
    EXPECT_EQ(0, rxAttacker.GetMeleeVariant());
    EXPECT_TRUE(Send(rxAttacker, Actor::kusMsgMeleeEnd, nullptr, 0));
}

// Tests the choice of type as a function of plain facts, without actors or messages. A row sets
// just the facts it needs and leaves the rest at their defaults.
TEST_F(ZT_ServerEntity_ActorHandlersTest, MeleeTypeTable)
{
    typedef Actor::MeleeFacts F;
    struct Case
    {
        F xFacts;
        int iType;
    };
    // Builds the facts in one expression so that a row can stand inside the const table. The
    // lambdas receive the object by reference and change it before it is copied into the row.
    auto const facts = [](auto fnSet) {
        F x;
        fnSet(x);
        return x;
    };
    // Several rows set competing facts to pin the order of the checks. A nonzero traversal state
    // decides first, and an unknown attractor then gives the unset type instead of falling through
    // to a front attack. A victim in stance 1 or 3 gives 10 even when facing away. After that come
    // the corners, cover, foliage and back. A failed attack needs a victim who is not a player,
    // alert state 2 and the failing flag together: with alert state 1 it is a front attack.
    Case const axCases[] = {
        {facts([](F& f) { f.iAttackerTraversalState = 2, f.bAttractorKnown = true, f.uAttractorKind = 0x06215829u; }), ZT_MELEE_LEDGE},
        {facts([](F& f) { f.iAttackerTraversalState = 2, f.bAttractorKnown = true, f.uAttractorKind = 0x8A10138Du; }), ZT_MELEE_LEDGE},
        {facts([](F& f) { f.iAttackerTraversalState = 14, f.bAttractorKnown = true, f.uAttractorKind = 0xCBA567ACu; }), 11},
        {facts([](F& f) { f.iAttackerTraversalState = 2, f.bAttractorKnown = true, f.uAttractorKind = 0xFC9330BBu; }), ZT_MELEE_VAULT_LEDGE},
        {facts([](F& f) { f.iAttackerTraversalState = 2, f.bAttractorKnown = true, f.uAttractorKind = 1u; }), ZT_MELEE_UNSET},
        {facts([](F& f) { f.iAttackerTraversalState = 14; }), ZT_MELEE_UNSET},
        {facts([](F& f) { f.iVictimStance = 1, f.bVictimFacingAway = true; }), 10},
        {facts([](F& f) { f.iVictimStance = 3; }), 10},
        {facts([](F& f) { f.iAttackerCoverState = 2, f.iTestCoverState = 1; }), ZT_MELEE_CORNER_LEFT},
        {facts([](F& f) { f.iTestCoverState = 1, f.bOverCoverPassed = true; }), ZT_MELEE_CORNER_RIGHT},
        {facts([](F& f) { f.bOverCoverPassed = true, f.bWindowCrouch = true; }), ZT_MELEE_COVER},
        {facts([](F& f) { f.bWindowCrouch = true, f.bVictimFacingAway = true; }), ZT_MELEE_FOLIAGE},
        {facts([](F& f) { f.bVictimFacingAway = true, f.bVictimPlayer = true; }), ZT_MELEE_BACK},
        {facts([](F& f) { f.bVictimPlayer = true, f.iVictimAnimAlertState = 2, f.bAlertedVictimFails = true; }), ZT_MELEE_FRONT},
        {facts([](F& f) { f.iVictimAnimAlertState = 2, f.bAlertedVictimFails = true; }), ZT_MELEE_FAIL},
        {facts([](F& f) { f.iVictimAnimAlertState = 1, f.bAlertedVictimFails = true; }), ZT_MELEE_FRONT},
    };
    // The row number in the failure text comes from pointer arithmetic, so the loop variable has
    // to stay a reference into the table.
    for (Case const& c : axCases)
        EXPECT_EQ(c.iType, Actor::ChooseMeleeType(c.xFacts)) << &c - axCases;
}

// A non-lethal melee that would be a ledge, ladder, prone or fail kill is
// refused, and the refusal unlinks both actors so later melees still work.
TEST_F(ZT_ServerEntity_ActorHandlersTest, NonLethalLedgeLadderProneAndFailAreRefusedAndUnlinked)
{
    struct Case
    {
        unsigned int uTraversal, uAttractor;
        int iVictimStance, iAlertState;
        bool bFails;
    };
    // Each row leads to one refused type by its own route: the first two by traversal state and
    // attractor, the third by victim stance 1, the last by alert state 2 with the failing flag
    // set.
    Case const axCases[] = {
        {2, 0x06215829u, 2, 0, false},   // ledge
        {14, 0xCBA567ACu, 2, 0, false},  // ladder
        {0, 0, 1, 0, false},             // prone
        {0, 0, 2, 2, true},              // fail
    };
    unsigned int uGuid = 5800;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(&c - axCases);
        // Set before the request because the actor asks for these values while handling it.
        m_xNeighbours.m_uAttractor = c.uAttractor;
        m_xNeighbours.m_iAlertState = c.iAlertState;
        m_xNeighbours.m_bAlertedFails = c.bFails;
        Actor& rxAttacker = Make(uGuid);
        ClientEnd& rxClient = MakeClient(uGuid);
        Actor& rxVictim = Make(uGuid + 1, Tolva_Vector_3(0.0f, 0.0f, -2.0f));
        // Added to the existing flags, since assigning the bit alone would clear the others.
        rxVictim.SetFlags2(rxVictim.GetFlags2() | Actor::kuFlag2NonLethalMelee);
        rxVictim.SetStance(c.iVictimStance, false, true);
        // If the stance had not been taken, the prone row would turn into an ordinary front attack
        // and the test would say nothing about prone victims.
        ASSERT_EQ(c.iVictimStance, rxVictim.GetCurrentStance());
        RequestMelee(rxAttacker, rxVictim.GetGuid(), c.uTraversal);
        EXPECT_EQ(999u, LastMelee(rxClient).uVictim);
        // Both ends are checked because a link left on either one would block later requests. The
        // front attack further down uses the same pair and would be refused.
        EXPECT_EQ(0, rxAttacker.GetMeleeState());
        EXPECT_EQ(0, rxVictim.GetMeleeState());
        EXPECT_EQ(999u, rxAttacker.GetMeleeTargetGuid());
        EXPECT_EQ(999u, rxVictim.GetMeleeAttackerGuid());
        // A front attack on the same victim is allowed, non-lethal (variant 5).
        m_xNeighbours.m_uAttractor = 0;
        // The alert state of the last row stays at 2. Clearing the failing flag is enough, because
        // an alert victim that does not fail the attack gives a front type.
        m_xNeighbours.m_bAlertedFails = false;
        rxVictim.SetStance(ZT_ACTORSTANCE_STANDING, false, true);
        RequestMelee(rxAttacker, rxVictim.GetGuid());
        MeleeResponse const x = LastMelee(rxClient);
        EXPECT_EQ(rxVictim.GetGuid(), x.uVictim);
        EXPECT_EQ(ZT_MELEE_FRONT, x.iType);
        // A non-lethal front attack answers with the fixed variant 5, outside the 0 to 3 of the
        // ordinary counter.
        EXPECT_EQ(5, x.iVariant);
        uGuid += 10;
    }
    // Forced non-lethal play counts the same; a downed victim is still lethal.
    Actor::SetForceNonLethalMelee(true);
    Actor& rxAttacker = Make(5900);
    ClientEnd& rxClient = MakeClient(5900);
    Actor& rxVictim = Make(5901, Tolva_Vector_3(0.0f, 0.0f, -2.0f));
    // A downed victim gives type 10, the same type as the prone victim refused above. A refusal
    // answers with the front type, so reading 10 back shows that this request was accepted
    // although non-lethal play is forced.
    rxVictim.SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, true);
    RequestMelee(rxAttacker, 5901);
    EXPECT_EQ(10, LastMelee(rxClient).iType);
}

// Requests that steer the actor come only from its own side, finite and in range.
TEST_F(ZT_ServerEntity_ActorHandlersTest, ClientRequestsAreCheckedForSenderAndRange)
{
    Actor& rxActor = Make(6000);
    // From here on the actor has two accepted senders, the player 7 and its own guid 6000. Sender
    // 8 stands for somebody else throughout the test.
    rxActor.MakePlayer(7);
    unsigned short const usInvulnerability = Actor::kusMsgPostBulletCamInvulnerability;
    struct Case
    {
        unsigned int uSender;
        float fTime;
        bool bTaken;
    };
    // The refused rows come first for a reason: nothing in the loop resets the second
    // invulnerability time by name, and those rows expect it to be 0. Placed after a taken row,
    // they could find its value still there.
    Case const axCases[] = {{8, 2.0f, false}, {7, NAN, false}, {7, -1.0f, false}, {6000, 1e9f, false}, {7, 2.0f, true}, {6000, 3.0f, true}};
    for (Case const& c : axCases)
    {
        rxActor.SetInvulnerabilityTime(0.0f);
        EXPECT_TRUE(SendFloat(rxActor, usInvulnerability, c.fTime, c.uSender));
        // The first time gets the actor's own extra on top, the second the bare value. For the row
        // with 2.0 that is 2.0 plus the extra, and exactly 2.0.
        EXPECT_EQ(c.bTaken ? c.fTime + rxActor.GetPostBulletCamInvulnerability() : 0.0f, rxActor.GetInvulnerabilityTime()) << &c - axCases;
        EXPECT_EQ(c.bTaken ? c.fTime : 0.0f, rxActor.GetSecondInvulnerabilityTime()) << &c - axCases;
    }
    // Sent by the rightful player, so it is the empty payload and not the sender that is put to
    // the test.
    EXPECT_TRUE(Send(rxActor, usInvulnerability, nullptr, 0, 7));

    // Heart rate.
    EXPECT_TRUE(SendFloat(rxActor, Actor::kusMsgHeartRate, 95.0f, 7));
    EXPECT_EQ(95.0f, rxActor.GetHeartRate());
    // None of these may replace the 95 set before. One comparison after the loop is enough, as a
    // stored NaN would not compare equal to 95 either.
    for (float fBad : {NAN, INFINITY, -5.0f, 5000.0f})
        EXPECT_TRUE(SendFloat(rxActor, Actor::kusMsgHeartRate, fBad, 7));
    // A plausible value, so the sender alone must be the ground for ignoring it.
    EXPECT_TRUE(SendFloat(rxActor, Actor::kusMsgHeartRate, 120.0f, 8));
    EXPECT_EQ(95.0f, rxActor.GetHeartRate());

    // Health kits: a bounded count from the player, the perk's restores added.
    int iCount = 2;
    EXPECT_TRUE(Send(rxActor, Actor::kusMsgHealthKit, &iCount, 4, 7));
    EXPECT_EQ(2u + rxActor.GetPerkExtraHealthRestores(), rxActor.GetPendingHealthRestores());
    // Kept as the reference for the refusals that follow: a negative count, a huge one, a foreign
    // sender and a payload of three bytes. A single unwanted addition would change the total.
    unsigned int const uTaken = rxActor.GetPendingHealthRestores();
    for (int iBad : {-1, 1000000})
        EXPECT_TRUE(Send(rxActor, Actor::kusMsgHealthKit, &iBad, 4, 7));
    EXPECT_TRUE(Send(rxActor, Actor::kusMsgHealthKit, &iCount, 4, 8));
    EXPECT_TRUE(Send(rxActor, Actor::kusMsgHealthKit, &iCount, 3, 7));
    EXPECT_EQ(uTaken, rxActor.GetPendingHealthRestores());
    // A dead actor takes none.
    rxActor.SetHealth(0.0f);
    EXPECT_TRUE(Send(rxActor, Actor::kusMsgHealthKit, &iCount, 4, 7));
    EXPECT_EQ(uTaken, rxActor.GetPendingHealthRestores());

    // Invulnerability on and off.
    EXPECT_TRUE(Send(rxActor, Actor::kusMsgInvulnerableOn, nullptr, 0));
    // These two messages come from the default sender 999 and still work, so unlike the heart rate
    // they are not tied to the actor's own side.
    EXPECT_TRUE(rxActor.GetFlags() & Actor::kuFlagInvulnerable);
    EXPECT_TRUE(Send(rxActor, Actor::kusMsgInvulnerableOff, nullptr, 0));
    EXPECT_FALSE(rxActor.GetFlags() & Actor::kuFlagInvulnerable);
}

// The claim keeps the first searcher and answers; only that searcher (or a
// negative timer) marks the body searched; the claimant is freed either way.
TEST_F(ZT_ServerEntity_ActorHandlersTest, CorpseSearchClaimAndSearched)
{
    Actor& rxBody = Make(6100);
    ClientEnd& rxClient = MakeClient(6100);
    unsigned int uSearcher = 6200;
    EXPECT_TRUE(Send(rxBody, Actor::kusMsgCorpseSearchClaim, &uSearcher, 4));
    unsigned int uOther = 6300;
    EXPECT_TRUE(Send(rxBody, Actor::kusMsgCorpseSearchClaim, &uOther, 4));
    EXPECT_EQ(6200u, rxBody.GetCorpseSearchClaimant());
    // The second claim is answered as well. Its answer names 6200, which is how the later searcher
    // learns that somebody else holds the body.
    ASSERT_EQ(2u, rxClient.m_axReceived.size());
    EXPECT_EQ(Actor::kusMsgCorpseSearchClaimAnswer, rxClient.m_axReceived[1].usID);
    ASSERT_EQ(16u, rxClient.m_axReceived[1].aucPayload.size());
    unsigned int uClaimant = 0;
    std::memcpy(&uClaimant, rxClient.m_axReceived[1].aucPayload.data(), 4);
    EXPECT_EQ(6200u, uClaimant);

    // Searcher at byte 0, the searched flag at 4, a byte left at zero, then the two timers at 6
    // and 10. The timers are not aligned, so they are copied in byte by byte.
    auto const searched = [&](unsigned int uBy, unsigned char ucSearched, float fA, float fB) {
        unsigned char aucPayload[14] = {};
        std::memcpy(aucPayload, &uBy, 4);
        aucPayload[4] = ucSearched;
        std::memcpy(aucPayload + 6, &fA, 4);
        std::memcpy(aucPayload + 10, &fB, 4);
        EXPECT_TRUE(Send(rxBody, Actor::kusMsgCorpseSearched, aucPayload, sizeof aucPayload));
    };
    searched(6300, 1, 1.0f, 2.0f);   // not the claimant: not searched, claimant freed
    EXPECT_FALSE(rxBody.GetFlags() & (1u << 11));
    EXPECT_EQ(999u, rxBody.GetCorpseSearchClaimant());
    // The message from 6300 freed the claim although it was not the claimant, so 6200 has to claim
    // again before its own report can count.
    EXPECT_TRUE(Send(rxBody, Actor::kusMsgCorpseSearchClaim, &uSearcher, 4));
    searched(6200, 1, 1.5f, 2.5f);
    EXPECT_TRUE(rxBody.GetFlags() & (1u << 11));
    EXPECT_EQ(1.5f, rxBody.GetCorpseSearchProgress(0));
    EXPECT_EQ(2.5f, rxBody.GetCorpseSearchProgress(1));
    // The negative first timer would be enough for a reset. The NaN in the second one voids the
    // whole message, so the flag stays set.
    searched(6400, 0, -1.0f, NAN);   // damaged timers: nothing
    EXPECT_TRUE(rxBody.GetFlags() & (1u << 11));
    searched(6400, 0, -1.0f, 0.0f);   // a negative timer resets from anyone
    EXPECT_FALSE(rxBody.GetFlags() & (1u << 11));
}

// Messages with no server effect, and short payloads, do nothing.
TEST_F(ZT_ServerEntity_ActorHandlersTest, NoEffectMessagesAndShortPayloads)
{
    Actor& rxActor = Make(6500);
    ClientEnd& rxClient = MakeClient(6500);
    // Taken before any message is sent, so a change to any bit in either flag word is noticed.
    unsigned int const uFlags = rxActor.GetFlags(), uFlags2 = rxActor.GetFlags2();
    unsigned char const aucJunk[3] = {1, 2, 3};
    for (unsigned short usID : {201, 32927, 32929, 32930, 32995})
        EXPECT_TRUE(Send(rxActor, usID, aucJunk, sizeof aucJunk));
    // Three bytes are too few for even one guid or float. The sender is the actor itself, so a
    // check of the sender cannot be what stops these.
    for (unsigned short usID : {Actor::kusMsgSetRepairingVehicle, Actor::kusMsgCorpseSearchModifier, Actor::kusMsgCorpseSearchClaim,
                                Actor::kusMsgCorpseSearched, Actor::kusMsgBoobyTrapClaim, Actor::kusMsgMeleeRequest, Actor::kusMsgHeartRate})
        EXPECT_TRUE(Send(rxActor, usID, aucJunk, sizeof aucJunk, 6500));
    EXPECT_EQ(uFlags, rxActor.GetFlags());
    EXPECT_EQ(uFlags2, rxActor.GetFlags2());
    EXPECT_EQ(999u, rxActor.GetRepairingVehicleGuid());
    EXPECT_EQ(999u, rxActor.GetCorpseSearchClaimant());
    // Short payloads are not answered either: the claim sends no claimant, and the melee request
    // sends no refusal.
    EXPECT_TRUE(rxClient.m_axReceived.empty());
    // Players are not frozen by the level.
    rxActor.MakePlayer(7);
    rxClient.m_axReceived.clear();   // the activation MakePlayer sends
    EXPECT_TRUE(Send(rxActor, 141, nullptr, 0));
    // A repairing vehicle is kept and forwarded.
    unsigned int uVehicle = 6600;
    EXPECT_TRUE(Send(rxActor, Actor::kusMsgSetRepairingVehicle, &uVehicle, 4));
    EXPECT_EQ(6600u, rxActor.GetRepairingVehicleGuid());
    // Exactly one message since the list was cleared, so message 141 sent nothing to the player's
    // client end.
    ASSERT_EQ(1u, rxClient.m_axReceived.size());
    EXPECT_EQ(Actor::kusMsgSetRepairingVehicle, rxClient.m_axReceived[0].usID);
}
// Design damage: a request against the actor from itself, of the attack
// type its damage type says; non-finite amounts and short payloads: none.
TEST_F(ZT_ServerEntity_ActorHandlersTest, DesignDamageRequestsDamageFromItself)
{
    using namespace tolva_testblueprints;
    typedef ZT_EntityDamage_RequestVictim R;
    // The first type is explosive only. The second has both flags set, and the table below expects
    // the environment attack, which fixes which flag wins.
    Set(Add(R::kuDamageTypeBlueprintType, 0xD001u), R::kuParamIsExplosive, true);
    Tolva_Blueprint& rxEnvironment = Add(R::kuDamageTypeBlueprintType, 0xD002u);
    Set(rxEnvironment, R::kuParamIsEnvironmentalDamage, true);
    Set(rxEnvironment, R::kuParamIsExplosive, true);
    // Lives on the stack and not in the fixture's list, so it is gone before the teardown begins.
    DamageActor xActor(6700);
    xActor.TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3(), false);
    struct Case
    {
        unsigned int uType;
        float fAmount;
        unsigned char ucAttack;
    };
    // No blueprint is added for the third type, 0xD003. Its damage is still requested, as a
    // standard attack.
    Case const axCases[] = {{0xD001u, 40.0f, ZT_ATTACK_TYPE_EXPLOSIVE}, {0xD002u, 5.0f, ZT_ATTACK_TYPE_ENVIRONMENT}, {0xD003u, 7.0f, ZT_ATTACK_TYPE_STANDARD}};
    for (Case const& c : axCases)
    {
        unsigned char aucPayload[8];
        std::memcpy(aucPayload, &c.uType, 4);
        std::memcpy(aucPayload + 4, &c.fAmount, 4);
        xActor.m_axTaken.clear();
        EXPECT_TRUE(Send(xActor, Actor::kusMsgDesignRequestDamage, aucPayload, sizeof aucPayload));
        // The damage request travels as a message, so the network is updated before the intake is
        // read.
        Tolva_Network::Update();
        ASSERT_EQ(1u, xActor.m_axTaken.size()) << c.uType;
        R const& rxTaken = xActor.m_axTaken[0];
        EXPECT_EQ(c.uType, rxTaken.m_uDamageTypeHash);
        EXPECT_EQ(c.fAmount, rxTaken.m_fDamage);
        EXPECT_EQ(6700u, rxTaken.m_uVictimGuid);
        // Victim and source are the same guid, and the position checked below is the one the actor
        // was teleported to, as the payload holds no more than a type and an amount.
        EXPECT_EQ(6700u, rxTaken.m_uSourceGuid);
        EXPECT_EQ(c.ucAttack, rxTaken.m_ucAttackType);
        EXPECT_EQ(ZT_SHOT_LOCATION_NONE, rxTaken.m_cShotLocation);
        EXPECT_EQ(Tolva_Vector_3(1.0f, 2.0f, 3.0f), rxTaken.m_xPosition);
    }
    xActor.m_axTaken.clear();
    // The first four bytes serve as the damage type and the NaN as the amount. The second send is
    // one byte short of the full eight.
    float const afBad[2] = {0.0f, NAN};
    EXPECT_TRUE(Send(xActor, Actor::kusMsgDesignRequestDamage, afBad, sizeof afBad));
    EXPECT_TRUE(Send(xActor, Actor::kusMsgDesignRequestDamage, afBad, 7));
    // Needed before checking for emptiness too: a request still waiting to be delivered would go
    // unnoticed.
    Tolva_Network::Update();
    EXPECT_TRUE(xActor.m_axTaken.empty());
}
// A revive links a reviver to a downed player within reach, only when its
// own side asks; the interrupt from the reviver undoes both links.
TEST_F(ZT_ServerEntity_ActorHandlersTest, ResuscitationNeedsReachAndTheReviversOwnSide)
{
    struct Case
    {
        Tolva_Vector_3 xTarget;
        unsigned int uSender;
        int iStance;
        bool bLinked;
    };
    // The first two rows differ only in the sender and show that the reviver's guid and its player
    // are both accepted. Each later row changes one thing from a linked one: the sender, the
    // distance, the height, where the target is just 0.5 away sideways but 3 up, or the stance.
    Case const axCases[] = {
        {Tolva_Vector_3(1.0f, 0.0f, 1.0f), 6800, ZT_ACTORSTANCE_INCAPACITATED, true},
        {Tolva_Vector_3(1.0f, 0.0f, 1.0f), 7, ZT_ACTORSTANCE_INCAPACITATED, true},     // the reviver's player
        {Tolva_Vector_3(1.0f, 0.0f, 1.0f), 8, ZT_ACTORSTANCE_INCAPACITATED, false},    // somebody else
        {Tolva_Vector_3(40.0f, 0.0f, 0.0f), 6800, ZT_ACTORSTANCE_INCAPACITATED, false}, // out of reach
        {Tolva_Vector_3(0.5f, 3.0f, 0.0f), 6800, ZT_ACTORSTANCE_INCAPACITATED, false},  // far below
        {Tolva_Vector_3(1.0f, 0.0f, 1.0f), 6800, ZT_ACTORSTANCE_STANDING, false},       // not down
    };
    unsigned int uTargetGuid = 6810;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(&c - axCases);
        // The reviver has the same guid in every round, which is possible only because the actors
        // are cleared at the end of each one.
        Actor& rxReviver = Make(6800);
        rxReviver.MakePlayer(7);
        Actor& rxTarget = Make(uTargetGuid, c.xTarget);
        rxTarget.MakePlayer(9);
        // Set before the start message, since the time left begins at this duration and is
        // expected to read 4.
        rxTarget.SetReviveDuration(4.0f);
        rxTarget.SetStance(c.iStance, false, true);
        EXPECT_TRUE(Send(rxReviver, Actor::kusMsgResuscitationStart, &uTargetGuid, 4, c.uSender));
        EXPECT_EQ(c.bLinked ? uTargetGuid : 999u, rxReviver.GetReviveTargetGuid());
        EXPECT_EQ(c.bLinked ? 6800u : 999u, rxTarget.GetReviverGuid());
        if (c.bLinked)
        {
            EXPECT_EQ(4.0f, rxTarget.GetReviveTimeLeft());
            // Only the reviver's interrupt counts.
            EXPECT_TRUE(Send(rxReviver, Actor::kusMsgResuscitationInterrupt, nullptr, 0, 8));
            // The interrupt came from 8, which is neither the reviver nor its player, so the link
            // must still be there.
            EXPECT_EQ(6800u, rxTarget.GetReviverGuid());
            EXPECT_TRUE(Send(rxReviver, Actor::kusMsgResuscitationInterrupt, nullptr, 0, 6800));
            EXPECT_EQ(999u, rxTarget.GetReviverGuid());
            EXPECT_EQ(999u, rxReviver.GetReviveTargetGuid());
        }
        // Ends both actors and with them the references above, which must not be used past this
        // point.
        m_axActors.clear();
        ++uTargetGuid;
    }
}
// Activation counts a living AI enemy once; deactivation takes it off;
// players and carried bodies ignore deactivation.
TEST_F(ZT_ServerEntity_ActorHandlersTest, ActivationAndDeactivationKeepTheEnemyCount)
{
    using namespace tolva_testblueprints;
    // The first kind leaves the parameter out and counts as an enemy. The second sets it and must
    // never change the count.
    Add(Actor::kuKindHash, 0x6901u);
    Set(Add(Actor::kuKindHash, 0x6902u), Actor::kuParamNotAnEnemy, true);
    Actor& rxEnemy = Make(6901);
    rxEnemy.SetBlueprint(Actor::kuKindHash, 0x6901u);
    // Both actors are made inactive first, so that the activation message has something to change.
    rxEnemy.SetEntityActive(false);
    Actor& rxFriend = Make(6902);
    rxFriend.SetBlueprint(Actor::kuKindHash, 0x6902u);
    rxFriend.SetEntityActive(false);
    // The count is static and may not start at zero, so the checks compare with this value instead
    // of fixed numbers.
    int const iBefore = ZT_StatTracker::GetNumOfEnemyActors();
    EXPECT_TRUE(Send(rxEnemy, 3, nullptr, 0));
    EXPECT_TRUE(Send(rxFriend, 3, nullptr, 0));
    EXPECT_EQ(iBefore + 1, ZT_StatTracker::GetNumOfEnemyActors());
    rxEnemy.SetEntityActive(true);
    rxEnemy.SetCarriedByPlayer(true);
    EXPECT_TRUE(Send(rxEnemy, 4, nullptr, 0));
    // The carried enemy keeps its place in the count. Once the carried state is cleared below, the
    // very same message takes it off.
    EXPECT_EQ(iBefore + 1, ZT_StatTracker::GetNumOfEnemyActors());
    rxEnemy.SetCarriedByPlayer(false);
    EXPECT_TRUE(Send(rxEnemy, 4, nullptr, 0));
    EXPECT_EQ(iBefore, ZT_StatTracker::GetNumOfEnemyActors());
}

// A carrier picks the body up once; the carrier learns its body and the
// message goes to the carrier's client halves. Special items reach every
// player info.
TEST_F(ZT_ServerEntity_ActorHandlersTest, CarriedBodiesAndSpecialItems)
{
    Actor& rxBody = Make(7001);
    Actor& rxCarrier = Make(7002);
    ClientEnd& rxCarrierClient = MakeClient(7002);
    // Three words: 1 in the first, the carrier at byte 4 and the body at byte 8. The message goes
    // to the body, which passes it on to the carrier.
    unsigned char aucPayload[12] = {1, 0, 0, 0};
    unsigned int const uCarrier = 7002, uBody = 7001;
    std::memcpy(aucPayload + 4, &uCarrier, 4);
    std::memcpy(aucPayload + 8, &uBody, 4);
    EXPECT_TRUE(Send(rxBody, Actor::kusMsgCarried, aucPayload, sizeof aucPayload));
    EXPECT_TRUE(rxBody.IsCarriedByPlayer());
    EXPECT_EQ(7002u, rxBody.GetCarrierGuid());
    EXPECT_EQ(7001u, rxCarrier.GetCarriedBodyGuid());
    ASSERT_EQ(1u, rxCarrierClient.m_axReceived.size());
    EXPECT_EQ(Actor::kusMsgCarried, rxCarrierClient.m_axReceived[0].usID);
    // Picked up again while carried: ignored.
    EXPECT_TRUE(Send(rxBody, Actor::kusMsgCarried, aucPayload, sizeof aucPayload));
    // A second pickup would have sent another message to the carrier, so the unchanged count shows
    // that it was ignored.
    EXPECT_EQ(1u, rxCarrierClient.m_axReceived.size());
    EXPECT_TRUE(Send(rxBody, Actor::kusMsgCarried, aucPayload, 11));
    EXPECT_EQ(1u, rxCarrierClient.m_axReceived.size());

    // Two infos, so that a handler stopping at the first one found would be caught.
    ZT_ServerEntity_PlayerInfo xFirst(7101, false), xSecond(7102, false);
    // The item hash is read in little-endian order: the bytes 44 33 22 11 make 0x11223344. The
    // fifth byte belongs to the expected size.
    unsigned char aucItem[5] = {0x44, 0x33, 0x22, 0x11, 0};
    EXPECT_TRUE(Send(rxBody, Actor::kusMsgSpecialItem, aucItem, sizeof aucItem));
    unsigned int const uZero = 0;
    std::memcpy(aucItem, &uZero, 4);
    EXPECT_TRUE(Send(rxBody, Actor::kusMsgSpecialItem, aucItem, sizeof aucItem));
    // Each list holds the one real item. The second message, with hash 0, added nothing to either.
    for (ZT_ServerEntity_PlayerInfo const* pxInfo : {&xFirst, &xSecond})
        EXPECT_EQ(std::vector<unsigned int>{0x11223344u}, pxInfo->GetSpecialItems());
}
// Corpse items: generated once, listed in the reply; a taken item's hash
// is cleared. Without the corpse-item blueprint the reply lists nothing
// (the asker does not wait) and a list named later is still drawn; without
// the searcher: no reply.
TEST_F(ZT_ServerEntity_ActorHandlersTest, CorpseItemsAreGeneratedOnceListedAndTaken)
{
    using namespace tolva_testblueprints;
    // The actor's kind names item list 0x7300 already, but that blueprint is added only further
    // down, so the first request finds the name without the list.
    Set(Add(Actor::kuKindHash, 0x7201u), Actor::kuParamCorpseItemBlueprint, 0x7300u);
    Actor& rxBody = Make(7201);
    ClientEnd& rxClient = MakeClient(7201);
    rxBody.SetBlueprint(Actor::kuKindHash, 0x7201u);
    Make(7202);
    // The searcher goes at byte 0 and the filter at byte 4. The filter is returned at the end of
    // the reply.
    auto const request = [&](unsigned int uSearcher, unsigned int uFilter) {
        unsigned char aucPayload[16] = {};
        std::memcpy(aucPayload, &uSearcher, 4);
        std::memcpy(aucPayload + 4, &uFilter, 4);
        EXPECT_TRUE(Send(rxBody, Actor::kusMsgCorpseItemsRequest, aucPayload, sizeof aucPayload));
    };
    request(7202, 999);   // no corpse-item blueprint yet
    EXPECT_EQ(0, m_xNeighbours.m_iGenerated);
    ASSERT_EQ(1u, rxClient.m_axReceived.size());
    EXPECT_EQ(Actor::kusMsgCorpseItems, rxClient.m_axReceived[0].usID);
    // Nine bytes: the leading 1, a count of 0 in four bytes, and the filter 999, which is 0x03E7
    // and so appears as E7 03 00 00.
    EXPECT_EQ((std::vector<unsigned char>{1, 0, 0, 0, 0, 0xE7, 0x03, 0, 0}), rxClient.m_axReceived[0].aucPayload);
    rxClient.m_axReceived.clear();
    Add(Actor::kuCorpseItemBlueprintType, 0x7300u);
    request(7999, 999);   // no such searcher
    EXPECT_EQ(0, m_xNeighbours.m_iGenerated);
    request(7202, 999);
    request(7202, 5);
    EXPECT_EQ(1, m_xNeighbours.m_iGenerated);
    // Items keep the slot they were generated in: the count is 2, yet the second item is found at
    // index 4 and not at 1.
    EXPECT_EQ(2u, rxBody.GetCorpseItemCount());
    EXPECT_EQ(0xA2u, rxBody.GetCorpseItem(4).uItemHash);
    ASSERT_EQ(2u, rxClient.m_axReceived.size());
    for (unsigned int u = 0; u < 2; ++u)
    {
        std::vector<unsigned char> const& raucReply = rxClient.m_axReceived[u].aucPayload;
        EXPECT_EQ(Actor::kusMsgCorpseItems, rxClient.m_axReceived[u].usID);
        // One leading byte, a four-byte count, two items of twelve bytes and the four-byte filter
        // make 33. The items therefore start at 5 and 17, and the filter at 29.
        ASSERT_EQ(1u + 4u + 2u * 12u + 4u, raucReply.size());
        EXPECT_EQ(1, raucReply[0]);
        unsigned int uCount = 0, uHash = 0, uQuantity = 0, uFilter = 0;
        float fReveal = 0.0f;
        std::memcpy(&uCount, &raucReply[1], 4);
        std::memcpy(&uHash, &raucReply[5], 4);
        std::memcpy(&fReveal, &raucReply[9], 4);
        std::memcpy(&uQuantity, &raucReply[13], 4);
        std::memcpy(&uFilter, &raucReply[29], 4);
        EXPECT_EQ(2u, uCount);
        EXPECT_EQ(0xA1u, uHash);
        // The reveal time generated for the item goes out in the first reply. The second reply
        // lists the same item with -1 in its place.
        EXPECT_EQ(u == 0 ? 0.5f : -1.0f, fReveal);
        EXPECT_EQ(3u, uQuantity);
        EXPECT_EQ(u == 0 ? 999u : 5u, uFilter);
    }
    // The second word chooses the effect: with 0 the item is removed from its slot, with 1 it
    // stays and flag bit 29 is set on the body.
    unsigned int const auTaken[2] = {0xA2u, 0};
    EXPECT_TRUE(Send(rxBody, Actor::kusMsgCorpseItemTaken, auTaken, sizeof auTaken));
    EXPECT_EQ(0u, rxBody.GetCorpseItem(4).uItemHash);
    EXPECT_EQ(0xA1u, rxBody.GetCorpseItem(0).uItemHash);
    unsigned int const auDiscovered[2] = {0xA1u, 1};
    EXPECT_TRUE(Send(rxBody, Actor::kusMsgCorpseItemTaken, auDiscovered, sizeof auDiscovered));
    EXPECT_TRUE(rxBody.GetFlags() & (1u << 29));
    EXPECT_EQ(0xA1u, rxBody.GetCorpseItem(0).uItemHash);
}
// Anchors: only an existing anchor point takes the actor; the clear tells it.
// The finished dropped move settles a carried body.
TEST_F(ZT_ServerEntity_ActorHandlersTest, AnchorsAndTheDroppedMove)
{
    Actor& rxActor = Make(7401);
    // Both guids are turned down, 999 as the value for no link and 7600 as a guid the neighbours
    // do not know.
    for (unsigned int uAnchor : {999u, 7600u})
        EXPECT_TRUE(Send(rxActor, Actor::kusMsgAddAnchor, &uAnchor, 4));
    EXPECT_EQ(999u, rxActor.GetAnchorPointGuid());
    EXPECT_TRUE(Send(rxActor, Actor::kusMsgClearAnchor, nullptr, 0));
    // Clearing without an anchor must not reach the neighbours, or they would be asked to release
    // an actor they never took.
    EXPECT_TRUE(m_xNeighbours.m_auCleared.empty());
    unsigned int const uAnchor = 7500;
    EXPECT_TRUE(Send(rxActor, Actor::kusMsgAddAnchor, &uAnchor, 4));
    EXPECT_EQ(7500u, rxActor.GetAnchorPointGuid());
    EXPECT_TRUE(Send(rxActor, Actor::kusMsgClearAnchor, nullptr, 0));
    EXPECT_EQ(std::vector<unsigned int>{7500u}, m_xNeighbours.m_auCleared);
    EXPECT_EQ(999u, rxActor.GetAnchorPointGuid());

    rxActor.SetCarriedByPlayer(true);
    // The second word names the finished move. This first value is not the expected one, so the
    // body stays carried.
    unsigned int auChain[2] = {0, 0x12345678u};
    EXPECT_TRUE(Send(rxActor, 202, auChain, sizeof auChain));
    EXPECT_TRUE(rxActor.IsCarriedByPlayer());
    auChain[1] = 0xE741BAEEu;
    // The value is now the expected one, but the payload is one byte short of its eight, so
    // nothing happens until the full message follows.
    EXPECT_TRUE(Send(rxActor, 202, auChain, 7));
    EXPECT_TRUE(rxActor.IsCarriedByPlayer());
    EXPECT_TRUE(Send(rxActor, 202, auChain, sizeof auChain));
    EXPECT_FALSE(rxActor.IsCarriedByPlayer());
    // Being released is not the end of it: the body is no longer carried but is still settling
    // afterwards.
    EXPECT_TRUE(rxActor.IsStillSettling());
}
} // namespace zt_serverentity_actor_handlers_test
