// Animals: the body and brain they are made with, damage and the one death,
// disturbance, the client's alert states and fidget timer, the brain's speeds,
// records, create data and client updates, and the animals' tree as traps and
// volume triggers see it.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ClientEntity_Animal.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_CreatureAnimation.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_Message_Animal_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ServerEntity_Animal.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTrigger_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Animal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Tests/Project/Tamber4/Game/Independent/Entity/ZT_EntityStreamTestSupport.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_Neighbours.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_Kinds.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace ZT_Animal_Test
{
using Server = ZT_ServerEntity_Animal;
using Client = ZT_ClientEntity_Animal;
using ZT_EntityStreamTestSupport::View;
using Tolva_CommandConsole_TestSupport::StoredLinesContain;
// Base guid of the tests' animals. Tests that need more than one entity count up from it (kuGuid +
// 1 to kuGuid + 5), so entities alive together on the same side have guids of their own, while a
// server animal and its client half share one on purpose.
constexpr unsigned int kuGuid = 9660;

// Runs the tests on a local server with physics. Animals come from Make when they need their
// brain; a Server constructed directly has none, which several record tests rely on.
class ZT_AnimalTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The base goes first, as the network and physics have to be up before an animal is made. The
    // stored console lines and the animals' tree are static, so without the two resets a line or a
    // box left by an earlier test could satisfy a check here.
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_CommandConsole_TestSupport::ClearStore();
        Server::ResetBVH();
    }
    // Goes through Create, the path that also gives the animal its brain. The cast gives null if
    // Create made some other type, and the caller's unique_ptr owns the result, so the animal goes
    // when the test's scope ends.
    static std::unique_ptr<Server> Make(unsigned int uGuid)
    {
        return std::unique_ptr<Server>(dynamic_cast<Server*>(Server::Create(uGuid)));
    }
    // Fills in just the victim and the amount; the other fields of the request keep the values it
    // is constructed with.
    static ZT_EntityDamage_RequestVictim Hit(float fDamage)
    {
        ZT_EntityDamage_RequestVictim xHit;
        xHit.m_uVictimGuid = kuGuid;
        xHit.m_fDamage = fDamage;
        return xHit;
    }
    // The message points at rxUpdate and does not copy it, so the update has to outlive the
    // message. The size is passed separately so that a test can claim fewer bytes than the struct
    // has.
    static Tolva_Message Update(ZT_Message_Animal_ClientUpdate& rxUpdate, unsigned int uSize)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = 168;
        xMessage.uEntityGuid = kuGuid;
        xMessage.pData = &rxUpdate;
        xMessage.uDataSize = uSize;
        return xMessage;
    }
};

// Pins down the state straight after Create: a relaxed brain, an actor body, full health and a
// place in the guid lookup. Later tests start from these values, such as the health of 1.0 that
// the damage cases count down from.
TEST_F(ZT_AnimalTest, MadeWithItsBodyAndBrain)
{
    std::unique_ptr<Server> const pxAnimal = Make(kuGuid);
    ASSERT_NE(nullptr, pxAnimal);
    ASSERT_NE(nullptr, pxAnimal->GetAnimalBrain());
    EXPECT_EQ(ZT_Brain_Animal::ANIMAL_RELAXED, pxAnimal->GetBrainAlertState());
    Tolva_Physics_Object const* const pxBody = pxAnimal->GetPhysicsObject();
    ASSERT_NE(nullptr, pxBody);
    EXPECT_EQ(Tolva_Physics_Object::TYPE_ACTOR, pxBody->GetType());
    // The inverse of the mass: 1 / 0.125 gives a mass of 8.
    EXPECT_FLOAT_EQ(0.125f, pxBody->GetInvMass(false));
    // Group value 4 is bit 2, and that bit is clear in the mask on the next line, so the animals'
    // own group is not among those they collide with.
    EXPECT_EQ(4u, pxBody->GetCollisionGroups());
    EXPECT_EQ(0xFFFFF643u, pxBody->GetCollisionGroupsToCollideWith());
    EXPECT_FLOAT_EQ(1.0f, pxAnimal->GetHealth());
    EXPECT_EQ(1, pxAnimal->GetKind());
    EXPECT_EQ(pxAnimal.get(), Server::Find(kuGuid));
    // A new animal is not yet in the tree, so making one has to ask for a refresh.
    EXPECT_TRUE(Server::IsBVHRefreshRequired());
}

