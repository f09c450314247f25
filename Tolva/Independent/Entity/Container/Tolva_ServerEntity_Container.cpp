/*
 * Runs the server half of a container entity: it owns a tree of part instances, an input state
 * that drives the tree, an optional brain, and the messages and record that carry all of this. A
 * change of state, an override or damage passes through the pre-change hooks, the tree and the
 * post-change hooks, and is then sent to the client half. Geometry and physics bodies live in the
 * client half, so gathering, radial damage and waking look it up by guid on each call and cope
 * with its absence. The threaded update gathers body data and may only ask for changes to the
 * shared update list; the main thread applies them. Flags in m_usFlags cache answers such as
 * whether anything can be damaged, and code that changes health or state must clear them.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_BrainInterface.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Constraints/Tolva_ServerEntity_Physics_Constraint.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEventContexts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerServerSeam.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_Messages.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityBrain.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Constraints.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Kinds.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <bitset>
#include <cmath>
#include <cstring>
#include <new>

// The constructor joins this table and the destructor leaves it. The hooks installed by
// InstallServerSeam find containers here by guid instead of keeping pointers.
Tolva_EntityHashTable<Tolva_ServerEntity_Container> Tolva_ServerEntity_Container::s_xList;

namespace Tolva_ServerEntity_Container_Local
{
namespace
{
// Override flags hold two groups of fifteen bits, held overrides in the low half and one-shot
// overrides in the high half. Bits 15 and 31 are left out of this mask, so a word with only the
// armed bit set, 0x80000000, does not count as overridden.
constexpr unsigned int kuOverrideBits = 0x7FFF7FFFu;
constexpr unsigned int kuOverrideArmed = 1u << 31;
constexpr unsigned int kuHeldOverride = 0x7FFFu;
constexpr unsigned int kuOneShotOverride = 0x7FFF0000u;
// The one-shot bits together with the armed bit: 0x7FFF0000 | 0x80000000. The message to the
// client carries this value, while the server merges with the mask that lacks bit 31.
constexpr unsigned int kuOneShotOverrideSent = 0xFFFF0000u;
// Sizes of one entry in the two record lists that ReadRecord steps over without keeping anything.
constexpr unsigned int kuPosePairBytes = 28;
constexpr unsigned int kuDroppedPairBytes = 4;
// Start value for the nearest-sphere search in PassDamageOn. It is compared with squared
// distances, so it has to stay far above any real one.
constexpr float kfNoSphere = 1e30f;

// The mask has one bit per classification, 1u << kind, and several kinds are joined with |. The
// kind test replaces whatever tests the flags start with, so no other test narrows the walk.
Tolva_ContainerTraversalFlags KindsOnly(unsigned int uKindMask)
{
    Tolva_ContainerTraversalFlags xFlags;
    xFlags.m_uKindMask = uKindMask;
    xFlags.m_uTests = Tolva_ContainerTraversalFlags::kuTestKinds;
    return xFlags;
}

// The cast is unchecked; it holds because a health instance is built from a health definition.
Tolva_Container_Health const& HealthDefinition(Tolva_ServerContainerInstance_Health const& rxHealth)
{
    return static_cast<Tolva_Container_Health const&>(rxHealth.GetDefinition());
}

// Stops at the first health part that is on and not empty.
class IsDamageableFunctor : public Tolva_Container_ServerFunctor_Const
{
public:
    void Process(Tolva_ServerContainerInstance const& rxInstance) override
    {
        // The kind is tested here as well as in the traversal flags, because the cast below has no
        // check of its own.
        if (rxInstance.GetClassification() != Tolva_ContainerClass::kuHealth || rxInstance.IsOff())
            return;
        if (static_cast<Tolva_ServerContainerInstance_Health const&>(rxInstance).GetHealthPercent() > 0.0f)
            m_bFound = m_bStop = true;
    }
    bool m_bFound = false;
};

// Health parts back to their initial value, overrides cleared.
class RestoreHealthFunctor : public Tolva_Container_ServerFunctor_NonConst
{
public:
    void Process(Tolva_ServerContainerInstance& rxInstance) override
    {
        if (rxInstance.GetClassification() == Tolva_ContainerClass::kuHealth)
        {
            // The comparison is for difference, so health above the initial value is brought down
            // to it too. RestoreHealth for a single part behaves otherwise and leaves such health
            // alone.
            auto& rxHealth = static_cast<Tolva_ServerContainerInstance_Health&>(rxInstance);
            if (rxHealth.GetHealth() != rxHealth.GetInitialHealth())
            {
                rxHealth.SetHealth(rxHealth.GetInitialHealth());
                m_bChanged = true;
            }
        }
        else if (rxInstance.GetClassification() == Tolva_ContainerClass::kuCollection)
        {
            // A collection with only the armed bit set is left as it is. Once any held or one-shot
            // bit is found the whole word is zeroed, the armed bit included.
            unsigned int& ruFlags = static_cast<Tolva_ServerContainerInstance_Collection&>(rxInstance).GetInputStateWithOverride().m_uOverrideFlags;
            if ((ruFlags & kuOverrideBits) != 0)
            {
                ruFlags = 0;
                m_bChanged = true;
            }
        }
    }
    // Tells the caller whether anything moved. When it stays false RestoreHealth sends nothing and
    // does not touch the state.
    bool m_bChanged = false;
};

// Each server mesh that keeps an animation time takes the time of the
// client mesh of its id (0 when that mesh has no model or controller).
class UpdateStoredAnimTimersFunctor : public Tolva_Container_ServerFunctor_NonConst
{
public:
    explicit UpdateStoredAnimTimersFunctor(Tolva_ClientEntity_Container& rxClient) : m_rxClient(rxClient) {}
    void Process(Tolva_ServerContainerInstance& rxInstance) override
    {
        if (rxInstance.GetClassification() != Tolva_ContainerClass::kuMesh)
            return;
        auto& rxMesh = static_cast<Tolva_ServerContainerInstance_Mesh&>(rxInstance);
        if (!rxMesh.KeepsAnimationTime())
            return;
        // The time also stays 0 when the client half lacks the part, holds another kind under that
        // id, or no animation service is installed. The stored time is thus overwritten in every
        // case and an old one never survives.
        float fTime = 0.0f;
        Tolva_ClientContainerInstance* const pxClient = m_rxClient.FindFromUniqueID(rxMesh.GetUniqueID());
        Tolva_ContainerMeshAnimation const* const pxModels = Tolva_ContainerMeshAnimation::Get();
        if (pxClient && pxClient->GetClassification() == Tolva_ContainerClass::kuMesh && pxModels)
        {
            auto& rxClientMesh = static_cast<Tolva_ClientContainerInstance_Mesh&>(*pxClient);
            Tolva_Animation const* const pxAnimation = rxClientMesh.GetAnimation();
            if (pxAnimation && pxModels->HasController(*pxAnimation, rxClientMesh.GetControllerID()))
                fTime = pxModels->GetControllerTime(*pxAnimation, rxClientMesh.GetControllerID());
        }
        rxMesh.SetAnimationTime(fTime);
    }

private:
    Tolva_ClientEntity_Container& m_rxClient;
};

// Each server constraint part takes the live values of the client part of
// its id, which owns the simulated constraint.
class UpdateStoredConstraintDataFunctor : public Tolva_Container_ServerFunctor_NonConst
{
public:
    explicit UpdateStoredConstraintDataFunctor(Tolva_ClientEntity_Container& rxClient) : m_rxClient(rxClient) {}
    void Process(Tolva_ServerContainerInstance& rxInstance) override
    {
        if (!IsConstraint(rxInstance.GetClassification()))
            return;
        Tolva_ClientContainerInstance const* const pxClient = m_rxClient.FindFromUniqueID(rxInstance.GetUniqueID());
        // Without a matching client part the server part keeps the values it already has, unlike
        // the animation times, which fall back to 0. Both sides are tested for kind because both
        // casts are unchecked.
        if (pxClient && IsConstraint(pxClient->GetClassification()))
            static_cast<Tolva_ServerContainerInstance_BaseConstraint&>(rxInstance)
                .CopyDataFromClientInstance(static_cast<Tolva_ClientContainerInstance_BaseConstraint const*>(pxClient));
    }

private:
    static bool IsConstraint(unsigned int uKind)
    {
        return uKind == Tolva_ContainerClass::kuTwoBodyConstraint || uKind == Tolva_ContainerClass::kuOneBodyConstraint;
    }
    Tolva_ClientEntity_Container& m_rxClient;
};

class CountForcedOffFunctor : public Tolva_Container_ServerFunctor_Const
{
public:
    void Process(Tolva_ServerContainerInstance const& rxInstance) override { m_uCount += rxInstance.IsForcedOff() ? 1u : 0u; }
    unsigned int m_uCount = 0;
};

// The collection a part's damage goes to: a collection itself, else the
// part's parent (the part already found, so the tree is not walked again).
Tolva_ServerContainerInstance_Collection* CollectionOrParent(Tolva_ServerContainerInstance& rxRoot, Tolva_ServerContainerInstance& rxPart,
                                                             unsigned int uUniqueID)
{
    if (rxPart.GetClassification() == Tolva_ContainerClass::kuCollection)
        return static_cast<Tolva_ServerContainerInstance_Collection*>(&rxPart);
    // A part without a parent pointer is searched for by id from the root instead, which may still
    // give null.
    return rxPart.GetParent() ? rxPart.GetParent() : rxRoot.FindFromUniqueID_CollectionOrParent(uUniqueID);
}

// Only a mesh can refuse damage here. For a part of any other kind the answer is false even when
// that part is off.
bool IsMeshTakingNoDamage(Tolva_ServerContainerInstance const& rxPart)
{
    return rxPart.GetClassification() == Tolva_ContainerClass::kuMesh &&
           (rxPart.IsOff() || static_cast<Tolva_ServerContainerInstance_Mesh const&>(rxPart).IsIgnoreForDamage());
}

Tolva_Entity_Server* CreateFromLevel(unsigned int uGuid) { return Tolva_ServerEntity_Container::Create(uGuid); }

// uSize is the packed size on the wire, which can be smaller than the struct: a u32 and a u8 take
// 5 bytes in the message but usually 8 in memory because of padding. The smaller of the two sizes
// is copied, so the caller zeroes the struct first. A message longer than uSize is accepted and
// its tail ignored.
template <class T>
bool ReadPayload(Tolva_Message const* pxMessage, T& rxOut, unsigned int uSize)
{
    if (!pxMessage->pData || pxMessage->uDataSize < uSize)
        return false;
    std::memcpy(&rxOut, pxMessage->pData, sizeof rxOut < uSize ? sizeof rxOut : uSize);
    return true;
}

// One stream for every container create message, made on first use and
// reused: nothing but the network message is allocated per message.
Tolva_Container_Create_Stream& GetCreateStream()
{
    // Sharing one stream means its contents last only until the next create message is started.
    // MakeCreateMessage therefore copies the bytes into the network message before it sends
    // anything.
    static Tolva_Container_Create_Stream s_xStream;
    return s_xStream;
}

// pContext must be the container itself; WriteCreateMessage passes this as pGameDataContext.
void WriteGameData(Tolva_Container_Create_Stream& rxStream, void const* pContext)
{
    static_cast<Tolva_ServerEntity_Container const*>(pContext)->FillCreateMessageProjectData(rxStream);
}
} // namespace
} // namespace Tolva_ServerEntity_Container_Local

namespace SECL = Tolva_ServerEntity_Container_Local;

Tolva_ServerEntity_Container::Tolva_ServerEntity_Container(unsigned int uGuid)
    : Tolva_Entity_Server(kusClassID, uGuid), m_xInterface(this)
{
    // One input is the least a container starts with. AdjustNumberOfInputStates brings the count
    // in line with the definition once the tree exists.
    m_xInputState.SetCount(1);
    m_xInterface.SetEventContexts(&m_xEventContexts);
    Tolva_Entity_ListMembership<Tolva_ServerEntity_Container>::JoinTable(s_xList, this, "server container");
    // Physics gathering runs every frame in the threaded entity update.
    Tolva_Entity_MultiThreadSystem::AddToList(this);
    // With heartbeats the periodic list keeps resending the container in its count-down mode.
    // Without them it stays off that list until a change asks for an update.
    if (Tolva_Container_System::AreHeartbeatsEnabled())
        SetAlwaysUpdateClient(false);
    else
        SetNeverUpdateClient();
}

Tolva_ServerEntity_Container::~Tolva_ServerEntity_Container()
{
    // First: a threaded update still running must not gather into a tree
    // being destroyed.
    Tolva_Entity_MultiThreadSystem::RemoveFromList(this);
    // Normally gone in PreDestructionShutdown; a container deleted without
    // it (a failed load) must not leak its brain.
    ReleaseBrainOnDestruction();
    DestroyInstance();
    Tolva_Entity_ListMembership<Tolva_ServerEntity_Container>::LeaveTable(s_xList, this);
}

// The registry decides which class is built, so the result may be a derived container. Callers
// test it for null.
Tolva_ServerEntity_Container* Tolva_ServerEntity_Container::Create(unsigned int uGuid) { return Tolva_ContainerRegistry::CreateServerEntity(uGuid); }

Tolva_ServerEntity_Container* Tolva_ServerEntity_Container::Create(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                                                   Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation)
{
    return CreateAtRunTime(uContainerHash, rxState, rxPosition, rxOrientation, nullptr);
}

Tolva_ServerEntity_Container* Tolva_ServerEntity_Container::Create(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                                                   Tolva_Container_PosOrientVel const& rxPosOrientVel)
{
    return CreateAtRunTime(uContainerHash, rxState, rxPosOrientVel.xPosition, rxPosOrientVel.xOrientation, &rxPosOrientVel);
}

Tolva_ServerEntity_Container* Tolva_ServerEntity_Container::CreateAtRunTime(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                                                            Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation,
                                                                            Tolva_Container_PosOrientVel const* pxVelocities)
{
    // Run-time creation needs the project's server message handler; without one no entity is made
    // and the caller gets null.
    if (!Tolva_Network::GetProjectServerMessageHandler())
        return nullptr;
    Tolva_ServerEntity_Container* const pxEntity = Create(Tolva_Entity_System::GetCreatedByGameGuid());
    if (!pxEntity)
        return nullptr;
    pxEntity->m_uContainerHash = uContainerHash;
    pxEntity->m_xInputState.SetCount(rxState.GetCount());
    for (unsigned int u = 0; u < rxState.GetCount(); ++u)
        pxEntity->m_xInputState.SetHash(u, rxState.GetHash(u));
    // The pose has to be set before the create message, which copies m_xPosition and
    // m_xOrientation.
    pxEntity->m_xPosition = rxPosition;
    pxEntity->m_xOrientation = rxOrientation;
    // Before the tree and the client half exist: the client's first bodies
    // take it when they are made.
    if (pxVelocities)
        pxEntity->SetPendingVelocity(pxVelocities->xLinearVelocity, pxVelocities->xAngularVelocity);
    // Builds the tree with the input state applied. It must come before the create message, whose
    // records are written from m_pxRoot and the values counted when the tree was built.
    pxEntity->PostLoadInitialise();
    // Without heartbeats nothing resends it: send it whole.
    pxEntity->MakeCreateMessage(TOLVA_GUID_NONE, !Tolva_Container_System::AreHeartbeatsEnabled());
    pxEntity->SetFlag(kuFlagCreateSent, true);
    return pxEntity;
}

Tolva_ServerEntity_Container* Tolva_ServerEntity_Container::Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_Container* const pxEntity = Create(uGuid);
    if (pxEntity)
        pxEntity->ReadFromChunkStream(rxStream);
    return pxEntity;
}

// Level entity chunks create the registered class (a game's in place of
// this one) through the container registry.
void Tolva_ServerEntity_Container::RegisterClass()
{
    // The level loader gets a plain function that goes through Create, so a level container passes
    // through the same registry as one made at run time.
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &SECL::CreateFromLevel, nullptr);
    InstallServerSeam();
}

void Tolva_ServerEntity_Container::InstallServerSeam()
{
    // The functions installed here capture nothing, so none of them can hold on to a destroyed
    // container. Those given a guid look it up on each call and do nothing when it is gone. Those
    // given a container use it without a null test, so their caller must have found it first.
    Tolva_ContainerServerSeam& rxSeam = Tolva_ContainerServerSeam::Get();
    rxSeam.m_pfnFindContainer = [](unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); };
    rxSeam.m_pfnGetPosition = [](Tolva_ServerEntity_Container* pxEntity, unsigned int uUniqueID) { return pxEntity->GetPosition(uUniqueID); };
    rxSeam.m_pfnApplyDamage = [](Tolva_ServerEntity_Container* pxEntity, float fDamage, Tolva_Vector_3 const& rxPosition, unsigned int uUniqueID,
                                 bool bSendMessage) {
        Tolva_Container_ApplyDamageOutput xOutput;
        pxEntity->ApplyDamage(xOutput, {fDamage, rxPosition}, uUniqueID, bSendMessage);
    };
    rxSeam.m_pfnRestoreHealth = [](Tolva_ServerEntity_Container* pxEntity, unsigned int uUniqueID, bool bResetPhysics, bool bClearOverrides) {
        pxEntity->RestoreHealth(uUniqueID, bResetPhysics, bClearOverrides);
    };
    rxSeam.m_pfnOverrideInputState = [](Tolva_ServerEntity_Container* pxEntity, unsigned int uUniqueID, Tolva_Container_InputState const& rxState,
                                        bool bHeld) { pxEntity->OverrideInputState(uUniqueID, rxState, bHeld); };
    rxSeam.m_pfnSendMessagesForEvent = [](Tolva_ServerEntity_Container* pxEntity, int iEvent) { pxEntity->SendMessagesForEvent(iEvent); };
    // A force part's push on one body: along the push from a source behind
    // the body, as a push with no sender of its own.
    rxSeam.m_pfnContainerLinearImpulse = [](Tolva_ServerEntity_Container* pxEntity, Tolva_Vector_3 const& rxSource,
                                            ApplyForceMsg_ImpulseData const& rxData, int iBodyHandle) {
        // The direction and the offset are passed as zero vectors, leaving rxSource alone to say
        // where the push comes from. The body handle limits the effect to one body.
        Tolva_Vector_3 const xNone(0.0f, 0.0f, 0.0f);
        pxEntity->OnApplyLinearImpulseFromMsg(rxSource, xNone, xNone, rxData, TOLVA_GUID_NONE, iBodyHandle);
    };
    rxSeam.m_pfnGetConstraintRelativePosOri = [](Tolva_ServerEntity_Container* pxEntity, unsigned int uUniqueID, Tolva_Vector_3& rxPositionA,
                                                 Tolva_Vector_3& rxPositionB, Tolva_Quat& rxOrientationA, Tolva_Quat& rxOrientationB) {
        // The four outputs are written only after the part has been found, is a two-body
        // constraint and has given both frames. On false they keep what the caller had in them.
        Tolva_ServerContainerInstance const* const pxPart = pxEntity->FindFromUniqueID(uUniqueID);
        Tolva_Container_PosOrient xA, xB;
        if (!pxPart || pxPart->GetClassification() != Tolva_ContainerClass::kuTwoBodyConstraint ||
            !static_cast<Tolva_ServerContainerInstance_TwoBodyConstraint const*>(pxPart)->GetRelativePosOri(xA, xB))
            return false;
        rxPositionA = xA.xPosition;
        rxPositionB = xB.xPosition;
        rxOrientationA = xA.xOrientation;
        rxOrientationB = xB.xOrientation;
        return true;
    };
    // The container system's calls into server containers: the events their
    // trees registered, and the parts its culling forces off (the clients
    // are told).
    Tolva_Container_System::SetHandleServerEntityEvents([](unsigned int uGuid) {
        // An inactive container does not handle its events, whereas the two hooks below work on
        // inactive containers as well.
        if (Tolva_ServerEntity_Container* const pxEntity = s_xList.FindEntity(uGuid, true); pxEntity && pxEntity->IsEntityActive())
            pxEntity->HandleEvents();
    });
    Tolva_Container_System::SetApplyServerUpdateRequest([](unsigned int uGuid) {
        if (Tolva_ServerEntity_Container* const pxEntity = s_xList.FindEntity(uGuid, true))
            pxEntity->ApplyUpdateableRequest();
    });
    Tolva_Container_System::SetForceOffServerPart([](unsigned int uGuid, unsigned int uUniqueID) {
        if (Tolva_ServerEntity_Container* const pxEntity = s_xList.FindEntity(uGuid, true))
            pxEntity->ForceOff(uUniqueID, true);
    });
}

void Tolva_ServerEntity_Container::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    // Stamps the frame before the tree is made, so that values read from a record count as
    // gathered in this frame.
    PlaceRecordGathering();
    // For a container loaded with part data the tree already exists under the same hash and this
    // call changes nothing. The state is applied here only when the tree is new.
    CreateInstance(true);
    if (m_pxBrain)
        m_pxBrain->PostLoadInitialise();
}

void Tolva_ServerEntity_Container::KeepRecordGathering()
{
    // The stamp normally waits for PostLoadInitialise, as the frame of reading may not be the
    // frame in which the entity starts. When loading from a buffer it is placed at once.
    m_bGatheringFromRecord = true;
    if (Tolva_LoadAndSave::s_bLoadingFromBuffer)
        PlaceRecordGathering();
}

void Tolva_ServerEntity_Container::PlaceRecordGathering()
{
    if (!m_bGatheringFromRecord)
        return;
    // With the stamp equal to the current frame, an unforced UpdateDynamicPhysicsData in this
    // frame returns early and the stored values from the record stay as they were read.
    m_uGatheringFrame = Tolva_Timers::GetFrameNumber();
    m_bGatheringFromRecord = false;
}

void Tolva_ServerEntity_Container::PreDestructionShutdown()
{
    // The brain goes first, while a derived class can still run its own DestroyBrain and while the
    // tree its interface can reach is still there. Both calls leave nulls behind, so the
    // destructor can repeat them without effect.
    ShutdownAndDestroyBrain();
    DestroyInstance();
    Tolva_Entity_Server::PreDestructionShutdown();
}

void Tolva_ServerEntity_Container::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    if (m_pxBrain)
        m_pxBrain->InitialiseFromBlueprint(rxBlueprint);
}

void Tolva_ServerEntity_Container::OnEntityActivate()
{
    Tolva_Entity_Server::OnEntityActivate();
    // The brain starts after the base has activated the entity and stops before the base
    // deactivates it, so it runs only inside the entity's active span.
    SetBrainActive(true);
}

void Tolva_ServerEntity_Container::OnEntityDeactivate()
{
    SetBrainActive(false);
    Tolva_Entity_Server::OnEntityDeactivate();
}

// ---- the brain

Kovo_Brain* Tolva_ServerEntity_Container::CreateBrain()
{
    // The interface is made once and kept, and the brain holds a plain pointer to it. It must
    // therefore outlive the brain, which is why both release paths reset it only after the brain
    // is deleted.
    if (!m_pxBrainInterface)
        m_pxBrainInterface.reset(new (std::nothrow) Tolva_Container_BrainInterface(*this));
    if (!m_pxBrainInterface)
        return nullptr;
    return new (std::nothrow) Kovo_Brain(m_pxBrainInterface.get());
}

void Tolva_ServerEntity_Container::DestroyBrain(Kovo_Brain* pxBrain) { delete pxBrain; }

void Tolva_ServerEntity_Container::CreateAndInitialiseBrain()
{
    // A second call keeps the brain that is there and does not initialise it again; it only brings
    // the flag back in line.
    if (m_pxBrain)
    {
        SetFlag(kuFlagHasBrain, true);
        return;
    }
    m_pxBrain = CreateBrain();
    SetFlag(kuFlagHasBrain, m_pxBrain != nullptr);
    if (m_pxBrain)
        m_pxBrain->Initialise();
}

void Tolva_ServerEntity_Container::ReleaseBrainOnDestruction()
{
    // A derived class is already destroyed here, so its DestroyBrain cannot
    // be asked: what is left is what this class's own would do. A class
    // that makes its brain another way has released it before (see the
    // header).
    if (m_pxBrain)
    {
        m_pxBrain->Shutdown();
        Tolva_ServerEntity_Container::DestroyBrain(m_pxBrain);
        m_pxBrain = nullptr;
    }
    m_pxBrainInterface.reset();
    SetFlag(kuFlagHasBrain, false);
}

void Tolva_ServerEntity_Container::ShutdownAndDestroyBrain()
{
    if (m_pxBrain)
    {
        // The order is shut down, destroy, then drop the interface the brain pointed to. With no
        // brain the call still clears the interface and the flag, so it may be repeated.
        m_pxBrain->Shutdown();
        DestroyBrain(m_pxBrain);
        m_pxBrain = nullptr;
    }
    m_pxBrainInterface.reset();
    SetFlag(kuFlagHasBrain, false);
}

void Tolva_ServerEntity_Container::SetBrainActive(bool bActive)
{
    if (m_pxBrain)
        Tolva_EntityBrain::SetActive(*m_pxBrain, GetGuid(), bActive);
}

void Tolva_ServerEntity_Container::SetBrainPaused(bool bPaused)
{
    if (m_pxBrain)
        Tolva_EntityBrain::SetPaused(*m_pxBrain, GetClassID(), bPaused);
}

// One input with a real state is enough. A hash of 0 means the input has no state, so inputs {0,
// kuOff} read as off, and {kuOff, any other state} as on.
bool Tolva_ServerEntity_Container::IsOn() const
{
    for (unsigned int u = 0; u < m_xInputState.GetCount(); ++u)
    {
        unsigned int const uHash = m_xInputState.GetHash(u);
        if (uHash != 0 && uHash != Tolva_ContainerStateHash::kuOff)
            return true;
    }
    return false;
}

void Tolva_ServerEntity_Container::SetLifetime(float fSeconds)
{
    // Stores the moment of expiry, not the duration: 5 seconds set at time 100 gives 105. A
    // negative value removes the lifetime, and so does a NaN, since it fails the comparison.
    m_fLifetime = fSeconds >= 0.0f ? Tolva_Timers::GetLocalScaledTime() + fSeconds : -1.0f;
}

void Tolva_ServerEntity_Container::Update()
{
    Tolva_Entity_Server::Update();
    // A request left by the threaded update is applied before anything below looks at the update
    // list.
    ApplyUpdateableRequest();
    // Reading the pending velocity does not use it up, so several bodies can start with the same
    // one. It is freed here, in the first update that finds the used flag set.
    if (m_usFlags & kuFlagPendingVelocityUsed)
    {
        SetFlag(kuFlagPendingVelocityUsed, false);
        m_pxPendingVelocity.reset();
    }
    // Awake bodies update their clients every time the periodic list runs;
    // sleeping ones drop back to its count-down mode.
    bool const bAwake = (m_usFlags & kuFlagPhysicsAwake) != 0;
    // The mode is switched only when the awake state differs from the one last applied, so a
    // container whose bodies stay awake does not set it again on every update.
    if (bAwake != ((m_usFlags & kuFlagAlwaysUpdateClient) != 0))
    {
        SetAlwaysUpdateClient(bAwake);
        SetFlag(kuFlagAlwaysUpdateClient, bAwake);
    }
    if (m_fLifetime > 0.0f && Tolva_Timers::GetLocalScaledTime() > m_fLifetime)
    {
        // The destruction messages go out before the entity and its clients are marked as
        // destroyed.
        SendOnDestructionMessages();
        SetThisAndClientsAsDestroyed();
    }
    // Comes last because the steps above change its inputs: freeing the velocity or dropping out
    // of always-update can remove the last reason to stay on the list.
    RefreshUpdateableStatus();
}

void Tolva_ServerEntity_Container::ApplyUpdateableRequest()
{
    // Each request is cleared as it is applied, so it makes no difference whether Update or the
    // container system's own pass gets here first.
    if (m_usFlags & kuFlagRequestUpdates)
    {
        SetNeverUpdates(false);
        SetFlag(kuFlagRequestUpdates, false);
    }
    else if (m_usFlags & kuFlagRequestNoUpdates)
    {
        SetNeverUpdates(true);
        SetFlag(kuFlagRequestNoUpdates, false);
    }
}

void Tolva_ServerEntity_Container::RefreshUpdateableStatus()
{
    // A container stays on the update list while it has live bodies, is in always-update mode, has
    // a used velocity to free or has a lifetime running. A new reason to update has to be added
    // here, or the container drops off the list while it still needs it.
    ChangeUpdateableStatus(m_uNumLiveBodies > 0 || (m_usFlags & (kuFlagAlwaysUpdateClient | kuFlagPendingVelocityUsed)) != 0 ||
                           m_fLifetime > 0.0f);
}

void Tolva_ServerEntity_Container::ChangeUpdateableStatus(bool bNeedsUpdate)
{
    // Nothing is done when the list already matches, so this can be called every frame.
    if (bNeedsUpdate == IsOnUpdateableList())
        return;
    // The main thread runs slices of the threaded update too (while it waits
    // for them), and with no activity thread recorded every thread counts
    // as one: the update list is shared, so the threaded update only ever
    // asks, whichever thread runs it.
    if (!m_bInThreadedUpdate && Tolva_Thread_System::IsActivityThread())
        SetNeverUpdates(!bNeedsUpdate);
    else
        SetNeverUpdatesRequest(!bNeedsUpdate);
}

void Tolva_ServerEntity_Container::SetNeverUpdatesRequest(bool bNeverUpdate)
{
    // The two flags are written as opposites, so at most one is set and the latest request
    // replaces an earlier one that was not yet applied.
    SetFlag(kuFlagRequestNoUpdates, bNeverUpdate);
    SetFlag(kuFlagRequestUpdates, !bNeverUpdate);
    // Off the list no Update of its own would apply it: the container
    // system's next update does, for every container that asked.
    Tolva_Container_System::AddServerUpdateRequest(GetGuid());
}

void Tolva_ServerEntity_Container::ThreadedUpdate()
{
    // The mark covers the whole gathering, because ChangeUpdateableStatus reads it to tell a slice
    // of the threaded update from ordinary main-thread code. Thread identity alone cannot tell
    // them apart.
    m_bInThreadedUpdate = true;
    UpdateDynamicPhysicsData(true);
    m_bInThreadedUpdate = false;
}

// ---- physics

void Tolva_ServerEntity_Container::UpdateDynamicPhysicsData(bool bForce)
{
    // Gathers at most once a frame unless forced. The threaded update and the health restores
    // force it; MakeClientUpdateMessage does not, so it reuses what this frame already gathered.
    unsigned int const uFrame = Tolva_Timers::GetFrameNumber();
    if (!bForce && m_uGatheringFrame == uFrame)
        return;
    // The awake flag and the live count are rebuilt from nothing on each gathering. If the client
    // half is gone they stay at false and zero, and the container can then leave the update list.
    SetFlag(kuFlagPhysicsAwake, false);
    m_uNumLiveBodies = 0;
    m_uGatheringFrame = uFrame;
    m_bGatheringFromRecord = false;
    Tolva_ClientEntity_Container const* const pxClient = Tolva_ClientEntity_Container::s_xList.FindEntity(GetGuid(), true);
    if (!pxClient)
        return;
    // The bodies a wake-up waited for have been made (and woken as they
    // were registered); later rebuilds are not woken by it.
    if (pxClient->GetPhysicsBlocks().GetNumRegisteredBodies() > 0)
        SetFlag(kuFlagWakeWaiting, false);
    // The block map is ordered by id: the stored records and the cull list
    // come out the same on any worker.
    for (auto const& rxEntry : pxClient->GetPhysicsBlocks().GetBlocks())
    {
        Tolva_Physics_Object const* const pxBody = rxEntry.second.GetPhysics();
        if (!pxBody)
            continue;
        // A body's values are stored before the ignore test, so an ignored body still updates its
        // part but is not counted as live and is not culled. AddStoredPhysics follows only when
        // StorePhysicsParam returns true; that count later decides which update message is sent.
        if (m_pxRoot)
            if (Tolva_ServerContainerInstance* const pxInstance = FindFromUniqueID(rxEntry.first))
                if (pxInstance->StorePhysicsParam(pxBody))
                    AddStoredPhysics();
        if (pxBody->IsIgnore())
            continue;
        if (!pxBody->IsAsleep())
            SetFlag(kuFlagPhysicsAwake, true);
        // Sleeping bodies count as live too, so a container at rest stays on the update list; only
        // the awake flag tells the two apart.
        ++m_uNumLiveBodies;
        // y points down: a box whose top is past the plane has fallen through.
        if (pxBody->GetBroadphaseAABB().minY > Tolva_Container_System::GetKillPlaneY())
            Tolva_Container_System::AddToCullList(GetGuid(), rxEntry.first);
    }
    // A container that is off the list gets no Update of its own, so the status is refreshed here.
    // One that is on the list does this at the end of its Update.
    if (!IsOnUpdateableList())
        RefreshUpdateableStatus();
}

void Tolva_ServerEntity_Container::WakeUpPhysics()
{
    // The waiting flag is set before the client half is looked up, so a wake-up asked for before
    // the bodies exist is not lost. The first gathering that finds registered bodies clears it.
    SetFlag(kuFlagWakeWaiting, true);
    Tolva_ClientEntity_Container const* const pxClient = Tolva_ClientEntity_Container::s_xList.FindEntity(GetGuid(), true);
    if (!pxClient)
        return;
    for (auto const& rxEntry : pxClient->GetPhysicsBlocks().GetBlocks())
    {
        Tolva_Physics_Object* const pxBody = rxEntry.second.GetPhysics();
        // Only dynamic bodies that take part in the simulation are woken. The awake flag is raised
        // at once, without waiting for the next gathering.
        if (pxBody && pxBody->GetType() == Tolva_Physics_Object::TYPE_DYNAMIC && !pxBody->IsIgnore())
        {
            pxBody->WakeUp();
            SetFlag(kuFlagPhysicsAwake, true);
        }
    }
}

void Tolva_ServerEntity_Container::WakeUpPhysics(unsigned int uUniqueID)
{
    Tolva_ClientEntity_Container const* const pxClient = Tolva_ClientEntity_Container::s_xList.FindEntity(GetGuid(), true);
    Tolva_ClientContainerInstance const* const pxInstance = pxClient ? pxClient->FindFromUniqueID(uUniqueID) : nullptr;
    bool bWoke = false;
    // Only a collection can be woken by id. An id that names another kind of part, or none, wakes
    // nothing.
    if (pxInstance && pxInstance->GetClassification() == Tolva_ContainerClass::kuCollection)
    {
        for (auto const& rxEntry : pxClient->GetPhysicsBlocks().GetBlocks())
        {
            // A block belongs to the collection when its id reaches the
            // collection's by dropping child bytes (the root holds all).
            unsigned int uID = rxEntry.first;
            // Each level of the tree adds one low byte to an id, so a shift by 8 gives the parent.
            // For collection 0x0102 and block 0x010203 one shift reaches the match; block 0x010303
            // goes to 0x0103, then 0x01, then 0, and does not match.
            while (uID != uUniqueID && uID != 0 && uID != Tolva_ContainerUID::kuNone)
                uID >>= 8;
            Tolva_Physics_Object* const pxBody = rxEntry.second.GetPhysics();
            if (uID != uUniqueID || !pxBody || pxBody->GetType() != Tolva_Physics_Object::TYPE_DYNAMIC || pxBody->IsIgnore())
                continue;
            pxBody->WakeUp();
            bWoke = true;
        }
    }
    SetFlag(kuFlagPhysicsAwake, bWoke);
}

void Tolva_ServerEntity_Container::SetPendingVelocity(Tolva_Vector_3 const& rxLinear, Tolva_Vector_3 const& rxAngular)
{
    // The allocation is reused when a velocity is already pending. Clearing the used flag matters
    // then, or the next Update would free the new velocity along with the old one.
    if (!m_pxPendingVelocity)
        m_pxPendingVelocity = std::make_unique<PendingVelocity>();
    m_pxPendingVelocity->xLinear = rxLinear;
    m_pxPendingVelocity->xAngular = rxAngular;
    SetFlag(kuFlagPendingVelocityUsed, false);
}

bool Tolva_ServerEntity_Container::GetStoredPhysicsVelocity(unsigned int uUniqueID, Tolva_Vector_3& rxLinear, Tolva_Vector_3& rxAngular,
                                                            bool bUsePending) const
{
    // A pending velocity belongs to the whole container: it answers for every id, even one that
    // names no part, and it comes before what the parts have stored.
    if (bUsePending && m_pxPendingVelocity)
    {
        rxLinear = m_pxPendingVelocity->xLinear;
        rxAngular = m_pxPendingVelocity->xAngular;
        return true;
    }
    Tolva_ServerContainerInstance const* const pxInstance = m_pxRoot ? FindFromUniqueID(uUniqueID) : nullptr;
    return pxInstance && pxInstance->GetPhysicsVelocity(rxLinear, rxAngular);
}

Tolva_Container_PosOrientVel const* Tolva_ServerEntity_Container::GetStoredPhysicsData(unsigned int uUniqueID) const
{
    using M = Tolva_Container_Mesh;
    // A part's own stored data comes first. Failing that, a dynamic mesh that shares its parent's
    // physics block takes the parent's data, since that is where the block's values are kept.
    Tolva_ServerContainerInstance const* const pxInstance = m_pxRoot ? FindFromUniqueID(uUniqueID) : nullptr;
    if (!pxInstance)
        return nullptr;
    if (Tolva_Container_PosOrientVel const* const pxData = pxInstance->GetStoredPhysicsData())
        return pxData;
    if (pxInstance->GetClassification() != Tolva_ContainerClass::kuMesh)
        return nullptr;
    unsigned int const uMeshFlags = static_cast<M const&>(pxInstance->GetDefinition()).m_uMeshFlags;
    // All three flags are tested in one comparison: the dynamic flag must be set and the other two
    // clear. A mesh with no physics or with a block of its own gets null, because the parent's
    // data would describe another body.
    if ((uMeshFlags & (M::kuFlagDynamic | M::kuFlagNoPhysics | M::kuFlagOwnPhysicsBlock)) != M::kuFlagDynamic)
        return nullptr;
    // Dropping the low byte gives the parent's id, so 0x010203 asks 0x0102.
    Tolva_ServerContainerInstance const* const pxParent = FindFromUniqueID(uUniqueID >> 8);
    return pxParent ? pxParent->GetStoredPhysicsData() : nullptr;
}

void Tolva_ServerEntity_Container::OnEntityActivateMessage()
{
    // A placed container announces itself when it first becomes active;
    // the base then sends what every activation sends.
    if (!(m_usFlags & kuFlagCreateSent))
    {
        MakeCreateMessage(TOLVA_GUID_NONE, false);
        SetFlag(kuFlagCreateSent, true);
    }
    Tolva_Entity_Server::OnEntityActivateMessage();
    // The links come after the base's activation, and the call gets the tree so that only the
    // parts that are on are blocked again. OnEntityDeactivateMessage makes the matching release.
    UpdateWaypointLinkBlocksOnActiveChange(m_pxRoot, true);
}

void Tolva_ServerEntity_Container::OnEntityDeactivateMessage()
{
    // The base destroys the client half, and its constraints with it: keep
    // their state first.
    UpdateStoredConstraintData();
    Tolva_Entity_Server::OnEntityDeactivateMessage();
    UpdateWaypointLinkBlocksOnActiveChange(m_pxRoot, false);
}

// ---- the tree

void Tolva_ServerEntity_Container::CreateInstance(bool bApplyState)
{
    // A tree built from another definition is thrown away, while one that fits is kept untouched.
    // In that case bApplyState has no effect, so a loaded tree does not have its state applied a
    // second time.
    if (m_pxRoot && m_pxRoot->GetContainerHash() != m_uContainerHash)
        DestroyInstance();
    if (m_pxRoot)
        return;
    m_pxRoot = Tolva_Container_System::CreateServerInstance(m_uContainerHash, &m_xInterface, nullptr);
    if (!m_pxRoot)
        return;
    // Refreshed as soon as the new root exists, so that events raised while it initialises do not
    // meet the root of an earlier tree.
    RefreshRootEventContext();
    Tolva_ServerContainerInstance_Properties xProperties;
    // The properties go both ways: the owner's guid is passed in, and the counts of health parts
    // and per-part values are read back below. They are valid only after Initialise.
    xProperties.uOwnerGuid = GetGuid();
    m_pxRoot->SetUniqueID(Tolva_ContainerUID::kuRoot);
    m_pxRoot->Initialise(nullptr, xProperties);
    // The inputs are brought to the definition's number before the state is applied, so the root
    // does not get a state that is too short or too long.
    AdjustNumberOfInputStates();
    // ReadRecord passes false because the parts must read their saved data first; it applies the
    // state itself afterwards.
    if (bApplyState)
        m_pxRoot->ChangeState(m_xInputState, nullptr);
    m_uNumFloatParams = xProperties.uPerPartValues;
    SetFlag(kuFlagHasHealth, xProperties.uHealthParts != 0);
    // Nothing can take damage without health parts: the answer is known.
    // With them, an answer cached from the tree before (one without health
    // above all) no longer holds.
    SetFlag(kuFlagDamageableValid, xProperties.uHealthParts == 0);
    SetFlag(kuFlagDamageable, false);
}

void Tolva_ServerEntity_Container::DestroyInstance()
{
    if (m_pxRoot)
        Tolva_Container_System::DestroyServerInstance(m_pxRoot);
    // The pointer is cleared before the event context is refreshed, since RefreshRootEventContext
    // copies whatever m_pxRoot holds. The stored-physics count goes to zero too, as it describes
    // parts that no longer exist.
    m_pxRoot = nullptr;
    SetNumStoredPhysics(0);
    m_pxPendingVelocity.reset();
    RefreshRootEventContext();
}

// ---- events

void Tolva_ServerEntity_Container::HandleEvents()
{
    if (!m_pxRoot)
        return;
    // The contexts are built on the first event, so a container that never handles one does not
    // pay for them.
    InitialiseEventContext();
    m_xInterface.HandleEvents(m_xEventContexts);
}

void Tolva_ServerEntity_Container::InitialiseEventContext()
{
    // Contexts that exist are kept for the life of the entity. Only the root they name changes,
    // and RefreshRootEventContext looks after that.
    if (m_xEventContexts.GetCount() != 0)
        return;
    // Add destroys a context whose kind is already held.
    m_xEventContexts.SetFlags(Tolva_EventContextCollection::kucFlagServerHalf);
    m_xEventContexts.Add(new Tolva_EventContext_ServerEntityContainer(this));
    m_xEventContexts.Add(new Tolva_EventContext_ServerContainerInstance_Collection(nullptr));
    m_xEventContexts.Add(new Tolva_EventContext_ContainerInstance_UniqueID(0));
    m_xEventContexts.Add(new Tolva_EventContext_Container_MeshAnimFinished(0));
    RefreshRootEventContext();
}

void Tolva_ServerEntity_Container::RefreshRootEventContext()
{
    // The contexts outlive a rebuilt tree: the collection context must never
    // keep a root that is gone.
    if (auto* const pxContext = static_cast<Tolva_EventContext_ServerContainerInstance_Collection*>(
            m_xEventContexts.Find(Tolva_EventContext_ServerContainerInstance_Collection::kuClassHash)))
        pxContext->SetValue(m_pxRoot && m_pxRoot->GetClassification() == Tolva_ContainerClass::kuCollection
                                ? static_cast<Tolva_ServerContainerInstance_Collection*>(m_pxRoot)
                                : nullptr);
}

void Tolva_ServerEntity_Container::AdjustNumberOfInputStates()
{
    // Only a collection has inputs to match, so for other definitions, or an unknown hash, the
    // state keeps its count.
    Tolva_Container const* const pxDefinition = Tolva_Container_System::FindContainer(m_uContainerHash);
    if (!pxDefinition || pxDefinition->GetClassification() != Tolva_ContainerClass::kuCollection)
        return;
    unsigned int const uInputs = pxDefinition->GetNumInputs();
    unsigned int const uCount = m_xInputState.GetCount();
    if (uInputs == uCount)
        return;
    // New entries are cleared before the count grows over them, as they may hold older hashes. A
    // state of one input met by a definition with three keeps entry 0 and gets 0 in entries 1 and
    // 2. Going from three to one only lowers the count.
    for (unsigned int u = uCount; u < uInputs && u < Tolva_Container_InputState::kuMaxEntries; ++u)
        m_xInputState.SetHash(u, 0);
    m_xInputState.SetCount(uInputs);
}

Tolva_ServerContainerInstance* Tolva_ServerEntity_Container::FindFromUniqueID(unsigned int uUniqueID) const
{
    return m_pxRoot ? m_pxRoot->FindFromUniqueID(uUniqueID) : nullptr;
}

Tolva_ContainerStateMachine const* Tolva_ServerEntity_Container::GetContainerStateMachine() const
{
    // The live root's definition is preferred, and the hash lookup serves a container whose tree
    // is not built. The result is null for anything but a collection, and the message code passes
    // that on as it is.
    Tolva_Container const* const pxDefinition =
        m_pxRoot ? &m_pxRoot->GetDefinition() : Tolva_Container_System::FindContainer(m_uContainerHash);
    if (!pxDefinition || pxDefinition->GetClassification() != Tolva_ContainerClass::kuCollection)
        return nullptr;
    return &static_cast<Tolva_Container_Collection const*>(pxDefinition)->GetStateMachine();
}

// ---- state

unsigned int Tolva_ServerEntity_Container::CalculateNumForcedOffInstanceParam() const
{
    if (!m_pxRoot)
        return 0;
    // The count is taken from the tree itself and is independent of m_uNumForcedOff, which
    // ForceOff keeps.
    SECL::CountForcedOffFunctor xCount;
    m_pxRoot->Traverse(xCount, Tolva_ContainerTraversalFlags());
    return xCount.m_uCount;
}

void Tolva_ServerEntity_Container::ChangeState(Tolva_Container_InputState const& rxState, bool bSendImmediately)
{
    // An equal state ends here: no hooks run and nothing is sent, not even when bSendImmediately
    // is set.
    if (!(rxState != m_xInputState))
        return;
    // Restarts the run of slow updates that CountDownClientUpdates allows when there are no
    // heartbeats.
    m_iClientUpdateCountdown = 3;
    // The hooks nest: the entity's pre-change, the tree's pre-change, the change itself, the
    // tree's post-change, the entity's post-change. OverrideInputState and both RestoreHealth
    // methods keep this order too.
    PreStateChange();
    if (m_pxRoot)
        m_pxRoot->PreStateChange(nullptr);
    // Without health parts the cached answer "not damageable" set by CreateInstance is final, so
    // it is not thrown away.
    if (m_usFlags & kuFlagHasHealth)
        SetFlag(kuFlagDamageableValid, false);
    m_xInputState.SetCount(rxState.GetCount());
    // Only the entries within the new count are taken over. Those past it are written back with
    // their own value and so keep what they held.
    for (unsigned int u = 0; u < Tolva_Container_InputState::kuMaxEntries; ++u)
        m_xInputState.SetHash(u, u < rxState.GetCount() ? rxState.GetHash(u) : m_xInputState.GetHash(u));
    RequestClientUpdate();
    if (m_pxRoot)
    {
        m_pxRoot->ChangeState(m_xInputState, nullptr);
        m_pxRoot->PostStateChange(nullptr);
    }
    PostStateChange();
    if (bSendImmediately)
    {
        // This extra message is not sent as guaranteed. The update requested above still follows,
        // so a client that misses this one catches up.
        Tolva_Message_Container_ClientUpdate xUpdate;
        xUpdate.FillInInputState(m_xInputState, GetContainerStateMachine());
        SendToClient(Tolva_Container_MessageID::kusImmediateUpdate, &xUpdate, sizeof xUpdate, false);
    }
}

void Tolva_ServerEntity_Container::OverrideInputState(unsigned int uUniqueID, Tolva_Container_InputState const& rxOverride, bool bHeld)
{
    Tolva_ServerContainerInstance_Collection* const pxCollection = m_pxRoot ? m_pxRoot->FindFromUniqueID_Collection(uUniqueID) : nullptr;
    if (!pxCollection)
        return;
    // Read before the merge, because the test below needs to know whether the collection was
    // overridden already.
    unsigned int const uOldFlags = pxCollection->GetInputStateWithOverride().m_uOverrideFlags;
    Tolva_Container_InputStateWithOverride xWorking;
    xWorking.m_xState = pxCollection->GetInputState();
    xWorking.m_uOverrideFlags = uOldFlags;
    // False means there is nothing to apply, and neither the hooks nor the message follow.
    if (!xWorking.MergeOverride(rxOverride, bHeld ? SECL::kuHeldOverride : SECL::kuOneShotOverride))
        return;
    // A collection is counted once, on its first override. Further overrides find the bits already
    // set and do not raise the number, which RestoreHealth lowers by one when it clears them.
    if ((uOldFlags & SECL::kuOverrideBits) == 0)
        AddOverriddenCollection();
    PreStateChange();
    // The hooks run on the whole tree although only this collection changes its state below.
    m_pxRoot->PreStateChange(nullptr);
    if (m_usFlags & kuFlagHasHealth)
        SetFlag(kuFlagDamageableValid, false);
    pxCollection->SetInputStateOverride(xWorking);
    pxCollection->ChangeState(xWorking.m_xState, nullptr);

    Tolva_Message_Container_OverrideState xMessage;
    xMessage.uUniqueID = uUniqueID;
    xMessage.uOverrideFlags = bHeld ? SECL::kuHeldOverride : SECL::kuOneShotOverrideSent;
    // All entries are filled, with 0 past the count, so the message holds no leftover hashes. It
    // is sent as guaranteed, since the periodic updates carry the entity's own input state and not
    // a part's override.
    for (unsigned int u = 0; u < Tolva_Container_InputState::kuMaxEntries; ++u)
        xMessage.auStateHashes[u] = u < rxOverride.GetCount() ? rxOverride.GetHash(u) : 0u;
    SendToClient(Tolva_Container_MessageID::kusOverrideState, &xMessage, sizeof xMessage, true);
    m_pxRoot->PostStateChange(nullptr);
    PostStateChange();
}

bool Tolva_ServerEntity_Container::ForceOff(unsigned int uUniqueID, bool bSendMessage)
{
    Tolva_ServerContainerInstance* const pxPart = FindFromUniqueID(uUniqueID);
    // The part's own ForceOff has the last word. When it refuses, no message is sent and the count
    // does not move.
    if (!pxPart || !pxPart->ForceOff())
        return false;
    if (bSendMessage)
        SendToClient(kusMsgForceOff, &uUniqueID, sizeof uUniqueID, true);
    ++m_uNumForcedOff;
    // The registered constraint entities are initialised again, because the part now off may be
    // one they hold.
    InitialiseConstraints();
    return true;
}

void Tolva_ServerEntity_Container::SetExternallyControlled(bool bOn)
{
    // The message goes out only on a real change. A client that joins later learns the value from
    // the create message, and a loaded container from the record.
    if (((m_usFlags & kuFlagExternallyControlled) != 0) == bOn)
        return;
    SendToClient(bOn ? kusMsgExternalOn : kusMsgExternalOff, nullptr, 0, true);
    SetFlag(kuFlagExternallyControlled, bOn);
}

// ---- messages

void Tolva_ServerEntity_Container::SendToClient(unsigned short usMsgID, void const* pPayload, unsigned int uSize, bool bWhole) const
{
    // Without a message nothing is sent and the caller is not told. A null payload with a size of
    // 0 is allowed and gives a bare message id, as the external-control messages use.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uSize, kusClassID, nullptr);
    if (!pxMessage)
        return;
    if (uSize > 0 && pPayload && pxMessage->pData)
        std::memcpy(pxMessage->pData, pPayload, uSize);
    pxMessage->bGuaranteed = bWhole;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

void Tolva_ServerEntity_Container::SendHealth(unsigned int uUniqueID, float fHealth, bool bResetPhysics, bool bClearOverrides,
                                              bool bWhole) const
{
    // Packed by hand into ten bytes: the id at 0, the health at 4 and the two flags at 8 and 9. A
    // struct with these members would normally be padded to twelve and no longer match the
    // message.
    unsigned char aucPayload[10] = {};
    std::memcpy(aucPayload, &uUniqueID, 4);
    std::memcpy(aucPayload + 4, &fHealth, 4);
    aucPayload[8] = bResetPhysics ? 1 : 0;
    aucPayload[9] = bClearOverrides ? 1 : 0;
    SendToClient(kusMsgHealth, aucPayload, sizeof aucPayload, bWhole);
}

bool Tolva_ServerEntity_Container::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // A copy of the current state: a message that sets one input changes only that entry and the
    // others go back as they were. ChangeState then compares the copy with the original and
    // ignores a message that changes nothing.
    Tolva_Container_InputState xState = m_xInputState;
    switch (pxMessage->usMsgID)
    {
    case kusMsgDestroy:
        SendOnDestructionMessages();
        SetThisAndClientsAsDestroyed();
        return true;
    case kusMsgNothing:
        return true;
    case kusMsgRequestCreate:
        // The create message goes to the sender of the request alone, and a container that is not
        // active sends none.
        MakeCreateMessage(pxMessage->uEntityGuid, false);
        return true;
    case kusMsgRestoreHealth:
        RestoreHealth(pxMessage);
        return true;
    case kusMsgChangeState:
    {
        struct
        {
            unsigned int uHash;
            unsigned char ucSend;
        } xPayload{};
        // 5 bytes are the hash and the send flag without padding. A shorter message changes
        // nothing but still counts as handled, so it is not passed on to the base class; the two
        // cases below do the same with 9 and 33 bytes.
        if (SECL::ReadPayload(pxMessage, xPayload, 5))
        {
            xState.SetHash(0, xPayload.uHash);
            ChangeState(xState, xPayload.ucSend != 0);
        }
        return true;
    }
    case kusMsgChangeStateExtended:
    {
        struct
        {
            unsigned int uIndex;
            unsigned int uHash;
            unsigned char ucSend;
        } xPayload{};
        // An index past the eight inputs names none.
        if (SECL::ReadPayload(pxMessage, xPayload, 9) && xPayload.uIndex < Tolva_Container_InputState::kuMaxEntries)
        {
            xState.SetHash(xPayload.uIndex, xPayload.uHash);
            ChangeState(xState, xPayload.ucSend != 0);
        }
        return true;
    }
    case kusMsgChangeStateMultiple:
    {
        struct
        {
            unsigned int auHashes[8];
            unsigned char ucSend;
        } xPayload{};
        if (SECL::ReadPayload(pxMessage, xPayload, 33))
        {
            // Replaces all eight inputs at once, so inputs the sender does not want to change must
            // be sent with their current hash.
            xState.SetMultipleStateHashes(xPayload.auHashes, 8);
            ChangeState(xState, xPayload.ucSend != 0);
        }
        return true;
    }
    case kusMsgWakeUpPhysics:
        WakeUpPhysics();
        return true;
    case kusMsgApplyForceLinear:
        ProcessMessage_ApplyLinearImpulse(pxMessage);
        return true;
    case kusMsgExternalOn:
        SetExternallyControlled(true);
        return true;
    case kusMsgExternalOff:
        SetExternallyControlled(false);
        return true;
    default:
        // A container without a brain has nothing to do with the brain's
        // messages either.
        if (Tolva_EntityBrain::IsBrainMessage(pxMessage->usMsgID))
        {
            if (m_pxBrain)
                m_pxBrain->DoHandleMessage(pxMessage);
            return true;
        }
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    }
}

// ---- the record

bool Tolva_ServerEntity_Container::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The version is read by a reader of its own in a closed scope, because the base class reads
    // the stream directly afterwards and ReadRecord starts another reader behind the base's data.
    int iVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iVersion))
        {
            Tolva_CommandConsole::Printf("Server container %u: the record is cut short", GetGuid());
            return false;
        }
    }
    if (iVersion < 0 || iVersion > kiRecordVersion)
    {
        // Nothing of a version this code does not know is read, the server
        // record least of all.
        Tolva_CommandConsole::Printf("Server container %u: record version %d is not known; left unread", GetGuid(), iVersion);
        // An unknown version counts as read, so the entity remains as it was constructed. False is
        // returned only for a record of a known version that does not read.
        return true;
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    if (ReadRecord(rxStream, iVersion))
        return true;
    Tolva_CommandConsole::Printf("Server container %u: version %d record cut short or malformed; the rest is not read", GetGuid(),
                                 iVersion);
    return false;
}

bool Tolva_ServerEntity_Container::ReadRecord(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    // The order of the fields is the format, and each block is present from the version that
    // brought it in. Stream order is not version order: the waypoint links of version 10 lie
    // before the part data of version 3. A new field needs a higher version here and the same
    // place in WriteToChunkStream.
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(m_uContainerHash) || !xIn.Read(m_xPosition) || !xIn.Read(m_xOrientation))
        return false;
    // Starts from one empty input, which is all that a version 0 record gets.
    m_xInputState = Tolva_Container_InputState();
    m_xInputState.SetCount(1);
    bool bBody = iVersion >= 3;
    if (iVersion >= 6)
    {
        unsigned int uCount = 0;
        // The count is checked against the bytes left before it is used, so a damaged count such
        // as 0xFFFFFFFF fails here and does not drive the loop.
        if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 4))
            return false;
        m_xInputState.SetCount(uCount);
        // Every hash is read even when the state has no entry for it. Stopping early would leave
        // the rest in the stream to be taken for the next field.
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int uHash = 0;
            if (!xIn.Read(uHash))
                return false;
            if (u < m_xInputState.GetCount())
                m_xInputState.SetHash(u, uHash);
        }
    }
    else if (iVersion >= 1)
    {
        unsigned int uHash = 0;
        if (!xIn.Read(uHash))
            return false;
        m_xInputState.SetHash(0, uHash);
    }
    if (iVersion == 2 || iVersion == 3)
    {
        // These two versions carry a list of poses that is no longer used. It is stepped over by
        // size, so three entries skip 84 bytes. The room check comes before the multiplication,
        // which keeps a huge count from wrapping around to a small skip.
        int iPairs = 0;
        if (!xIn.Read(iPairs) || iPairs < 0 || !xIn.HasRoomFor(static_cast<unsigned int>(iPairs), SECL::kuPosePairBytes) ||
            !xIn.Skip(static_cast<unsigned int>(iPairs) * SECL::kuPosePairBytes))
            return false;
    }
    // The nested records read the stream themselves; each time the reader
    // takes the stream's position again, so the record's end still bounds
    // what follows.
    if (iVersion >= 10)
    {
        // Links held before are dropped, so they cannot mix with those of the record.
        ClearLinks();
        if (!Tolva_ServerContainer_WaypointLinks::ReadFromChunkStream(rxStream))
            return false;
        xIn.Resynchronise();
    }
    if (bBody)
    {
        // The tree is built without state, the parts then read their data, and the input state is
        // applied last, so the parts take up the state with their saved values in place.
        CreateInstance(false);
        ResetReadCounts();
        // Called even when no tree could be made, because the part data still lies in the stream
        // and has to be dealt with before the next field.
        if (!Tolva_ServerContainerInstance::ReadAllData(rxStream, m_pxRoot, this))
            return false;
        xIn.Resynchronise();
        if (m_pxRoot)
            m_pxRoot->ChangeState(m_xInputState, nullptr);
    }
    // What the record brought back counts as a gathering.
    KeepRecordGathering();
    if (iVersion >= 5)
    {
        // Another list that is no longer kept, with four bytes an entry. WriteToChunkStream writes
        // a count of 0 in its place.
        unsigned int uPairs = 0;
        if (!xIn.Read(uPairs) || !xIn.HasRoomFor(uPairs, SECL::kuDroppedPairBytes) || !xIn.Skip(uPairs * SECL::kuDroppedPairBytes))
            return false;
    }
    if (iVersion >= 7 && (!xIn.Read(m_xEffectPlaneNormal) || !xIn.Read(m_xEffectPlanePoint)))
        return false;
    if (iVersion >= 8)
    {
        bool bHasBrain = false;
        if (!xIn.ReadBool(bHasBrain))
            return false;
        // The record decides whether there is a brain. With one it is read into the existing or a
        // newly made brain; without one, a brain the container already had is shut down and
        // destroyed.
        if (bHasBrain)
        {
            // The brain's record has no size of its own: a missing brain is
            // made before it, or the record would be read as the fields that
            // follow, and one that does not read leaves nothing after it to
            // be found.
            CreateAndInitialiseBrain();
            if (!m_pxBrain)
            {
                Tolva_CommandConsole::Printf("Server container %u: no brain could be made for the record's brain", GetGuid());
                return false;
            }
            if (!m_pxBrain->ReadFromChunkStream(rxStream))
            {
                Tolva_CommandConsole::Printf("Server container %u: its brain's record does not read", GetGuid());
                return false;
            }
            // As for physical objects: a brain whose trees were refused or
            // never loaded would run nodes without records, doing nothing
            // in silence.
            if (unsigned int const uTree = Tolva_EntityBrain::FindUnloadedTree(*m_pxBrain))
            {
                Tolva_CommandConsole::Printf("Server container %u: its brain runs tree %08x, which is not loaded; the container is not placed",
                                             GetGuid(), uTree);
                return false;
            }
            xIn.Resynchronise();
        }
        else
            ShutdownAndDestroyBrain();
    }
    // The flags start as false and are written whatever the version, so an older record clears
    // them and does not leave the values the entity had before.
    bool bExternal = false;
    if (iVersion >= 9 && !xIn.ReadBool(bExternal))
        return false;
    SetFlag(kuFlagExternallyControlled, bExternal);
    bool bNoShadows = false;
    bool bNoCSMShadows = false;
    if (iVersion >= 11 && (!xIn.ReadBool(bNoShadows) || !xIn.ReadBool(bNoCSMShadows)))
        return false;
    SetFlag(kuFlagNoShadows, bNoShadows);
    SetFlag(kuFlagNoCSMShadows, bNoCSMShadows);
    if (iVersion >= 12)
    {
        if (!xIn.Read(m_xLightPlaneNormal) || !xIn.Read(m_xLightPlanePoint) || !m_xLightBox.ReadFromChunkStream(xIn) ||
            !xIn.Read(m_iLightVolumeKind))
            return false;
    }
    // A last check of the reader's own state, after all the fields have been taken.
    return xIn.IsOk();
}

void Tolva_ServerEntity_Container::UpdateStoredAnimTimerData() const
{
    // Needs both the tree and the client half. Without either, the times stored earlier stay as
    // they are. The method is const, but it does write into the parts that m_pxRoot points to.
    Tolva_ClientEntity_Container* const pxClient = m_pxRoot ? Tolva_ClientEntity_Container::s_xList.FindEntity(GetGuid(), true) : nullptr;
    if (!pxClient)
        return;
    SECL::UpdateStoredAnimTimersFunctor xUpdate(*pxClient);
    m_pxRoot->Traverse(xUpdate, SECL::KindsOnly(1u << Tolva_ContainerClass::kuMesh));
}

void Tolva_ServerEntity_Container::UpdateStoredConstraintData() const
{
    // Containers without constraints leave before the client half is looked up.
    if (m_xInterface.GetNumConstraints() == 0)
        return;
    Tolva_ClientEntity_Container* const pxClient = Tolva_ClientEntity_Container::s_xList.FindEntity(GetGuid(), true);
    if (!pxClient)
        return;
    SECL::UpdateStoredConstraintDataFunctor xUpdate(*pxClient);
    // As the animation times: only the parts' stored copies change.
    const_cast<Tolva_ServerContainerInstance_Interface&>(m_xInterface).TraverseConstraints(xUpdate);
}

void Tolva_ServerEntity_Container::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The client's models play the animations and its parts own the
    // simulated constraints: their times, health and joint frames are what
    // a loaded container must start from.
    UpdateStoredAnimTimerData();
    UpdateStoredConstraintData();
    // The newest version is always written, so every field below is written without a test and
    // must match the newest path through ReadRecord, in order and in size.
    int const iVersion = kiRecordVersion;
    rxStream.Write(4, &iVersion);
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream.Write(4, &m_uContainerHash);
    rxStream.Write(sizeof m_xPosition, &m_xPosition);
    rxStream.Write(sizeof m_xOrientation, &m_xOrientation);
    unsigned int const uCount = m_xInputState.GetCount();
    rxStream.Write(4, &uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int const uHash = m_xInputState.GetHash(u);
        rxStream.Write(4, &uHash);
    }
    Tolva_ServerContainer_WaypointLinks::WriteToChunkStream(rxStream);
    Tolva_ServerContainerInstance::WriteAllData(rxStream, m_pxRoot);
    // Stands for the list of four-byte entries that ReadRecord skips from version 5 on. The zero
    // count has to stay, or the planes after it would be read four bytes too early.
    unsigned int const uRetired = 0;
    rxStream.Write(4, &uRetired);
    rxStream.Write(sizeof m_xEffectPlaneNormal, &m_xEffectPlaneNormal);
    rxStream.Write(sizeof m_xEffectPlanePoint, &m_xEffectPlanePoint);
    // Both the flag and the pointer are needed. The byte must agree with what follows, since a
    // true without a brain record would make the reader take the later fields for one.
    bool const bHasBrain = (m_usFlags & kuFlagHasBrain) && m_pxBrain;
    rxStream << bHasBrain;
    if (bHasBrain)
        m_pxBrain->WriteToChunkStream(rxStream);
    rxStream << ((m_usFlags & kuFlagExternallyControlled) != 0);
    rxStream << ((m_usFlags & kuFlagNoShadows) != 0);
    rxStream << ((m_usFlags & kuFlagNoCSMShadows) != 0);
    rxStream.Write(sizeof m_xLightPlaneNormal, &m_xLightPlaneNormal);
    rxStream.Write(sizeof m_xLightPlanePoint, &m_xLightPlanePoint);
    m_xLightBox.WriteToChunkStream(rxStream);
    rxStream.Write(4, &m_iLightVolumeKind);
}

// ---- damage and health

bool Tolva_ServerEntity_Container::ApplyDamage(Tolva_Container_ApplyDamageOutput& rxOutput, Tolva_Container_ApplyDamageInput const& rxInput,
                                               unsigned int uUniqueID, bool bSendMessage, Tolva_Container_ServerFunctor_NonConst* pxPre,
                                               Tolva_Container_ServerFunctor_NonConst* pxChange,
                                               Tolva_Container_ServerFunctor_NonConst* pxPost)
{
    // Cleared first, so that a refused call leaves an output saying that no health was found,
    // whatever the caller passed in.
    rxOutput = Tolva_Container_ApplyDamageOutput();
    float const fDamage = rxInput.m_fDamage;
    // An id that names no part finds its way to a parent collection: such
    // damage is refused, not dealt to the parent.
    Tolva_ServerContainerInstance* const pxPart = fDamage == 0.0f || !std::isfinite(fDamage) ? nullptr : FindFromUniqueID(uUniqueID);
    // Damage of 0 and damage that is not finite are refused along with an unknown id. A NaN would
    // otherwise get into the health and from there into the saved and sent values. Past this point
    // m_pxRoot is set, because a part was found in it.
    if (!pxPart)
        return false;
    Tolva_ServerContainerInstance_Collection* const pxCollection = SECL::CollectionOrParent(*m_pxRoot, *pxPart, uUniqueID);
    Tolva_ServerContainerInstance_Health* const pxHealth = pxCollection ? pxCollection->FindHealth(true) : nullptr;
    if (!pxHealth || SECL::IsMeshTakingNoDamage(*pxPart))
        return false;

    rxOutput.m_bFoundHealth = true;
    // The values before and after are kept side by side, because the state override, the cached
    // answer and the threshold messages below all depend on the step between them.
    rxOutput.m_fHealthBefore = pxHealth->GetHealth();
    rxOutput.m_fHealthPercentBefore = pxHealth->GetHealthPercent();
    bool const bChanged = pxHealth->ApplyDamage(fDamage);
    rxOutput.m_fHealthAfter = pxHealth->GetHealth();
    rxOutput.m_fHealthPercentAfter = pxHealth->GetHealthPercent();
    // The output then still reports the health that was found, with equal values before and after,
    // but nothing is sent.
    if (!bChanged)
        return false;
    rxOutput.m_bHealthChanged = true;

    if (pxCollection->HasDamageOverrideChanged(rxOutput.m_fHealthPercentBefore, rxOutput.m_fHealthPercentAfter))
    {
        PreStateChange();
        pxCollection->PreStateChange(pxPre);
        // Arms the one-shot protection: the machine applies the damage
        // override on this change.
        pxCollection->GetInputStateWithOverride().m_uOverrideFlags |= SECL::kuOverrideArmed;
        // The inputs are the collection's own and do not change; what differs is the damage
        // override. A copy is passed, so ChangeState does not get a reference into the collection
        // it is changing.
        Tolva_Container_InputState const xOwn = pxCollection->GetInputState();
        pxCollection->ChangeState(xOwn, pxChange);
        rxOutput.m_bStateChanged = true;
        // The cached answer is dropped on every change of state, and in the branch below also when
        // health reaches 0 without one, since this may have been the last damageable part.
        SetFlag(kuFlagDamageableValid, false);
        m_xInterface.RegisterForHandleEvents(*pxCollection, true, true);
    }
    else if (rxOutput.m_fHealthBefore > 0.0f && rxOutput.m_fHealthAfter == 0.0f)
        SetFlag(kuFlagDamageableValid, false);

    // Sent as guaranteed only when health reaches 0. A step from 100 to 40 may get lost and be
    // made good by a later one, but the final step from 40 to 0 has no successor.
    if (bSendMessage)
        SendHealth(pxHealth->GetUniqueID(), rxOutput.m_fHealthAfter, false, false, rxOutput.m_fHealthAfter == 0.0f);

    if (rxOutput.m_bStateChanged)
    {
        float const fAbsorption = SECL::HealthDefinition(*pxHealth).GetEnergyAbsorption();
        pxCollection->PostStateChange(pxPost);
        PostStateChange();
        // Damage goes on to a child only for an absorption above 0 and below 1 and for positive
        // damage. With an absorption of 1 it ends in this collection.
        if (fAbsorption < 1.0f && fDamage * fAbsorption > 0.0f)
            PassDamageOn(*pxCollection, rxInput, bSendMessage, pxPre, pxChange, pxPost);
        // The new state may have taken away what the bodies were resting on, so they are woken,
        // unless the collection is now off.
        if (!pxCollection->IsOff())
            WakeUpPhysics(pxCollection->GetUniqueID());
    }
    // Comes last, so that the receivers of a threshold message meet the container with its new
    // state complete.
    SendOnHealthPercentMessages(rxOutput.m_fHealthPercentBefore, rxOutput.m_fHealthPercentAfter);
    return true;
}

void Tolva_ServerEntity_Container::PassDamageOn(Tolva_ServerContainerInstance_Collection& rxCollection,
                                                Tolva_Container_ApplyDamageInput const& rxInput, bool bSendMessage,
                                                Tolva_Container_ServerFunctor_NonConst* pxPre, Tolva_Container_ServerFunctor_NonConst* pxChange,
                                                Tolva_Container_ServerFunctor_NonConst* pxPost)
{
    // The bounding spheres belong to the client parts, so without a client half the damage stops
    // here.
    Tolva_ClientEntity_Container const* const pxClient = Tolva_ClientEntity_Container::s_xList.FindEntity(GetGuid(), true);
    if (!pxClient)
        return;
    float fBest = SECL::kfNoSphere;
    unsigned int uBest = Tolva_ContainerUID::kuNone;
    for (Tolva_ServerContainerInstance const* const pxChild : rxCollection.GetChildren())
    {
        if (!pxChild)
            continue;
        Tolva_ClientContainerInstance const* const pxClientChild = pxClient->FindFromUniqueID(pxChild->GetUniqueID());
        float fRadius = 0.0f;
        Tolva_Vector_3 xCentre;
        if (!pxClientChild || !pxClientChild->GetCoarseBoundingSphere(fRadius, xCentre))
            continue;
        // Squared distances are compared with the squared radius, which saves the root: a point 2
        // away from a sphere of radius 3 gives 4 <= 9 and is inside. Among the spheres that hold
        // the point the nearest centre wins, and on a tie the first child stays.
        float const fDistanceSqd = (rxInput.m_xPosition - xCentre).MagnitudeSqd();
        if (fDistanceSqd <= fRadius * fRadius && fDistanceSqd < fBest)
        {
            fBest = fDistanceSqd;
            uBest = pxChild->GetUniqueID();
        }
    }
    // The point lies in no child's sphere, so nobody takes the damage.
    if (uBest == Tolva_ContainerUID::kuNone)
        return;
    Tolva_Container_ApplyDamageOutput xOutput;
    // Goes back through ApplyDamage with the chosen child, and from there further down only if
    // that call changes a state in its turn. The caller's functors are passed along, so they see
    // each collection that changes.
    ApplyDamage(xOutput, rxInput, uBest, bSendMessage, pxPre, pxChange, pxPost);
}

void Tolva_ServerEntity_Container::SendOnHealthPercentMessages(float fPercentBefore, float fPercentAfter)
{
    // Each threshold event once, however many blocks it has: sending the
    // event sends all of its blocks.
    std::bitset<kiEventHealthPercent100 - kiEventHealthPercent0 + 1> xSent;
    Tolva_EventAndMessage const* const pxEvents = GetEvents();
    for (int i = 0; pxEvents && i < GetEventCount(); ++i)
    {
        int const iEvent = pxEvents[i].usEventID;
        if (iEvent < kiEventHealthPercent0 || iEvent > kiEventHealthPercent100 || pxEvents[i].xBlock.GetNumberOfMessagesInBlock() < 1)
            continue;
        // The event's distance from the first event id is the percentage it stands for.
        float const fPercent = static_cast<float>(iEvent - kiEventHealthPercent0);
        // A threshold fires when health falls onto or past it, but not when health started on it.
        // A fall from 80 to 50 sends the events for 79 down to 50 and not the one for 80. Rising
        // health sends none, as no value can be below the start and at or above a higher end.
        if (fPercent < fPercentBefore && fPercent >= fPercentAfter && !xSent.test(static_cast<size_t>(iEvent - kiEventHealthPercent0)))
        {
            xSent.set(static_cast<size_t>(iEvent - kiEventHealthPercent0));
            SendMessagesForEvent(iEvent);
        }
    }
}

bool Tolva_ServerEntity_Container::ApplyDamageFromMsg(unsigned int uUniqueID, float fDamage, Tolva_Vector_3 const& rxOrigin, unsigned int,
                                                      bool bSendMessage)
{
    if (fDamage > 0.0f)
    {
        Tolva_Container_ApplyDamageOutput xOutput;
        ApplyDamage(xOutput, {fDamage, rxOrigin}, uUniqueID, bSendMessage);
    }
    // True tells the caller to go on with its next hit; it does not say that damage was dealt.
    // OnApplyLinearImpulseFromMsg stops altogether on a false.
    return true;
}

void Tolva_ServerEntity_Container::RestoreHealth(Tolva_Message const* pxMessage)
{
    // The message is needed only to be forwarded, so the clients do their own restoring from it.
    if (!pxMessage || !m_pxRoot)
        return;
    SECL::RestoreHealthFunctor xRestore;
    m_pxRoot->Traverse(xRestore, SECL::KindsOnly((1u << Tolva_ContainerClass::kuCollection) | (1u << Tolva_ContainerClass::kuHealth)));
    // With all health at its initial value and no overrides set, the clients are not told and the
    // bodies are left where they are.
    if (!xRestore.m_bChanged)
        return;
    if (m_usFlags & kuFlagHasHealth)
        SetFlag(kuFlagDamageableValid, false);
    // The count and the parts' stored values go together. A count left standing would make the
    // next update message choose a layout with poses that no longer exist.
    SetNumStoredPhysics(0);
    m_pxRoot->ResetPhysicsParam();
    SetNumOverriddenCollections(0);
    PreStateChange();
    m_pxRoot->PreStateChange(nullptr);
    m_pxRoot->ChangeState(m_xInputState, nullptr);
    Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), false, true);
    // Forced, since this frame may have been gathered already with the values from before the
    // restore.
    UpdateDynamicPhysicsData(true);
    m_pxRoot->PostStateChange(nullptr);
    PostStateChange();
    WakeUpPhysics();
}

void Tolva_ServerEntity_Container::RestoreHealth(unsigned int uUniqueID, bool bResetPhysics, bool bClearOverrides)
{
    if (uUniqueID == Tolva_ContainerUID::kuNone || !m_pxRoot)
        return;
    // An id that names no part can still lead to a parent collection here, while ApplyDamage
    // refuses such an id.
    Tolva_ServerContainerInstance_Collection* const pxCollection = m_pxRoot->FindFromUniqueID_CollectionOrParent(uUniqueID);
    Tolva_ServerContainerInstance_Health* const pxHealth = pxCollection ? pxCollection->FindHealth(false) : nullptr;
    if (!pxHealth)
        return;
    float const fBefore = pxHealth->GetHealthPercent();
    // Health at or above the initial value ends the call, and bClearOverrides then has no effect:
    // overrides are cleared only together with a real restore.
    if (pxHealth->GetHealth() >= pxHealth->GetInitialHealth())
        return;
    pxHealth->SetHealth(pxHealth->GetInitialHealth());
    float const fAfter = pxHealth->GetHealthPercent();
    float const fHealth = pxHealth->GetHealth();

    unsigned int& ruFlags = pxCollection->GetInputStateWithOverride().m_uOverrideFlags;
    bool bChangeState = false;
    // Three cases: overrides present and to be cleared, where the flags are wiped and the state
    // changes; none present, where it changes only if the damage override differs between the two
    // percentages; and overrides to be kept, where such a difference also arms the one-shot
    // protection.
    if (bClearOverrides)
    {
        if ((ruFlags & SECL::kuOverrideBits) != 0)
        {
            ruFlags = 0;
            // Undoes the count made when the collection was first overridden, and never goes below
            // zero.
            if (GetNumOverriddenCollections() > 0)
                SetNumOverriddenCollections(GetNumOverriddenCollections() - 1);
            bChangeState = true;
        }
        else
            bChangeState = pxCollection->HasDamageOverrideChanged(fBefore, fAfter);
    }
    else if (pxCollection->HasDamageOverrideChanged(fBefore, fAfter))
    {
        ruFlags |= SECL::kuOverrideArmed;
        bChangeState = true;
    }
    if (bChangeState)
    {
        PreStateChange();
        m_pxRoot->PreStateChange(nullptr);
        m_pxRoot->ChangeState(m_xInputState, nullptr);
        m_xInterface.RegisterForHandleEvents(*pxCollection, true, true);
    }
    // The clients get the health even when the state is unchanged, but guaranteed delivery is used
    // only with a change of state.
    SendHealth(pxHealth->GetUniqueID(), fHealth, bResetPhysics, bClearOverrides, bChangeState);
    if (bChangeState)
    {
        SetFlag(kuFlagDamageableValid, false);
        if (bResetPhysics)
        {
            SetNumStoredPhysics(0);
            pxCollection->ResetPhysicsParam();
        }
        // Gathers again, after the stored values were reset if that was asked, so the post-change
        // hooks work with the bodies as they are now.
        UpdateDynamicPhysicsData(true);
        m_pxRoot->PostStateChange(nullptr);
        PostStateChange();
        WakeUpPhysics(pxCollection->GetUniqueID());
    }
}

bool Tolva_ServerEntity_Container::IsDamageable()
{
    if (m_usFlags & kuFlagDamageableValid)
        return (m_usFlags & kuFlagDamageable) != 0;
    // Marked valid before the search, so a container without a tree has its answer cached as well.
    // Until something clears the flag, later calls cost one test; code that changes health or
    // switches health parts must clear it.
    SetFlag(kuFlagDamageableValid, true);
    SetFlag(kuFlagDamageable, false);
    if (!m_pxRoot)
        return false;
    SECL::IsDamageableFunctor xFind;
    m_pxRoot->Traverse(xFind, SECL::KindsOnly(1u << Tolva_ContainerClass::kuHealth));
    SetFlag(kuFlagDamageable, xFind.m_bFound);
    return xFind.m_bFound;
}

Tolva_ServerContainerInstance_Health* Tolva_ServerEntity_Container::GetHealthInstance(unsigned int uUniqueID, bool* pbDamageable)
{
    if (pbDamageable)
        *pbDamageable = false;
    if (uUniqueID == Tolva_ContainerUID::kuNone || !m_pxRoot)
        return nullptr;
    Tolva_ServerContainerInstance_Collection* const pxCollection = m_pxRoot->FindFromUniqueID_CollectionOrParent(uUniqueID);
    Tolva_ServerContainerInstance_Health* const pxHealth = pxCollection ? pxCollection->FindHealth(false) : nullptr;
    if (!pxHealth)
        return nullptr;
    // A mesh that takes no damage still gives its health part, so the health can be read, but
    // *pbDamageable stays false.
    if (Tolva_ServerContainerInstance const* const pxPart = m_pxRoot->FindFromUniqueID(uUniqueID); pxPart && SECL::IsMeshTakingNoDamage(*pxPart))
        return pxHealth;
    if (pbDamageable)
        *pbDamageable = !pxHealth->IsOff() && pxHealth->GetHealthPercent() > 0.0f;
    return pxHealth;
}

bool Tolva_ServerEntity_Container::IsDamageable(unsigned int uUniqueID)
{
    bool bDamageable = false;
    GetHealthInstance(uUniqueID, &bDamageable);
    return bDamageable;
}

float Tolva_ServerEntity_Container::GetHealth(unsigned int uUniqueID)
{
    Tolva_ServerContainerInstance_Health const* const pxHealth = GetHealthInstance(uUniqueID, nullptr);
    return pxHealth ? pxHealth->GetHealth() : 0.0f;
}

float Tolva_ServerEntity_Container::GetMaxHealth(unsigned int uUniqueID)
{
    Tolva_ServerContainerInstance_Health const* const pxHealth = GetHealthInstance(uUniqueID, nullptr);
    return pxHealth ? pxHealth->GetMaxHealth() : 0.0f;
}

float Tolva_ServerEntity_Container::GetHealthPercent(unsigned int uUniqueID)
{
    Tolva_ServerContainerInstance_Health const* const pxHealth = GetHealthInstance(uUniqueID, nullptr);
    // A part without health reads as 100 percent, so that a caller testing for low health does not
    // take it for destroyed. GetHealth and GetMaxHealth give 0 for the same part.
    return pxHealth ? pxHealth->GetHealthPercent() : 100.0f;
}

// ---- constraints

void Tolva_ServerEntity_Container::AddConstraint(unsigned int uGuid)
{
    // Constraints are remembered by guid and not by pointer. InitialiseConstraints looks each one
    // up and passes over those that no longer exist.
    if (uGuid != TOLVA_GUID_NONE)
        m_xConstraints.insert(uGuid);
}

void Tolva_ServerEntity_Container::InitialiseConstraints()
{
    for (unsigned int const uGuid : m_xConstraints)
        if (Tolva_ServerEntity_Physics_Constraint* const pxConstraint = Tolva_ServerEntity_Physics_Constraint::s_xList.FindEntity(uGuid, true))
            pxConstraint->InitialiseConstraint();
}

// ---- radial damage

void Tolva_Container_ClientFunctor_FindDamageableMeshes::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    rxFlags = SECL::KindsOnly(1u << Tolva_ContainerClass::kuMesh);
}

void Tolva_Container_ClientFunctor_FindDamageableMeshes::Process(Tolva_ClientContainerInstance const& rxInstance)
{
    if (rxInstance.GetClassification() != Tolva_ContainerClass::kuMesh)
        return;
    auto const& rxMesh = static_cast<Tolva_ClientContainerInstance_Mesh const&>(rxInstance);
    Tolva_Physics_Object const* const pxBody = rxMesh.GetBody();
    // A handle of -1 accepts every body; any other value limits the search to that one body.
    if (!pxBody || (m_iBodyHandle != -1 && pxBody->GetInstanceHandle() != m_iBodyHandle) || rxMesh.IsIgnoreForDamage())
        return;
    float const fDistance = (pxBody->GetPosition() - m_rxOrigin).Magnitude();
    float const fRadius = pxBody->GetCollisionObject() ? pxBody->GetCollisionObject()->GetRadius() : 0.0f;
    // Measured to the surface of the body's bounding sphere: with the centre 10 away, a radius of
    // 3 and a reach of 8, the gap is 7 and the mesh is hit. The distance kept in the entry is the
    // one to the centre, 10, and the damage is worked out from that.
    if (fDistance - fRadius > m_fRadius)
        return;
    unsigned int const uID = rxMesh.GetUniqueID();
    for (unsigned int u = 0; u < m_uCount; ++u)
    {
        unsigned int const uOther = m_auUniqueIDs[u];
        bool const bBothNone = uID == Tolva_ContainerUID::kuNone && uOther == Tolva_ContainerUID::kuNone;
        // Meshes of one collection differ only in the low byte, so 0x010203 and 0x010204 both give
        // 0x0102. The "none" id is kept apart, because after the shift it could match a real
        // parent.
        bool const bSiblings = uID != Tolva_ContainerUID::kuNone && uOther != Tolva_ContainerUID::kuNone && (uID >> 8) == (uOther >> 8);
        if ((bBothNone || bSiblings) && m_afDistances[u] > fDistance)
        {
            // A nearer mesh of the same collection takes the entry.
            m_afDistances[u] = fDistance;
            m_auUniqueIDs[u] = uID;
            return;
        }
    }
    Tolva_ClientContainerInstance_Collection const* const pxParent = rxMesh.GetParentCollection();
    Tolva_ClientContainerInstance const* const pxHealth = pxParent ? pxParent->FindHealth(false) : nullptr;
    // A collection without health, with its health part disabled or with health at 0 takes no
    // entry. A full list drops further hits, though a nearer sibling can still replace an entry
    // above.
    if (!pxHealth || pxHealth->HasFlag(Tolva_ClientContainerInstance::kuFlagDisabled) ||
        static_cast<Tolva_ClientContainerInstance_Health const*>(pxHealth)->GetHealth() == 0.0f || m_uCount >= kuMaxEntries)
        return;
    m_afDistances[m_uCount] = fDistance;
    m_auUniqueIDs[m_uCount] = uID;
    ++m_uCount;
}

void Tolva_ServerEntity_Container::ProcessMessage_ApplyLinearImpulse(Tolva_Message const* pxMessage)
{
    struct Payload
    {
        float afOffset[3];
        unsigned int uSourceGuid;
        unsigned int uImpulseHash;
        float fYaw;
        float fPitch;
    } xPayload{};
    // The struct is copied straight from the message, so its layout is the wire format: 12 bytes
    // of offset and four fields of 4. The assertion catches padding or an added member.
    static_assert(sizeof(Payload) == 28);
    if (!IsEntityActive() || !pxMessage || !SECL::ReadPayload(pxMessage, xPayload, sizeof xPayload))
        return;
    // One bad value here would spread through the origin and the direction into the bodies'
    // velocities, so the whole message is dropped.
    if (!std::isfinite(xPayload.afOffset[0]) || !std::isfinite(xPayload.afOffset[1]) || !std::isfinite(xPayload.afOffset[2]) ||
        !std::isfinite(xPayload.fYaw) || !std::isfinite(xPayload.fPitch))
    {
        Tolva_CommandConsole::Printf("Container %u: linear impulse with non-finite fields ignored", GetGuid());
        return;
    }
    Tolva_Vector_3 const xOffset(xPayload.afOffset[0], xPayload.afOffset[1], xPayload.afOffset[2]);
    Tolva_Vector_3 xDirection;
    Tolva_Vector_3 xOrigin;
    // Without a source the direction comes from yaw and pitch, and the origin lies one unit behind
    // the container. Yaw 0 and pitch 0 give (0, 0, 1); a pitch of a quarter turn gives (0, -1, 0),
    // which is upwards as y points down. With a source guid the origin is that entity's position,
    // or failing that the sender's; if neither is known the push is dropped.
    if (xPayload.uSourceGuid == TOLVA_GUID_NONE)
    {
        float const fCosPitch = std::cos(xPayload.fPitch);
        xDirection = Tolva_Vector_3(std::sin(xPayload.fYaw) * fCosPitch, -std::sin(xPayload.fPitch), std::cos(xPayload.fYaw) * fCosPitch);
        xOrigin = m_xPosition - xDirection;
    }
    else if (!Tolva_Entity_System::GetWorldObjects().GetEntityPositionFromPhysics(xPayload.uSourceGuid, xOrigin) &&
             !Tolva_Entity_System::GetWorldObjects().GetEntityPositionFromPhysics(pxMessage->uEntityGuid, xOrigin))
        return;
    ApplyForceMsg_ImpulseData xData;
    if (!xData.FillFromBlueprint(xPayload.uImpulseHash))
        return;
    OnApplyLinearImpulseFromMsg(xOrigin, xDirection, xOffset, xData, pxMessage->uEntityGuid, -1);
}

void Tolva_ServerEntity_Container::OnApplyLinearImpulseFromMsg(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDirection,
                                                               Tolva_Vector_3 const& rxOffset, ApplyForceMsg_ImpulseData const& rxData,
                                                               unsigned int uSourceGuid, int iBodyHandle)
{
    // A container that is off takes neither damage nor push.
    if (!IsEntityActive() || !IsOn())
        return;
    Tolva_ClientEntity_Container* const pxClient = Tolva_ClientEntity_Container::s_xList.FindEntity(GetGuid(), true);
    if (!pxClient)
        return;
    // Damage comes before the push, so the push meets the bodies as the damage has left them. The
    // test of IsDamageable usually answers from its cache and saves the walk over the client's
    // meshes.
    if (rxData.m_fInnerDamage > 0.0f && IsDamageable())
    {
        Tolva_ClientContainerInstance* const pxRoot = pxClient->GetRoot();
        if (!pxRoot)
            return;
        // The hits are collected in full before any damage is dealt, because ApplyDamage can
        // change states and with them the tree being walked.
        Tolva_Container_ClientFunctor_FindDamageableMeshes xFind(rxOrigin, iBodyHandle, rxData.m_fOuterDistance);
        pxRoot->TraverseWith(xFind);
        for (unsigned int u = 0; u < xFind.GetCount(); ++u)
            if (!ApplyDamageFromMsg(xFind.GetUniqueID(u), rxData.CalculateDamagePower(xFind.GetDistance(u)), rxOrigin, uSourceGuid, true))
                return;
    }
    // Found again: a damage call (a game's above all) may have sent the
    // client half away.
    Tolva_ClientEntity_Container* const pxPushed = Tolva_ClientEntity_Container::s_xList.FindEntity(GetGuid(), true);
    if (pxPushed && pxPushed->GetPhysicsBlocks().GetNumRegisteredBodies() > 0)
        pxPushed->ApplyLinearImpulseFromMsg(rxOrigin, rxDirection, rxOffset, rxData, iBodyHandle);
}

// ---- messages to the client half

Tolva_Chunk_Memory_Stream& Tolva_ServerEntity_Container::AcquireCreateStream() const
{
    Tolva_Container_Create_Stream& rxStream = SECL::GetCreateStream();
    // Every use starts by rewinding, so the returned stream is empty, and what an earlier caller
    // wrote is gone.
    rxStream.RewindForWriting();
    return rxStream;
}

bool Tolva_ServerEntity_Container::WriteCreateMessage(Tolva_Container_Create_Stream& rxStream) const
{
    unsigned int const uStart = rxStream.GetPosition();
    unsigned char aucZero[Tolva_Message_Container_Create::kuHeaderSize] = {};
    // Zeros hold the place of the header, which can be filled in only once the records behind it
    // have been written.
    if (!rxStream.HasRoomToWrite(sizeof aucZero) || rxStream.Write(sizeof aucZero, aucZero) != sizeof aucZero)
        return false;
    Tolva_Message_Container_CreateSource xSource;
    xSource.uContainerHash = m_uContainerHash;
    xSource.xPosition = m_xPosition;
    xSource.xOrientation = m_xOrientation;
    xSource.xPlaneNormal = m_xEffectPlaneNormal;
    xSource.xPlanePoint = m_xEffectPlanePoint;
    xSource.bExternallyControlled = (m_usFlags & kuFlagExternallyControlled) != 0;
    xSource.bShadowsDisabled = (m_usFlags & kuFlagNoShadows) != 0;
    xSource.bCascadedShadowsDisabled = (m_usFlags & kuFlagNoCSMShadows) != 0;
    // A kind outside 0 to 2 is sent as 0; a stored 7 or -1 does not reach the client.
    xSource.uVolumeKind = m_iLightVolumeKind >= 0 && m_iLightVolumeKind <= 2 ? static_cast<unsigned int>(m_iLightVolumeKind) : 0u;
    xSource.xVolumeBox = m_xLightBox.GetVolumeBox();
    xSource.xVolumeOrientation = m_xLightBox.m_xOrientation;
    xSource.xInputState = m_xInputState;
    xSource.pxRoot = m_pxRoot;
    xSource.uPerPartValues = m_uNumFloatParams;
    xSource.pfnWriteGameData = &SECL::WriteGameData;
    xSource.pGameDataContext = this;
    Tolva_Message_Container_Create xHeader;
    if (!xHeader.FillIn(rxStream, xSource))
    {
        // A record that does not fit takes the whole message back to its start, so the stream
        // never keeps half a message.
        rxStream.SetPosition(uStart);
        return false;
    }
    // Written over the reserved zeros at uStart. MakeCreateMessage takes the stream position as
    // the length of the message, so this write must leave it behind the last record.
    rxStream.Write(sizeof xHeader, &xHeader, uStart);
    return true;
}

void Tolva_ServerEntity_Container::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    // Only the container stream bounds its records; another stream gets
    // nothing rather than an unbounded create message.
    if (rxStream.GetStreamType() != Tolva_Container_Create_Stream::kuClassHash)
        return;
    WriteCreateMessage(static_cast<Tolva_Container_Create_Stream&>(rxStream));
}

void Tolva_ServerEntity_Container::MakeCreateMessage(unsigned int uMachine, bool bFlagged)
{
    // An inactive container announces nothing. OnEntityActivateMessage makes up for it on
    // activation as long as the create flag is clear.
    if (!IsEntityActive())
        return;
    // Not the base's path: a container's create stream is never its level
    // data (message 170), and a refused stream must send nothing at all.
    Tolva_Container_Create_Stream& rxStream = static_cast<Tolva_Container_Create_Stream&>(AcquireCreateStream());
    if (!WriteCreateMessage(rxStream))
    {
        Tolva_CommandConsole::Printf("Container %u: create message not sent (its records do not fit)", GetGuid());
        return;
    }
    // Header and records together. They are copied out here, after which the shared stream may be
    // used again.
    unsigned int const uLength = rxStream.GetPosition();
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgCreateWithPayload, uLength, GetClassID(), nullptr);
    if (!pxMessage)
        return;
    if (uLength && pxMessage->pData)
        std::memcpy(pxMessage->pData, rxStream.GetBuffer(), uLength);
    SendCreateMessage(pxMessage, uMachine, bFlagged);
    SetFlag(kuFlagCreateSent, true);
    InitialiseConstraints();
}

unsigned short Tolva_ServerEntity_Container::GetClientUpdateMessageID(unsigned int& ruSize) const
{
    // A gamescene moves the whole container: its own pose is what the
    // client must follow, not its parts'.
    if (m_pxBrain && m_pxBrain->IsOnGamescene())
    {
        ruSize = sizeof(Tolva_Message_Container_ClientUpdate_PosOri);
        return Tolva_Container_MessageID::kusPosOri;
    }
    // The layout follows the number of stored poses: none sends the state alone, one uses the
    // smaller single-pose message, and two or more the full one.
    unsigned int const uStored = GetNumStoredPhysics();
    if (uStored == 0)
    {
        ruSize = sizeof(Tolva_Message_Container_ClientUpdate);
        return Tolva_Container_MessageID::kusClientUpdate;
    }
    if (uStored == 1)
    {
        ruSize = sizeof(Tolva_Message_Container_ClientUpdate_Extended1);
        return Tolva_Container_MessageID::kusExtended1;
    }
    ruSize = sizeof(Tolva_Message_Container_ClientUpdate_Extended);
    return Tolva_Container_MessageID::kusExtended;
}

void Tolva_ServerEntity_Container::FillClientUpdate(Tolva_Message& rxMessage) const
{
    // The fillers build each message in a local and copy it over, so the payload needs no
    // particular alignment.
    if (!rxMessage.pData)
        return;
    Tolva_ContainerStateMachine const* const pxMachine = GetContainerStateMachine();
    Tolva_Message_Container_PoseSource xPoses;
    xPoses.pxRoot = m_pxRoot;
    xPoses.uNumStored = GetNumStoredPhysics();
    xPoses.uLatestFrame = m_uGatheringFrame;
    // The message was sized when it was made; the stored count may have
    // moved since (threaded fill), so fill only what the payload holds.
    if (rxMessage.usMsgID == Tolva_Container_MessageID::kusPosOri &&
        rxMessage.uDataSize >= sizeof(Tolva_Message_Container_ClientUpdate_PosOri))
    {
        Tolva_Message_Container_ClientUpdate_PosOri xUpdate;
        xUpdate.FillIn(m_xInputState, pxMachine, m_xPosition, m_xOrientation);
        std::memcpy(rxMessage.pData, &xUpdate, sizeof xUpdate);
    }
    else if (rxMessage.usMsgID == Tolva_Container_MessageID::kusExtended &&
        rxMessage.uDataSize >= sizeof(Tolva_Message_Container_ClientUpdate_Extended))
    {
        Tolva_Message_Container_ClientUpdate_Extended xUpdate;
        xUpdate.FillIn(m_xInputState, pxMachine, xPoses);
        std::memcpy(rxMessage.pData, &xUpdate, sizeof xUpdate);
    }
    else if (rxMessage.usMsgID == Tolva_Container_MessageID::kusExtended1 &&
             rxMessage.uDataSize >= sizeof(Tolva_Message_Container_ClientUpdate_Extended1))
    {
        Tolva_Message_Container_ClientUpdate_Extended1 xUpdate;
        xUpdate.FillIn(m_xInputState, pxMachine, xPoses);
        std::memcpy(rxMessage.pData, &xUpdate, sizeof xUpdate);
    }
    else if (rxMessage.uDataSize >= sizeof(Tolva_Message_Container_ClientUpdate))
    {
        // Also the fallback for a message too small for its own layout: it gets the input state,
        // provided that much fits.
        Tolva_Message_Container_ClientUpdate xUpdate;
        xUpdate.FillInInputState(m_xInputState, pxMachine);
        std::memcpy(rxMessage.pData, &xUpdate, sizeof xUpdate);
    }
}

void Tolva_ServerEntity_Container::CountDownClientUpdates()
{
    // Without heartbeats a container only needs the periodic list for a few
    // slow updates after a change (remote clients may have missed one).
    if (Tolva_Container_System::AreHeartbeatsEnabled() || !Tolva_Network::IsExternalNetworkActive() || GetClientUpdateMode() != 2)
        return;
    // A change sets the counter to 3. The calls then see 3, 2, 1 and 0, and the one that sees 0
    // takes the container off the list. As the caller sends before counting, four updates go out.
    int const iBefore = m_iClientUpdateCountdown;
    --m_iClientUpdateCountdown;
    if (iBefore <= 0)
    {
        m_iClientUpdateCountdown = 0;
        SetNeverUpdateClient();
    }
}

void Tolva_ServerEntity_Container::MakeClientUpdateMessage()
{
    // Gathering comes before the message is sized, because it can change the stored count that
    // decides the layout. Unforced, it does nothing if this frame was gathered already.
    UpdateDynamicPhysicsData(false);
    unsigned int uSize = 0;
    unsigned short const usID = GetClientUpdateMessageID(uSize);
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usID, uSize, kusClassID, nullptr))
    {
        FillClientUpdate(*pxMessage);
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    }
    CountDownClientUpdates();
}

void Tolva_ServerEntity_Container::CreateThreadedClientUpdateMessage()
{
    unsigned int uSize = 0;
    unsigned short const usID = GetClientUpdateMessageID(uSize);
    // Only sizes the message, which may be null, and leaves it pending.
    // FillThreadedClientUpdateMessage writes the contents later and does nothing when no message
    // is pending.
    SetPendingClientUpdateMessage(Tolva_Network::CreateMessage(usID, uSize, kusClassID, nullptr));
    CountDownClientUpdates();
}

void Tolva_ServerEntity_Container::FillThreadedClientUpdateMessage()
{
    if (Tolva_Message* const pxMessage = GetPendingClientUpdateMessage())
        FillClientUpdate(*pxMessage);
}

// ---- placement

bool Tolva_ServerEntity_Container::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    // The brain is asked first and can replace any of the answers below.
    if (m_pxBrain && m_pxBrain->GetProperty(uNameHash, rxOut, xArgument))
        return true;
    float const x = m_xOrientation.x;
    float const y = m_xOrientation.y;
    float const z = m_xOrientation.z;
    float const w = m_xOrientation.w;
    switch (uNameHash)
    {
    case 0x02A6AF24u:
        rxOut = m_xPosition;
        return true;
    case 0x359CD9F5u:
        rxOut = m_xOrientation;
        return true;
    case 0x288598ABu:
        // This case and the next two give the axes of the orientation, worked out from the
        // quaternion, which must have unit length. For the identity (0, 0, 0, 1) they are (0, -1,
        // 0), (1, 0, 0) and (0, 0, 1). The first is negated because y points down.
        rxOut = Tolva_Vector_3(-(2.0f * (x * y - z * w)), -(1.0f - 2.0f * (x * x + z * z)), -(2.0f * (y * z + x * w)));
        return true;
    case 0x8EECF456u:
        rxOut = Tolva_Vector_3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w));
        return true;
    case 0xEDF9833Fu:
        rxOut = Tolva_Vector_3(2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y));
        return true;
    default:
        return Tolva_Entity::GetProperty(uNameHash, rxOut, xArgument);
    }
}

void Tolva_ServerEntity_Container::SendTeleportMessage(bool bSendWhole) const
{
    unsigned char aucPayload[28] = {};
    std::memcpy(aucPayload, &m_xPosition, 12);
    // The components are written in the order x, y, z, w by name, so the message does not depend
    // on how Tolva_Quat stores them. Together with the 12 bytes of position this makes 28.
    float const afQuat[4] = {m_xOrientation.x, m_xOrientation.y, m_xOrientation.z, m_xOrientation.w};
    std::memcpy(aucPayload + 12, afQuat, 16);
    SendToClient(kusMsgTeleport, aucPayload, sizeof aucPayload, bSendWhole);
}

void Tolva_ServerEntity_Container::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bSend)
{
    // Only the entity's own pose changes here. The client half moves when it gets the message, so
    // with bSend false the caller has to tell it in some other way.
    m_xPosition = rxPosition;
    m_xOrientation = Tolva_Quat(rxOrientation);
    if (bSend)
        SendTeleportMessage(true);
}

void Tolva_ServerEntity_Container::SetPositionFromGS2(Tolva_Vector_3 const& rxPosition)
{
    Tolva_Vector_3 const xDelta = rxPosition - m_xPosition;
    // A move shorter than 0.0001 units is ignored, as 1e-8 is the square of that. The stored
    // position stays as it was, so a slow drift adds up and is applied once it passes the limit.
    if (xDelta.x * xDelta.x + xDelta.y * xDelta.y + xDelta.z * xDelta.z < 1e-8f)
        return;
    m_xPosition = rxPosition;
    // A client half on this machine is moved at once, without waiting for a message. The requested
    // update then serves the other clients.
    if (Tolva_ClientEntity_Container* const pxClient = Tolva_ClientEntity_Container::s_xList.FindEntity(GetGuid(), true))
        pxClient->TeleportFromMessage(m_xPosition, m_xOrientation, Tolva_Timers::GetServerAbsoluteTime());
    RequestClientUpdate();
}

void Tolva_ServerEntity_Container::SetOrientationFromGS2(Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_Quat const xNew(rxOrientation);
    // q and -q are one rotation: compare the size of the dot product.
    if (std::fabs(xNew.Dot(m_xOrientation)) >= m_xOrientation.MagnitudeSqd() - 1e-6f)
        return;
    m_xOrientation = xNew;
    if (Tolva_ClientEntity_Container* const pxClient = Tolva_ClientEntity_Container::s_xList.FindEntity(GetGuid(), true))
        pxClient->TeleportFromMessage(m_xPosition, m_xOrientation, Tolva_Timers::GetServerAbsoluteTime());
    RequestClientUpdate();
}
