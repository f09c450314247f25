/*
 * Runs the deciding half of an animal: its actor body, health, brain, saved record and the updates
 * its client half follows. Construction enters the animal in a registry and in the threaded update
 * list, and destruction takes it out of both and out of a shared bounding-volume tree. The
 * threaded update caches a box widened by the brain's flee radius, and GetBVH builds or refits the
 * tree from those cached boxes. The client half also feeds back: the alert state it has reached
 * scales the speed the brain asks for and is written to the record. Death tells the client,
 * destroys the brain and changes what the body collides with.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ServerEntity_Animal.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ClientEntity_Animal.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_Message_Animal_ClientUpdate.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Animal.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace ZT_ServerEntity_Animal_Local
{
namespace
{
constexpr unsigned int kuListRoom = 32;
constexpr unsigned int kuResultsPerBlock = 32;

// Built on first use, so it does not depend on the order in which the statics of different files
// are constructed.
Tolva_DynamicBVH<ZT_ServerEntity_Animal>& Tree()
{
    static Tolva_DynamicBVH<ZT_ServerEntity_Animal> s_xAnimalBVH;
    return s_xAnimalBVH;
}

Tolva_ResizingMempool& ResultsPool()
{
    static Tolva_ResizingMempool s_xAnimalResultsPool(kuResultsPerBlock, sizeof(ZT_ServerEntity_Animal::BVHResultsNode), true);
    return s_xAnimalResultsPool;
}

// Both the direct and the threaded update get their message here, so id, size and class agree with
// the fields registered for that pair. Callers must allow for a null message and for null data.
Tolva_Message* NewUpdate()
{
    return Tolva_Network::CreateMessage(Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID, sizeof(ZT_Message_Animal_ClientUpdate),
                                        ZT_ServerEntity_Animal::kusClassID, nullptr);
}
} // namespace
} // namespace ZT_ServerEntity_Animal_Local

// The node size is also the pool's element size: at the limit of 24 bytes, a block of 32 nodes
// holds 768 bytes.
static_assert(sizeof(ZT_ServerEntity_Animal::BVHResultsNode) <= 24);

// -- Brain interface ------------------------------------------------------------

ZT_Animal_BrainInterface::ZT_Animal_BrainInterface(ZT_ServerEntity_Animal& rxAnimal)
    : Tolva_PhysicalObject_BrainInterface(rxAnimal), m_rxAnimal(rxAnimal)
{
}

// Only wandering and fleeing change the speed. Any other value gives 1, so a caller need not check
// the state's range first.
float ZT_Animal_BrainInterface::SpeedScale(int iAlertState)
{
    if (iAlertState == ZT_Brain_Animal::ANIMAL_WANDERING)
        return kfWanderSpeedScale;
    if (iAlertState == ZT_Brain_Animal::ANIMAL_FLEEING)
        return kfFleeSpeedScale;
    return 1.0f;
}

// The scale follows the state the client half has entered, not the brain's own, so the speed
// changes together with the animation shown. Without a client half the brain's velocity passes
// unscaled; the angular part is never scaled here.
void ZT_Animal_BrainInterface::SetVelocity(Tolva_Vector_3 const& xLinear, Tolva_Vector_3 const& xAngular)
{
    ZT_ClientEntity_Animal const* const pxClient = ZT_ClientEntity_Animal::Find(m_rxAnimal.GetGuid());
    float const fScale = pxClient ? SpeedScale(pxClient->GetAnimalAlertState()) : 1.0f;
    Tolva_PhysicalObject_BrainInterface::SetVelocity(xLinear * fScale, xAngular);
}

bool ZT_Animal_BrainInterface::GetAnimLinearVelocity(Tolva_Vector_3& rxOut) const
{
    ZT_ClientEntity_Animal const* const pxClient = ZT_ClientEntity_Animal::Find(m_rxAnimal.GetGuid());
    if (!pxClient)
        return false;
    // Written before the animation is checked: a client half without an animation gives false with
    // this axis left in rxOut, while no client half at all leaves rxOut untouched.
    rxOut = pxClient->GetCurrentOrientation().GetColumn(2);
    Tolva_Animation* const pxAnimation = pxClient->GetAnimation();
    if (!pxAnimation)
        return false;
    return Tolva_PhysicalObject_BrainInterface::GetAnimLinearVelocity(rxOut);
}

// -- Life -----------------------------------------------------------------------

namespace ZT_ServerEntity_Animal_Local
{
namespace
{
// The animals' registry, which each animal joins and leaves itself. Never
// destroyed: entities may outlive the statics of this file.
Tolva_EntityHashTable<ZT_ServerEntity_Animal>& Animals()
{
    static Tolva_EntityHashTable<ZT_ServerEntity_Animal>* const s_pxList = new Tolva_EntityHashTable<ZT_ServerEntity_Animal>(kuListRoom);
    return *s_pxList;
}
} // namespace
} // namespace ZT_ServerEntity_Animal_Local

Tolva_EntityHashTable<ZT_ServerEntity_Animal> const& ZT_ServerEntity_Animal::GetList() { return ZT_ServerEntity_Animal_Local::Animals(); }

ZT_ServerEntity_Animal::ZT_ServerEntity_Animal(unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_PhysicalObject(kusClassID, uGuid)
{
    SetupPhysics();
    SetMaxHealth(1.0f);
    // With this single point of health, a hit of 0.4 leaves 0.6 and a hit of 1 or more kills.
    SetHealth(1.0f);
    SetBlueprintHashes(kuBlueprintType, kuBlueprintHash);
    // A refit works on the leaves the tree already has, so a new animal would stay out of it. The
    // flag makes the next GetBVH start again from the registry.
    s_bBVHRefreshRequired = true;
    ZT_ServerEntity_Animal_Local::Animals().AddEntity(this);
    // Joined last, when the body, health and registry entry that the updates rely on are in place.
    Tolva_Entity_MultiThreadSystem::AddToList(this);
}

ZT_ServerEntity_Animal::~ZT_ServerEntity_Animal()
{
    s_bBVHRefreshRequired = true;
    // The flag above acts only at the next GetBVH, so the leaf's pointer to this animal is cleared
    // at once.
    ZT_ServerEntity_Animal_Local::Tree().ClearLeaf(this);
    ZT_ServerEntity_Animal_Local::Animals().InternalErase(GetGuid(), this);
    Tolva_Entity_MultiThreadSystem::RemoveFromList(this);
}

void ZT_ServerEntity_Animal::SetupPhysics()
{
    Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_ACTOR);
    // An animal can exist without a body, which is why later uses of GetPhysicsObject test for
    // null.
    if (!pxBody)
        return;
    pxBody->SetAssociatedEntityGuid(GetGuid());
    pxBody->SetInvMass(kfInverseMass);
    pxBody->SetAxisConstraint(Tolva_Physics_Object::AXIS_CONSTRAINT_UPRIGHT);
    pxBody->SetActorDontPushActors(true);
    pxBody->SetCollisionGroups(kuCollisionGroup);
    pxBody->SetCollisionGroupsToCollideWith(kuCollidesWith);
    SetPhysicsObject(pxBody);
}

Tolva_Entity_Server* ZT_ServerEntity_Animal::Create(unsigned int uGuid)
{
    ZT_ServerEntity_Animal* const pxAnimal = new (std::nothrow) ZT_ServerEntity_Animal(uGuid);
    // The brain is set up outside the constructor, on a fully built animal. Null is returned only
    // when the animal itself cannot be allocated, so a caller can receive one without a brain.
    if (pxAnimal && !pxAnimal->GetBrain())
        pxAnimal->CreateAndInitialiseBrain();
    return pxAnimal;
}

ZT_ServerEntity_Animal* ZT_ServerEntity_Animal::Find(unsigned int uGuid) { return GetList().FindEntity(uGuid, true); }

unsigned int ZT_ServerEntity_Animal::GetNumAnimals() { return GetList().GetCount(); }

// The index is a position in the table's walk, not a lasting identity: it may shift when animals
// join or leave. With three animals, index 2 gives the third one visited and index 3 gives null.
// Each call walks from the start, so looping over all indices costs quadratic time.
ZT_ServerEntity_Animal* ZT_ServerEntity_Animal::GetAnimalAt(unsigned int uIndex)
{
    Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_Animal> xIt(GetList(), true);
    // The iterator gives read-only access; the lookup by guid yields a pointer the caller may
    // change.
    for (unsigned int u = 0; xIt.GetCurrent(); xIt.Next(), ++u)
        if (u == uIndex)
            return Find(xIt.GetCurrent()->GetGuid());
    return nullptr;
}

Kovo_Brain* ZT_ServerEntity_Animal::CreateBrain()
{
    ZT_Animal_BrainInterface* const pxInterface = new (std::nothrow) ZT_Animal_BrainInterface(*this);
    if (!pxInterface)
        return nullptr;
    // The interface is installed before the brain that is built on it. If the brain then cannot be
    // allocated, the interface stays set and null is returned.
    SetBrainInterface(pxInterface);
    return new (std::nothrow) ZT_Brain_Animal(pxInterface);
}

// Null both for no brain and for a brain of another type, so callers must test the result.
ZT_Brain_Animal* ZT_ServerEntity_Animal::GetAnimalBrain() const { return dynamic_cast<ZT_Brain_Animal*>(GetBrain()); }

// Death destroys the brain, so a dead animal's updates carry the no-brain state.
int ZT_ServerEntity_Animal::GetBrainAlertState() const
{
    ZT_Brain_Animal const* const pxBrain = GetAnimalBrain();
    return pxBrain ? pxBrain->GetAlertState() : kiNoBrainState;
}

void ZT_ServerEntity_Animal::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxBlueprint);
    m_iKind = rxBlueprint.GetParameterAsInt(kuParamKind, 0);
}

void ZT_ServerEntity_Animal::PostLoadInitialise()
{
    ZT_ServerEntity_PhysicalObject::PostLoadInitialise();
    // A record that carries no brain (level data) leaves the animal without
    // the one it was made with: a living animal gets it back.
    if (!GetBrain() && !m_bDead)
        CreateAndInitialiseBrain();
    // Tested only after the brain step, so an animal without a blueprint still gets its brain
    // back.
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint)
        return;
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
    {
        pxBody->SetIgnoreDynamicObjects(false);
        pxBody->SetIgnoreExternalControlObjects(false);
        int const iProxy = pxBlueprint->GetParameterAsInt(kuParamCollisionProxy, 0);
        // The range test guards the cast to the enum: a value such as -1 leaves the body's proxy
        // as it was.
        if (iProxy >= 0 && iProxy <= static_cast<int>(COLLISION_PROXY_COMPOUND_PROXY))
            pxBody->SetCollisionProxy(static_cast<Tolva_Physics_CollisionProxy>(iProxy));
    }
    unsigned int const uSkin = pxBlueprint->GetParameterAsHash(kuParamSkin, 0);
    if (uSkin != 0)
    {
        SetSkinID(0, uSkin);
        // The reset comes after both the proxy and the skin are set, so it works with the new
        // values.
        ResetCollisionObject();
    }
}

// -- Messages and damage ----------------------------------------------------------

bool ZT_ServerEntity_Animal::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (pxMessage->usMsgID == kusMsgDisturbA || pxMessage->usMsgID == kusMsgDisturbB)
    {
        // The flag is set even when there is no brain to tell. The message is not used up here: it
        // still goes to the base, whose answer is returned.
        m_bDisturbed = true;
        if (ZT_Brain_Animal* const pxBrain = GetAnimalBrain())
            pxBrain->SetKeepsFleeRoute(true);
    }
    return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
}

bool ZT_ServerEntity_Animal::TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool, bool)
{
    // Not a number, or below 0: taking it would heal the animal.
    float const fDamage = rxRequest.m_fDamage;
    // Any comparison with a NaN is false, so the negated form refuses it, where a plain test for
    // less than 0 would let it through. Damage of exactly 0 is accepted and returns true.
    if (!(fDamage >= 0.0f))
        return false;
    float const fHealth = GetHealth() - fDamage;
    // Health stops at 0: 1 less 0.4 gives 0.6, while 1 less 3 gives -2, is stored as 0 and leads
    // to KillAnimal. Further hits on a dead animal get there again, and its own guard ends them.
    SetHealth(fHealth > 0.0f ? fHealth : 0.0f);
    if (GetHealth() <= 0.0f)
        KillAnimal();
    return true;
}

void ZT_ServerEntity_Animal::KillAnimal()
{
    // Keeps the death message and the brain's shutdown to one time per animal.
    if (m_bDead)
        return;
    SendToClient(kusMsgDied, nullptr, 0, true);
    m_bDead = true;
    // From here on the alert state reads as no brain, and ThreadedUpdate no longer refreshes the
    // tree box. The dead flag is already set, so PostLoadInitialise will not make a new brain.
    ShutdownAndDestroyBrain();
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
        pxBody->SetCollisionGroupsToCollideWith(kuCollidesWithDead);
}

// -- Threaded update and the tree -------------------------------------------------

void ZT_ServerEntity_Animal::ThreadedUpdate()
{
    ZT_ServerEntity_PhysicalObject::ThreadedUpdate();
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    ZT_Brain_Animal const* const pxBrain = GetAnimalBrain();
    // When a part is missing the cached box keeps its last values, so a dead animal stays in the
    // tree where its box was last taken.
    if (!pxBody || !pxBody->GetCollisionObject() || !pxBrain)
        return;
    Tolva_Bounding_Box const& rxShape = pxBody->GetCollisionObject()->GetBoundingBox();
    float const fMargin = pxBrain->GetFleeRadius();
    // The margin is added on both sides and the sum halved, so each half extent grows by the full
    // flee radius: a shape from -0.5 to 0.5 with radius 10 gives (10.5 + 10.5) * 0.5 = 10.5.
    m_xHalfExtents = ((rxShape.GetMax() + Tolva_Vector_3(fMargin, fMargin, fMargin)) - (rxShape.GetMin() - Tolva_Vector_3(fMargin, fMargin, fMargin))) * 0.5f;
    // Position and orientation are copied along with the extents so that GetTreeBox works from one
    // snapshot, not from values that have moved on since.
    m_xBoxPosition = GetPosition();
    m_xBoxOrientation = GetOrientation();
}

Tolva_Bounding_Box ZT_ServerEntity_Animal::GetTreeBox() const
{
    Tolva_Matrix_3x3 const& m = m_xBoxOrientation;
    Tolva_Vector_3 const& h = m_xHalfExtents;
    Tolva_Vector_3 xReach;
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        Tolva_Vector_3 const xRow = m.GetRow(iAxis);
        // Projects the turned box onto a world axis; absolute values make the farthest corner
        // count whatever the signs. With half extents (1, 1, 3) turned 90 degrees about y, the x
        // row is (0, 0, 1) up to sign, so the reach along x is 3. At 45 degrees it is about 0.707
        // * (1 + 3) = 2.83.
        float const fReach = std::fabs(xRow.x) * h.x + std::fabs(xRow.y) * h.y + std::fabs(xRow.z) * h.z;
        (iAxis == 0 ? xReach.x : iAxis == 1 ? xReach.y : xReach.z) = fReach;
    }
    return Tolva_Bounding_Box(m_xBoxPosition - xReach, m_xBoxPosition + xReach);
}

Tolva_DynamicBVH<ZT_ServerEntity_Animal> const& ZT_ServerEntity_Animal::GetBVH()
{
    using namespace ZT_ServerEntity_Animal_Local;
    Tolva_DynamicBVH<ZT_ServerEntity_Animal>& rxTree = Tree();
    // Done before the HasTree test, so a change in the set of animals leads to a full gathering
    // below.
    if (s_bBVHRefreshRequired)
    {
        rxTree.Clear();
        s_bBVHRefreshRequired = false;
    }
    std::vector<ZT_ServerEntity_Animal*> apxAnimals;
    // Animals are gathered only when a rebuild is due; for a refit the list stays empty, which
    // saves walking the registry. This condition must agree with the one by which CreateOrRefit
    // decides to rebuild, or it would build from an empty list.
    if (!rxTree.HasTree() || rxTree.GetRefitCount() >= Tolva_DynamicBVH<ZT_ServerEntity_Animal>::kuRefitsBeforeRebuild)
    {
        apxAnimals.reserve(GetList().GetCount());
        GetList().ForEach([&apxAnimals](ZT_ServerEntity_Animal* pxAnimal) { apxAnimals.push_back(pxAnimal); });
    }
    rxTree.CreateOrRefit(apxAnimals, Tolva_Timers::GetFrameNumber(), [](ZT_ServerEntity_Animal& rxAnimal) { return rxAnimal.GetTreeBox(); });
    return rxTree;
}

void ZT_ServerEntity_Animal::ResetBVH()
{
    using namespace ZT_ServerEntity_Animal_Local;
    Tree().Clear();
    // Takes back every node at once, so nodes handed out earlier must be neither used nor
    // deallocated afterwards.
    ResultsPool().ForceReset();
}

ZT_ServerEntity_Animal::BVHResultsNode* ZT_ServerEntity_Animal::AllocateBVHResultsNode()
{
    void* const pMemory = ZT_ServerEntity_Animal_Local::ResultsPool().Allocate();
    // The pool hands out raw memory, so the node is constructed in place. Null means the pool gave
    // none.
    return pMemory ? new (pMemory) BVHResultsNode() : nullptr;
}

void ZT_ServerEntity_Animal::DeallocateBVHResultsNode(BVHResultsNode* pxNode)
{
    // The memory goes back without a destructor call, so the node type must not come to own
    // anything.
    if (pxNode)
        ZT_ServerEntity_Animal_Local::ResultsPool().Deallocate(pxNode);
}

unsigned int ZT_ServerEntity_Animal::GetNumBVHResultsNodes() { return ZT_ServerEntity_Animal_Local::ResultsPool().GetNumAllocated(); }

// -- Client update ----------------------------------------------------------------

void ZT_ServerEntity_Animal::MakeClientUpdateMessage()
{
    Tolva_Message* const pxMessage = ZT_ServerEntity_Animal_Local::NewUpdate();
    // A message can exist without its data, and must then be destroyed here because it is never
    // sent.
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    ZT_Message_Animal_ClientUpdate xUpdate;
    xUpdate.Fill(*this);
    // Filled as a local and copied as bytes, so nothing is assumed about the alignment of the
    // message data.
    std::memcpy(pxMessage->pData, &xUpdate, sizeof xUpdate);
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// Only makes the message; FillThreadedClientUpdateMessage writes its contents later. A failed
// creation is stored as null, and the fill then does nothing.
void ZT_ServerEntity_Animal::CreateThreadedClientUpdateMessage() { SetPendingClientUpdateMessage(ZT_ServerEntity_Animal_Local::NewUpdate()); }

void ZT_ServerEntity_Animal::FillThreadedClientUpdateMessage()
{
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    // The copy below writes 68 bytes, so a shorter pending message is left unfilled.
    if (!pxMessage || !pxMessage->pData || pxMessage->uDataSize < sizeof(ZT_Message_Animal_ClientUpdate))
        return;
    ZT_Message_Animal_ClientUpdate xUpdate;
    xUpdate.Fill(*this);
    std::memcpy(pxMessage->pData, &xUpdate, sizeof xUpdate);
}

// -- Records ----------------------------------------------------------------------

void ZT_ServerEntity_Animal::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version leads so that a reader can turn an unknown record away before interpreting the
    // rest.
    rxStream << kuRecordVersion;
    ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    ZT_ClientEntity_Animal const* const pxClient = ZT_ClientEntity_Animal::Find(GetGuid());
    // The order must match ReadFromChunkStream. The client state belongs to records from version 1
    // on; -1 marks an animal saved without a client half.
    rxStream << m_iKind << m_bDead << (pxClient ? pxClient->GetAnimalAlertState() : kiNoClientHalf);
}

bool ZT_ServerEntity_Animal::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // The inner scope ends this reader before the base reads from the same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Animal %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    // A newer record is reported but still answered with true: nothing after the version is read,
    // and the animal keeps its present values.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Animal %u: record version %u not known (%u); not read\n", GetGuid(), uVersion, kuRecordVersion);
        return true;
    }
    if (!ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    // The animal's own values go into locals first, so a short or refused record changes none of
    // the three members set at the end.
    Tolva_RecordReader xIn(rxStream);
    int iKind = 0;
    bool bDead = false;
    int iClientState = kiNoClientHalf;
    // A version 0 record has no client state, so the read is skipped and the value stays at no
    // client half.
    if (!xIn.Read(iKind) || !xIn.ReadBool(bDead) || (uVersion >= 1 && !xIn.Read(iClientState)))
    {
        Tolva_CommandConsole::Printf("Animal %u: record cut short; animal unchanged\n", GetGuid());
        return false;
    }
    // Keeps an out-of-range state from reaching the client's create data later.
    if (iClientState < kiNoClientHalf || iClientState > kiNoBrainState)
    {
        Tolva_CommandConsole::Printf("Animal %u: record with client alert state %d refused (-1 to %d); animal unchanged\n", GetGuid(),
                                     iClientState, kiNoBrainState);
        return false;
    }
    m_iKind = iKind;
    m_bDead = bDead;
    m_iSavedClientAlertState = iClientState;
    return true;
}

void ZT_ServerEntity_Animal::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    // The base part goes first, since the client reads kind and state after the physical object's
    // data.
    ZT_ServerEntity_PhysicalObject::WriteToClientCreateStream(rxStream);
    ZT_Brain_Animal const* const pxBrain = GetAnimalBrain();
    // The client half a load builds starts where the saved one stood, which
    // may lag the brain's own state; later client halves start in the brain's.
    int const iState = m_iSavedClientAlertState != kiNoClientHalf ? m_iSavedClientAlertState : pxBrain ? pxBrain->GetAlertState() : 0;
    // The saved state serves one create stream only, and is cleared even though the method is
    // const. With 2 saved and the brain in 3, the first stream carries 2 and the next one 3; with
    // neither a saved state nor a brain, 0 is sent.
    m_iSavedClientAlertState = kiNoClientHalf;
    rxStream << m_iKind << iState;
}
