/*
 * These tests build server trees from definitions registered by hash and check ids, states, saved
 * records, create-stream records, links and mesh lookup. A test first registers containers through
 * the fixture, then makes a ServerTree from the root hash, because the tree takes its parts from
 * the definitions present at that moment. The tree's m_xOwner stands in for the owning entity: it
 * tallies stored physics and overridden collections and logs link calls. Save tests write one tree
 * to a memory stream and read it into a second, fresh tree, so a value that matches must have come
 * through the bytes.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ServerContainerTestSupport.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEventContexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace tolva_server_container_instance_test
{
namespace S = tolva_container_test_support;
namespace SS = tolva_server_container_test_support;
namespace K = Tolva_ContainerClass;
namespace H = Tolva_ContainerStateHash;

// A state name that is neither on nor off. A leaf given this hash counts as on, which the second
// case of StatesSwitchPartsOnAndOff relies on.
inline constexpr unsigned int kuBroken = Tolva_GetHashID("broken");

// Adds a shared three-slot definition to the container fixture. BuildThreeSlots registers
// definitions and makes no instances, so a test can still change them before it builds a tree.
class ServerContainerInstanceTest : public S::ContainerFixture
{
protected:
    // Root 0x100: slot 1 collection 0x200 (mesh 0x201, mesh 0x202), slot 2 a
    // sound event (no server part), slot 3 health 0x300; every state turns
    // every child on.
    void BuildThreeSlots()
    {
        // Children are listed by hash, so the root can name 0x200, 0x250 and 0x300 before they are
        // registered. They have to exist by the time a ServerTree is built.
        Tolva_Container_Collection* const pxRoot = AddCollection(0x100u, {0x200u, 0x250u, 0x300u});
        AddState(*pxRoot, Tolva_GetHashID("open"), {0x200u, 0x250u, 0x300u});
        Tolva_Container_Collection* const pxInner = AddCollection(0x200u, {0x201u, 0x202u});
        AddState(*pxInner, Tolva_GetHashID("open"), {0x201u, 0x202u});
        AddMesh(0x201u);
        AddMesh(0x202u);
        // This keeps its place in the root's child list although it yields no server part. The
        // resulting null slot is what shows that ids count definition slots rather than live
        // parts.
        Add<Tolva_Container_SoundEvent>(K::kuSoundEvent, 0x250u);
        // Starts at 50 of 200, so a restored value such as 120 cannot be mistaken for the starting
        // one.
        AddHealth(0x300u, 50.0f, 200.0f);
    }
};

// Builds an input state whose input numbers follow the order of the list: Inputs({0xAA, 0xBB}) has
// a count of 2, with 0xAA at input 0 and 0xBB at input 1.
inline Tolva_Container_InputState Inputs(std::initializer_list<unsigned int> xHashes)
{
    Tolva_Container_InputState xState;
    xState.SetCount(static_cast<unsigned int>(xHashes.size()));
    unsigned int u = 0;
    for (unsigned int const uHash : xHashes)
        xState.SetHash(u++, uHash);
    return xState;
}

// Puts the low byte first: bytes 0x38 0x00 give 56, the mesh payload size expected below.
inline unsigned short ReadU16(unsigned char const* puc) { return static_cast<unsigned short>(puc[0] | (puc[1] << 8)); }
inline unsigned int ReadU32(unsigned char const* puc)
{
    // Copying the bytes avoids reading an integer through a pointer that may not be aligned for
    // it. The result is in the host's byte order.
    unsigned int u = 0;
    std::memcpy(&u, puc, 4);
    return u;
}

// A dynamic body at a position, awake and moving.
class Body
{
public:
    // Leaves m_pxBody null when creation fails. The velocities differ from zero so that a pose
    // read back later shows they were carried along: linear x is expected to be 1 again after
    // loading.
    explicit Body(Tolva_Vector_3 const& rxPosition)
    {
        m_pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
        if (m_pxBody)
        {
            m_pxBody->TeleportTo(rxPosition);
            m_pxBody->SetVelocities(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 2.0f, 0.0f));
        }
    }
    // The body belongs to this object and goes with its scope, so a test keeps it alive for as
    // long as it passes the pointer to StorePhysicsParam.
    ~Body() { Tolva_Physics_Object::Destroy(m_pxBody); }
    Tolva_Physics_Object* m_pxBody = nullptr;
};
} // namespace tolva_server_container_instance_test

using Tolva_ServerContainerInstanceTest = tolva_server_container_instance_test::ServerContainerInstanceTest;
namespace SCI = tolva_server_container_instance_test;
namespace SS = tolva_server_container_test_support;
namespace K = Tolva_ContainerClass;
namespace H = Tolva_ContainerStateHash;

// An id holds one byte per level, each being the slot number plus one. Under the root, 0x0102
// means slot 1 (collection 0x200) and then its slot 2 (mesh 0x202).
TEST_F(Tolva_ServerContainerInstanceTest, IdsCountEmptySlotsAndFindTheirParts)
{
    BuildThreeSlots();
    SS::ServerTree xTree(0x100u);
    Tolva_ServerContainerInstance_Collection* const pxRoot = xTree.Root();
    ASSERT_NE(pxRoot, nullptr);
    ASSERT_EQ(pxRoot->GetChildren().size(), 3u);
    // The sound event's slot stays in the list as null, so health keeps id 3. Closing the gap
    // would move it to 2 and break ids already saved or sent.
    EXPECT_EQ(pxRoot->GetChildren()[1], nullptr);
    EXPECT_EQ(pxRoot->GetChildren()[0]->GetUniqueID(), 1u);
    EXPECT_EQ(pxRoot->GetChildren()[2]->GetUniqueID(), 3u);
    EXPECT_EQ(pxRoot->FindFromUniqueID(3)->GetContainerHash(), 0x300u);
    EXPECT_EQ(pxRoot->FindFromUniqueID(2), nullptr);
    EXPECT_EQ(pxRoot->FindFromUniqueID(0x0102)->GetContainerHash(), 0x202u);
    // Zero bytes after the last slot are passed over: 0x01000000 names slot 1 and stops there,
    // reaching the same collection as plain 1.
    EXPECT_EQ(pxRoot->FindFromUniqueID(0x01000000)->GetContainerHash(), 0x200u);
    EXPECT_EQ(pxRoot->FindFromUniqueID(Tolva_ContainerUID::kuNone), nullptr);
    EXPECT_EQ(pxRoot->FindFromUniqueID_Mesh(0x0101)->GetContainerHash(), 0x201u);
    // Id 1 exists but is a collection, so the mesh lookup gives null rather than a part of the
    // wrong kind.
    EXPECT_EQ(pxRoot->FindFromUniqueID_Mesh(1), nullptr);
    EXPECT_EQ(pxRoot->FindFromUniqueID_Safe(0x0101, 0x201u, K::kuMesh)->GetUniqueID(), 0x0101u);
    // The id is right but the hash is not, since 0x0101 is mesh 0x201. This check stops an id from
    // being applied to a different part after a definition has changed.
    EXPECT_EQ(pxRoot->FindFromUniqueID_Safe(0x0101, 0x202u, K::kuMesh), nullptr);
    // Slot 2 of collection 1 is a mesh: the collection answers.
    EXPECT_EQ(pxRoot->FindFromUniqueID_CollectionOrParent(0x0102)->GetUniqueID(), 1u);
    EXPECT_EQ(pxRoot->FindFromUniqueID_CollectionOrParent(1)->GetUniqueID(), 1u);
    EXPECT_EQ(pxRoot->FindFromUniqueID_CollectionOrParent(0), pxRoot);
    EXPECT_EQ(pxRoot->FindFromHash(0x202u)->GetUniqueID(), 0x0102u);
    EXPECT_EQ(pxRoot->FindHealth(false)->GetUniqueID(), 3u);
    EXPECT_EQ(xTree.m_xProperties.uHealthParts, 1u);
    EXPECT_EQ(xTree.m_xProperties.uPerPartValues, 1u);
}

// Shows that a definition may grow at its end without upsetting older saves. Ids come from slots,
// so a fourth child gets id 4 and health stays at id 3. Inserting a child before health would
// shift that id.
TEST_F(Tolva_ServerContainerInstanceTest, AppendedChildrenKeepTheIdsSavedRecordsUse)
{
    BuildThreeSlots();
    Tolva_Chunk_Memory_Stream xSaved(256u);
    {
        // The inner scope ends this tree before the definition changes, leaving the saved bytes as
        // the one thing passed on to the second tree.
        SS::ServerTree xTree(0x100u);
        xTree.Root()->FindHealth(false)->SetHealth(120.0f);
        Tolva_ServerContainerInstance::WriteAllData(xSaved, xTree.m_pxRoot.get());
    }
    static_cast<Tolva_Container_Collection*>(Tolva_Container_System::FindContainer(0x100u))->GetChildren().push_back(0x201u);
    SS::ServerTree xTree(0x100u);
    ASSERT_EQ(xTree.Root()->GetChildren().size(), 4u);
    // The length given is the number of bytes written, not the 256 asked for at creation, so the
    // reader ends where the record data ends.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xSaved.GetBuffer()), xSaved.GetPosition());
    EXPECT_TRUE(Tolva_ServerContainerInstance::ReadAllData(xIn, xTree.m_pxRoot.get(), &xTree.m_xOwner));
    EXPECT_EQ(xTree.Root()->FindHealth(false)->GetHealth(), 120.0f);
    // Equal positions show that the reader consumed the whole save, terminator included, and did
    // not stop after the last record it could use.
    EXPECT_EQ(xIn.GetPosition(), xSaved.GetPosition());
}

// ChangeState returns whether something changed, and a collection hands the outcome down to its
// parts. The leaf cases come first and set the mesh directly, then the root drives the same mesh
// through the inner collection.
TEST_F(Tolva_ServerContainerInstanceTest, StatesSwitchPartsOnAndOff)
{
    BuildThreeSlots();
    SS::ServerTree xTree(0x100u);
    Tolva_ServerContainerInstance_Collection* const pxRoot = xTree.Root();
    Tolva_ServerContainerInstance* const pxMesh = pxRoot->FindFromUniqueID(0x0101);
    // A fresh tree has root inputs 0: its leaves have never been switched.
    EXPECT_FALSE(pxMesh->IsOff());

    // A leaf is on unless every input is "off" or 0.
    struct Case
    {
        Tolva_Container_InputState xState;
        bool bOff;
    };
    for (Case const& c : {Case{SCI::Inputs({H::kuOff, 0u}), true}, Case{SCI::Inputs({0u, SCI::kuBroken}), false},
                          Case{SCI::Inputs({0u}), true}, Case{SCI::Inputs({H::kuOn}), false}})
    {
        pxMesh->ChangeState(c.xState, nullptr);
        EXPECT_EQ(pxMesh->IsOff(), c.bOff);
    }

    // The last leaf case left the mesh on, so switching the root off is a real change and returns
    // true. The same call repeated below returns false.
    EXPECT_TRUE(pxRoot->ChangeState(SCI::Inputs({H::kuOff}), nullptr));
    EXPECT_TRUE(pxMesh->IsOff());
    EXPECT_TRUE(pxRoot->IsOff());
    // Addresses are compared, not values: a leaf that is off refers to the one shared off state
    // instead of holding its own copy.
    EXPECT_EQ(&pxMesh->GetInputState(), &Tolva_Container_InputState::s_xOffState);
    // Nothing moves: no change.
    EXPECT_FALSE(pxRoot->ChangeState(SCI::Inputs({H::kuOff}), nullptr));
    EXPECT_TRUE(pxRoot->ChangeState(SCI::Inputs({Tolva_GetHashID("open")}), nullptr));
    EXPECT_FALSE(pxMesh->IsOff());
    EXPECT_FALSE(pxRoot->FindFromUniqueID(3)->IsOff());
    // The masks describe the switched-on subtree.
    EXPECT_EQ(pxRoot->GetTraversalFlags().m_uKindMask, K::Bit(K::kuCollection) | K::Bit(K::kuMesh) | K::Bit(K::kuHealth));
}

// Input 0 ("open") turns on mesh 0x201 and input 1 ("lit") turns on mesh 0x202. With one input
// made sticky, ForceOff can be seen to clear the other alone.
TEST_F(Tolva_ServerContainerInstanceTest, ForcingOffKeepsStickyInputsAndHappensOnce)
{
    Tolva_Container_Collection* const pxRoot = AddCollection(0x100u, {0x201u, 0x202u});
    pxRoot->GetStateMachine().SetNumInputs(2);
    Tolva_ContainerState xOpen(Tolva_GetHashID("open"));
    xOpen.GetChildEntries() = {{0x201u, H::kuOn, 0}};
    Tolva_ContainerState xLit(Tolva_GetHashID("lit"));
    xLit.GetChildEntries() = {{0x202u, H::kuOn, 0}};
    pxRoot->GetStateMachine().GetStates() = {xOpen, xLit};
    AddMesh(0x201u);
    AddMesh(0x202u);
    SS::ServerTree xTree(0x100u);
    Tolva_ServerContainerInstance_Collection* const pxCollection = xTree.Root();
    pxCollection->ChangeState(SCI::Inputs({Tolva_GetHashID("open"), Tolva_GetHashID("lit")}), nullptr);
    // Bit 0 marks input 0 as overridden. It is set through the reference without another
    // ChangeState, so both meshes are still on when ForceOff runs.
    pxCollection->GetInputStateWithOverride().m_uOverrideFlags = 0x1u;

    EXPECT_TRUE(pxCollection->ForceOff());
    // The sticky "open" survives and input 1 becomes off. Mesh 1 therefore stays on while mesh 2
    // goes off, and a second ForceOff finds nothing left to change.
    EXPECT_EQ(pxCollection->GetInputState(), SCI::Inputs({Tolva_GetHashID("open"), H::kuOff}));
    EXPECT_FALSE(pxCollection->FindFromUniqueID(1)->IsOff());
    EXPECT_TRUE(pxCollection->FindFromUniqueID(2)->IsOff());
    EXPECT_FALSE(pxCollection->ForceOff());

    Tolva_ServerContainerInstance* const pxMesh = pxCollection->FindFromUniqueID(1);
    // The sticky input protects the mesh from the collection's ForceOff, not from a call on the
    // mesh itself.
    EXPECT_TRUE(pxMesh->ForceOff());
    EXPECT_TRUE(pxMesh->IsOff());
    Tolva_Container_Create_Stream xStream;
    pxCollection->FillForcedOffInstanceParam(xStream);
    EXPECT_EQ(xStream.GetRecordCount(), 2u);
}

// Covers the limits of the percentage and of damage. A maximum of 0 reads as 100 percent, 50 of
// 200 gives 25, and results are held within 0 to 100, so 300 of 200 gives 100 and -5 gives 0.
TEST_F(Tolva_ServerContainerInstanceTest, HealthPercentAndDamage)
{
    struct Case
    {
        float fInitial;
        float fMax;
        float fPercent;
    };
    for (Case const& c : {Case{50.0f, 0.0f, 100.0f}, Case{50.0f, 200.0f, 25.0f}, Case{200.0f, 200.0f, 100.0f}, Case{300.0f, 200.0f, 100.0f},
                          Case{-5.0f, 200.0f, 0.0f}})
    {
        // The same hash 0x300 is registered anew for each case, so the previous definition is
        // cleared first. The previous tree has already gone at the end of its loop pass.
        Tolva_Container_System::Reset();
        AddHealth(0x300u, c.fInitial, c.fMax);
        SS::ServerTree xTree(0x300u);
        // Here the health part is itself the root of the tree, so it is taken from m_pxRoot and
        // not through Root(), which gives a collection.
        auto* const pxHealth = static_cast<Tolva_ServerContainerInstance_Health*>(xTree.m_pxRoot.get());
        ASSERT_NE(pxHealth, nullptr);
        EXPECT_EQ(pxHealth->GetHealthPercent(), c.fPercent) << c.fInitial << " of " << c.fMax;
    }
    Tolva_Container_System::Reset();
    AddHealth(0x300u, 10.0f, 100.0f);
    SS::ServerTree xTree(0x300u);
    auto* const pxHealth = static_cast<Tolva_ServerContainerInstance_Health*>(xTree.m_pxRoot.get());
    // 10 minus 25 stops at 0 and returns true because the health changed. The next hit finds 0
    // already there and returns false.
    EXPECT_TRUE(pxHealth->ApplyDamage(25.0f));
    EXPECT_EQ(pxHealth->GetHealth(), 0.0f);
    EXPECT_FALSE(pxHealth->ApplyDamage(5.0f));
    // Damage that is not a finite number is turned down and leaves the health as it was. A NaN let
    // into the sum would stay in the stored health from then on.
    EXPECT_FALSE(pxHealth->ApplyDamage(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(pxHealth->ApplyDamage(-std::numeric_limits<float>::infinity()));
    EXPECT_EQ(pxHealth->GetHealth(), 0.0f);
    // Negative damage heals, up to the maximum: 0 plus 500 is held at 100.
    EXPECT_TRUE(pxHealth->ApplyDamage(-500.0f));
    EXPECT_EQ(pxHealth->GetHealth(), 100.0f);
}

// Pins the saved layout byte by byte, then loads it into a fresh tree. A change to a payload's
// size or order shows up in the offsets here before it shows up as lost data.
TEST_F(Tolva_ServerContainerInstanceTest, SaveRecordsHaveTheirSizesAndRoundTrip)
{
    Tolva_Container_Collection* const pxRoot = AddCollection(0x100u, {0x201u, 0x300u, 0x400u, 0x500u});
    pxRoot->GetStateMachine().SetNumInputs(2);
    AddMesh(0x201u, 0x8000u | Tolva_Container_Mesh::kuFlagStartFromParam);
    AddHealth(0x300u, 100.0f, 100.0f);
    Add<Tolva_Container_TwoBodyConstraint>(K::kuTwoBodyConstraint, 0x400u)->m_xParam.m_fStrength = 7.0f;
    Add<Tolva_Container_OneBodyConstraint>(K::kuOneBodyConstraint, 0x500u);

    Tolva_Chunk_Memory_Stream xSaved(512u);
    {
        SS::ServerTree xTree(0x100u);
        // Four parts carry a value of their own: the mesh flagged kuFlagStartFromParam, the health
        // part and the two constraints. The plain meshes of the first test added none, which is
        // why the count there was 1.
        EXPECT_EQ(xTree.m_xProperties.uPerPartValues, 4u);
        EXPECT_EQ(xTree.m_xInterface.GetNumConstraints(), 2u);
        Tolva_ServerContainerInstance_Collection* const pxCollection = xTree.Root();
        Tolva_Container_InputStateWithOverride xOverride;
        xOverride.m_xState = SCI::Inputs({0xAAu, 0xBBu});
        xOverride.m_uOverrideFlags = 0x3u;
        pxCollection->SetInputStateOverride(xOverride);
        SCI::Body xBody(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
        ASSERT_NE(xBody.m_pxBody, nullptr);
        auto* const pxMesh = static_cast<Tolva_ServerContainerInstance_Mesh*>(pxCollection->FindFromUniqueID(1));
        EXPECT_TRUE(pxMesh->StorePhysicsParam(xBody.m_pxBody));
        // Storing the same body again with nothing changed in between returns false.
        EXPECT_FALSE(pxMesh->StorePhysicsParam(xBody.m_pxBody));
        pxMesh->SetAnimationTime(2.5f);
        static_cast<Tolva_ServerContainerInstance_Health*>(pxCollection->FindFromUniqueID(2))->SetHealth(40.0f);
        auto* const pxTwoBody = static_cast<Tolva_ServerContainerInstance_TwoBodyConstraint*>(pxCollection->FindFromUniqueID(3));
        // A constraint's health starts at the strength in its definition, here 7.
        EXPECT_EQ(pxTwoBody->GetConstraintHealth(), 7.0f);
        pxTwoBody->SetRelativePosOri({Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Quat()}, {Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Quat()});
        Tolva_ServerContainerInstance::WriteAllData(xSaved, xTree.m_pxRoot.get());
    }

    // marker; mesh (16 + 56); health (16 + 4); two-body (16 + 64);
    // one-body (16 + 4); collection (16 + 20); terminator.
    unsigned char const* const puc = xSaved.GetBuffer();
    // The total is 236 bytes. Each record is a 16-byte header (size, version, id, hash, kind)
    // followed by its payload, and the size field counts the payload alone: 56 for the mesh,
    // although its record takes 72 bytes.
    ASSERT_EQ(xSaved.GetPosition(), 4u + 72u + 20u + 80u + 20u + 36u + 4u);
    EXPECT_EQ(SCI::ReadU32(puc), 1u);
    EXPECT_EQ(SCI::ReadU16(puc + 4), 56u);
    EXPECT_EQ(SCI::ReadU16(puc + 6), 3u);
    EXPECT_EQ(SCI::ReadU32(puc + 8), 1u);
    EXPECT_EQ(SCI::ReadU32(puc + 12), 0x201u);
    EXPECT_EQ(SCI::ReadU32(puc + 16), K::kuMesh);
    // The root's own record starts at byte 196, after those of its children. Its payload opens
    // with the input count, 2, and then the override flags, 0x3.
    unsigned char const* const pucCollection = puc + 4 + 72 + 20 + 80 + 20;
    EXPECT_EQ(SCI::ReadU16(pucCollection), 20u);
    EXPECT_EQ(SCI::ReadU16(pucCollection + 2), 2u);
    EXPECT_EQ(SCI::ReadU32(pucCollection + 16), 2u);
    EXPECT_EQ(SCI::ReadU32(pucCollection + 20), 0x3u);
    EXPECT_EQ(SCI::ReadU32(puc + xSaved.GetPosition() - 4), 0xFFFFFFFFu);

    SS::ServerTree xTree(0x100u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(puc), xSaved.GetPosition());
    ASSERT_TRUE(Tolva_ServerContainerInstance::ReadAllData(xIn, xTree.m_pxRoot.get(), &xTree.m_xOwner));
    Tolva_ServerContainerInstance_Collection* const pxCollection = xTree.Root();
    auto* const pxMesh = static_cast<Tolva_ServerContainerInstance_Mesh*>(pxCollection->FindFromUniqueID(1));
    ASSERT_NE(pxMesh->GetStoredPhysicsData(), nullptr);
    EXPECT_EQ(pxMesh->GetStoredPhysicsData()->xPosition.y, 2.0f);
    EXPECT_EQ(pxMesh->GetStoredPhysicsData()->xLinearVelocity.x, 1.0f);
    EXPECT_EQ(pxMesh->GetAnimationTime(), 2.5f);
    EXPECT_EQ(static_cast<Tolva_ServerContainerInstance_Health*>(pxCollection->FindFromUniqueID(2))->GetHealth(), 40.0f);
    Tolva_Container_PosOrient xA, xB;
    EXPECT_TRUE(static_cast<Tolva_ServerContainerInstance_TwoBodyConstraint*>(pxCollection->FindFromUniqueID(3))->GetRelativePosOri(xA, xB));
    EXPECT_EQ(xB.xPosition.y, 1.0f);
    // Loaded overrides are armed.
    EXPECT_EQ(pxCollection->GetInputStateWithOverride().m_uOverrideFlags, 0x80000003u);
    EXPECT_EQ(pxCollection->GetInputState(), SCI::Inputs({0xAAu, 0xBBu}));
    // ReadAllData is given the owner as well as the root, and the owner's tallies show one stored
    // pose and one overridden collection after loading.
    EXPECT_EQ(xTree.m_xOwner.GetNumStoredPhysics(), 1u);
    EXPECT_EQ(xTree.m_xOwner.GetNumOverriddenCollections(), 1u);

    // Everything skips the same way without a tree; a cut stream says so.
    Tolva_Chunk_Memory_Stream xSkip(static_cast<void const*>(puc), xSaved.GetPosition());
    EXPECT_TRUE(Tolva_ServerContainerInstance::SkipAllData(xSkip));
    EXPECT_EQ(xSkip.GetPosition(), xSaved.GetPosition());
    // The marker takes 4 bytes and the mesh record 72, so a cut at 60 falls inside the first
    // payload and the read has to report failure.
    Tolva_Chunk_Memory_Stream xCut(static_cast<void const*>(puc), 60u);
    EXPECT_FALSE(Tolva_ServerContainerInstance::ReadAllData(xCut, xTree.m_pxRoot.get(), &xTree.m_xOwner));
}

// A record is applied when its id, hash, kind and version suit the live part, and is otherwise
// stepped over by its size field. The good record placed last proves that the reader was still in
// step after the ones before it.
TEST_F(Tolva_ServerContainerInstanceTest, RecordsOfOtherVersionsOrPartsAreSkippedBySize)
{
    AddCollection(0x100u, {0x300u, 0x301u});
    AddHealth(0x300u, 100.0f, 100.0f);
    AddHealth(0x301u, 100.0f, 100.0f);
    SS::ServerTree xTree(0x100u);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << 1;
    // A newer health record with more in it, a record whose kind changed, a
    // record of a part that is gone, then a health record that applies.
    xOut << static_cast<unsigned short>(8) << static_cast<unsigned short>(1) << 1u << 0x300u << K::kuHealth << 5.0f << 6.0f;
    xOut << static_cast<unsigned short>(4) << static_cast<unsigned short>(0) << 2u << 0x301u << K::kuMesh << 7.0f;
    xOut << static_cast<unsigned short>(4) << static_cast<unsigned short>(0) << 9u << 0x309u << K::kuHealth << 8.0f;
    // A version-0 record shorter than its field reads nothing past itself.
    xOut << static_cast<unsigned short>(2) << static_cast<unsigned short>(0) << 2u << 0x301u << K::kuHealth << static_cast<unsigned short>(0);
    xOut << static_cast<unsigned short>(4) << static_cast<unsigned short>(0) << 2u << 0x301u << K::kuHealth << 30.0f;
    xOut << -1;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    EXPECT_TRUE(Tolva_ServerContainerInstance::ReadAllData(xIn, xTree.m_pxRoot.get(), &xTree.m_xOwner));
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_EQ(static_cast<Tolva_ServerContainerInstance_Health*>(xTree.Root()->FindFromUniqueID(1))->GetHealth(), 100.0f);
    EXPECT_EQ(static_cast<Tolva_ServerContainerInstance_Health*>(xTree.Root()->FindFromUniqueID(2))->GetHealth(), 30.0f);

    // A payload size past the end ends the reading.
    Tolva_Chunk_Memory_Stream xBad(64u);
    // Claims 400 payload bytes where 8 remain, counting the terminator, so there is no next record
    // to step to.
    xBad << 1 << static_cast<unsigned short>(400) << static_cast<unsigned short>(0) << 1u << 0x300u << K::kuHealth << 5.0f << -1;
    Tolva_Chunk_Memory_Stream xBadIn(static_cast<void const*>(xBad.GetBuffer()), xBad.GetPosition());
    EXPECT_FALSE(Tolva_ServerContainerInstance::ReadAllData(xBadIn, xTree.m_pxRoot.get(), &xTree.m_xOwner));
    // Marker 0: nothing more.
    Tolva_Chunk_Memory_Stream xNone(16u);
    xNone << 0 << 1234;
    Tolva_Chunk_Memory_Stream xNoneIn(static_cast<void const*>(xNone.GetBuffer()), xNone.GetPosition());
    EXPECT_TRUE(Tolva_ServerContainerInstance::ReadAllData(xNoneIn, xTree.m_pxRoot.get(), &xTree.m_xOwner));
    // Reading stops after the 4-byte marker, which leaves 1234 for whatever comes next in the
    // stream.
    EXPECT_EQ(xNoneIn.GetPosition(), 4u);
}

// A create stream carries differences from the definition, so an untouched tree adds no records.
// The steps share one stream, and ResetRecordCount zeroes the count but not the position, so later
// records follow the earlier bytes.
TEST_F(Tolva_ServerContainerInstanceTest, CreateStreamFillsWriteWhatDiffersFromTheDefinition)
{
    Tolva_Container_Collection* const pxRoot = AddCollection(0x100u, {0x201u, 0x300u, 0x400u});
    pxRoot->GetStateMachine().SetNumInputs(3);
    AddMesh(0x201u, 0x8000u | Tolva_Container_Mesh::kuFlagStartFromParam);
    AddHealth(0x300u, 100.0f, 100.0f);
    Add<Tolva_Container_OneBodyConstraint>(K::kuOneBodyConstraint, 0x400u);
    SS::ServerTree xTree(0x100u);
    Tolva_ServerContainerInstance_Collection* const pxCollection = xTree.Root();

    Tolva_Container_Create_Stream xStream;
    pxCollection->FillFloatParam(xStream);
    pxCollection->FillPhysicsParam(xStream);
    pxCollection->FillOverrideStates(xStream);
    EXPECT_EQ(xStream.GetRecordCount(), 0u);

    static_cast<Tolva_ServerContainerInstance_Mesh*>(pxCollection->FindFromUniqueID(1))->SetAnimationTime(1.5f);
    static_cast<Tolva_ServerContainerInstance_Health*>(pxCollection->FindFromUniqueID(2))->SetHealth(60.0f);
    static_cast<Tolva_ServerContainerInstance_BaseConstraint*>(pxCollection->FindFromUniqueID(3))->SetConstraintHealth(-1.0f);
    pxCollection->FillFloatParam(xStream);
    EXPECT_EQ(xStream.GetRecordCount(), 3u);
    // Three float records of 8 bytes each. The override record therefore starts at byte 24, which
    // is where the reader below begins.
    EXPECT_EQ(xStream.GetPosition(), 24u);

    xStream.ResetRecordCount();
    Tolva_Container_InputStateWithOverride xOverride;
    xOverride.m_xState = SCI::Inputs({0xAAu, 0xBBu, 0xCCu});
    // Bits 0 and 18 are set. Bit 0 covers input 0 and bit 18 covers input 2 (16 + 2), so 0xAA and
    // 0xCC are written while input 1, which has no bit, goes out as 0.
    xOverride.m_uOverrideFlags = 0x00040001u;
    pxCollection->SetInputStateOverride(xOverride);
    pxCollection->FillOverrideStates(xStream);
    ASSERT_EQ(xStream.GetRecordCount(), 1u);
    Tolva_Container_Create_Stream xIn(xStream.GetBuffer() + 24, 40u);
    Tolva_Message_Container_OverrideState xRecord;
    xIn >> xRecord;
    EXPECT_TRUE(xIn.IsOk());
    EXPECT_EQ(xRecord.uUniqueID, 0u);
    EXPECT_EQ(xRecord.uOverrideFlags, 0x00040001u);
    EXPECT_EQ(xRecord.auStateHashes[0], 0xAAu);
    EXPECT_EQ(xRecord.auStateHashes[1], 0u);
    EXPECT_EQ(xRecord.auStateHashes[2], 0xCCu);
    // The window holds a single record, so a second read must fail and turn IsOk false.
    xIn >> xRecord;
    EXPECT_FALSE(xIn.IsOk());

    // Physics records of parts that are off are left out.
    SCI::Body xBody(Tolva_Vector_3(4.0f, 5.0f, 6.0f));
    // The pose is stored through the collection, yet one record results: the mesh takes it, while
    // the health part and the constraint add nothing.
    pxCollection->StorePhysicsParam(xBody.m_pxBody);
    xStream.ResetRecordCount();
    pxCollection->FillPhysicsParam(xStream);
    EXPECT_EQ(xStream.GetRecordCount(), 1u);
    // The override flags are cleared first so that no input is held back when all three are
    // switched off.
    pxCollection->GetInputStateWithOverride().m_uOverrideFlags = 0;
    pxCollection->ChangeState(SCI::Inputs({H::kuOff, H::kuOff, H::kuOff}), nullptr);
    xStream.ResetRecordCount();
    pxCollection->FillPhysicsParam(xStream);
    EXPECT_EQ(xStream.GetRecordCount(), 0u);
}

// A record that does not fit is dropped whole, leaving the count and position as they were.
// Physics records take 32 bytes, and kuMaxSize is a multiple of that, so the stream fills exactly.
TEST_F(Tolva_ServerContainerInstanceTest, TheCreateStreamRefusesRecordsPastItsEnd)
{
    Tolva_Container_Create_Stream xStream;
    unsigned int uWritten = 0;
    // The bound of 1000 ends the loop even if a refusal is never reported. uWritten also counts
    // the refused attempt, so the checks use the stream's own count.
    while (!xStream.WasRefused() && uWritten < 1000)
    {
        xStream << Tolva_Container_PhysicsParam{};
        ++uWritten;
    }
    EXPECT_EQ(xStream.GetRecordCount(), Tolva_Container_Create_Stream::kuMaxSize / 32);
    EXPECT_EQ(xStream.GetPosition(), Tolva_Container_Create_Stream::kuMaxSize);
    xStream << Tolva_Container_ForcedOffInstanceParam{7u};
    EXPECT_EQ(xStream.GetPosition(), Tolva_Container_Create_Stream::kuMaxSize);
}

// With room for 12 poses and 15 parts, two passes decide who is left out. The first writer takes
// poses stored on frame 20 and the second fills the remaining space with older ones, in part
// order.
TEST_F(Tolva_ServerContainerInstanceTest, PosesGoNewestFirstThroughTheWriter)
{
    std::vector<unsigned int> xChildren;
    for (unsigned int u = 0; u < 15; ++u)
    {
        AddMesh(0x201u + u);
        xChildren.push_back(0x201u + u);
    }
    Tolva_Container_Collection* const pxRoot = AddCollection(0x100u, {});
    pxRoot->GetChildren() = xChildren;
    SS::ServerTree xTree(0x100u);
    SCI::Body xBody(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    for (unsigned int u = 0; u < 15; ++u)
    {
        // Parts 3, 7, 11 and 15 were stored on the latest frame.
        Tolva_TimersTestAccess::SetFrameNumber(u % 4 == 2 ? 20u : 10u);
        xTree.Root()->FindFromUniqueID(u + 1)->StorePhysicsParam(xBody.m_pxBody);
    }
    Tolva_Container_PhysicsParam axOut[12];
    Tolva_Container_PhysicsParamWriter xNewest(axOut, 12, 20u, true, false);
    xTree.Root()->FillPhysicsParam(xNewest);
    // GetCapacity gives the room still left. After four new poses it is 8, so the second writer
    // starts at entry 4 with 8 places, and parts 12, 13 and 14 find none.
    Tolva_Container_PhysicsParamWriter xRest(axOut + (12 - xNewest.GetCapacity()), xNewest.GetCapacity(), 20u, false, true);
    xTree.Root()->FillPhysicsParam(xRest);
    EXPECT_TRUE(xRest.IsFull());
    unsigned int const auExpected[12] = {3, 7, 11, 15, 1, 2, 4, 5, 6, 8, 9, 10};
    for (unsigned int u = 0; u < 12; ++u)
        EXPECT_EQ(axOut[u].uUniqueID, auExpected[u]) << u;
}

// Follows link blocking through switching, recalculation, an inactive owner and destruction. The
// order of the logged calls matters as well as their number.
TEST_F(Tolva_ServerContainerInstanceTest, LinksAreBlockedWhilePartsAreOn)
{
    AddCollection(0x100u, {0x190u, 0x201u});
    Tolva_Container_WaypointBlocker* const pxBlocker = Add<Tolva_Container_WaypointBlocker>(K::kuWaypointBlocker, 0x190u);
    pxBlocker->m_uBlockerFlags = Tolva_Container_WaypointBlocker::kuFlagBlockForAll;
    AddMesh(0x201u, 0x8000u | Tolva_Container_Mesh::kuFlagBlockLinksAtRuntime);
    SS::ServerTree xTree(0x100u);
    Tolva_ServerContainerInstance_Collection* const pxRoot = xTree.Root();
    Tolva_ServerContainerInstance* const pxBlock = pxRoot->FindFromUniqueID(1);
    Tolva_ServerContainerInstance* const pxMesh = pxRoot->FindFromUniqueID(2);
    // A blocker is off before the first state change, unlike a fresh mesh, which does not count as
    // off until it is switched.
    EXPECT_TRUE(pxBlock->IsOff());

    pxRoot->ChangeState(SCI::Inputs({H::kuOn}), nullptr);
    ASSERT_EQ(xTree.m_xOwner.m_xLinkCalls.size(), 2u);
    EXPECT_TRUE(xTree.m_xOwner.m_xLinkCalls[0].bBlock);
    EXPECT_EQ(xTree.m_xOwner.m_xLinkCalls[0].uUniqueID, 1u);
    EXPECT_EQ(pxMesh->GetFlags() & Tolva_ServerContainerInstance::kuFlagLinksBlocked, Tolva_ServerContainerInstance::kuFlagLinksBlocked);

    // Recalculation happens once, unblocking what was blocked first.
    xTree.m_xOwner.m_xLinkCalls.clear();
    // The first call unblocks, recalculates and blocks again, giving three log entries. The second
    // adds none because the recalculation is already done.
    pxMesh->BlockLinkAtRuntime(true);
    pxMesh->BlockLinkAtRuntime(true);
    ASSERT_EQ(xTree.m_xOwner.m_xLinkCalls.size(), 3u);
    EXPECT_FALSE(xTree.m_xOwner.m_xLinkCalls[0].bBlock);
    EXPECT_TRUE(xTree.m_xOwner.m_xLinkCalls[1].bCalculate);
    EXPECT_TRUE(xTree.m_xOwner.m_xLinkCalls[2].bBlock);
    // The blocker already holds its links, so asking again without recalculation logs nothing.
    pxBlock->BlockLinkAtRuntime(false);
    EXPECT_EQ(xTree.m_xOwner.m_xLinkCalls.size(), 3u);

    xTree.m_xOwner.m_xLinkCalls.clear();
    pxRoot->ChangeState(SCI::Inputs({H::kuOff}), nullptr);
    EXPECT_EQ(xTree.m_xOwner.m_xLinkCalls.size(), 2u);
    // An inactive owner blocks nothing.
    xTree.m_xOwner.m_bActive = false;
    xTree.m_xOwner.m_xLinkCalls.clear();
    pxRoot->ChangeState(SCI::Inputs({H::kuOn}), nullptr);
    EXPECT_TRUE(xTree.m_xOwner.m_xLinkCalls.empty());
    // Parts unblock as they go.
    xTree.m_xOwner.m_bActive = true;
    // The parts were switched on while the owner was inactive and so hold no blocks. They have to
    // go off and on again under an active owner before destruction has something to release.
    pxRoot->ChangeState(SCI::Inputs({H::kuOff}), nullptr);
    pxRoot->ChangeState(SCI::Inputs({H::kuOn}), nullptr);
    xTree.m_xOwner.m_xLinkCalls.clear();
    // The root goes while its owner still exists, since the parts call the owner on their way out
    // to unblock their links.
    xTree.m_pxRoot.reset();
    EXPECT_EQ(xTree.m_xOwner.m_xLinkCalls.size(), 2u);
}

// An attachment is replaced by the part it leads to, through more than one step: 0x400 to 0x401 to
// health 0x300. A chain that leads back to a container still being built ends in a null slot, and
// the rest of the tree stands.
TEST_F(Tolva_ServerContainerInstanceTest, PartsHoldingThemselvesStopAndAttachmentsAreFollowed)
{
    AddCollection(0x100u, {0x400u, 0x201u});
    Add<Tolva_Container_Attachment>(K::kuAttachment, 0x400u)->SetChildHash(0x401u);
    Add<Tolva_Container_Attachment>(K::kuAttachment, 0x401u)->SetChildHash(0x300u);
    AddHealth(0x300u);
    // 0x201 holds an attachment that carries the root again.
    Add<Tolva_Container_Attachment>(K::kuAttachment, 0x201u)->SetChildHash(0x100u);
    SS::ServerTree xTree(0x100u);
    ASSERT_NE(xTree.Root(), nullptr);
    ASSERT_NE(xTree.Root()->GetChildren()[0], nullptr);
    EXPECT_EQ(xTree.Root()->GetChildren()[0]->GetClassification(), K::kuHealth);
    EXPECT_EQ(xTree.Root()->GetChildren()[1], nullptr);

    Add<Tolva_Container_Attachment>(K::kuAttachment, 0x500u)->SetChildHash(0x500u);
    // An attachment to itself has nothing else to build, so the whole result is null.
    EXPECT_EQ(Tolva_Container_System::CreateServerInstance(0x500u, nullptr, nullptr), nullptr);
}

// FindMesh is a functor that keeps its best candidate during Traverse. Nothing has been switched
// yet, so the fresh meshes all count as on.
TEST_F(Tolva_ServerContainerInstanceTest, CarriersTakeTheShallowestSwitchedOnMesh)
{
    using M = Tolva_Container_Mesh;
    // Root: collection 0x200 (mesh 0x201), mesh 0x202 dynamic, mesh 0x203
    // dynamic with its own block, mesh 0x204 plain.
    AddCollection(0x100u, {0x200u, 0x202u, 0x203u, 0x204u});
    AddCollection(0x200u, {0x201u});
    AddMesh(0x201u);
    AddMesh(0x202u, M::kuFlagDynamic);
    AddMesh(0x203u, M::kuFlagDynamic | M::kuFlagOwnPhysicsBlock);
    AddMesh(0x204u, 0u);
    SS::ServerTree xTree(0x100u);
    Tolva_Container_ServerFunctor_FindMesh xFind;
    xTree.m_pxRoot->Traverse(xFind, Tolva_Container_ServerFunctor_FindMesh::GetMeshFlags());
    ASSERT_NE(xFind.GetBest(), nullptr);
    // 0x203 (own block) does not replace 0x202, nor does the plain 0x204.
    EXPECT_EQ(xFind.GetBest()->GetContainerHash(), 0x202u);
    // Depth 1 is a direct child of the root. Mesh 0x201 lies at depth 2, inside collection 0x200,
    // and loses to the shallower 0x202.
    EXPECT_EQ(xFind.GetBestDepth(), 1u);

    xTree.Root()->FindFromUniqueID(2)->ForceOff();
    Tolva_Container_ServerFunctor_FindMesh xAgain;
    xTree.m_pxRoot->Traverse(xAgain, Tolva_Container_ServerFunctor_FindMesh::GetMeshFlags());
    // With 0x202 off, the dynamic mesh with its own block is taken after all. A new functor is
    // used so that the earlier best does not carry over.
    EXPECT_EQ(xAgain.GetBest()->GetContainerHash(), 0x203u);

    Tolva_EventContext_ServerContainerInstance_Collection const xContext(static_cast<Tolva_ServerContainerInstance_Collection*>(
        xTree.Root()->FindFromUniqueID(1)));
    EXPECT_EQ(xContext.FindInstanceFromHash(0x201u)->GetUniqueID(), 0x0101u);
    EXPECT_EQ(xContext.FindInstanceFromHash(0x202u), nullptr);
    // Ids given to this context are relative to its collection: 1 is the first slot of 0x200, the
    // mesh known as 0x0101 from the root. Hash lookup is confined in the same way, so 0x202 is not
    // found.
    EXPECT_EQ(xContext.FindInstanceFromUniqueID(1)->GetContainerHash(), 0x201u);
    // Duplicate hands ownership of the copy to the caller, hence the unique_ptr.
    std::unique_ptr<Tolva_EventContext> const pxCopy(xContext.Duplicate());
    EXPECT_EQ(pxCopy->GetClassHash(), Tolva_EventContext_ServerContainerInstance_Collection::kuClassHash);
    EXPECT_EQ(Tolva_EventContext_ContainerCollection(0x200u).GetTolvaContainerCollection()->GetContainerHash(), 0x200u);
    // The hash is registered but belongs to a mesh, so the context gives null instead of a wrongly
    // cast collection.
    EXPECT_EQ(Tolva_EventContext_ContainerCollection(0x201u).GetTolvaContainerCollection(), nullptr);
}
