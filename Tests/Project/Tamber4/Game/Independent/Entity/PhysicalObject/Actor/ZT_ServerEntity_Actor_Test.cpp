/*
 * Drives the server actor through its public calls and checks what it stores, saves, sends and
 * asks of its collaborators. The fixture installs a recorder in place of those collaborators, so a
 * test changes an actor by setters, blueprints or a save record and then reads either the actor's
 * own getters or the recorder's counters and lists. Actors made by the fixture have no actor
 * brain; tests that need one build the actor with the class's Create and often ask the default
 * collaborators directly. Blueprints, installed collaborators, vision targets, the loading flag
 * and the message hook are process-wide, so what a test sets there has to be put back before the
 * next one runs.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_BrainInterface.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_CreateStream.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_ActorPlayerCommands.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace zt_serverentity_actor_test
{
typedef ZT_ServerEntity_Actor Actor;

// The unbuilt neighbours, recorded.
class RecordingNeighbours final : public ZT_Actor_Neighbours
{
public:
    // An actor built while this answers true reports that it has a physics handler. The later
    // absence of one, for a carried or dead body, is then the work of the load step and not of a
    // refused creation.
    bool CreatePhysicsHandler(ZT_ServerEntity_Actor&) override { return m_bHandlers; }
    void DeletePhysicsHandler(ZT_ServerEntity_Actor&) override { ++m_iHandlersDeleted; }
    // The third argument, left unnamed, is not kept: a test can check the stance an actor went to,
    // its descriptor and its mode. The list grows with every call, so a test that counts changes
    // clears it after bringing the actor to its starting stance.
    void SetSettingsForStance(ZT_ServerEntity_Actor&, int iNew, int, unsigned int uDescriptor, int iMode) override
    {
        m_axStances.push_back({iNew, uDescriptor, iMode});
    }
    // Fills both outputs whatever it returns; the return value alone says whether there is a
    // client. The client is reported as an AI's, so a test chooses only the sequence and whether a
    // client exists.
    bool GetClientSequence(unsigned int, unsigned int& ruSequence, bool& rbClientIsAI) const override
    {
        ruSequence = m_uClientSequence;
        rbClientIsAI = true;
        return m_bClient;
    }
    void RegisterIncapacitated(ZT_ServerEntity_Actor&) override { ++m_iRegistered; }
    // Keeps the hashes in call order and not just a count, because the incapacitation test checks
    // which reaction was asked for as well as how often.
    void TriggerAIReaction(ZT_ServerEntity_Actor&, unsigned int uHash) override { m_auReactions.push_back(uHash); }
    void StowCurrentItem(ZT_ServerEntity_Actor&) override { ++m_iStowed; }
    int GetLastOnHandSlot(ZT_ServerEntity_Actor const&) const override { return m_iLastSlot; }
    unsigned int GetUniqueItemSlots(ZT_ServerEntity_Actor const&) const override { return m_uUniqueSlots; }
    void SwapOnHandToSlot(ZT_ServerEntity_Actor&, int iSlot) override { m_aiSwaps.push_back(iSlot); }
    // One answer for any position and rotation: the body test flips it to choose between a body
    // that comes to rest and one that is destroyed.
    bool CanPlaceBodyAt(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&) const override { return m_bPlaceable; }
    // The view is copied out even when the answer is false, so a caller must go by the return
    // value. With m_bBrain left false the actor is treated as one without brain knowledge, and the
    // update message then carries its defaults.
    bool GetBrainView(ZT_ServerEntity_Actor const&, BrainView& rxView) const override
    {
        rxView = m_xBrain;
        return m_bBrain;
    }
    // A fixed 2, which the player's update test expects to find in its message: a player has no
    // alert state of its own to send, so this number can only have come from here.
    unsigned int GetHighestAIAlertState() const override { return 2; }
    // Reports the ray's own start as the hit point, so the hit output is defined even when the
    // answer is false.
    bool CastSlopeRay(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3& rxHit) const override
    {
        rxHit = rxFrom;
        return m_bRayHits;
    }
    // Keeps both the history and the current state. The history lets a test count the calls that
    // got through; the current state feeds IsUnderExternalControl, so the actor sees the effect of
    // its own earlier call, as it would with a real handler.
    void SetExternalControlPhysics(ZT_ServerEntity_Actor&, bool bOn) override
    {
        m_abExternal.push_back(bOn);
        m_bExternal = bOn;
    }
    bool IsUnderExternalControl(ZT_ServerEntity_Actor const&) const override { return m_bExternal; }
    // With m_uBrainSequence at its initial 0, a question about Actor::kuNoAimSequence is answered
    // no; a test stores that constant here to make the actor believe its brain is playing it.
    bool BrainPlaysSequence(ZT_ServerEntity_Actor const&, unsigned int uSequence) const override { return uSequence == m_uBrainSequence; }
    bool IsReloading(ZT_ServerEntity_Actor const&) const override { return m_bReloading; }
    int GetMovementBehaviourMode(ZT_ServerEntity_Actor const&) const override { return m_iMovementMode; }
    void TakeAim(ZT_ServerEntity_Actor&, int iState) override { m_aiAims.push_back(iState); }
    // The returned lock number carries the kind, so a test can read the kind back from the actor:
    // kind 3 gives 70 + 3 = 73. The count tells whether a lock was asked for at all.
    unsigned int RegisterLockSpaceLock(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const&, unsigned int, int iKind) override
    {
        ++m_iLocks;
        return 70u + static_cast<unsigned int>(iKind);
    }
    void RegisterEquipmentActionCallback(ZT_ServerEntity_Actor&) override { ++m_iCallbacks; }
    // The initial -1 is also what the default collaborators answer for an actor without an actor
    // brain. 0 and 1 are used by the load test as unalerted and alerted.
    int GetBrainAnimAlertState(ZT_ServerEntity_Actor const&) const override { return m_iAlertState; }
    void UpdateBestKnowledge(ZT_ServerEntity_Actor&) override { ++m_iKnowledgeRefreshes; }
    void DropFlag(ZT_ServerEntity_Actor&) override { ++m_iFlagsDropped; }
    void ClearAnchorPointActor(unsigned int uAnchor, ZT_ServerEntity_Actor&) override { m_auAnchorsCleared.push_back(uAnchor); }
    void RunPlayerIncapacitatedReaction(ZT_ServerEntity_Actor&) override { ++m_iPlayerReactions; }
    // Compares guids only, so the recorder needs no client entity to make a server actor believe
    // that its client half is a ragdoll.
    bool IsClientRagdoll(unsigned int uGuid) const override { return uGuid == m_uRagdollGuid; }
    // Pairs the player info's guid with the value, so a test can tell that the perk was applied to
    // the player info and not to the actor's own guid.
    void SetTargetFocusSkillFromPerk(unsigned int uInfo, float fValue) override { m_axFocusPerks.push_back({uInfo, fValue}); }
    std::vector<std::pair<unsigned int, float>> m_axFocusPerks;
    int m_iLocks = 0;
    int m_iCallbacks = 0;
    int m_iAlertState = -1;
    int m_iKnowledgeRefreshes = 0;
    int m_iFlagsDropped = 0;
    int m_iPlayerReactions = 0;
    unsigned int m_uRagdollGuid = 0;
    std::vector<unsigned int> m_auAnchorsCleared;
    unsigned int m_uBrainSequence = 0;
    bool m_bReloading = false;
    int m_iMovementMode = 0;
    std::vector<int> m_aiAims;
    std::vector<bool> m_abExternal;
    bool m_bExternal = false;
    bool m_bBrain = false;
    bool m_bRayHits = false;
    BrainView m_xBrain;

    struct Stance
    {
        int iStance;
        unsigned int uDescriptor;
        int iMode;
    };
    bool m_bHandlers = true;
    bool m_bClient = false;
    bool m_bPlaceable = true;
    unsigned int m_uClientSequence = 0;
    int m_iHandlersDeleted = 0;
    int m_iRegistered = 0;
    int m_iStowed = 0;
    // The initial -1 means there was no last slot; the held-item test sets 7, the value for which
    // the load step looks for a replacement among the unique slots.
    int m_iLastSlot = -1;
    // A bit mask, bit n for slot n: 5 is binary 101 and stands for slots 0 and 2.
    unsigned int m_uUniqueSlots = 0;
    std::vector<Stance> m_axStances;
    std::vector<unsigned int> m_auReactions;
    std::vector<int> m_aiSwaps;
};

// An actor whose damage intake notes what it is asked to take.
class TestActor final : public ZT_ServerEntity_Actor
{
public:
    // The physical-object base is named here although it is not a direct base. C++ allows that
    // only for a virtual base, and such a base is built by the most derived class: the arguments
    // that ZT_ServerEntity_Actor passes to it are ignored when a TestActor is made, so class ID
    // and guid have to be given again.
    explicit TestActor(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_Actor(kusClassID, uGuid) {}
    // Takes the request without touching the health, so an actor that was asked to take lethal
    // damage still has the health it had. Tests look at the kept request instead of at the actor's
    // death.
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool, bool) override
    {
        m_axTaken.push_back(rxRequest);
        return true;
    }
    // With m_bCreates the class has a create message (activation sends it);
    // the stance and main skin each one went out with are kept.
    bool GetHasCreateMessage() const override { return m_bCreates || ZT_ServerEntity_Actor::GetHasCreateMessage(); }
    // The stance and skin are noted before the base class builds the message, so they are the
    // values the message was made from. A load that sets them only after activation would show the
    // old ones here.
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override
    {
        m_aiCreateStances.push_back(GetCurrentStance());
        m_auCreateSkins.push_back(GetSkinHash(0));
        ZT_ServerEntity_Actor::MakeCreateMessage(uMachine, bFlagged);
    }
    std::vector<ZT_EntityDamage_RequestVictim> m_axTaken;
    std::vector<int> m_aiCreateStances;
    std::vector<unsigned int> m_auCreateSkins;
    bool m_bCreates = false;
};

// Owns the recorder and the actors for one test. The order in which they are set up and taken down
// matters, since actors call the installed recorder while they are built and while they are
// destroyed.
class ZT_ServerEntity_ActorTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // Installed after the base set-up and before any actor is made, because the actor's
        // constructor already asks for its physics handler.
        ZT_Actor_Neighbours::Install(&m_xNeighbours);
    }
    void TearDown() override
    {
        // Actors go first, while the recorder is still installed and the blueprints still exist:
        // destroying an actor calls back into the neighbours, for example to clear its anchor
        // point. The base tear-down comes last, as the actors live in the server and physics world
        // it takes away.
        m_axActors.clear();
        ZT_Actor_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    // The vector holds pointers, so the returned reference stays good when later calls make it
    // grow; it ends with m_axActors.clear(). Actors are found by guid, so a loop that uses the
    // same guids again has to clear the vector between rounds.
    TestActor& Make(unsigned int uGuid)
    {
        m_axActors.emplace_back(new TestActor(uGuid));
        return *m_axActors.back();
    }
    // Copies only the bytes up to the write position, not the whole buffer, so two records can be
    // compared byte by byte without unused space at the end getting in the way.
    static std::vector<unsigned char> Save(Actor const& rxActor)
    {
        Tolva_Chunk_Memory_Stream xOut(512u);
        rxActor.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    // Hands back the reader's verdict, false for a refused record. The cast to a const void
    // pointer together with a byte count makes a stream over existing bytes, unlike the single
    // size used for writing.
    static bool Load(Actor& rxActor, std::vector<unsigned char> const& aucRecord)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucRecord.data()), static_cast<unsigned int>(aucRecord.size()));
        return rxActor.ReadFromChunkStream(xIn);
    }
    // Declared before the actors: members are destroyed in reverse order, so the recorder outlives
    // them.
    RecordingNeighbours m_xNeighbours;
    std::vector<std::unique_ptr<TestActor>> m_axActors;
};

// The shared random generator is copied before the actor is made, and the copy is stepped to learn
// the numbers that the constructor is about to draw. Nothing else may draw from the shared
// generator in between, or the two streams part.
TEST_F(ZT_ServerEntity_ActorTest, ConstructionDefaultsAndTheThreeRandomDraws)
{
    Tolva_RandomGenerator xCopy = Tolva_Random::s_xSharedGenerator;
    // Declarators in one declaration are evaluated from left to right, so the three steps come in
    // the written order: melee, revive, variation. Swapping two draws in the constructor would
    // fail here even though the ranges stayed right.
    unsigned int const uMelee = xCopy.Step(), uRevive = xCopy.Step(), uVariation = xCopy.Step();
    TestActor& rxActor = Make(5501);
    // The lowest bit of a step is dropped before the range is taken. A step of 11 becomes 5: melee
    // variant 5 & 3 = 1, revive variation 5 % 101 = 5. The ranges are therefore 0 to 3 and 0 to
    // 100.
    EXPECT_EQ(static_cast<int>((uMelee >> 1) & 3u), rxActor.GetMeleeVariant());
    EXPECT_EQ(static_cast<int>((uRevive >> 1) % 101u), rxActor.GetReviveVariation());
    EXPECT_EQ(static_cast<unsigned char>(uVariation >> 1), rxActor.GetVariation());
    EXPECT_EQ((1u << 0) | (1u << 13) | (1u << 18), rxActor.GetFlags());
    EXPECT_EQ(1u << 5, rxActor.GetFlags2());
    // This word means no seat, as the next check confirms; a zero word would not do as the
    // default, because vehicles and seats are numbered values stored in it.
    EXPECT_EQ(0x0FFF, rxActor.GetVehicleSeatWord());
    EXPECT_FALSE(rxActor.IsInVehicleSeat());
    EXPECT_EQ(ZT_ACTORSTANCE_STANDING, rxActor.GetCurrentStance());
    // 999 is the guid for none. The same number comes back in these tests for no turret, no
    // carrier, no threat and no player info, and handing it to MakePlayer does nothing.
    EXPECT_EQ(999u, rxActor.GetPlayerInfoGuid());
    EXPECT_EQ(100.0f, rxActor.GetHealth());
    EXPECT_TRUE(rxActor.IsAIActor());
    EXPECT_TRUE(rxActor.HasPhysicsHandler());
    EXPECT_TRUE(rxActor.IsBaseOrDerivativeOf(Actor::kusClassID));
    EXPECT_EQ(&rxActor, Actor::FindActor(5501));
    EXPECT_EQ(0.0f, rxActor.GetAimDirection(0).x);
    EXPECT_EQ(1.0f, rxActor.GetAimDirection(0).z);
    // The kind: actor blueprints are looked up under "actor".
    EXPECT_EQ(Actor::kuKindHash, rxActor.GetBlueprintTypeHash());
    Actor::LightSampling const& rxLight = rxActor.GetLightSampling();
    // Room for 27 bones is reserved when the actor is made, and there is one weight of 1 for each.
    // The excluded list has 16 of the indices 0 to 26, in rising order, which leaves 11 bones to
    // sample.
    for (auto const& raxBuffer : rxLight.axBoneTransforms)
        EXPECT_GE(raxBuffer.capacity(), 27u);
    EXPECT_EQ(std::vector<float>(27, 1.0f), rxLight.afSampleWeights);
    EXPECT_EQ((std::vector<unsigned int>{0, 3, 6, 8, 11, 13, 14, 15, 16, 18, 20, 21, 23, 24, 25, 26}), rxLight.auExcludedBones);
}

// A server inventory answers for its owner actor: its player info and that
// one's slot, its blueprint, its skins and seed; nothing for other owners.
TEST_F(ZT_ServerEntity_ActorTest, InventoryAnswersForItsOwnerActor)
{
    using namespace tolva_testblueprints;
    // The default inventory neighbours are asked directly. They start from the inventory and find
    // its owner, so the inventory is made over the actor and the actor has to outlive it.
    ZT_Inventory_Neighbours const xNeighbours;
    TestActor& rxActor = Make(5501);
    ZT_Inventory const xInventory(rxActor, true, false);
    Tolva_Blueprint& rxBlueprint = Add(Actor::kuKindHash, 0x5501u);
    // Gives the actor the type and name under which the blueprint was just added; the neighbours
    // must then answer with that very object and not with a copy.
    rxActor.SetBlueprint(rxActor.GetBlueprintTypeHash(), 0x5501u);
    EXPECT_EQ(&rxBlueprint, xNeighbours.GetOwnerBlueprint(xInventory));
    EXPECT_EQ(999u, xNeighbours.GetPlayerInfoGuid(xInventory));
    int iSlot = -1;
    EXPECT_FALSE(xNeighbours.GetPlayerSlotOfOwner(xInventory, iSlot));
    // The player slot is held by the player info, not by the actor. The first question fails as
    // the actor has no player info; after MakePlayer(7) the guid leads to this object and its slot
    // 1 is found. It must exist in both steps for the answer to hold.
    ZT_ServerEntity_PlayerInfo xInfo(7, false);
    xInfo.SetPlayerSlot(1);
    rxActor.MakePlayer(7);
    EXPECT_EQ(7u, xNeighbours.GetPlayerInfoGuid(xInventory));
    ASSERT_TRUE(xNeighbours.GetPlayerSlotOfOwner(xInventory, iSlot));
    EXPECT_EQ(1, iSlot);
    // No skins were drawn for this actor, so the head slot is 0. The count itself is one past the
    // last slot and is answered with 0 too instead of being read from the array.
    EXPECT_EQ(0u, xNeighbours.GetOwnerSkinID(xInventory, TAMBER_SKIN_SLOT_HEAD));
    EXPECT_EQ(0u, xNeighbours.GetOwnerSkinID(xInventory, TAMBER_SKIN_SLOT_COUNT));

    // A physical object that is no actor: the player info guid is then 0 and not 999. 999 says
    // that an actor has no player, 0 that the owner is no actor at all.
    ZT_ServerEntity_PhysicalObject xCrate(0x0002, 5600);
    ZT_Inventory const xCrateInventory(xCrate, true, false);
    EXPECT_EQ(nullptr, xNeighbours.GetOwnerBlueprint(xCrateInventory));
    EXPECT_EQ(0u, xNeighbours.GetPlayerInfoGuid(xCrateInventory));
    EXPECT_FALSE(xNeighbours.GetPlayerSlotOfOwner(xCrateInventory, iSlot));
}

// Eyes and chest come from the client half of the same guid; without one
// they are the approximations from the server's position (y points down).
TEST_F(ZT_ServerEntity_ActorTest, EyesAndChestFromTheClientHalfOrApproximated)
{
    TestActor& rxActor = Make(5501);
    // With y = 2 and y pointing down, the eyes come out at 2.0 - 1.2 = 0.8 and the chest at 2.0 -
    // 1.0 = 1.0, both above the actor's origin; x and z are taken over.
    rxActor.TeleportTo(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3(), false);
    Tolva_Vector_3 xEyes, xChest;
    rxActor.GetEyesPosition(xEyes);
    rxActor.GetChestPosition(xChest);
    EXPECT_FLOAT_EQ(0.8f, xEyes.y);
    EXPECT_FLOAT_EQ(1.0f, xChest.y);
    EXPECT_FLOAT_EQ(3.0f, xChest.z);
    // Making the client half with the same guid is enough: nothing links the two halves by hand.
    // From then on its markers replace the approximation, so x is 7 and 8 where the server's
    // position has 1.
    ZT_ClientEntity_Actor xClient(Actor::kusClassID, 5501);
    xClient.SetMarkerPositions(Tolva_Vector_3(7.0f, 0.0f, 0.0f), Tolva_Vector_3(8.0f, 0.0f, 0.0f));
    rxActor.GetEyesPosition(xEyes);
    rxActor.GetChestPosition(xChest);
    EXPECT_FLOAT_EQ(7.0f, xEyes.x);
    EXPECT_FLOAT_EQ(8.0f, xChest.x);
}

TEST_F(ZT_ServerEntity_ActorTest, FactoryBuildsTheActorClassForBothIDs)
{
    std::unique_ptr<Tolva_Entity_Server> pxEntity(Actor::Create(5502));
    ASSERT_TRUE(pxEntity);
    EXPECT_EQ(Actor::kusClassID, pxEntity->GetClassID());
    EXPECT_NE(nullptr, Actor::FindActor(5502));
    // Destroying the entity also takes its guid out of the lookup, so FindActor gives null
    // afterwards and not a pointer to a dead actor.
    pxEntity.reset();
    EXPECT_EQ(nullptr, Actor::FindActor(5502));
}

TEST_F(ZT_ServerEntity_ActorTest, BlueprintTableWithDefaultsAndEnemyTypeFallback)
{
    using namespace tolva_testblueprints;
    // The enemy type is a blueprint of its own under a separate type hash. The actor's blueprint
    // refers to it by name, and values the actor's blueprint lacks can be taken from there.
    Tolva_Blueprint& rxEnemyType = Add(0xAB844762u, 0xCA7CD4EFu);
    Set(rxEnemyType, 0xBF738AB0u, 0x111u);
    Set(rxEnemyType, 0xB6EB03F2u, 0x222u);
    Tolva_Blueprint& rxBlueprint = Add(0x350046D6u, 0x5501u);
    Set(rxBlueprint, 0xC1281540u, 0xCA7CD4EFu);   // "Sniper"
    Set(rxBlueprint, 0x4DDC676Cu, 0x999u);         // B missing: both from the enemy type
    Set(rxBlueprint, 0x67AB52CDu, true);
    Set(rxBlueprint, 0x972806B9u, 12.5f);
    Set(rxBlueprint, 0x85595743u, 0xA1u);
    Set(rxBlueprint, Actor::kuParamNationality, 16);
    // An actor whose blueprint has no entries at all shows the defaults, here nationality 6, next
    // to the one that sets 16.
    TestActor& rxPlain = Make(5503);
    rxPlain.InitialiseFromBlueprint(Add(0x350046D6u, 0x5503u));
    EXPECT_EQ(6u, rxPlain.GetNationality()) << "none";
    TestActor& rxActor = Make(5501);
    rxActor.InitialiseFromBlueprint(rxBlueprint);
    EXPECT_EQ(16u, rxActor.GetNationality()) << "German";
    EXPECT_EQ(ZT_ENEMY_TYPE_SNIPER, rxActor.GetEnemyType());
    // The two hashes are taken as a pair. The actor's blueprint sets the first to 0x999 but has no
    // second, so that 0x999 is dropped as well and both come from the enemy type; mixing one from
    // each source would give a pair that belongs to no type.
    EXPECT_EQ(0x111u, rxActor.GetEnemyTypeHash(0));
    EXPECT_EQ(0x222u, rxActor.GetEnemyTypeHash(1));
    EXPECT_TRUE(rxActor.IsNonLethalMelee());
    // 12.5 is read from the blueprint; the revive duration has no entry there and keeps its
    // default of 10 seconds.
    EXPECT_EQ(12.5f, rxActor.GetIncapacitationDuration());
    EXPECT_EQ(10.0f, rxActor.GetReviveDuration());
    EXPECT_EQ(0xA1u, rxActor.GetActorHash());
    EXPECT_EQ(0x0033155Fu, rxActor.GetAppearanceHash(1));   // "Menu"
    EXPECT_TRUE(rxActor.GetFlags() & (1u << 20));
    EXPECT_TRUE(rxActor.GetFlags2() & (1u << 31));
    EXPECT_FALSE(rxActor.GetFlags2() & (1u << 12));
    // The switch that keeps an actor in play while a cutscene holds the
    // camera: on by default, off only when the blueprint says so.
    Tolva_Blueprint& rxStepsAside = Add(0x350046D6u, 0x5504u);
    Set(rxStepsAside, 0xEF321B57u, false);
    TestActor& rxSoldier = Make(5504);
    rxSoldier.InitialiseFromBlueprint(rxStepsAside);
    // The whole mask is compared, not the single bit: with the switch off no cutscene bit may be
    // set, and with it absent the stays-through bit must be the only one.
    EXPECT_EQ(0u, rxSoldier.GetFlags() & Actor::kuFlagsCutsceneState);
    EXPECT_EQ(Actor::kuFlagStaysThroughCutscenes, rxPlain.GetFlags() & Actor::kuFlagsCutsceneState);
}

// A table of changes, each on a fresh actor, followed by the descriptor and mode that a crouching
// AI hands to its physics handler.
TEST_F(ZT_ServerEntity_ActorTest, StanceChangesByRoleCurrentStanceAndForce)
{
    struct Case
    {
        bool bPlayer;
        int iFrom, iTo;
        bool bForce;
        int iResult;
    };
    // An AI in stance 2 refuses 4 and -1, which are out of range, but takes 0. An AI in stance 3
    // stays there when asked for 2 and leaves only by force, while a player leaves 3 without
    // force. Asking for the current stance changes nothing.
    Case const axCases[] = {
        {false, 2, 2, false, 2}, {false, 2, 4, false, 2}, {false, 2, -1, false, 2}, {false, 2, 0, false, 0},
        {false, 3, 2, false, 3}, {false, 3, 2, true, 2},  {true, 3, 2, false, 2},   {true, 2, 1, false, 1},
    };
    unsigned int uGuid = 5501;
    for (Case const& rxCase : axCases)
    {
        TestActor& rxActor = Make(uGuid++);
        if (rxCase.bPlayer)
            rxActor.MakePlayer(7);
        // The starting stance is forced, as an unforced call could be refused by the very rules
        // under test. The recorded list is then cleared so that only the change being tested is
        // counted.
        rxActor.SetStance(rxCase.iFrom, false, true);
        m_xNeighbours.m_axStances.clear();
        rxActor.SetStance(rxCase.iTo, false, rxCase.bForce);
        // The handler is told only when an AI's stance really changes: 2 to 0 gives one call, the
        // refused 3 to 2 gives none, and so does a request for the stance the actor already has.
        EXPECT_EQ(rxCase.iResult, rxActor.GetCurrentStance()) << rxCase.bPlayer << " " << rxCase.iFrom << "->" << rxCase.iTo;
        // A player's server half has no handler (its client half moves it).
        EXPECT_EQ(!rxCase.bPlayer && rxCase.iResult != rxCase.iFrom ? 1u : 0u, m_xNeighbours.m_axStances.size());
    }
    m_xNeighbours.m_axStances.clear();
    TestActor& rxAI = Make(uGuid++);
    rxAI.SetStance(ZT_ACTORSTANCE_CROUCHING, false, false);
    ASSERT_EQ(1u, m_xNeighbours.m_axStances.size());
    EXPECT_EQ(Actor::kuDescriptorAICrouching, m_xNeighbours.m_axStances[0].uDescriptor);
    EXPECT_EQ(2, m_xNeighbours.m_axStances[0].iMode);
}

TEST_F(ZT_ServerEntity_ActorTest, AIGoingDownWaitsForRescueUnlessItsClientPlaysTheFinish)
{
    // There is no client here, so the AI goes down and waits: it is registered as incapacitated,
    // asks for one reaction, stows its item, and takes no damage.
    TestActor& rxWaits = Make(5501);
    rxWaits.SetBehaviourDressingAnimation(5);
    rxWaits.SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, false);
    EXPECT_TRUE(rxWaits.IsAIIncapacitated());
    EXPECT_EQ(0, rxWaits.GetBehaviourDressingAnimation()) << "its dressing animation is cancelled";
    EXPECT_EQ(1, m_xNeighbours.m_iRegistered);
    ASSERT_EQ(1u, m_xNeighbours.m_auReactions.size());
    EXPECT_EQ(0xAF6089ECu, m_xNeighbours.m_auReactions[0]);
    EXPECT_EQ(1, m_xNeighbours.m_iStowed);
    EXPECT_TRUE(rxWaits.m_axTaken.empty());

    // Now a client exists and plays the sequence that ends in death. The same stance change must
    // not start a wait for rescue; the actor instead asks itself to take damage.
    m_xNeighbours.m_bClient = true;
    m_xNeighbours.m_uClientSequence = Actor::kuAIDownAndFinishedSequence;
    TestActor& rxDies = Make(5502);
    rxDies.SetBehaviourDressingAnimation(5);
    rxDies.SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, false);
    EXPECT_EQ(5, rxDies.GetBehaviourDressingAnimation()) << "killed, not cancelled";
    ASSERT_EQ(1u, rxDies.m_axTaken.size());
    // The damage equals the maximum health, enough to kill from any health, and the victim is the
    // actor itself. The recorder still holds the first actor's reaction, so a count of 1 shows
    // that this second actor added none.
    EXPECT_EQ(rxDies.GetMaximumHealth(), rxDies.m_axTaken[0].m_fDamage);
    EXPECT_EQ(5502u, rxDies.m_axTaken[0].m_uVictimGuid);
    EXPECT_EQ(1u, m_xNeighbours.m_auReactions.size());
}

TEST_F(ZT_ServerEntity_ActorTest, AimIsClampedNotNormalisedAndNaNIsRefused)
{
    TestActor& rxActor = Make(5501);
    // Each component is limited to the range -1 to 1 separately: (2, -3, 0.5) becomes (1, -1,
    // 0.5). Normalising would have given other numbers and changed z as well.
    rxActor.SetAimDirection(Tolva_Vector_3(2.0f, -3.0f, 0.5f));
    EXPECT_EQ(1.0f, rxActor.GetAimDirection(0).x);
    EXPECT_EQ(-1.0f, rxActor.GetAimDirection(0).y);
    EXPECT_EQ(0.5f, rxActor.GetAimDirection(0).z);
    // One NaN component refuses the whole vector: x is still the 1 from before, and y and z of the
    // new vector are not taken either.
    rxActor.SetAimDirection(Tolva_Vector_3(std::nanf(""), 0.0f, 0.0f));
    EXPECT_EQ(1.0f, rxActor.GetAimDirection(0).x);
    // The camera direction is stored even while an AI controls the actor, but the getter answers
    // the aim, whose z is 0.5. Once the actor is a player the stored direction shows, with y = 1.
    rxActor.SetCameraDirection(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(0.5f, rxActor.GetCameraDirection().z);   // AI answer their aim
    rxActor.MakePlayer(7);
    EXPECT_EQ(1.0f, rxActor.GetCameraDirection().y);
}

TEST_F(ZT_ServerEntity_ActorTest, MakeAIAlwaysEndsPlayerControlAndMakePlayerOfNoneDoesNothing)
{
    TestActor& rxActor = Make(5501);
    // 999 is no player info, so there is nobody to hand control to and the actor stays an AI.
    rxActor.MakePlayer(999);
    EXPECT_FALSE(rxActor.IsPlayer());
    // Sets the player bit by hand, a state in which the stored guid already equals the 999 that is
    // passed next. MakeAI must still clear the bit and not return early because the guid is
    // unchanged.
    rxActor.SetFlags(rxActor.GetFlags() | Actor::kuFlagPlayer);   // a player bit with no player info
    rxActor.MakeAI(999);
    EXPECT_TRUE(rxActor.IsAIActor());
    // From here the guid changes apart from the control: MakeAI(7) keeps 7 as it is the holder,
    // MakeAI(8) stores 8, and MakeAI(999) stores none. The actor is an AI after all three.
    rxActor.MakePlayer(7);
    EXPECT_TRUE(rxActor.IsPlayer());
    // The player info that holds it: AI all the same, the guid kept.
    rxActor.MakeAI(7);
    EXPECT_TRUE(rxActor.IsAIActor());
    EXPECT_EQ(7u, rxActor.GetPlayerInfoGuid());
    // Any other is stored (999: none).
    rxActor.MakeAI(8);
    EXPECT_EQ(8u, rxActor.GetPlayerInfoGuid());
    rxActor.MakeAI(999);
    EXPECT_TRUE(rxActor.IsAIActor());
    EXPECT_EQ(999u, rxActor.GetPlayerInfoGuid());
}

TEST_F(ZT_ServerEntity_ActorTest, SaveRecordRoundTripAndRefusedVersionKeepsTheActor)
{
    TestActor& rxSaved = Make(5501);
    // Several unrelated fields are given values other than their defaults, so a field the reader
    // skips, or reads at the wrong place in the record, shows up as a default or as a neighbour's
    // value.
    rxSaved.SetStance(ZT_ACTORSTANCE_CROUCHING, false, false);
    rxSaved.SetVehicleSeat(3, 1);
    rxSaved.SetCarriedBodyGuid(5503);
    rxSaved.SetResting(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Matrix_3x3());
    std::vector<unsigned char> const aucRecord = Save(rxSaved);
    TestActor& rxLoaded = Make(5502);
    ASSERT_TRUE(Load(rxLoaded, aucRecord));
    EXPECT_EQ(ZT_ACTORSTANCE_CROUCHING, rxLoaded.GetCurrentStance());
    EXPECT_EQ(rxSaved.GetVehicleSeatWord(), rxLoaded.GetVehicleSeatWord());
    EXPECT_EQ(5503u, rxLoaded.GetCarriedBodyGuid());
    EXPECT_EQ(2.0f, rxLoaded.GetRestingPosition().y);
    EXPECT_TRUE(rxLoaded.IsAIActor());
    // Comparing whole records also covers fields that have no check above. The two actors have
    // different guids, so the equality holds only because an actor's own guid does not influence
    // its record.
    EXPECT_EQ(Save(rxSaved), Save(rxLoaded));

    std::vector<unsigned char> aucOld = aucRecord;
    // The record begins with its version. Changing that first byte to 41 must make the reader
    // refuse before it writes anything, so the third actor still has its standing stance and its
    // empty seat word.
    aucOld[0] = 41;
    TestActor& rxKept = Make(5503);
    EXPECT_FALSE(Load(rxKept, aucOld));
    EXPECT_EQ(ZT_ACTORSTANCE_STANDING, rxKept.GetCurrentStance());
    EXPECT_EQ(0x0FFF, rxKept.GetVehicleSeatWord());
}

// Loading a player makes it one, which activates it, and the activation
// sends the create message that builds its client half: that message
// already carries the saved stance, or a crouched player's new client half
// would stand it up with its first commands.
TEST_F(ZT_ServerEntity_ActorTest, ALoadedPlayersCreateMessageCarriesItsSavedStance)
{
    // Two stances other than the standing default are tried; with standing alone, a message sent
    // before the stance was restored would look right.
    for (int const iStance : {ZT_ACTORSTANCE_CROUCHING, ZT_ACTORSTANCE_PRONE})
    {
        SCOPED_TRACE(iStance);
        TestActor& rxSaved = Make(5501);
        rxSaved.MakePlayer(7);
        rxSaved.SetStance(iStance, false, false);
        std::vector<unsigned char> const aucRecord = Save(rxSaved);
        TestActor& rxLoaded = Make(5502);
        // The actor is made inactive first so that becoming a player during the load really
        // activates it, since the create message goes out on activation. m_bCreates must be set
        // before the load for the same reason.
        rxLoaded.SetEntityActive(false);
        rxLoaded.m_bCreates = true;
        ASSERT_TRUE(Load(rxLoaded, aucRecord));
        EXPECT_TRUE(rxLoaded.IsPlayer());
        EXPECT_EQ(iStance, rxLoaded.GetCurrentStance());
        // Without this check the loop below would pass on an empty list, that is, if no create
        // message had been sent at all.
        ASSERT_FALSE(rxLoaded.m_aiCreateStances.empty());
        for (int const iSent : rxLoaded.m_aiCreateStances)
            EXPECT_EQ(iStance, iSent);
        // Frees guids 5501 and 5502, which the next round uses again.
        m_axActors.clear();
    }
}

// A saved game keeps the skins' seed, not the skins. Read from a save, a
// player or AI draws its skins again before it is made one (whose
// activation sends the create message that builds its client half with
// them); a level's record leaves them to the blueprint initialisation.
TEST_F(ZT_ServerEntity_ActorTest, ALoadedActorsCreateMessageCarriesItsSkins)
{
    // Three skins are offered, so the choice depends on the seed; with a single skin any seed
    // would give the same look and a lost seed would go unnoticed.
    Tolva_Blueprint& rxBodyset = tolva_testblueprints::Add(Actor::kuBodysetType, 0x300u);
    for (char const* sz : {"Skin00", "Skin01", "Skin02"})
        tolva_testblueprints::Set(rxBodyset, Tolva_GetHashID(sz), Tolva_GetHashID(sz));
    Tolva_Blueprint& rxActorBP = tolva_testblueprints::Add(0xABCDu, 0x302u);
    tolva_testblueprints::Set(rxActorBP, 0x76B57373u, 0x300u);
    struct Case
    {
        bool bPlayer;
        bool bFromSave;
    };
    for (Case const& rxCase : {Case{false, true}, Case{true, true}, Case{false, false}})
    {
        SCOPED_TRACE(testing::Message() << "player " << rxCase.bPlayer << " from a save " << rxCase.bFromSave);
        TestActor& rxSaved = Make(5501);
        // The hashes go into the record, and the loaded actor finds its blueprint through them.
        // The initialisation below gets the blueprint as an argument and would work without them,
        // but drawing the skins again while loading would not.
        rxSaved.SetBlueprintHashes(0xABCDu, 0x302u);
        if (rxCase.bPlayer)
            rxSaved.MakePlayer(7);
        rxSaved.InitialiseSkinsFromBlueprint(rxActorBP);
        // The saved actor must have a skin, or the case from a save would compare 0 with 0.
        ASSERT_NE(0u, rxSaved.GetSkinHash(0));
        std::vector<unsigned char> const aucRecord = Save(rxSaved);
        TestActor& rxLoaded = Make(5502);
        rxLoaded.SetEntityActive(false);
        rxLoaded.m_bCreates = true;
        // The flag is global. It is switched back right after the load and before the result is
        // asserted, because a failed ASSERT leaves the test at once and would carry the flag into
        // later tests.
        Tolva_LoadAndSave::s_bLoadingFromBuffer = rxCase.bFromSave;
        bool const bLoaded = Load(rxLoaded, aucRecord);
        Tolva_LoadAndSave::s_bLoadingFromBuffer = false;
        ASSERT_TRUE(bLoaded);
        // From a save the same seed gives the same skin again; from a level's record the skin
        // stays 0 until the blueprint initialisation runs.
        unsigned int const uExpected = rxCase.bFromSave ? rxSaved.GetSkinHash(0) : 0u;
        EXPECT_EQ(uExpected, rxLoaded.GetSkinHash(0));
        for (unsigned int const uSent : rxLoaded.m_auCreateSkins)
            EXPECT_EQ(uExpected, uSent);
        // Only the player case has to have sent a message, as being made a player activates the
        // actor. For an AI the loop above accepts that none was sent, but any message that was
        // sent must carry the expected skin.
        if (rxCase.bPlayer)
            EXPECT_FALSE(rxLoaded.m_auCreateSkins.empty());
        m_axActors.clear();
    }
}

// An actor read from a record while it is active gets no activation (its
// status comes with the record): it joins the threaded update, where its
// body moves, once however often it is read or activated; an inactive AI
// does not.
TEST_F(ZT_ServerEntity_ActorTest, ALoadedActiveActorJoinsTheThreadedUpdateOnce)
{
    for (bool const bPlayer : {false, true})
    {
        SCOPED_TRACE(bPlayer ? "player" : "AI");
        TestActor& rxSaved = Make(5501);
        if (bPlayer)
            rxSaved.MakePlayer(7);
        std::vector<unsigned char> const aucRecord = Save(rxSaved);
        TestActor& rxLoaded = Make(5502);
        // Taken after both actors are made and just before the load, so only the load can change
        // the number. Differences are compared, as the saved player is active and may already be
        // in the list.
        unsigned int const uBefore = Tolva_Entity_MultiThreadSystem::GetNumEntities();
        ASSERT_TRUE(Load(rxLoaded, aucRecord));
        ASSERT_TRUE(rxLoaded.IsEntityActive());
        EXPECT_EQ(uBefore + 1, Tolva_Entity_MultiThreadSystem::GetNumEntities());
        // Reading the same record again must not enter the actor a second time, or its body would
        // be moved twice in one update. Deactivating then takes out the single entry and brings
        // the count back.
        ASSERT_TRUE(Load(rxLoaded, aucRecord));
        EXPECT_EQ(uBefore + 1, Tolva_Entity_MultiThreadSystem::GetNumEntities());
        rxLoaded.SetEntityActive(false);
        EXPECT_EQ(uBefore, Tolva_Entity_MultiThreadSystem::GetNumEntities());
        if (!bPlayer)   // (making a player activates it)
        {
            TestActor& rxAsleep = Make(5503);
            rxAsleep.SetEntityActive(false);
            // The saved actor is put to sleep before it is written, so the record itself says
            // inactive. Both the record and the reading actor are inactive here, and the load must
            // leave the count alone.
            rxSaved.SetEntityActive(false);
            std::vector<unsigned char> const aucInactive = Save(rxSaved);
            unsigned int const uAsleep = Tolva_Entity_MultiThreadSystem::GetNumEntities();
            ASSERT_TRUE(Load(rxAsleep, aucInactive));
            EXPECT_FALSE(rxAsleep.IsEntityActive());
            EXPECT_EQ(uAsleep, Tolva_Entity_MultiThreadSystem::GetNumEntities());
        }
        m_axActors.clear();
    }
}

TEST_F(ZT_ServerEntity_ActorTest, LoadedBodiesCarriedByAPlayerOrByAnAI)
{
    // Both carriers exist before any body is initialised: the load step looks the carrier up by
    // the stored guid and treats the body according to who that is.
    TestActor& rxPlayer = Make(5501);
    rxPlayer.MakePlayer(7);
    TestActor& rxAI = Make(5502);
    rxAI.SetPosition(Tolva_Vector_3(4.0f, 0.0f, 4.0f));
    TestActor& rxByPlayer = Make(5503);
    // Carried by a player, the body stays with its carrier: the link is kept, and it has neither a
    // physics handler nor a brain while it is on the shoulder.
    rxByPlayer.SetCarrierGuid(5501);
    rxByPlayer.PostLoadInitialise();
    EXPECT_TRUE(rxByPlayer.IsCarriedByPlayer());
    EXPECT_FALSE(rxByPlayer.HasPhysicsHandler());
    EXPECT_EQ(nullptr, rxByPlayer.GetBrain());
    EXPECT_EQ(5501u, rxByPlayer.GetCarrierGuid());

    TestActor& rxByAI = Make(5504);
    // Carried by an AI, the body is not kept in its arms after loading. It ends dead with health
    // 0, its link is cleared to 999, and it rests where the AI stands, at x = 4.
    rxByAI.SetCarrierGuid(5502);
    rxByAI.SetDestructible(true);
    rxByAI.PostLoadInitialise();
    EXPECT_FALSE(rxByAI.IsCarriedByPlayer());
    EXPECT_EQ(0.0f, rxByAI.GetHealth());
    EXPECT_EQ(999u, rxByAI.GetCarrierGuid());
    EXPECT_EQ(rxAI.GetPosition().x, rxByAI.GetRestingPosition().x);
}

TEST_F(ZT_ServerEntity_ActorTest, DeadBodyThatCannotRestIsDestroyedOnLoad)
{
    // Health 0 before the load step is what makes the actor a body. If it fits nowhere it is
    // destroyed; otherwise it stays in the world, at rest and without a physics handler.
    m_xNeighbours.m_bPlaceable = false;
    TestActor& rxBody = Make(5501);
    rxBody.SetHealth(0.0f);
    rxBody.PostLoadInitialise();
    EXPECT_TRUE(rxBody.IsDestroyed());
    m_xNeighbours.m_bPlaceable = true;
    TestActor& rxRests = Make(5502);
    rxRests.SetHealth(0.0f);
    rxRests.PostLoadInitialise();
    EXPECT_FALSE(rxRests.IsDestroyed());
    EXPECT_FALSE(rxRests.HasPhysicsHandler());
}

TEST_F(ZT_ServerEntity_ActorTest, HeldItemAfterLoading)
{
    struct Case
    {
        int iLast;
        unsigned int uUnique;
        bool bRocketMan;
        int iChosen;
    };
    // 7 as the last slot means a replacement is needed: the lowest slot in the mask is chosen, and
    // slot 0 is passed over for a rocket man. Mask 5 (slots 0 and 2) gives him 2, and mask 1 gives
    // him -1, nothing. Another last slot is returned as it is, even when the mask lacks it: 3 with
    // mask 0 gives 3.
    Case const axCases[] = {
        {7, 7, false, 0}, {7, 7, true, 1}, {7, 5, true, 2}, {7, 1, true, -1}, {7, 0, false, -1}, {3, 0, false, 3}, {0, 7, true, 0},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.iChosen, Actor::ChooseOnHandSlot(rxCase.iLast, rxCase.uUnique, rxCase.bRocketMan)) << rxCase.iLast << " " << rxCase.uUnique;
    // The same choice made through the load step: last slot 7 and mask 1 lead to slot 0, asked for
    // with exactly one swap.
    m_xNeighbours.m_iLastSlot = 7;
    m_xNeighbours.m_uUniqueSlots = 1;
    TestActor& rxActor = Make(5501);
    rxActor.PostLoadInitialise();
    ASSERT_EQ(1u, m_xNeighbours.m_aiSwaps.size());
    EXPECT_EQ(0, m_xNeighbours.m_aiSwaps[0]);
}

TEST_F(ZT_ServerEntity_ActorTest, CreateStreamOfAnAIReadsBackAndAnAbsentPlayerWritesNothing)
{
    TestActor& rxActor = Make(5501);
    rxActor.SetStance(ZT_ACTORSTANCE_PRONE, false, false);
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxActor.WriteToClientCreateStream(xOut);
    // More than four bytes means that something follows the first word. The reader below works on
    // the writer's buffer and not on a copy, so the writing stream has to stay alive until the
    // fields are unpacked.
    ASSERT_GT(xOut.GetPosition(), 4u);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ZT_Actor_CreateStream::Run xRun;
    ASSERT_TRUE(xRun.Read(xIn, 5501));
    Tolva_BitUnpacker xUnpacker = xRun.GetUnpacker();
    ZT_Actor_CreateStream::Fields xFields;
    ASSERT_TRUE(ZT_Actor_CreateStream::UnpackHead(xUnpacker, xFields));
    EXPECT_EQ(999u, xFields.uPlayerInfoGuid);

    // The actor is a player's, but no player info with guid 7 exists. Nothing at all is written in
    // that case, not even a header, so the stream's position stays 0.
    TestActor& rxAbsent = Make(5502);
    rxAbsent.MakePlayer(7);
    Tolva_Chunk_Memory_Stream xNothing(16u);
    rxAbsent.WriteToClientCreateStream(xNothing);
    EXPECT_EQ(0u, xNothing.GetPosition());
}
TEST_F(ZT_ServerEntity_ActorTest, UpdateOfAnAIWithoutBrainKnowledge)
{
    TestActor& rxActor = Make(5501);
    // A direction of unit length, which the message needs: it carries only x, y and the sign of z,
    // and the receiver works out the size of z from the other two.
    rxActor.SetAimDirection(Tolva_Vector_3(0.6f, 0.8f, 0.0f));
    rxActor.SetStance(ZT_ACTORSTANCE_PRONE, false, false);
    rxActor.SetVehicleSeat(3, 63);
    ZT_Message_Actor_ClientUpdate xUpdate;
    xUpdate.FillActor(rxActor);
    // z is rebuilt from 1 - 0.36 - 0.64, which is 0 up to rounding. The square root turns a
    // rounding error near 1e-7 into one near 3e-4, hence the wider tolerance for z than for x and
    // y.
    Tolva_Vector_3 const xAim = ZT_Message_Actor_ClientUpdate::RestoreDirection(xUpdate.m_xAimDirection.x, xUpdate.m_xAimDirection.y,
                                                                                (xUpdate.m_uStateBitsA & ZT_Message_Actor_ClientUpdate::kuA_AimZNotNegative) != 0);
    EXPECT_NEAR(0.6f, xAim.x, 1e-6f);
    EXPECT_NEAR(0.8f, xAim.y, 1e-6f);
    EXPECT_NEAR(0.0f, xAim.z, 1e-3f);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ACTORSTANCE_PRONE), xUpdate.GetStance());
    // Vehicle and seat lie next to each other in the second state word, six bits each: the 3 in
    // bits 4 to 9 and the 63 in bits 10 to 15. 63 is the largest value that fits, so it shows that
    // neither field spills into the other.
    EXPECT_EQ(3u, (xUpdate.m_uStateBitsB >> 4) & 63u);
    EXPECT_EQ(63u, (xUpdate.m_uStateBitsB >> 10) & 63u);
    EXPECT_EQ(1u, xUpdate.m_ucControlBits);
    EXPECT_EQ(0u, xUpdate.m_uStateBitsA & ZT_Message_Actor_ClientUpdate::kuA_IsPlayer);
    // Without brain knowledge every player slot gets the same neutral timer, value 1 and type 4,
    // instead of being left unset.
    for (unsigned int u = 0; u < ZT_Message_Actor_ClientUpdate::kuPlayerSlots; ++u)
    {
        EXPECT_EQ(1.0f, xUpdate.m_axAcquiringTimers[u].fTimer);
        EXPECT_EQ(4u, xUpdate.m_axAcquiringTimers[u].uType);
    }
    // No head-look direction: the actor's forward axis goes instead.
    EXPECT_EQ(1.0f, xUpdate.m_xHeadLookDirection.z);
    EXPECT_EQ(0u, xUpdate.m_uAlertState);
}

TEST_F(ZT_ServerEntity_ActorTest, UpdateOfAnAIWithBrainKnowledgeAndThePitchMapping)
{
    struct Case
    {
        float fPitch, fMapped;
    };
    float const kfLimit = ZT_Message_Actor_ClientUpdate::kfPitchLimit;
    // The range from -limit to +limit is spread over 0 to 1 by (pitch + limit) / (2 x limit): half
    // the limit gives 1.5 / 2 = 0.75. Pitches beyond the limit stop at the ends, a full turn is
    // taken off first, so 2 pi + 0.1 counts as 0.1, and NaN gives the middle.
    Case const axCases[] = {{0.0f, 0.5f}, {kfLimit, 1.0f}, {-kfLimit, 0.0f}, {1.5f, 1.0f}, {-1.5f, 0.0f}, {kfLimit / 2.0f, 0.75f},
                            {2.0f * 3.1415927f + 0.1f, (0.1f + kfLimit) / (2.0f * kfLimit)}, {std::nanf(""), 0.5f}};
    for (Case const& rxCase : axCases)
        EXPECT_NEAR(rxCase.fMapped, ZT_Message_Actor_ClientUpdate::MapPitch(rxCase.fPitch), 1e-4f) << rxCase.fPitch;

    // The recorder now answers with knowledge. The view is changed through a reference into the
    // recorder, so what is written here is what the actor is given when the message is filled.
    m_xNeighbours.m_bBrain = true;
    ZT_Actor_Neighbours::BrainView& rxBrain = m_xNeighbours.m_xBrain;
    rxBrain.uAlertState = 3;
    rxBrain.uBestThreatGuid = 5502;
    rxBrain.fLookPitch = 1.0f;
    rxBrain.bInvestigating = true;
    rxBrain.uPlayers = 1;
    rxBrain.axPlayers[0].uPlayerGuid = 999;   // every slot, as a fixture has no player infos
    rxBrain.axPlayers[0].iSlot = 1;
    rxBrain.axPlayers[0].bVisionRecord = true;
    rxBrain.axPlayers[0].bCouldSee = true;
    rxBrain.axPlayers[0].bTimerRecord = true;
    rxBrain.axPlayers[0].uTimerKind = 2;
    rxBrain.axPlayers[0].fTimerValue = 0.25f;
    TestActor& rxActor = Make(5501);
    ZT_Message_Actor_ClientUpdate xUpdate;
    xUpdate.FillActor(rxActor);
    EXPECT_EQ(3u, xUpdate.m_uAlertState);
    EXPECT_EQ(5502u, xUpdate.m_uBestThreatGuid);
    EXPECT_EQ(1.0f, xUpdate.m_fSlopeOrPitch);
    EXPECT_TRUE(xUpdate.m_uStateBitsA & (1u << 26));
    EXPECT_TRUE(xUpdate.m_uStateBitsA & (1u << 17));
    EXPECT_TRUE(xUpdate.m_uStateBitsA & (1u << 22));
    // The last slot is looked at although the view names slot 1: the player guid is 999, so the
    // timer went into all the slots, and the values are 0.25 and type 2 instead of the defaults 1
    // and 4.
    EXPECT_EQ(0.25f, xUpdate.m_axAcquiringTimers[3].fTimer);
    EXPECT_EQ(2u, xUpdate.m_axAcquiringTimers[3].uType);
}

TEST_F(ZT_ServerEntity_ActorTest, UpdateOfAPlayerAndTheUpdateMessageFlags)
{
    TestActor& rxActor = Make(5501);
    rxActor.MakePlayer(7);
    ZT_Message_Actor_ClientUpdate xStill;
    xStill.FillActor(rxActor);
    // A player has no alert state of its own, so the highest one among the AI is sent; the 2 is
    // the recorder's fixed answer. The slope is at 0.5, the value a level pitch maps to, as the
    // recorder's ray hits nothing.
    EXPECT_EQ(2u, xStill.m_uAlertState);   // the highest of the AI
    EXPECT_EQ(0.5f, xStill.m_fSlopeOrPitch);
    EXPECT_EQ(7u, xStill.m_uPlayerInfoGuid);
    EXPECT_TRUE(xStill.m_uStateBitsA & ZT_Message_Actor_ClientUpdate::kuA_IsPlayer);
    EXPECT_EQ(0u, xStill.m_ucLastKnownPositionState) << "not a vision target";
    // As a vision target: how well the AI knows where the player is.
    ZT_Knowledge_Vision::RegisterTarget(5501);
    // The target was registered on the line before, so the lookup finds it. Its state reaches the
    // message as 3, where an actor that is no target sends 0.
    ZT_Knowledge_Vision::Find(5501)->GetRelocationData().m_eState = LKP_STATE_TRIANGULATED;
    ZT_Message_Actor_ClientUpdate xKnown;
    xKnown.FillActor(rxActor);
    EXPECT_EQ(3u, xKnown.m_ucLastKnownPositionState);
    EXPECT_FALSE(xKnown.m_uStateBitsB & 3u) << "the squad bits need a squad";
    // The vision targets outlive the test if they are not removed, and 5501 is a guid that other
    // tests use as well.
    ZT_Knowledge_Vision::Reset();

    // Making the message sets the one flag and clears the other. The periodic path below has to
    // end with the same two flags, but only after its second step.
    rxActor.MakeClientUpdateMessage();
    EXPECT_TRUE(rxActor.GetFlags2() & Actor::kuFlag2UpdateMade);
    EXPECT_FALSE(rxActor.GetFlags2() & Actor::kuFlag2UpdateClear);

    // The periodic path: made and kept on the entity, then filled the same
    // way (the entity system sends it).
    TestActor& rxThreaded = Make(5502);
    rxThreaded.MakePlayer(7);
    // The clear flag is set by hand so that its later disappearance can be seen; a flag that was
    // off from the start would prove nothing.
    rxThreaded.SetFlags2(rxThreaded.GetFlags2() | Actor::kuFlag2UpdateClear);
    rxThreaded.CreateThreadedClientUpdateMessage();
    Tolva_Message* const pxPending = rxThreaded.GetPendingClientUpdateMessage();
    ASSERT_NE(nullptr, pxPending);
    EXPECT_EQ(168, pxPending->usMsgID);
    ASSERT_EQ(ZT_Message_Actor_ClientUpdate::kuPayloadBytes, pxPending->uDataSize);
    // Creating the message only reserves it. The made flag must still be off between the two
    // steps, since the payload holds no data of this actor before it is filled.
    EXPECT_FALSE(rxThreaded.GetFlags2() & Actor::kuFlag2UpdateMade);
    rxThreaded.FillThreadedClientUpdateMessage();
    EXPECT_EQ(7u, static_cast<ZT_Message_Actor_ClientUpdate const*>(pxPending->pData)->m_uPlayerInfoGuid);
    EXPECT_TRUE(rxThreaded.GetFlags2() & Actor::kuFlag2UpdateMade);
    EXPECT_FALSE(rxThreaded.GetFlags2() & Actor::kuFlag2UpdateClear);
    // The message is taken off the entity before it is destroyed; otherwise the actor would keep a
    // pointer to freed memory and could send or free it again.
    rxThreaded.SetPendingClientUpdateMessage(nullptr);
    Tolva_Network::DestroyMessage(pxPending);
}

// A full set of commands whose values show what the actor does to them: the aim lies outside -1 to
// 1, the movement has length 5 and so becomes (0.6, 0, 0.8), and the variation 9 differs from the
// default stance and flag values around it.
ZT_Message_ActorPlayerCommands Commands()
{
    ZT_Message_ActorPlayerCommands xCommands;
    xCommands.m_xAimDirection = Tolva_Vector_3(2.0f, -3.0f, 0.5f);
    xCommands.m_xCameraDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xCommands.m_bCameraFlag = true;
    xCommands.m_xMovement = Tolva_Vector_3(3.0f, 0.0f, 4.0f);
    xCommands.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xCommands.m_xFacingDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    xCommands.m_uMovementSpeed = 2;
    xCommands.m_uCoverState = 3;
    xCommands.m_uTraversalState = 4;
    xCommands.m_uStance = 0;
    xCommands.m_bFalling = true;
    xCommands.m_bPositionSetDirectly = true;
    xCommands.m_ucVariation = 9;
    return xCommands;
}

TEST_F(ZT_ServerEntity_ActorTest, PlayerCommandsAreTakenOnlyFromTheControllingPlayerWhilePlaying)
{
    TestActor& rxActor = Make(5501);
    rxActor.MakePlayer(7);
    ZT_Message_ActorPlayerCommands const xCommands = Commands();
    // Outside play nothing is taken; from another sender, or for an AI, neither.
    EXPECT_FALSE(rxActor.ProcessActorPlayerCommands(&xCommands, 1.0f, 7));
    // A null message is refused like the others, and the command time stays 0: a refused message
    // leaves no trace on the actor.
    EXPECT_FALSE(rxActor.ProcessActorPlayerCommands(nullptr, 1.0f, 7));
    EXPECT_EQ(0.0f, rxActor.GetCommandTime());
    EXPECT_EQ(ZT_ACTORSTANCE_STANDING, rxActor.GetCurrentStance());

    // The actor's state was last forced at time 5. The commands of time 4 are applied directly,
    // past the checks on sender and game state: directions and flags are taken, but the stance is
    // older than the forced one and must not undo it.
    rxActor.SetLastForceStateTime(5.0f);
    rxActor.ApplyPlayerCommands(xCommands, 4.0f);
    EXPECT_EQ(1.0f, rxActor.GetAimDirection(0).x);
    EXPECT_EQ(-1.0f, rxActor.GetAimDirection(0).y);
    EXPECT_NEAR(0.6f, rxActor.GetMovementDirection().x, 1e-6f);
    EXPECT_NEAR(0.8f, rxActor.GetMovementDirection().z, 1e-6f);
    EXPECT_EQ(ZT_ACTORSTANCE_STANDING, rxActor.GetCurrentStance());   // older than the forced state
    EXPECT_NEAR(4.1f, rxActor.GetCommandTime(), 1e-5f);              // a remote player: plus 0.1 s
    EXPECT_TRUE(rxActor.GetFlags2() & (1u << 1));
    EXPECT_TRUE(rxActor.GetFlags2() & (1u << 6));
    EXPECT_TRUE(rxActor.GetFlags2() & (1u << 28));
    EXPECT_TRUE(rxActor.GetFlags2() & (1u << 22));
    EXPECT_EQ(9u, rxActor.GetVariation());
    // The same commands at time 6 are newer than the forced state, so now the stance is taken too.
    rxActor.ApplyPlayerCommands(xCommands, 6.0f);
    EXPECT_EQ(ZT_ACTORSTANCE_CROUCHING, rxActor.GetCurrentStance());
}

// A player's movement of any finite size leaves a way of unit length (none
// for no movement), even where its square is no normal float, so the
// actor's record saves a direction its reader takes back.
TEST_F(ZT_ServerEntity_ActorTest, APlayersTinyOrHugeMovementStillGivesAUnitDirectionThatLoadsBack)
{
    struct Case
    {
        Tolva_Vector_3 xMovement;
        Tolva_Vector_3 xDirection;
    };
    // Squares leave the range of float here: 1e-30 squared is 1e-60, which becomes 0, 3e-23
    // squared is near the smallest value and loses its digits, and 3e30 squared is 9e60, which
    // becomes infinity. A plain division by the root would give infinity, a wrong length or 0, so
    // the vector has to be scaled first. No movement must stay zero and not become NaN.
    Case const axCases[] = {
        {Tolva_Vector_3(1e-30f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f)},
        {Tolva_Vector_3(3e-23f, 0.0f, -4e-23f), Tolva_Vector_3(0.6f, 0.0f, -0.8f)},
        {Tolva_Vector_3(0.0f, 3e30f, 4e30f), Tolva_Vector_3(0.0f, 0.6f, 0.8f)},
        {Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f)},
    };
    unsigned int uGuid = 5510;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.xMovement.x + rxCase.xMovement.y + rxCase.xMovement.z);
        TestActor& rxActor = Make(uGuid++);
        rxActor.MakePlayer(7);
        ZT_Message_ActorPlayerCommands xCommands = Commands();
        xCommands.m_xMovement = rxCase.xMovement;
        rxActor.ApplyPlayerCommands(xCommands, 4.0f);
        Tolva_Vector_3 const xHeld = rxActor.GetMovementDirection();
        EXPECT_NEAR(rxCase.xDirection.x, xHeld.x, 1e-6f);
        EXPECT_NEAR(rxCase.xDirection.y, xHeld.y, 1e-6f);
        EXPECT_NEAR(rxCase.xDirection.z, xHeld.z, 1e-6f);
        // The direction is saved and read by a second actor, and compared exactly and not within a
        // tolerance: the reader must accept the stored direction and hand it back unchanged, the
        // zero one included.
        TestActor& rxLoaded = Make(uGuid++);
        ASSERT_TRUE(Load(rxLoaded, Save(rxActor)));
        EXPECT_EQ(xHeld, rxLoaded.GetMovementDirection());
    }
}
TEST_F(ZT_ServerEntity_ActorTest, BrainInterfaceTurnsTheActorAndGuardsExternalControl)
{
    // Create, unlike the fixture's Make, gives the actor a brain and the interface through which
    // the brain acts on it.
    std::unique_ptr<Tolva_Entity_Server> pxEntity(Actor::Create(5501));
    Actor& rxActor = dynamic_cast<Actor&>(*pxEntity);
    ZT_Actor_BrainInterface* const pxInterface = rxActor.GetActorBrainInterface();
    ASSERT_NE(nullptr, pxInterface);
    Kovo_Project_Brain const* const pxBrain = dynamic_cast<Kovo_Project_Brain*>(rxActor.GetBrain());
    ASSERT_NE(nullptr, pxBrain);   // the actor brain, on the interface
    EXPECT_EQ(pxBrain->GetBehaviourUpdatePeriod(), Kovo_Brain::kfBehaviourUpdatePeriod);
    // Only the player bit is changed and the brain stays the same object. The update period
    // follows at once, so it is worked out from the flag when asked and not stored when the brain
    // is made.
    rxActor.SetFlags(rxActor.GetFlags() | Actor::kuFlagPlayer);
    EXPECT_EQ(pxBrain->GetBehaviourUpdatePeriod(), 0.0f) << "a player's brain updates every scheduler update";
    rxActor.SetFlags(rxActor.GetFlags() & ~Actor::kuFlagPlayer);
    rxActor.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 1.0f));
    // From (1, 0, 1) to (1, 0, 4) the way is (0, 0, 3), which becomes (0, 0, 1). Looking at its
    // own position gives no way at all; that zero vector is passed on and must not be divided by
    // its length.
    pxInterface->SetLookPosition(Tolva_Vector_3(1.0f, 0.0f, 4.0f));
    EXPECT_EQ(1.0f, rxActor.GetAimDirection(0).z);
    pxInterface->SetLookPosition(rxActor.GetPosition());
    EXPECT_EQ(0.0f, rxActor.GetAimDirection(0).z);   // the zero vector passes unchanged
    pxInterface->SetLookDirection(Tolva_Vector_3(3.0f, 0.0f, 0.0f));
    Tolva_Vector_3 xLook;
    pxInterface->GetLookDirection(xLook);
    EXPECT_EQ(1.0f, xLook.x);

    // Only changes to or from external control reach the handler; leaving it
    // needs a living actor.
    pxInterface->SetPhysicsObjectType(1);
    EXPECT_TRUE(m_xNeighbours.m_abExternal.empty());
    pxInterface->SetPhysicsObjectType(3);
    ASSERT_EQ(1u, m_xNeighbours.m_abExternal.size());
    int iType = 0;
    pxInterface->GetPhysicsObjectType(iType);
    EXPECT_EQ(3, iType);
    // A dead actor asks to leave external control and the handler is not called, so the count
    // stays 1. With health 1 the same request goes through and makes it 2; health is the only
    // thing that differs.
    rxActor.SetHealth(0.0f);
    pxInterface->SetPhysicsObjectType(0);
    EXPECT_EQ(1u, m_xNeighbours.m_abExternal.size());
    rxActor.SetHealth(1.0f);
    pxInterface->SetPhysicsObjectType(0);
    EXPECT_EQ(2u, m_xNeighbours.m_abExternal.size());
    EXPECT_FALSE(pxInterface->IsFlinching(true));
}
// The brain's half of the weapon carriage, and what the layer sequences
// change on the server actor.
class PassengerBrainFacts final : public Kovo_Project_BrainNeighbours
{
public:
    // Answering true makes the observer a passenger, whose alert state is then its vehicle's and
    // not its own.
    bool GetPassengerVehicleAlertState(unsigned int, unsigned int& ruState) const override
    {
        ruState = m_uVehicleState;
        return true;
    }
    unsigned int m_uVehicleState = 4;
};
// Each observer a state of its own (guid minus 5500).
class StatePerGuid final : public Kovo_Project_BrainNeighbours
{
public:
    // Guid 5504 gives state 4 and 5502 gives 2, so a test picks an actor's alert state by its
    // guid. The subtraction is unsigned: guids from 5500 upward are expected.
    bool GetPassengerVehicleAlertState(unsigned int uObserver, unsigned int& ruState) const override
    {
        ruState = uObserver - 5500;
        return true;
    }
};
// Stands in for the inventory's half of the carriage facts; the brain's half is left to the class
// it derives from.
class ItemFacts final : public ZT_ServerActor_FrameNeighbours
{
public:
    bool GetItemCarriageFacts(ZT_ServerEntity_Actor const&, CarriageFacts& rxFacts) override
    {
        // The facts are written before the return value is given, so with m_bKnown false the
        // output is filled but not valid, and the caller has to go by the result.
        rxFacts.uHeldCategories = m_uHeld;
        rxFacts.bItemOut = true;
        return m_bKnown;
    }
    unsigned int m_uHeld = 1u << 1;   // a pistol only
    bool m_bKnown = true;
};

TEST_F(ZT_ServerEntity_ActorTest, CarriageFactsTakeTheBrainsHalfFromTheActorBrain)
{
    std::unique_ptr<Tolva_Entity_Server> pxEntity(Actor::Create(5501));
    Actor& rxAI = dynamic_cast<Actor&>(*pxEntity);
    ASSERT_NE(nullptr, rxAI.GetProjectBrain());
    PassengerBrainFacts xBrainFacts;
    ItemFacts xItems;
    Kovo_Project_BrainNeighbours::Install(&xBrainFacts);
    ZT_ServerActor_FrameNeighbours::Set(&xItems);
    ZT_ServerActor_FrameNeighbours::CarriageFacts xFacts;
    // Values the brain would not give here are put in first. Seeing them replaced by 0 and false
    // proves that the brain's half writes its fields and does not leave what the caller had in
    // them.
    xFacts.uUnstowLocks = 9;
    xFacts.bHasSquad = xFacts.bAtCoverNode = xFacts.bPlaysSequence = true;
    ASSERT_TRUE(xItems.GetCarriageFacts(rxAI, xFacts));
    EXPECT_EQ(4, xFacts.iAlertState) << "a passenger's is its vehicle's";
    EXPECT_EQ(0u, xFacts.uUnstowLocks);
    EXPECT_FALSE(xFacts.bHasSquad || xFacts.bSquadKeepsWeaponsOut || xFacts.bAtCoverNode || xFacts.bPlaysSequence);
    EXPECT_EQ(1u << 1, xFacts.uHeldCategories);
    // Alerted without a rifle, SMG or shotgun: a draw is ignored, also by the
    // layer sequences; with a rifle it is not.
    ZT_AnimLayer_SequenceNeighbours const& rxSequences = ZT_AnimLayer_SequenceNeighbours::Get();
    EXPECT_TRUE(rxAI.GetShouldIgnoreUnstowFlag());
    EXPECT_TRUE(rxSequences.IgnoresUnstow(5501));
    // Adds the rifle's bit to the pistol's: 2 becomes 6. The facts are gathered anew for each
    // question, so the next answer changes without any call to the actor.
    xItems.m_uHeld |= 1u << 2;
    EXPECT_FALSE(rxSequences.IgnoresUnstow(5501));
    // Without the inventory's half, or without an actor brain, no facts.
    xItems.m_bKnown = false;
    EXPECT_FALSE(xItems.GetCarriageFacts(rxAI, xFacts));
    xItems.m_bKnown = true;
    EXPECT_FALSE(xItems.GetCarriageFacts(Make(5502), xFacts));
    EXPECT_FALSE(rxSequences.IgnoresUnstow(5599)) << "no server actor";
    ZT_ServerActor_FrameNeighbours::Set(nullptr);
    Kovo_Project_BrainNeighbours::Install(nullptr);
    rxAI.ShutdownAndDestroyBrain();
}

TEST_F(ZT_ServerEntity_ActorTest, AlertStatesComeFromTheActorBrains)
{
    // The default neighbours are used directly, past the installed recorder, whose alert answers
    // are fixed.
    ZT_Actor_Neighbours const xDefaults;
    EXPECT_EQ(0u, xDefaults.GetHighestAIAlertState()) << "no actors";
    StatePerGuid xStates;
    Kovo_Project_BrainNeighbours::Install(&xStates);
    std::vector<std::unique_ptr<Tolva_Entity_Server>> axEntities;
    for (unsigned int uGuid : {5501u, 5502u, 5504u})
    {
        axEntities.emplace_back(Actor::Create(uGuid));
        dynamic_cast<Actor&>(*axEntities.back()).SetEntityActive(true);
    }
    Actor& rxTwo = dynamic_cast<Actor&>(*axEntities[1]);
    Actor& rxFour = dynamic_cast<Actor&>(*axEntities[2]);
    EXPECT_EQ(2, xDefaults.GetBrainAnimAlertState(rxTwo));
    EXPECT_EQ(-1, xDefaults.GetBrainAnimAlertState(Make(5509))) << "no actor brain";
    EXPECT_FALSE(xDefaults.BrainPlaysSequence(Make(5510), Actor::kuNoAimSequence)) << "no brain";
    EXPECT_FALSE(xDefaults.BrainPlaysSequence(rxTwo, Actor::kuNoAimSequence)) << "no client half to play it";
    // The highest of the living, active AI: not the dead, the inactive or players.
    struct Step
    {
        char const* szWhat;
        void (*fnChange)(Actor& rxFour);
        unsigned int uHighest;
    };
    // Each step takes the actor with state 4 out of the reckoning in a different way, which leaves
    // 2 as the highest. Captureless lambdas are used because only those convert to a plain
    // function pointer.
    Step const kaxSteps[] = {
        {"all three", [](Actor&) {}, 4},
        {"the four is a player", [](Actor& r) { r.SetFlags(r.GetFlags() | Actor::kuFlagPlayer); }, 2},
        {"the four is inactive", [](Actor& r) { r.SetEntityActive(false); }, 2},
        {"the four is dead", [](Actor& r) { r.SetHealth(0.0f); }, 2},
    };
    for (Step const& rxStep : kaxSteps)
    {
        // Flags, health and activity are put back after every step, so each exclusion is tested
        // alone and not on top of the one before.
        unsigned int const uFlags = rxFour.GetFlags();
        float const fHealth = rxFour.GetHealth();
        rxStep.fnChange(rxFour);
        EXPECT_EQ(rxStep.uHighest, xDefaults.GetHighestAIAlertState()) << rxStep.szWhat;
        rxFour.SetFlags(uFlags);
        rxFour.SetHealth(fHealth);
        rxFour.SetEntityActive(true);
    }
    ZT_Actor_Neighbours xRefresh;
    // Nothing is expected beyond a normal return, with an actor brain and then without one.
    xRefresh.UpdateBestKnowledge(rxTwo);
    xRefresh.UpdateBestKnowledge(Make(5511));
    for (auto& rpxEntity : axEntities)
        dynamic_cast<Actor&>(*rpxEntity).ShutdownAndDestroyBrain();
    Kovo_Project_BrainNeighbours::Install(nullptr);
}

// The use-turret order's turret goes to the actor brain as its turret to
// mount, with the mount order, and the leave order's dismount request to
// the same brain; an actor without an actor brain is left as it is.
TEST_F(ZT_ServerEntity_ActorTest, TheTurretToMountGoesToTheActorBrain)
{
    std::unique_ptr<Tolva_Entity_Server> pxEntity(Actor::Create(5501));
    Actor& rxAI = dynamic_cast<Actor&>(*pxEntity);
    Kovo_Project_Brain* const pxBrain = rxAI.GetProjectBrain();
    ASSERT_NE(nullptr, pxBrain);
    ZT_Actor_Neighbours xDefaults;
    // No entity with guid 700 was made: the brain stores the guid alone, and the turret need not
    // exist when the order is given.
    xDefaults.SetTurretToMount(rxAI, 700);
    EXPECT_EQ(700u, pxBrain->GetTurretToMountGuid());
    EXPECT_TRUE(pxBrain->IsMountingTurret());
    // An actor made by its constructor and not by Create has no actor brain. The order must not
    // make one for it, and the dismount request further down only has to return.
    Actor xPlain(Actor::kusClassID, 5599);
    xDefaults.SetTurretToMount(xPlain, 700);
    EXPECT_EQ(nullptr, xPlain.GetProjectBrain());
    // Leaving asks the actor brain to dismount: the turret is forgotten.
    xDefaults.RequestTurretDismount(rxAI);
    EXPECT_EQ(999u, pxBrain->GetTurretToMountGuid());
    EXPECT_TRUE(pxBrain->ShouldDismountTurret());
    xDefaults.RequestTurretDismount(xPlain);
    rxAI.ShutdownAndDestroyBrain();
}

// A hit's secondary threat is kept by the actor brain's knowledge, where the
// secondary-threat reaction reads and resets it; the charge reaction clears
// the brain's charge-allowed flag.
TEST_F(ZT_ServerEntity_ActorTest, TheSecondaryThreatAndTheChargeFlagAreTheActorBrains)
{
    std::unique_ptr<Tolva_Entity_Server> pxEntity(Actor::Create(5501));
    Actor& rxAI = dynamic_cast<Actor&>(*pxEntity);
    Kovo_Project_Brain* const pxBrain = rxAI.GetProjectBrain();
    ASSERT_NE(nullptr, pxBrain);
    ASSERT_NE(nullptr, pxBrain->GetKnowledgeSystem());
    // The threat is written through the actor's neighbours and read through the reaction's, two
    // separate interfaces. The test holds only if both end at the same place in the brain's
    // knowledge.
    ZT_CombatReaction_Neighbours xReactions;
    EXPECT_EQ(999u, xReactions.GetSecondaryThreat(*pxBrain));
    ZT_Actor_Neighbours xDefaults;
    xDefaults.SetSecondaryThreat(rxAI, 6100);
    EXPECT_EQ(6100u, xReactions.GetSecondaryThreat(*pxBrain));
    xReactions.ResetSecondaryThreat(*pxBrain);
    EXPECT_EQ(999u, xReactions.GetSecondaryThreat(*pxBrain));
    Actor xPlain(Actor::kusClassID, 5599);
    xDefaults.SetSecondaryThreat(xPlain, 6100);   // no brain: nothing to keep it

    // The flag is switched on first, so that finding it off afterwards is the work of the clear
    // and not its initial state.
    pxBrain->SetChargeAllowed(true);
    xReactions.ClearChargePermitted(*pxBrain);
    EXPECT_FALSE(pxBrain->IsChargeAllowed());
    rxAI.ShutdownAndDestroyBrain();
}

TEST_F(ZT_ServerEntity_ActorTest, VisionAsksTheObserversActorBrain)
{
    std::unique_ptr<Tolva_Entity_Server> pxEntity(Actor::Create(5501));
    Kovo_Project_Brain& rxBrain = *dynamic_cast<Actor&>(*pxEntity).GetProjectBrain();
    // Only the guid is kept; the actor itself stays in the fixture, so the lookup finds an actor
    // and then no brain. 5599 below tests the other way to fail, where there is no actor.
    unsigned int const uNoBrain = Make(5502).GetGuid();
    ZT_Knowledge_VisionNeighbours const xVision;
    constexpr unsigned int kuTarget = 77;
    // A brain that knows nothing of the target answers 0, while no brain at all answers 4. The two
    // must stay apart, so 0 cannot be used as the answer for a missing brain.
    EXPECT_EQ(0u, xVision.GetBrainKnownLKPState(5501, kuTarget));
    rxBrain.SetKnownLKPState(kuTarget, 3);
    EXPECT_EQ(3u, xVision.GetBrainKnownLKPState(5501, kuTarget));
    EXPECT_EQ(4u, xVision.GetBrainKnownLKPState(uNoBrain, kuTarget)) << "without an actor brain";
    EXPECT_EQ(4u, xVision.GetBrainKnownLKPState(5599, kuTarget)) << "no actor";
    EXPECT_FALSE(xVision.HasBrainFiredShot(5501));
    rxBrain.RegisterShotFired();
    EXPECT_TRUE(xVision.HasBrainFiredShot(5501));
    EXPECT_FALSE(xVision.HasBrainFiredShot(uNoBrain));
    // No threat (999) is another threat than this target; no brain has none.
    EXPECT_TRUE(xVision.IsBrainBestThreatOther(5501, kuTarget));
    EXPECT_FALSE(xVision.IsBrainBestThreatOther(uNoBrain, kuTarget));
    dynamic_cast<Actor&>(*pxEntity).ShutdownAndDestroyBrain();
}

// The default knowledge view: only an actor brain with its knowledge has
// one; its players are the player infos, each looked at through its actor.
TEST_F(ZT_ServerEntity_ActorTest, TheBrainViewNeedsTheActorBrainsKnowledge)
{
    std::unique_ptr<Tolva_Entity_Server> pxEntity(Actor::Create(5501));
    Actor& rxAI = dynamic_cast<Actor&>(*pxEntity);
    ZT_Actor_Neighbours const xDefaults;
    ZT_Actor_Neighbours::BrainView xView;
    EXPECT_FALSE(xDefaults.GetBrainView(Make(5502), xView)) << "no actor brain";
    ASSERT_NE(nullptr, rxAI.GetProjectBrain()->GetKnowledgeSystem());
    // The player info, the vision target and the timer are three records tied by guids: info 1000
    // points to puppet 5503, the target is registered as 5503, and its timer is filed under the
    // observer 5501. No actor with guid 5503 is made.
    std::unique_ptr<ZT_ServerEntity_PlayerInfo> pxInfo(ZT_ServerEntity_PlayerInfo::Create(1000, 0, 0, false));
    ASSERT_TRUE(pxInfo);
    ASSERT_TRUE(pxInfo->ChangePuppetGuid(5503));
    ZT_Knowledge_Vision::RegisterTarget(5503);
    ZT_Knowledge_Vision::Find(5503)->AddVisionTimer(5501, ZT_Knowledge_Vision::TIMER_ACQUIRING).fProgress = 0.75f;
    // The view names the player by the info's guid, 1000, but its vision and timer data come from
    // the puppet's. A mix-up of the two guids would leave both record flags false.
    ASSERT_TRUE(xDefaults.GetBrainView(rxAI, xView));
    EXPECT_EQ(999u, xView.uBestThreatGuid);
    ASSERT_EQ(1u, xView.uPlayers);
    EXPECT_EQ(1000u, xView.axPlayers[0].uPlayerGuid);
    EXPECT_EQ(0, xView.axPlayers[0].iSlot) << "no lobby";
    EXPECT_TRUE(xView.axPlayers[0].bVisionRecord);
    EXPECT_TRUE(xView.axPlayers[0].bTimerRecord);
    EXPECT_EQ(0.75f, xView.axPlayers[0].fTimerValue);
    pxInfo.reset();
    ZT_Knowledge_Vision::Reset();
    rxAI.ShutdownAndDestroyBrain();
}

TEST_F(ZT_ServerEntity_ActorTest, LayerSequencesReachTheServerActor)
{
    std::unique_ptr<Tolva_Entity_Server> pxEntity(Actor::Create(5501));
    Actor& rxAI = dynamic_cast<Actor&>(*pxEntity);
    ZT_AnimLayer_SequenceNeighbours& rxSequences = ZT_AnimLayer_SequenceNeighbours::Get();
    EXPECT_TRUE(rxSequences.HasServerActor(5501));
    EXPECT_FALSE(rxSequences.HasServerActor(5599));
    // Whose brain is in use: an AI's; not a player's unless an AI drives it;
    // none without a brain or an actor.
    struct Case
    {
        char const* szWhat;
        unsigned int uFlags;
        bool bUnused;
    };
    // The brain is unused only for a player who controls the actor; the extra flag for a player
    // under AI control puts it back in use.
    Case const kaxCases[] = {
        {"AI", 0, false},
        {"player", Actor::kuFlagPlayer, true},
        {"player under AI control", Actor::kuFlagPlayer | Actor::kuFlagPlayerUnderAI, false},
    };
    unsigned int const uFlags = rxAI.GetFlags();
    for (Case const& rxCase : kaxCases)
    {
        // Both bits are taken out before the case's own are added, so no case inherits a bit from
        // the one before, and the actor's other flags stay as they were.
        rxAI.SetFlags((uFlags & ~(Actor::kuFlagPlayer | Actor::kuFlagPlayerUnderAI)) | rxCase.uFlags);
        EXPECT_EQ(rxCase.bUnused, rxSequences.IsBrainUnused(5501)) << rxCase.szWhat;
    }
    rxAI.SetFlags(uFlags);
    EXPECT_TRUE(rxSequences.IsBrainUnused(Make(5502).GetGuid())) << "no brain";
    EXPECT_TRUE(rxSequences.IsBrainUnused(5599)) << "no actor";

    // The animation side knows only the guid. Each of these calls has to find the server actor by
    // it and change the actor itself, which the getters below then show.
    rxSequences.SetServerStance(5501, ZT_ACTORSTANCE_CROUCHING);
    rxSequences.SetServerSpeed(5501, 2);
    rxSequences.SetServerAimingState(5501, 2);
    EXPECT_EQ(ZT_ACTORSTANCE_CROUCHING, rxAI.GetCurrentStance());
    EXPECT_EQ(2, rxAI.GetMovementSpeed());
    EXPECT_EQ(2, rxAI.GetAimingState());
    rxAI.SetAimMoveType(3);
    rxSequences.ClearServerAimMove(5501);
    EXPECT_EQ(0u, rxAI.GetAimMoveType());
    // Guids without a server actor change nothing.
    rxSequences.SetServerSpeed(5599, 1);
    rxSequences.ClearServerAimMove(5599);
    // Still 2: the calls for guid 5599 found no actor and must not have fallen on another one.
    EXPECT_EQ(2, rxAI.GetMovementSpeed());
    rxAI.ShutdownAndDestroyBrain();
}

TEST_F(ZT_ServerEntity_ActorTest, AimingStateOfAIAndPlayers)
{
    struct Case
    {
        unsigned int uBrainSequence;
        bool bReloading;
        int iMovementMode;
        int iAiming;
    };
    // An AI asked to aim gets state 2 unless its brain plays the no-aim sequence or it is
    // reloading, which both give 0. Reloading in movement mode 1 is the exception: there the 2 is
    // kept.
    Case const axCases[] = {{0, false, 0, 2}, {Actor::kuNoAimSequence, false, 0, 0}, {0, true, 0, 0}, {0, true, 1, 2}};
    unsigned int uGuid = 5501;
    for (Case const& rxCase : axCases)
    {
        // The recorder is set before the aiming state, because the actor asks these questions
        // during SetAimingState and not later when the state is read.
        m_xNeighbours.m_uBrainSequence = rxCase.uBrainSequence;
        m_xNeighbours.m_bReloading = rxCase.bReloading;
        m_xNeighbours.m_iMovementMode = rxCase.iMovementMode;
        TestActor& rxActor = Make(uGuid++);
        rxActor.SetAimingState(2);
        EXPECT_EQ(rxCase.iAiming, rxActor.GetAimingState()) << rxCase.uBrainSequence << " " << rxCase.bReloading;
    }
    // For a player the request is handed to TakeAim with its state. That the list holds exactly
    // one entry also shows that none of the four AI cases went that way.
    TestActor& rxPlayer = Make(uGuid++);
    rxPlayer.MakePlayer(7);
    rxPlayer.SetAimingState(3);
    ASSERT_EQ(1u, m_xNeighbours.m_aiAims.size());
    EXPECT_EQ(3, m_xNeighbours.m_aiAims[0]);
}

TEST_F(ZT_ServerEntity_ActorTest, DeactivationLeavesTheTurretAndStopUpdatingStopsClientsToo)
{
    TestActor& rxActor = Make(5501);
    rxActor.SetTurretGuid(5505);
    // The handler is called directly, without changing the active state by SetEntityActive. The
    // turret guid goes back to 999, so a sleeping actor does not keep a turret occupied.
    rxActor.OnEntityDeactivate();
    EXPECT_EQ(999u, rxActor.GetTurretGuid());
    rxActor.StopUpdating();
    EXPECT_FALSE(rxActor.IsOnUpdateableList());
    // -1 stands for no client updates: stopping the server's updates alone would still leave the
    // clients being sent the actor's state.
    EXPECT_EQ(-1, rxActor.GetClientUpdateMode());
    rxActor.StartUpdating();
    EXPECT_TRUE(rxActor.IsOnUpdateableList());
    EXPECT_EQ(Actor::kuDescriptorAIStanding, rxActor.GetDefaultCollisionDescriptor());
    // The same standing stance has a different collision descriptor for a player, so the default
    // is worked out from the current role and not fixed when the actor is made.
    rxActor.MakePlayer(7);
    EXPECT_EQ(Actor::kuDescriptorPlayerStanding, rxActor.GetDefaultCollisionDescriptor());
}

// Messages the actor sends to server entities.
struct SentMessage
{
    unsigned short usMsgID;
    unsigned int uTargetGuid;
    // Holds the message's guaranteed flag.
    bool bFirstFlag;
};
// Global because the delivery hook is a plain function pointer and cannot carry a fixture object
// with it. It is emptied before each test that uses the hook.
std::vector<SentMessage> g_axSent;
// Keeps copies of the fields that are checked and not the pointer, since the message may be gone
// by the time the test looks.
bool RecordSent(Tolva_Message const* pxMessage)
{
    g_axSent.push_back({pxMessage->usMsgID, pxMessage->uTargetGuid, pxMessage->bGuaranteed});
    return true;
}

// Adds a hook on messages to server entities to the actor fixture, for the tests of loading,
// shutdown and activation.
class ZT_ServerEntity_ActorCompletionTest : public ZT_ServerEntity_ActorTest
{
protected:
    void SetUp() override
    {
        ZT_ServerEntity_ActorTest::SetUp();
        g_axSent.clear();
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = &RecordSent;
    }
    void TearDown() override
    {
        // The hook is taken away before the base tear-down destroys the actors, so messages sent
        // while they are being destroyed are not recorded.
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
        ZT_ServerEntity_ActorTest::TearDown();
    }
    // An active AI with a blueprint whose not-an-enemy bool is as given.
    TestActor& MakeAI(unsigned int uGuid, bool bNotAnEnemy)
    {
        TestActor& rxActor = Make(uGuid);
        // The blueprint is filed under the actor's own guid, so every actor made this way has its
        // own and one case's setting does not reach another.
        Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(rxActor.GetBlueprintTypeHash(), uGuid);
        tolva_testblueprints::Set(rxBlueprint, Actor::kuParamNotAnEnemy, bNotAnEnemy);
        rxActor.SetBlueprint(rxActor.GetBlueprintTypeHash(), uGuid);
        rxActor.SetEntityActive(true);
        return rxActor;
    }
};

TEST_F(ZT_ServerEntity_ActorCompletionTest, AILoadedActiveAndCountedAsAnEnemyRaisesTheEnemyCount)
{
    struct Case
    {
        bool bNotAnEnemy;
        bool bActive;
        bool bCountsBit;
        bool bDead;
        int iAdded;
    };
    // Only the first case counts: an active, living AI with the counts-as-enemy bit and a
    // blueprint that does not say otherwise. Each of the others changes a single condition and
    // must add nothing.
    Case const axCases[] = {
        {false, true, true, false, 1}, {true, true, true, false, 0}, {false, false, true, false, 0},
        {false, true, false, false, 0}, {false, true, true, true, 0},
    };
    unsigned int uGuid = 5601;
    for (Case const& rxCase : axCases)
    {
        TestActor& rxActor = MakeAI(uGuid++, rxCase.bNotAnEnemy);
        rxActor.SetEntityActive(rxCase.bActive);
        if (!rxCase.bCountsBit)
            rxActor.SetFlags(rxActor.GetFlags() & ~Actor::kuFlagCountsAsEnemy);
        if (rxCase.bDead)
            rxActor.SetFlags(rxActor.GetFlags() | Actor::kuFlagDeadBody);
        // The tracker's count is global and carries over from earlier cases, so the change is
        // checked and not the number itself.
        int const iBefore = ZT_StatTracker::GetNumOfEnemyActors();
        rxActor.PostLoadInitialise();
        EXPECT_EQ(iBefore + rxCase.iAdded, ZT_StatTracker::GetNumOfEnemyActors()) << uGuid;
    }
}

TEST_F(ZT_ServerEntity_ActorCompletionTest, LoadedFlagsDeactivateStowAndRefreshTheBrain)
{
    TestActor& rxDeactivated = MakeAI(5601, false);
    // Both requests are flags stored with the actor and carried out by the load step. The
    // deactivation goes out as a message to the actor itself; the stowing also depends on the
    // alert state, which is 0 here.
    rxDeactivated.SetFlags(rxDeactivated.GetFlags() | Actor::kuFlagDeactivateAfterLoad | Actor::kuFlagStowAfterLoad);
    m_xNeighbours.m_iAlertState = 0;
    rxDeactivated.PostLoadInitialise();
    ASSERT_EQ(1u, g_axSent.size());
    EXPECT_EQ(Tolva_Entity::kusMsgDeactivate, g_axSent[0].usMsgID);
    EXPECT_EQ(5601u, g_axSent[0].uTargetGuid);
    EXPECT_EQ(1, m_xNeighbours.m_iStowed);
    EXPECT_EQ(1, m_xNeighbours.m_iKnowledgeRefreshes);

    // Alerted (or without a brain) the item stays; inactive, no message.
    TestActor& rxAlerted = MakeAI(5602, false);
    // An inactive actor has nothing to deactivate and an alerted one keeps its weapon out. Both
    // lists still hold the first actor's entry, so a count of 1 means that this actor added
    // nothing.
    rxAlerted.SetEntityActive(false);
    rxAlerted.SetFlags(rxAlerted.GetFlags() | Actor::kuFlagDeactivateAfterLoad | Actor::kuFlagStowAfterLoad);
    m_xNeighbours.m_iAlertState = 1;
    rxAlerted.PostLoadInitialise();
    EXPECT_EQ(1u, g_axSent.size());
    EXPECT_EQ(1, m_xNeighbours.m_iStowed);
}

TEST_F(ZT_ServerEntity_ActorCompletionTest, LoadedPlayerTakesALockAndTheStatisticsCallbackOnce)
{
    TestActor& rxPlayer = Make(5601);
    rxPlayer.MakePlayer(7);
    rxPlayer.PostLoadInitialise();
    EXPECT_EQ(73u, rxPlayer.GetLockSpaceLock());   // kind 3
    EXPECT_EQ(1, m_xNeighbours.m_iCallbacks);
    EXPECT_FALSE(rxPlayer.HasRelocationBonusHandler());   // not adversarial play
    // The AI's load step must take neither a lock nor a callback: the two counts keep the 1 that
    // the player left.
    TestActor& rxAI = Make(5602);
    rxAI.PostLoadInitialise();
    EXPECT_EQ(1, m_xNeighbours.m_iLocks);
    EXPECT_EQ(1, m_xNeighbours.m_iCallbacks);
}

// The ignored object's body is left out by its rigid-body instance handle,
// which the simulation compares: the two do not collide, a third body still
// does. A bare body made first numbers the instances apart from the objects.
TEST_F(ZT_ServerEntity_ActorCompletionTest, LoadedActorIgnoresThePhysicsOfItsIgnoredObject)
{
    Tolva_Physics_RigidBodyInstance::CreateDynamicInstance();
    TestActor& rxActor = Make(5601);
    rxActor.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
    TestActor& rxOther = Make(5602);
    rxOther.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
    TestActor& rxThird = Make(5603);
    rxThird.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
    ASSERT_NE(nullptr, rxActor.GetPhysicsObject());
    ASSERT_NE(nullptr, rxOther.GetPhysicsObject());
    ASSERT_NE(nullptr, rxThird.GetPhysicsObject());
    Tolva_Physics_Object const& rxOtherBody = *rxOther.GetPhysicsObject();
    // A precondition of the test: if the two handles were equal, passing the wrong one would go
    // unnoticed. The bare body above has shifted the instance numbers by one to keep them apart.
    ASSERT_NE(rxOtherBody.GetHandle(), rxOtherBody.GetInstanceHandle());
    // Only the guid is stored at this point. The load step turns it into a handle, so the other
    // actor must already exist and have its physics object by then.
    rxActor.SetIgnoredBodyGuid(5602);
    rxActor.PostLoadInitialise();
    EXPECT_EQ(rxOtherBody.GetInstanceHandle(), rxActor.GetPhysicsObject()->GetHandleToIgnore());
    EXPECT_FALSE(tolva_test::WouldCollide(*rxActor.GetPhysicsObject()->GetInstance(), *rxOtherBody.GetInstance()));
    EXPECT_TRUE(tolva_test::WouldCollide(*rxActor.GetPhysicsObject()->GetInstance(), *rxThird.GetPhysicsObject()->GetInstance()));
}

TEST_F(ZT_ServerEntity_ActorCompletionTest, ShutdownDropsTheFlagDestroysTheBoobyTrapAndFreesTheAnchor)
{
    struct Case
    {
        bool bCarries;
        bool bNoDrop;
        float fHealth;
        int iDropped;
    };
    // The flag is dropped only by a living carrier without the no-drop bit. The second case has
    // that bit, the third has health 0 and the fourth carries nothing; none of them drops it.
    Case const axCases[] = {{true, false, 50.0f, 1}, {true, true, 50.0f, 0}, {true, false, 0.0f, 0}, {false, false, 50.0f, 0}};
    unsigned int uGuid = 5601;
    for (Case const& rxCase : axCases)
    {
        m_xNeighbours.m_iFlagsDropped = 0;
        TestActor& rxActor = Make(uGuid++);
        rxActor.SetFlags2((rxCase.bCarries ? Actor::kuFlag2CarriesFlag : 0u) | (rxCase.bNoDrop ? Actor::kuFlag2NoFlagDrop : 0u));
        rxActor.SetHealth(rxCase.fHealth);
        rxActor.PreDestructionShutdown();
        EXPECT_EQ(rxCase.iDropped, m_xNeighbours.m_iFlagsDropped) << uGuid;
    }
    // None of the four shutdowns sent a message, so the single one found below must come from the
    // booby trap. It is addressed to the trap's guid and sent as guaranteed.
    EXPECT_TRUE(g_axSent.empty());
    TestActor& rxTrapped = Make(5611);
    rxTrapped.SetBoobyTrapGuid(5612);
    rxTrapped.PreDestructionShutdown();
    ASSERT_EQ(1u, g_axSent.size());
    EXPECT_EQ(Tolva_Entity::kusMsgDestroy, g_axSent[0].usMsgID);
    EXPECT_EQ(5612u, g_axSent[0].uTargetGuid);
    EXPECT_TRUE(g_axSent[0].bFirstFlag);

    // Held by the test and not made by the fixture, so that it can be destroyed at a chosen
    // moment: the anchor is freed by the destruction itself.
    auto pxAnchored = std::make_unique<TestActor>(5613);
    pxAnchored->AddAnchorPoint(5614);
    pxAnchored.reset();
    // An actor without an anchor point must not clear one; the count below stays at the single
    // entry from the actor before it.
    auto pxFree = std::make_unique<TestActor>(5615);
    pxFree.reset();
    ASSERT_EQ(1u, m_xNeighbours.m_auAnchorsCleared.size());
    EXPECT_EQ(5614u, m_xNeighbours.m_auAnchorsCleared[0]);
}

TEST_F(ZT_ServerEntity_ActorCompletionTest, ActivationJoinsTheThreadedUpdateUntilDeactivationOrDestruction)
{
    unsigned int const uBefore = Tolva_Entity_MultiThreadSystem::GetNumEntities();
    auto pxActor = std::make_unique<TestActor>(5601);
    pxActor->OnEntityActivate();
    EXPECT_EQ(uBefore + 1, Tolva_Entity_MultiThreadSystem::GetNumEntities());
    pxActor->OnEntityDeactivate();
    EXPECT_EQ(uBefore, Tolva_Entity_MultiThreadSystem::GetNumEntities());
    pxActor->OnEntityActivate();
    // Destroyed while still active, without a deactivation first. It must leave the threaded
    // update on its own, or the list would keep a pointer to a dead actor.
    pxActor.reset();
    EXPECT_EQ(uBefore, Tolva_Entity_MultiThreadSystem::GetNumEntities());
}

TEST_F(ZT_ServerEntity_ActorCompletionTest, PlayerIncapacitationAndTheRagdollQuery)
{
    TestActor& rxPlayer = Make(5601);
    rxPlayer.MakePlayer(7);
    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(0x350046D6u, 0x5601u);
    tolva_testblueprints::Set(rxBlueprint, 0x972806B9u, 12.5f);
    rxPlayer.InitialiseFromBlueprint(rxBlueprint);
    // The time left starts from the duration read from the blueprint, 12.5, so the blueprint has
    // to be read first. The player's reaction is run once and the AI's registration for rescue is
    // left alone.
    rxPlayer.SetupPlayerIncapacitationState();
    EXPECT_EQ(3, rxPlayer.GetCurrentStance());
    EXPECT_EQ(12.5f, rxPlayer.GetIncapacitationTimeLeft());
    EXPECT_EQ(1, m_xNeighbours.m_iPlayerReactions);
    EXPECT_EQ(0, m_xNeighbours.m_iRegistered);   // no AI rescue for a player

    m_xNeighbours.m_uRagdollGuid = 5601;
    EXPECT_TRUE(rxPlayer.IsRagdoll());
    EXPECT_FALSE(Make(5602).IsRagdoll());
}

TEST_F(ZT_ServerEntity_ActorCompletionTest, TargetFocusPerkSetsThePlayerInfosSkill)
{
    using namespace tolva_testblueprints;
    Tolva_Blueprint& rxTable = Add(ZT_PlayerProfile_PlayerProgress::kuPerkTableType, ZT_PlayerProfile_PlayerProgress::kuPerkTable);
    // The perk is reached in two steps: the table's entry gives the perk's blueprint, and that one
    // holds the value 0.7 which has to arrive at the player info.
    Set(rxTable, Tolva_GetHashID("Perk02"), 0x7001u);
    Tolva_Blueprint& rxPerk = Add(ZT_PlayerProfile_PlayerProgress::kuPerkTableType, 0x7001u);
    Set(rxPerk, 0x245579EBu, 3);
    Set(rxPerk, 0x4B677DC1u, 0.7f);
    // The skill level is kept by the player info and not by the actor, so the object with guid 7
    // must exist, with its level set, before the perks are initialised.
    ZT_ServerEntity_PlayerInfo xInfo(7, false);
    xInfo.SetPlayerLevelSkill(0, 2);
    TestActor& rxPlayer = Make(5601);
    rxPlayer.MakePlayer(7);
    rxPlayer.InitialiseCharacterSkillTreePerks();
    ASSERT_EQ(1u, m_xNeighbours.m_axFocusPerks.size());
    // The receiver is the player info's guid 7 and not the actor's 5601.
    EXPECT_EQ(7u, m_xNeighbours.m_axFocusPerks[0].first);
    EXPECT_EQ(0.7f, m_xNeighbours.m_axFocusPerks[0].second);
}

// The default neighbours read the unique slots from the actor's own
// inventory: none without one, then the weapon slots it fills.
TEST_F(ZT_ServerEntity_ActorTest, UniqueSlotsComeFromTheActorsInventory)
{
    constexpr unsigned int kuRifle = 0xA4440001u, kuPistol = 0xA4440002u;
    // The rifle is given slot 0 and the pistol slot 2. The gap at slot 1 shows that the result is
    // a mask of slots and not a count of weapons.
    for (std::pair<unsigned int, int> const& xItem : {std::make_pair(kuRifle, 0), std::make_pair(kuPistol, 2)})
    {
        Tolva_Blueprint& rxItem = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, xItem.first);
        tolva_testblueprints::Set(rxItem, ZT_ItemTypeStore::kuPublishedHash, true);
        tolva_testblueprints::Set(rxItem, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_ACTIVE));
        tolva_testblueprints::Set(rxItem, ZT_ItemType::kuSlotHash, xItem.second);
        tolva_testblueprints::Set(rxItem, ZT_ItemType::kuComponentsHash, static_cast<int>(ZT_ITEMCOMPONENT_FIREARM));
    }
    // The item blueprints are in place before the store is set up, and the store before any
    // inventory is filled from it.
    ZT_ItemTypeStore::InitialiseStatic();
    ZT_Actor_Neighbours const xDefaults;
    TestActor& rxActor = Make(5501);
    EXPECT_EQ(0u, xDefaults.GetUniqueItemSlots(rxActor));
    ZT_Inventory_Interface& rxInventory = rxActor.GetInventory();
    rxInventory.CreateNew(rxActor, true, false);
    // The loadout given here fills no weapon slot, so the mask below comes from the given items
    // alone: the pistol sets 1 << 2 = 4, and the rifle then adds 1 << 0, which makes 5.
    rxInventory.InitialiseFromLoadout(0u, 1.0f, 1.0f, 0);
    rxInventory.GiveQuantity(kuPistol, 1);
    EXPECT_EQ(4u, xDefaults.GetUniqueItemSlots(rxActor));
    rxInventory.GiveQuantity(kuRifle, 1);
    EXPECT_EQ(5u, xDefaults.GetUniqueItemSlots(rxActor));
    // Taken down in the reverse order: the inventory goes first, while the store with its item
    // types is still there.
    rxInventory.Shutdown();
    ZT_ItemTypeStore::ShutdownStatic();
}
} // namespace zt_serverentity_actor_test