// Damage takes its amount; a hit that would heal (below 0, not a number)
// takes nothing; at 0 the animal dies once: one message to the client
// halves, the brain gone, the body colliding with fewer groups.
TEST_F(ZT_AnimalTest, DiesOnceAndIgnoresDamageThatWouldHeal)
{
    // Not a number fails every ordered comparison, so a plain check for an amount below 0 would
    // let it through and the health itself would become not a number.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // The three hits are applied in order, and the zeros at the end of a row just fill it up. In
    // the first row the second 1.0 lands on an animal already dead and must not send a second
    // message; in the third, 1.0 - 0.4 - 0.6 reaches 0 and kills on the second hit.
    struct Case
    {
        char const* szWhat;
        float afHits[3];
        float fHealth;
        bool bDead;
    } const axCases[] = {
        {"1.0 from 1.0, then another", {1.0f, 1.0f, 0.0f}, 0.0f, true},
        {"more than enough", {5.0f, 0.0f, 0.0f}, 0.0f, true},
        {"two halves", {0.4f, 0.6f, 0.0f}, 0.0f, true},
        {"a little", {0.25f, 0.0f, 0.0f}, 0.75f, false},
        {"below 0 and not a number", {-3.0f, fNaN, 0.0f}, 1.0f, false},
    };
    for (Case const& c : axCases)
    {
        // A new animal for each case, as death cannot be undone by a later row. It is destroyed at
        // the end of the pass, which frees the guid for the next.
        std::unique_ptr<Server> const pxAnimal = Make(kuGuid);
        // Not kept in a variable: the client list knows it by its guid, and it is found there and
        // deleted at the end of the pass. It writes the messages that reach it to the log.
        new Tolva_TestNetwork::LoggingClient(kuGuid);
        // Cleared after both halves exist, so that nothing logged while they were made is counted.
        Tolva_TestNetwork::g_xLog.clear();
        for (float const fHit : c.afHits)
            pxAnimal->TakeDamageExtended(Hit(fHit), false, false);
        // Lets a message that is still queued reach the client half before the log is read.
        Tolva_Network::Update();
        EXPECT_FLOAT_EQ(c.fHealth, pxAnimal->GetHealth()) << c.szWhat;
        EXPECT_EQ(c.bDead, pxAnimal->IsDead()) << c.szWhat;
        // The space at the end keeps a longer message number that begins with the same digits from
        // matching. The rfind from position 0 below is a test for "starts with".
        std::string const sDied = "client entity " + std::to_string(Server::kusMsgDied) + " ";
        long const lDeaths = std::count_if(Tolva_TestNetwork::g_xLog.begin(), Tolva_TestNetwork::g_xLog.end(),
                                           [&](std::string const& s) { return s.rfind(sDied, 0) == 0; });
        EXPECT_EQ(c.bDead ? 1 : 0, lDeaths) << c.szWhat;
        EXPECT_EQ(c.bDead, pxAnimal->GetAnimalBrain() == nullptr) << c.szWhat;
        // The two masks differ in five bits: death takes bit 1 out and puts bits 3, 4, 5 and 7 in
        // (0x643 against 0x6F9 in the low digits).
        EXPECT_EQ(c.bDead ? 0xFFFFF6F9u : 0xFFFFF643u, pxAnimal->GetPhysicsObject()->GetCollisionGroupsToCollideWith()) << c.szWhat;
        // With the brain gone there is no state to report, so the getter answers with a marker
        // value of its own; 0 is the relaxed state of a living animal.
        EXPECT_EQ(c.bDead ? Server::kiNoBrainState : 0, pxAnimal->GetBrainAlertState()) << c.szWhat;
        // Deletes the logging client of this pass. Left in the list, it would share its guid with
        // the client of the next case.
        delete Tolva_Entity_Client::s_xList.FindEntity(kuGuid, true);
    }
}

// Both disturb messages set the flag, and 197 serves as a message that must not.
TEST_F(ZT_AnimalTest, DisturbedByTheTwoMessagesOnly)
{
    for (unsigned short const usID : {Server::kusMsgDisturbA, Server::kusMsgDisturbB, static_cast<unsigned short>(197)})
    {
        // A new animal per message, since a flag set by the first message would hide that a later
        // one does nothing.
        std::unique_ptr<Server> const pxAnimal = Make(kuGuid);
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uTargetGuid = kuGuid;
        pxAnimal->HandleMessage(&xMessage);
        EXPECT_EQ(usID != 197, pxAnimal->IsDisturbed()) << usID;
    }
    Server xAnimal(kuGuid);
    // A null message is turned down with false and is not read.
    EXPECT_FALSE(xAnimal.HandleMessage(nullptr));
}

// Relaxed and alert share the idle: moving between them keeps the timer;
// any other way into them draws a new one in [0.2, 1.0).
TEST_F(ZT_AnimalTest, FidgetTimerAcrossAlertStates)
{
    // States 0 and 2 are the two that share the idle. Going 0 to 2 or back keeps the timer, and so
    // does leaving them (0 to 1, 2 to 3), since the draw belongs to entering the idle; 1, 3 and 5
    // into 0 or 2 come from outside and draw.
    struct Case
    {
        int iFrom, iTo;
        bool bKeeps;
    } const axCases[] = {
        {0, 2, true}, {2, 0, true}, {1, 0, false}, {3, 2, false}, {5, 0, false}, {0, 1, true}, {2, 3, true},
    };
    for (Case const& c : axCases)
    {
        Client xAnimal(kuGuid);
        // Setting the target does not change the state by itself; UpdateAlertState makes the move.
        // Both calls are therefore needed, first to reach the starting state and again for the
        // change under test.
        xAnimal.SetTargetAlertState(c.iFrom);
        xAnimal.UpdateAlertState();
        ASSERT_EQ(c.iFrom, xAnimal.GetAnimalAlertState());
        float const fBefore = xAnimal.GetFidgetTimer();
        xAnimal.SetTargetAlertState(c.iTo);
        xAnimal.UpdateAlertState();
        EXPECT_EQ(c.iTo, xAnimal.GetAnimalAlertState());
        float const fAfter = xAnimal.GetFidgetTimer();
        // Compared exactly, not within a tolerance: a kept timer is the very same value.
        if (c.bKeeps)
            EXPECT_EQ(fBefore, fAfter) << c.iFrom << " to " << c.iTo;
        else
        {
            // The draws repeat for the same guid, as the end of this test shows, so this
            // inequality does not depend on luck from run to run.
            EXPECT_NE(fBefore, fAfter) << c.iFrom << " to " << c.iTo;
            EXPECT_GE(fAfter, 0.2f);
            EXPECT_LT(fAfter, 1.0f);
        }
    }
    // The draws are the animal's own: the same guid draws alike.
    Client xA(kuGuid + 1);
    float afTimers[2];
    for (float& rfTimer : afTimers)
    {
        // Built anew in each pass, so both clients start from the same point. If the draws came
        // from one sequence shared by all animals, it would have moved on between the passes and
        // the two timers would differ.
        Client xB(kuGuid);
        xB.SetTargetAlertState(0);
        xB.UpdateAlertState();
        rfTimer = xB.GetFidgetTimer();
    }
    EXPECT_EQ(afTimers[0], afTimers[1]);
}

// The brain asks for a velocity through its interface, and what reaches the body depends on the
// alert state of the client half with the same guid.
TEST_F(ZT_AnimalTest, BrainSpeedsFollowTheClientState)
{
    std::unique_ptr<Server> const pxAnimal = Make(kuGuid);
    ZT_Animal_BrainInterface* const pxInterface = pxAnimal->GetAnimalBrainInterface();
    ASSERT_NE(nullptr, pxInterface);
    Tolva_Vector_3 const xStep(2.0f, 0.0f, 0.0f);
    pxInterface->SetVelocity(xStep, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    // With no client half to ask, the requested 2.0 reaches the body unchanged.
    EXPECT_FLOAT_EQ(2.0f, pxAnimal->GetPhysicsObject()->GetLinVelocity().x) << "no client half";
    // Made after the first check on purpose: from here on the interface finds a client half under
    // the animal's guid.
    Client xClient(kuGuid);
    // A request of 2.0 along x comes out as 0.5 in state 1 and as 10.0 in state 3; in states 0, 2
    // and 4 it stays 2.0.
    struct Case
    {
        int iState;
        float fSpeed;
    } const axCases[] = {{0, 2.0f}, {1, 0.5f}, {2, 2.0f}, {3, 10.0f}, {4, 2.0f}};
    for (Case const& c : axCases)
    {
        xClient.SetTargetAlertState(c.iState);
        xClient.UpdateAlertState();
        // The velocity is set again after each state change, as the body would otherwise still
        // hold the speed of the case before.
        pxInterface->SetVelocity(xStep, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(c.fSpeed, pxAnimal->GetPhysicsObject()->GetLinVelocity().x) << c.iState;
    }
    Tolva_Vector_3 xVelocity;
    // The call reports failure but writes the vector all the same, so a caller cannot count on its
    // old value being left in place.
    EXPECT_FALSE(pxInterface->GetAnimLinearVelocity(xVelocity)) << "no animation";
    EXPECT_FLOAT_EQ(1.0f, xVelocity.z) << "the client's forward axis";
}

// Follows one animal's data through its three forms: the record that is saved, the data a client
// half is created from and the update message. Each is read once whole and once cut short, and a
// short one must leave the reader as it was.
TEST_F(ZT_AnimalTest, RecordsCreateDataAndClientUpdates)
{
    // Constructed directly, so it has no brain; the create data further down depends on that.
    Server xAnimal(kuGuid);
    Tolva_Chunk_Memory_Stream xStream(1024u);
    // Killed before it is written, so that the record differs from a new animal's defaults. A
    // reader that ignored the record would stay alive and be noticed.
    xAnimal.KillAnimal();
    xAnimal.WriteToChunkStream(xStream);
    Server xRead(kuGuid + 1);
    Tolva_Chunk_Memory_Stream xIn = View(xStream);
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_TRUE(xRead.IsDead());
    EXPECT_EQ(1, xRead.GetKind());
    // Level data carries no brain: a living animal gets its own back after
    // the load, a dead one stays without.
    Server xBrainless(kuGuid + 4);
    Tolva_Chunk_Memory_Stream xLevel(1024u);
    xBrainless.WriteToChunkStream(xLevel);
    // The living case reads the brainless animal's record, the dead one the record of the animal
    // killed above.
    for (bool const bDead : {false, true})
    {
        std::unique_ptr<Server> const pxLoaded = Make(kuGuid + 5);
        Tolva_Chunk_Memory_Stream xLevelIn = View(bDead ? xStream : xLevel);
        ASSERT_TRUE(pxLoaded->ReadFromChunkStream(xLevelIn));
        // The brain is checked after this step and not straight after the read, because it belongs
        // to the end of the load.
        pxLoaded->PostLoadInitialise();
        EXPECT_EQ(!bDead, pxLoaded->GetAnimalBrain() != nullptr) << bDead;
    }

    Server xCut(kuGuid + 2);
    // The same record, shortened. It says dead, so the check that xCut still lives shows that
    // nothing from a refused record is kept.
    Tolva_Chunk_Memory_Stream xShort = View(xStream, 1);
    EXPECT_FALSE(xCut.ReadFromChunkStream(xShort));
    EXPECT_FALSE(xCut.IsDead());
    EXPECT_TRUE(StoredLinesContain("record cut short"));
    Tolva_Chunk_Memory_Stream xOther(64u);
    // A record whose leading version is 2, followed by values that would make a dead animal if
    // they were taken.
    xOther << 2u << 7 << true;
    Tolva_Chunk_Memory_Stream xOtherIn = View(xOther);
    // An unknown version does not count as a failed read: the call returns true and leaves a line
    // in the console, whereas a cut record returns false.
    EXPECT_TRUE(xCut.ReadFromChunkStream(xOtherIn));
    EXPECT_FALSE(xCut.IsDead()) << "another version leaves the defaults";
    EXPECT_TRUE(StoredLinesContain("not known"));

    // Create data: kind and the brain's state (0 without a brain).
    Tolva_Chunk_Memory_Stream xCreate(1024u);
    // The writer is dead and has no brain, so the state that goes into the stream is 0, and the
    // client built from it starts in state 0.
    xAnimal.WriteToClientCreateStream(xCreate);
    Client xClient(kuGuid);
    Tolva_Chunk_Memory_Stream xCreateIn = View(xCreate);
    ASSERT_TRUE(xClient.ReadFromClientCreateStream(xCreateIn, 0.0f));
    EXPECT_EQ(0, xClient.GetAnimalAlertState());
    EXPECT_EQ(1, xClient.GetKind());
    Client xLate(kuGuid + 3);
    Tolva_Chunk_Memory_Stream xCreateCut = View(xCreate, 2);
    EXPECT_FALSE(xLate.ReadFromClientCreateStream(xCreateCut, 0.0f));
    // A client that could not read its create data still has the state it was constructed with.
    EXPECT_EQ(Client::kiNoBrainState, xLate.GetAnimalAlertState());

    // Client update: the alert state at offset 64; short ones refused.
    ZT_Message_Animal_ClientUpdate xUpdate;
    xUpdate.iAlertState = 3;
    // One byte short of the struct's 68: the alert state takes the four bytes from offset 64, so
    // with 67 its last byte would be missing.
    Tolva_Message const xShortUpdate = Update(xUpdate, sizeof xUpdate - 1);
    // True here means that the message was recognised, not that it was applied; the target state
    // on the next line is still 0.
    EXPECT_TRUE(xClient.HandleMessage(&xShortUpdate));
    EXPECT_EQ(0, xClient.GetTargetAlertState());
    EXPECT_TRUE(StoredLinesContain("client update of 67 bytes refused"));
    Tolva_Message const xFull = Update(xUpdate, sizeof xUpdate);
    EXPECT_TRUE(xClient.HandleMessage(&xFull));
    EXPECT_EQ(3, xClient.GetTargetAlertState());
    Tolva_Message xDied;
    // The death message needs no data block, its ID is enough.
    xDied.usMsgID = Client::kusMsgDied;
    EXPECT_TRUE(xClient.HandleMessage(&xDied));
    EXPECT_TRUE(xClient.IsDead());
}

// The client half a load builds starts in the saved client half's alert
// state, which may lag its brain's (a wandering brain whose client half
// still stood relaxed, at full speed), not in the brain's; a record of the
// version before reads as it did, and a client state out of range is
// refused with the animal left as it was.
TEST_F(ZT_AnimalTest, TheRestoredClientHalfStartsInTheSavedOnesState)
{
    std::unique_ptr<Server> const pxSaved = Make(kuGuid);
    ASSERT_NE(nullptr, pxSaved->GetAnimalBrain());
    // Puts the brain ahead of the client half made below, which stays relaxed. With the two states
    // different, the test can tell which of them the record restores.
    pxSaved->GetAnimalBrain()->SwitchAlertState(ZT_Brain_Animal::ANIMAL_WANDERING);
    {
        // Lives in an inner scope so that it is gone when the animal is written a second time, for
        // the case without a client half.
        Client xClient(kuGuid);
        xClient.SetTargetAlertState(ZT_Brain_Animal::ANIMAL_RELAXED);
        xClient.UpdateAlertState();
        ASSERT_EQ(ZT_Brain_Animal::ANIMAL_RELAXED, xClient.GetAnimalAlertState());
        Tolva_Chunk_Memory_Stream xStream(1024u);
        // The client half has to be alive at this point, as its state goes into the record along
        // with the brain's.
        pxSaved->WriteToChunkStream(xStream);
        std::unique_ptr<Server> const pxRestored = Make(kuGuid + 1);
        Tolva_Chunk_Memory_Stream xIn = View(xStream);
        ASSERT_TRUE(pxRestored->ReadFromChunkStream(xIn));
        // Held by the restored server animal until the create data for the new client half is
        // written.
        EXPECT_EQ(ZT_Brain_Animal::ANIMAL_RELAXED, pxRestored->GetSavedClientAlertState());
        Tolva_Chunk_Memory_Stream xCreate(1024u);
        pxRestored->WriteToClientCreateStream(xCreate);
        Client xBuilt(kuGuid + 1);
        Tolva_Chunk_Memory_Stream xCreateIn = View(xCreate);
        ASSERT_TRUE(xBuilt.ReadFromClientCreateStream(xCreateIn, 0.0f));
        EXPECT_EQ(ZT_Brain_Animal::ANIMAL_RELAXED, xBuilt.GetAnimalAlertState());
        // Writing the create data uses the saved state up, so a client half created later does not
        // start from a state that is long out of date.
        EXPECT_EQ(Server::kiNoClientHalf, pxRestored->GetSavedClientAlertState()) << "taken once";
    }
    // Without a client half, and from a version-0 record, nothing is kept.
    Tolva_Chunk_Memory_Stream xAlone(1024u);
    pxSaved->WriteToChunkStream(xAlone);
    Tolva_Chunk_Memory_Stream xAloneIn = View(xAlone);
    Server xNone(kuGuid + 2);
    ASSERT_TRUE(xNone.ReadFromChunkStream(xAloneIn));
    EXPECT_EQ(Server::kiNoClientHalf, xNone.GetSavedClientAlertState());
    std::vector<unsigned char> aucBytes(xAlone.GetBuffer(), xAlone.GetBuffer() + xAlone.GetPosition());
    // The older layout is made from the current one by dropping the last four bytes, which hold
    // the client half's state, and setting the version in the first byte to 0.
    std::vector<unsigned char> aucOld(aucBytes.begin(), aucBytes.end() - 4);
    aucOld[0] = 0;
    Tolva_Chunk_Memory_Stream xOldIn(static_cast<void const*>(aucOld.data()), static_cast<unsigned int>(aucOld.size()));
    Server xOld(kuGuid + 3);
    ASSERT_TRUE(xOld.ReadFromChunkStream(xOldIn));
    // The whole old record has been read, no byte more or less. A reader out of step here would
    // spoil whatever follows the record in a stream.
    EXPECT_EQ(static_cast<size_t>(xOldIn.GetPosition()), aucOld.size());
    // Values on both sides of the valid states, and a very large one. The highest state used in
    // these tests is 5, so 6 is the first past it.
    for (int const iBad : {-2, 6, 1 << 30})
    {
        // Overwrites the client state in place at the end of the record, leaving the rest valid,
        // so the refusal can come from nothing else.
        std::memcpy(aucBytes.data() + aucBytes.size() - 4, &iBad, 4);
        Tolva_Chunk_Memory_Stream xBadIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
        Server xBad(kuGuid + 4);
        EXPECT_FALSE(xBad.ReadFromChunkStream(xBadIn)) << iBad;
        EXPECT_EQ(Server::kiNoClientHalf, xBad.GetSavedClientAlertState());
        EXPECT_TRUE(StoredLinesContain("client alert state")) << iBad;
    }
}

// Each animal's box in the tree is its body grown by the flee radius (10 m)
// on every side; traps and volume triggers find animals through it.
TEST_F(ZT_AnimalTest, TreeOfAnimalsGrownByTheFleeRadius)
{
    // Half extents of 0.5, 0.5 and 1.0, which grown by 10 give the 10.5, 10.5 and 11.0 checked
    // below. It is declared before the animals and so destroyed after them, as their bodies are
    // handed its address.
    Tolva_Collision_Box const xShape(-0.5f, 0.5f, 0.0f, 1.0f, -1.0f, 1.0f);
    std::unique_ptr<Server> const pxNear = Make(kuGuid);
    std::unique_ptr<Server> pxFar = Make(kuGuid + 1);
    pxNear->TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    pxFar->TeleportTo(Tolva_Vector_3(100.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    for (Server* pxAnimal : {pxNear.get(), pxFar.get()})
    {
        pxAnimal->GetPhysicsObject()->SetCollisionObject(&xShape, false);
        // The extents are worked out in this update, so it has to follow the new shape and
        // position.
        pxAnimal->ThreadedUpdate();
    }
    EXPECT_FLOAT_EQ(10.5f, pxNear->GetHalfExtents().x);
    EXPECT_FLOAT_EQ(10.5f, pxNear->GetHalfExtents().y);
    EXPECT_FLOAT_EQ(11.0f, pxNear->GetHalfExtents().z);

    // The order in which the tree reports its hits is not part of its contract, so the guids are
    // sorted before they are compared.
    auto Found = [](Tolva_Bounding_Box const& rxBox) {
        std::vector<unsigned int> auFound;
        Server::GetBVH().QueryBox(rxBox, [&](Server& rxAnimal) { auFound.push_back(rxAnimal.GetGuid()); });
        std::sort(auFound.begin(), auFound.end());
        return auFound;
    };
    // Equal corners make the box a single point. At x = 10 it lies inside the near animal's -10.5
    // to 10.5 and well short of the far one's 89.5 to 110.5.
    Tolva_Vector_3 const xProbe(10.0f, 0.0f, 0.0f);
    EXPECT_EQ(std::vector<unsigned int>{kuGuid}, Found(Tolva_Bounding_Box(xProbe, xProbe))) << "within the flee radius";
    // Halfway between the two animals, about 39.5 from the edge of either box.
    Tolva_Vector_3 const xOutside(50.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Found(Tolva_Bounding_Box(xOutside, xOutside)).empty());
    // The queries above work on a tree that is up to date, so nothing is pending now.
    EXPECT_FALSE(Server::IsBVHRefreshRequired());

    ZT_Trap_Neighbours& rxTraps = ZT_Trap_Neighbours::Get();
    EXPECT_TRUE(rxTraps.IsLive(ZT_Trap_Neighbours::Kind::kAnimals, kuGuid));
    pxNear->KillAnimal();
    EXPECT_FALSE(rxTraps.IsLive(ZT_Trap_Neighbours::Kind::kAnimals, kuGuid)) << "dead";
    ZT_VolumeTrigger_Neighbours& rxVolumes = ZT_VolumeTrigger_Neighbours::Get();
    // Still two although one was just killed: volume triggers go on listing a dead animal, while
    // for traps it no longer counts.
    ASSERT_EQ(2u, rxVolumes.GetNumAnimals());
    unsigned int uGuid = 0;
    Tolva_Vector_3 xAt;
    std::vector<unsigned int> auListed;
    // GetAnimal returns false past the last index, which ends the loop.
    for (unsigned int u = 0; rxVolumes.GetAnimal(u, uGuid, xAt); ++u)
        auListed.push_back(uGuid);
    std::sort(auListed.begin(), auListed.end());
    EXPECT_EQ((std::vector<unsigned int>{kuGuid, kuGuid + 1}), auListed);

    // An animal that goes leaves the tree at once.
    pxFar.reset();
    // Destroying an animal marks the tree again, and the query below must not come upon the entity
    // that is gone.
    EXPECT_TRUE(Server::IsBVHRefreshRequired());
    Tolva_Vector_3 const xWasFar(100.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Found(Tolva_Bounding_Box(xWasFar, xWasFar)).empty());
    EXPECT_EQ(1u, rxVolumes.GetNumAnimals());
}
// Move-forward and fidget clips come in turn from a random animation list
// filed under the blueprint's hash; another kind or no list gives none.
TEST_F(ZT_AnimalTest, RandomAnimationListsGiveTheirClipsInTurn)
{
    // Two made-up keys, one for a random list and one for an animation of another kind. A third,
    // never filed, is used below.
    constexpr unsigned int kuList = 0x5A11u;
    constexpr unsigned int kuOther = 0x5A12u;
    // The cast is sound because the object is created by the class hash of the very type it is
    // cast to.
    auto* const pxList = static_cast<Tolva_CompoundAnimation_RandomAnim*>(
        Tolva_CompoundAnimation_System::CreateCompoundAnimation(Tolva_CompoundAnimation_RandomAnim::kuClassHash, kuList));
    ASSERT_NE(nullptr, pxList);
    pxList->GetClips().GetClips().PushBack(0xC1u);
    pxList->GetClips().GetClips().PushBack(0xC2u);
    ASSERT_NE(nullptr, Tolva_CompoundAnimation_System::CreateCompoundAnimation(Tolva_CompoundAnimation_BlendPair::kuClassHash, kuOther));
    // The place in the list is kept between calls: first clip, second clip, then the first again.
    EXPECT_EQ(0xC1u, Client::NextAnimationOfList(kuList));
    EXPECT_EQ(0xC2u, Client::NextAnimationOfList(kuList));
    EXPECT_EQ(0xC1u, Client::NextAnimationOfList(kuList));
    // Something is filed under this hash, but it is a blend pair, so its kind has to be checked
    // before it is treated as a list.
    EXPECT_EQ(0u, Client::NextAnimationOfList(kuOther)) << "not a random list";
    EXPECT_EQ(0u, Client::NextAnimationOfList(0x5A13u)) << "none filed";
    EXPECT_EQ(0u, Client::NextAnimationOfList(0u));
    // Lets go of the animations filed above, which would otherwise still be found by later tests.
    Tolva_CompoundAnimation_System::Shutdown();
}

// The effects the attachments ask for, recorded.
class EffectRecorder final : public Tolva_AnimationAttachment_Neighbours
{
public:
    // Notes the effect's hash and ignores the place. The returned handle counts up from 1, so it
    // is never 0 and differs from call to call.
    unsigned int CreateEffect(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, unsigned int uEffectHash, unsigned int, unsigned int) override
    {
        m_auCreated.push_back(uEffectHash);
        return static_cast<unsigned int>(m_auCreated.size());
    }
    std::vector<unsigned int> m_auCreated;
};

// A dead client animal plays its blueprint's death effect at the named
// marker, once however often it dies; without the effect or the marker
// nothing is attached.
TEST_F(ZT_AnimalTest, TheDeathEffectPlaysAtItsMarkerOnce)
{
    constexpr unsigned int kuBlueprintType = 0x2C772DB5u, kuEffect = 0xEFF3u;
    // Owns the skin and the clips the animals use; declared first, so it outlasts them.
    Tolva_PhysicalObjectTestFixture::AnimationStore const xStore;
    ASSERT_TRUE(xStore.IsReady());
    EffectRecorder xEffects;
    Tolva_AnimationAttachment_Neighbours::Install(&xEffects);
    struct Case
    {
        char const* szWhat;
        unsigned int uEffect, uMarker;
        unsigned int uAttached;
    } const axCases[] = {
        {"effect and marker", kuEffect, Tolva_PhysicalObjectTestFixture::AnimationStore::Marker(), 1},
        {"no marker named", kuEffect, 0, 0},
        {"no effect named", 0, Tolva_PhysicalObjectTestFixture::AnimationStore::Marker(), 0},
    };
    // Raised before each use, so the cases get blueprints 0xB101 to 0xB103 and none sees the
    // values of another.
    unsigned int uBlueprint = 0xB100u;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szWhat);
        xEffects.m_auCreated.clear();
        Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(kuBlueprintType, ++uBlueprint);
        tolva_testblueprints::Set(rxBlueprint, ZT_CreatureAnimation::kuParamDeathEffect, c.uEffect);
        tolva_testblueprints::Set(rxBlueprint, ZT_CreatureAnimation::kuParamDeathEffectMarker, c.uMarker);
        auto pxAnimal = std::make_unique<Client>(kuGuid);
        pxAnimal->SetBlueprint(kuBlueprintType, uBlueprint);
        // The effect hangs on the animation's list of attachments, so an animation has to be in
        // place before the animal dies.
        pxAnimal->GetRenderInstance().SetAnimationPointer(
            new Tolva_Animation(Tolva_PhysicalObjectTestFixture::AnimationStore::Skin(), Tolva_Vector_3(), Tolva_Matrix_3x3()));
        pxAnimal->KillAnimal();
        // The second death has to leave the counts below at one.
        pxAnimal->KillAnimal();
        unsigned int uAttached = 0;
        // Walks the linked list and counts the effect attachments, passing over any other kind.
        for (Tolva_AnimationAttachment const* px = pxAnimal->GetAnimation()->GetAttachments(); px; px = px->GetNext())
            uAttached += px->GetClassHash() == Tolva_AnimationAttachment_PFX::kuClassHash ? 1u : 0u;
        EXPECT_EQ(c.uAttached, uAttached);
        // This vector constructor takes a count and a value: one copy of kuEffect when an effect
        // is due, an empty list otherwise.
        EXPECT_EQ(std::vector<unsigned int>(c.uAttached, kuEffect), xEffects.m_auCreated);
    }
    // The recorder is a local object, so it has to be taken out before the test returns.
    Tolva_AnimationAttachment_Neighbours::Install(nullptr);
    Tolva_Blueprint_System::Reset();
}

// A process without a local server gives its client animal a dynamic body
// of its own after creation; with the server's there, none is made.
TEST_F(ZT_AnimalTest, AClientOnlyProcessMakesTheAnimalsOwnBody)
{
    for (bool const bServer : {false, true})
    {
        SCOPED_TRACE(bServer);
        // The fixture has already started the network, so it is reset before being started again
        // with or without a server.
        Tolva_Network::Test_Reset();
        StartLocal(bServer);
        Client xAnimal(kuGuid);
        xAnimal.PostCreateInitialise();
        ASSERT_EQ(!bServer, xAnimal.GetOwnPhysicsObject() != nullptr);
        // Dynamic, unlike the server animal's body, which is of the actor type.
        if (!bServer)
            EXPECT_EQ(Tolva_Physics_Object::TYPE_DYNAMIC, xAnimal.GetOwnPhysicsObject()->GetType());
    }
}
} // namespace ZT_Animal_Test
