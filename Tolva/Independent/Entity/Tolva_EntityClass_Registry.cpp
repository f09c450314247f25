/*
 * Keeps two parallel tables, of server and of client registrations, that lead from a class
 * identifier to the factories building its entities. Both are indexed through
 * ConvertEntityClassToIndex and share one size, so they are allocated, grown and freed together.
 * Initialise allocates them before the game and the engine register; creation then looks a
 * registration up and runs its factory, for a guid, a stored record or a network message. A client
 * update that cannot build its entity can lead to a request for the create message, which two
 * lists of recent guids keep from being repeated too soon.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PickupObject.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"

#include "Tolva/Independent/Entity/Cutscene/Tolva_ServerEntity_CutsceneController.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GuardZone.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnController.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Spline.h"
#include "Tolva/Independent/AI/Tolva_ServerEntity_AttractorController.h"
#include "Tolva/Independent/Affectors/Tolva_ServerEntity_Affector.h"
#include "Tolva/Independent/Animation/Tolva_ServerEntity_EnvTextureAnimControl.h"
#include "Tolva/Independent/Entity/ActorController/Tolva_ServerEntity_ActorController.h"
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ServerEntity_ConsoleVar.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/Constraints/Tolva_ServerEntity_Physics_Constraint.h"
#include "Tolva/Independent/Entity/EntityTemplate/Tolva_ServerEntity_Template.h"
#include "Tolva/Independent/Entity/ForceField/Tolva_ServerEntity_ForceField_Conveyor.h"
#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/Entity/Profile/Tolva_ServerEntity_ProfilePoint.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ClockTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_CountedTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_DynamicMusicTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_FMVTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_FlowGraphBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LogicTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LookAtTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ProxyTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SoundController.h"
#include "Tolva/Independent/Entity/FMVController/Tolva_Entity_FMVController.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SplitterBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimeTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ClientEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_ProxyVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_WaypointBlockerVolume.h"
#include "Tolva/Independent/Teleport/Tolva_ServerEntity_Teleporter.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Entity.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"
#include "Tolva/Independent/Entity/Instance/Tolva_ServerEntity_InstanceController.h"
#include "Tolva/Independent/Entity/Dialogue/Tolva_ServerEntity_DialogueController.h"
#include "Tolva/Independent/Entity/Dialogue/Tolva_ServerEntity_DialogueGraph.h"
#include "Tolva/Independent/Entity/Lightshaft/Tolva_Entity_LightShaft.h"
#include "Tolva/Independent/Entity/PFX/Tolva_Entity_PFX_Effect.h"

#include <cstdint>
#include <new>

// The two lists take turns in ShouldSendRequestCreateMessage: one collects new guids while the
// other still holds those of the span before.
Tolva_EntityClass_Registry::RecentGuidList Tolva_EntityClass_Registry::s_axRecentGuidLists[2];

namespace Tolva_EntityClass_Registry_Local
{
namespace
{

// Of these three, 168 goes to a class's update factory, while 169 and 170 both go to its create
// factory.
constexpr unsigned short kusMsgUpdate = 168;
constexpr unsigned short kusMsgCreateWithPayload = 169;
constexpr unsigned short kusMsgCreateFromChunk = 170;

// Millisecond times wrap after 49.7 days: compare by signed difference.
bool IsAtOrAfter(unsigned int uNow, unsigned int uThen)
{
    // With uThen 0xFFFFFFF0 and uNow 0x10 the difference is 0x20, so the later time counts as
    // later although its number is smaller. This holds while the two times lie less than 2^31 ms
    // (about 24.8 days) apart.
    return static_cast<int32_t>(uNow - uThen) >= 0;
}

// Lookup that never grows the table. An index past the end, an empty slot and a missing table all
// give null, so callers need only one test.
template <class REG>
REG* FindExact(REG* const* ppxRegister, unsigned int uSize, unsigned short usClassID)
{
    unsigned int const uIndex = Tolva_EntityClass_Registry::ConvertEntityClassToIndex(usClassID);
    if (!ppxRegister || uIndex >= uSize)
        return nullptr;
    REG* const pxRegistration = ppxRegister[uIndex];
    // Two identifiers can share an index, so the stored identifier has to match as well; otherwise
    // a lookup could return the factories of another class.
    return pxRegistration && pxRegistration->usClassID == usClassID ? pxRegistration : nullptr;
}

// Deletes the registrations but not the array that holds them. Each slot is set to null, so the
// table can be filled again and a second run finds nothing to delete.
template <class REG>
void DeleteAll(REG** ppxRegister, unsigned int uSize)
{
    for (unsigned int u = 0; ppxRegister && u < uSize; ++u)
    {
        delete ppxRegister[u];
        ppxRegister[u] = nullptr;
    }
}

// Builds (or, for a live entity of the guid and class, refills) an entity from its record.
template <class T, class MAKE>
T* CreateFromRecord(MAKE const& fnMake, Tolva_EntityHashTable<T>& rxList, char const* szHalf,
                    unsigned short usClassID, unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    // A live entity is refilled in place, so pointers to it stay valid and no second entity is
    // made for the guid. The factory is not called on this path.
    if (T* const pxLive = rxList.FindEntity(uGuid, true))
    {
        // The class is compared first: on a mismatch the record is not read at all, since its
        // layout belongs to another class.
        if (pxLive->GetClassID() != usClassID || !pxLive->ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Entity %u (class %u): the %s record could not be read into the live entity", uGuid,
                                         static_cast<unsigned>(usClassID), szHalf);
            // Null tells the caller that the record failed; the live entity is not deleted here.
            return nullptr;
        }
        return pxLive;
    }
    // fnMake gives null both for an unregistered class and for a factory that made nothing; either
    // way the failure is printed here, so the lambdas passed in stay silent.
    T* const pxEntity = fnMake();
    if (!pxEntity)
    {
        Tolva_CommandConsole::Printf("Entity %u: no %s entity class %u", uGuid, szHalf, static_cast<unsigned>(usClassID));
        return nullptr;
    }
    // Set before the record is read, for factories that do not settle the class themselves: they
    // are handed only the guid.
    pxEntity->SetClassID(usClassID);
    // Server entities join their table when constructed.
    bool const bListed = rxList.FindEntity(pxEntity->GetGuid(), false) == pxEntity || rxList.AddEntity(pxEntity);
    // The read stands first in the condition, so the record is read from the stream even when the
    // entity could not be listed.
    if (!pxEntity->ReadFromChunkStream(rxStream) || !bListed)
    {
        Tolva_CommandConsole::Printf("Entity %u (class %u): damaged %s record or guid not usable; not created", uGuid,
                                     static_cast<unsigned>(usClassID), szHalf);
        // Until it is returned the new entity belongs to this function, so a failed one is deleted
        // here and the caller never sees it half read.
        delete pxEntity;
        return nullptr;
    }
    return pxEntity;
}

// Refuses a slot held by another identifier (engine 103 to 0x7FFF against the game's).
template <class REG>
REG** ClaimSlot(REG** ppxSlot, unsigned short usClassID, char const* szHalf)
{
    // The slot is null when the table had to grow for this identifier and the memory was not
    // there.
    if (!ppxSlot)
    {
        Tolva_CommandConsole::Printf("Entity class %u: no room for its %s registration", static_cast<unsigned>(usClassID), szHalf);
        return nullptr;
    }
    // The first holder keeps a contested slot; the newcomer is refused and both identifiers are
    // printed.
    if (*ppxSlot && (*ppxSlot)->usClassID != usClassID)
    {
        Tolva_CommandConsole::Printf("Entity class %u: its %s slot is held by class %u; not registered", static_cast<unsigned>(usClassID),
                                     szHalf, static_cast<unsigned>((*ppxSlot)->usClassID));
        return nullptr;
    }
    // A slot already held by the same identifier also gives null, but without a message:
    // registering a class twice keeps the first registration. A non-null result is therefore
    // always an empty slot that the caller may fill without deleting anything.
    return *ppxSlot ? nullptr : ppxSlot;
}
} // namespace
} // namespace Tolva_EntityClass_Registry_Local

// A class may have no update factory, which gives null just as a factory that declines does. The
// entity system is told of the guid only once an entity really exists.
Tolva_Entity* Tolva_EntityClass_Registration_Client::CreateFromUpdateMessage(Tolva_Message const* pxMessage) const
{
    Tolva_Entity* const pxEntity = pfnCreateFromUpdateMessage ? pfnCreateFromUpdateMessage(pxMessage) : nullptr;
    if (pxEntity && pxMessage)
        Tolva_Entity_System::ClientEntityCreatedFromMessage(pxMessage->uEntityGuid);
    return pxEntity;
}

// Works as CreateFromUpdateMessage does, but with the factory for messages 169 and 170.
Tolva_Entity* Tolva_EntityClass_Registration_Client::CreateFromCreateMessage(Tolva_Message const* pxMessage) const
{
    Tolva_Entity* const pxEntity = pfnCreateFromCreateMessage ? pfnCreateFromCreateMessage(pxMessage) : nullptr;
    if (pxEntity && pxMessage)
        Tolva_Entity_System::ClientEntityCreatedFromMessage(pxMessage->uEntityGuid);
    return pxEntity;
}

// Empties the list by its count alone; old guids stay in the array but are not looked at again.
// The expiry is counted from this moment, not from the first guid added.
void Tolva_EntityClass_Registry::RecentGuidList::Reset()
{
    m_uCount = 0;
    m_uExpiryMS = GetMilliseconds() + kuLifetimeMS;
}

// True from the expiry millisecond itself onwards, also across a wrap of the clock.
bool Tolva_EntityClass_Registry::RecentGuidList::HasExpired() const
{
    return Tolva_EntityClass_Registry_Local::IsAtOrAfter(GetMilliseconds(), m_uExpiryMS);
}

bool Tolva_EntityClass_Registry::RecentGuidList::IsInList(unsigned int uGuid) const
{
    // Only the first m_uCount entries are meaningful.
    for (unsigned int u = 0; u < m_uCount; ++u)
        if (m_auGuids[u] == uGuid)
            return true;
    return false;
}

// A full list drops the guid without a word. ShouldSendRequestCreateMessage still answers true for
// it, so such a guid is not held back on its next request.
void Tolva_EntityClass_Registry::RecentGuidList::AddToList(unsigned int uGuid)
{
    if (m_uCount < kuMaxGuids)
        m_auGuids[m_uCount++] = uGuid;
}

// A clock set in s_pfnMilliseconds takes the place of the engine timer. Stored expiries come from
// whichever clock was in use at Reset, so changing it calls for ResetRecentGuidLists.
unsigned int Tolva_EntityClass_Registry::GetMilliseconds()
{
    return s_pfnMilliseconds ? s_pfnMilliseconds() : Tolva_Timers::GetMSecsSinceStart_Continuous();
}

// Storage comes first, so that registrations normally find their slot without growing the tables.
// Calling this again drops every earlier registration, because AllocateStorage unregisters them.
void Tolva_EntityClass_Registry::Initialise()
{
    AllocateStorage(kuInitialStorage);
    ResetRecentGuidLists();
    RegisterEntityClasses();
}

// Leaves both tables allocated at their present size but empty. No class can be created again
// until it has been registered anew.
void Tolva_EntityClass_Registry::Reset()
{
    UnregisterAllClasses();
    ResetRecentGuidLists();
}

// Afterwards the tables are null and the size 0, so lookups give null, while a new registration
// would allocate again through Grow. Reset reads the clock, so the time source must still work at
// this point.
void Tolva_EntityClass_Registry::Shutdown()
{
    // Entities go first, while the registrations of their classes still exist.
    Tolva_Entity_System::DestroyAllEntities();
    Reset();
    delete[] s_ppxServerClassRegister;
    delete[] s_ppxClientClassRegister;
    s_ppxServerClassRegister = nullptr;
    s_ppxClientClassRegister = nullptr;
    s_uEntityClassRegisterSize = 0;
}

// Replaces both tables with empty ones of uSize slots. On failure both are left null with size 0,
// never one without the other.
void Tolva_EntityClass_Registry::AllocateStorage(unsigned int uSize)
{
    // Must run while the old arrays and the old size still belong together: the arrays hold only
    // pointers, so freeing them first would leak the registrations.
    UnregisterAllClasses();
    delete[] s_ppxServerClassRegister;
    delete[] s_ppxClientClassRegister;
    // The trailing parentheses set every slot to null. ClaimSlot and DeleteAll rely on that, as
    // they take any other value for a registration.
    s_ppxServerClassRegister = new (std::nothrow) Tolva_EntityClass_Registration_Server*[uSize]();
    s_ppxClientClassRegister = new (std::nothrow) Tolva_EntityClass_Registration_Client*[uSize]();
    // One size bounds both tables, so it may be non-zero only when both allocations succeeded.
    s_uEntityClassRegisterSize = s_ppxServerClassRegister && s_ppxClientClassRegister ? uSize : 0;
    if (s_uEntityClassRegisterSize == 0)
    {
        delete[] s_ppxServerClassRegister;
        delete[] s_ppxClientClassRegister;
        s_ppxServerClassRegister = nullptr;
        s_ppxClientClassRegister = nullptr;
        Tolva_CommandConsole::Printf("Entity classes: no memory for %u registrations", uSize);
    }
}

void Tolva_EntityClass_Registry::RegisterEntityClasses()
{
    // The game registers before the engine. Since ClaimSlot keeps the first holder, a game class
    // registered through RegisterEntityClass_Server or RegisterEntityClass_Client keeps its slot
    // against a later engine class that asks for the same one.
    Project_RegisterEntityClasses();
    // The engine's own classes register here as they are built.
    Tolva_ServerEntity_TimeTrigger::RegisterClass();
    Tolva_ServerEntity_SplitterBlock::RegisterClass();
    Tolva_ServerEntity_CountedTrigger::RegisterClass();
    Tolva_ServerEntity_ClockTrigger::RegisterClass();
    Tolva_ServerEntity_LogicTrigger::RegisterClass();
    Tolva_ServerEntity_TimelineTrigger::RegisterClass();
    Tolva_ServerEntity_ProxyTrigger::RegisterClass();
    Tolva_ServerEntity_ActionTrigger::RegisterClass();
    Tolva_ServerEntity_FlowGraphBlock::RegisterClass();
    Tolva_ServerEntity_SoundController::RegisterClass();
    Tolva_ServerEntity_EnvTextureAnimControl::RegisterClass();
    Tolva_ServerEntity_Affector::RegisterClass();
    Tolva_ServerEntity_Affector_Wind::RegisterClass();
    Tolva_ServerEntity_DynamicMusicTrigger::RegisterClass();
    Tolva_ServerEntity_FMVTrigger::RegisterClass();
    Tolva_ServerEntity_FMVController::RegisterClass();
    Tolva_ServerEntity_ConsoleVar::RegisterClass();
    Tolva_ServerEntity_CutsceneController::RegisterClass();
    Tolva_ServerEntity_LookAtTrigger::RegisterClass();
    Tolva_ServerEntity_ProxyVolume::RegisterClass();
    Tolva_ServerEntity_WaypointBlockerVolume::RegisterClass();
    Tolva_ClientEntity_VolumeTrigger::RegisterClass();
    Tolva_ClientEntity_Container::RegisterClass();
    Tolva_ServerEntity_Container::RegisterClass();
    Tolva_ServerEntity_EffectVolume::RegisterClass();
    Tolva_ServerEntity_DynamicLight::RegisterClass();
    Tolva_ServerEntity_InstanceController::RegisterClass();
    Tolva_ServerEntity_DialogueController::RegisterClass();
    Tolva_ServerEntity_DialogueGraph::RegisterClass();
    Tolva_ServerEntity_LightShaft::RegisterClass();
    Tolva_ServerEntity_PFX_Effect::RegisterClass();
    Tolva_ServerEntity_Teleporter::RegisterClass();
    Tolva_ServerEntity_TeleportDestination::RegisterClass();
    Tolva_ServerEntity_ForceField_Conveyor::RegisterClass();
    Tolva_ServerEntity_Physics_Constraint_OneBody::RegisterClass();
    Tolva_ServerEntity_Physics_Constraint_TwoBody::RegisterClass();
    Tolva_ServerEntity_ActorController::RegisterClass();
    Tolva_ServerEntity_Objective::RegisterClass();
    Tolva_ServerEntity_ObjectiveMarker::RegisterClass();
    Tolva_ServerEntity_StartPoint::RegisterClass();
    Tolva_ServerEntity_ProfilePoint::RegisterClass();
    Tolva_ServerEntity_Template::RegisterClass();
    Tolva_ServerEntity_Node::RegisterClass();
    Tolva_ServerNode_OrientedNode::RegisterClass();
    Tolva_ServerNode_Coverpoint::RegisterClass();
    Tolva_ServerNode_GuardZone::RegisterClass();
    Tolva_ServerNode_SpawnPoint::RegisterClass();
    Tolva_ServerNode_SpawnController::RegisterClass();
    Tolva_ServerNode_GS2Node::RegisterClass();
    Tolva_ServerNode_GS2Attractor::RegisterClass();
    Tolva_ServerNode_Spline::RegisterClass();
    Tolva_ServerNode_GS2Spline::RegisterClass();
    Tolva_ServerEntity_AttractorController::RegisterClass();
    Tolva_ServerEntity_PhysicalObject::RegisterClass();
    Tolva_ServerEntity_PhysicsObject::RegisterClass();
    Tolva_ServerEntity_PickupObject::RegisterClass();
}

// Enlarges both tables until uIndex fits. Callers come here only with uIndex at or past the
// present size, so the new tables are larger than the old and the copy below stays in range. On
// failure the old tables remain as they were.
bool Tolva_EntityClass_Registry::Grow(unsigned int uIndex)
{
    // The margin leaves room for neighbouring identifiers, so that a run of new classes does not
    // reallocate for each one.
    unsigned int const uNewSize = uIndex + kuGrowthMargin;
    auto** const ppxServer = new (std::nothrow) Tolva_EntityClass_Registration_Server*[uNewSize]();
    auto** const ppxClient = new (std::nothrow) Tolva_EntityClass_Registration_Client*[uNewSize]();
    if (!ppxServer || !ppxClient)
    {
        delete[] ppxServer;
        delete[] ppxClient;
        return false;
    }
    // Only the pointers move; the registrations stay where they are, so a pointer from
    // GetServerRegistration or GetClientRegistration survives growth.
    for (unsigned int u = 0; u < s_uEntityClassRegisterSize; ++u)
    {
        ppxServer[u] = s_ppxServerClassRegister[u];
        ppxClient[u] = s_ppxClientClassRegister[u];
    }
    // Slot addresses handed out earlier by the AddOrFind methods point into these arrays and end
    // here, so such an address must be used before anything else can register a class.
    delete[] s_ppxServerClassRegister;
    delete[] s_ppxClientClassRegister;
    s_ppxServerClassRegister = ppxServer;
    s_ppxClientClassRegister = ppxClient;
    s_uEntityClassRegisterSize = uNewSize;
    return true;
}

// Identifiers below kusFirstGameClassID are their own index; the game's are moved down, so the
// tables need not span the gap between the ranges. The index alone does not identify a class,
// which is why FindExact and ClaimSlot compare the stored identifier too.
unsigned int Tolva_EntityClass_Registry::ConvertEntityClassToIndex(unsigned short usClassID)
{
    return usClassID < kusFirstGameClassID ? usClassID : usClassID - kuGameClassIndexOffset;
}

// Returns the address of the slot, not a registration: the slot may be empty or held by another
// identifier, and sorting that out is left to ClaimSlot. Null only when the table could not grow.
Tolva_EntityClass_Registration_Server** Tolva_EntityClass_Registry::AddOrFindServerRegistration(unsigned short usClassID)
{
    unsigned int const uIndex = ConvertEntityClassToIndex(usClassID);
    if (uIndex >= s_uEntityClassRegisterSize && !Grow(uIndex))
        return nullptr;
    return &s_ppxServerClassRegister[uIndex];
}

// Growing for a client class enlarges the server table as well, because both share one size.
Tolva_EntityClass_Registration_Client** Tolva_EntityClass_Registry::AddOrFindClientRegistration(unsigned short usClassID)
{
    unsigned int const uIndex = ConvertEntityClassToIndex(usClassID);
    if (uIndex >= s_uEntityClassRegisterSize && !Grow(uIndex))
        return nullptr;
    return &s_ppxClientClassRegister[uIndex];
}

// Null for an unregistered class, including one whose index is taken by another identifier.
Tolva_EntityClass_Registration_Server const* Tolva_EntityClass_Registry::GetServerRegistration(unsigned short usClassID)
{
    return Tolva_EntityClass_Registry_Local::FindExact(s_ppxServerClassRegister, s_uEntityClassRegisterSize, usClassID);
}

Tolva_EntityClass_Registration_Client const* Tolva_EntityClass_Registry::GetClientRegistration(unsigned short usClassID)
{
    return Tolva_EntityClass_Registry_Local::FindExact(s_ppxClientClassRegister, s_uEntityClassRegisterSize, usClassID);
}

unsigned int Tolva_EntityClass_Registry::GetStorageSize()
{
    return s_uEntityClassRegisterSize;
}

// False when the slot is refused, when the class is already registered or when memory runs out.
// The name is stored as the pointer passed in, so the string must outlive the registration.
bool Tolva_EntityClass_Registry::RegisterEntityClass_Server(unsigned short usClassID, char const* szName, ServerFactory pfnCreate,
                                                            Tolva_EntityClass_Registration_Server::RegisterFieldsFn pfnRegisterFields)
{
    Tolva_EntityClass_Registration_Server** const ppxSlot =
        Tolva_EntityClass_Registry_Local::ClaimSlot(AddOrFindServerRegistration(usClassID), usClassID, "server");
    if (!ppxSlot)
        return false;
    // If the allocation fails, the slot is set to the null it already held, so it stays free for a
    // later attempt.
    auto* const pxRegistration = new (std::nothrow) Tolva_EntityClass_Registration_Server{usClassID, szName, pfnCreate, pfnRegisterFields};
    *ppxSlot = pxRegistration;
    return pxRegistration != nullptr;
}

// Follows the same rules as RegisterEntityClass_Server. Each factory may be null: a missing
// message factory makes the matching CreateFrom method return null. A null pfnFromCreate also
// stops updates from requesting a create message.
bool Tolva_EntityClass_Registry::RegisterEntityClass_Client(unsigned short usClassID, char const* szName,
                                                            Tolva_EntityClass_Registration_Client::CreateFromMessageFn pfnFromUpdate,
                                                            Tolva_EntityClass_Registration_Client::CreateFromMessageFn pfnFromCreate,
                                                            ClientFactory pfnFromChunkStream, bool bStoreCreateData)
{
    Tolva_EntityClass_Registration_Client** const ppxSlot =
        Tolva_EntityClass_Registry_Local::ClaimSlot(AddOrFindClientRegistration(usClassID), usClassID, "client");
    if (!ppxSlot)
        return false;
    auto* const pxRegistration = new (std::nothrow)
        Tolva_EntityClass_Registration_Client{usClassID, szName, pfnFromUpdate, pfnFromCreate, pfnFromChunkStream, bStoreCreateData};
    *ppxSlot = pxRegistration;
    return pxRegistration != nullptr;
}

// Replaces where RegisterEntityClass_Server would refuse: whatever registration holds the slot is
// deleted, so pointers to it must not be kept across this call. The new one has no name and no
// field registration.
void Tolva_EntityClass_Registry::RegisterServerClass(unsigned short usClassID, ServerFactory pfnCreate)
{
    if (Tolva_EntityClass_Registration_Server** const ppxSlot = AddOrFindServerRegistration(usClassID))
    {
        // The slot has to be emptied first, because ClaimSlot turns down one that is already held.
        delete *ppxSlot;
        *ppxSlot = nullptr;
    }
    RegisterEntityClass_Server(usClassID, nullptr, pfnCreate, nullptr);
}

// The client counterpart: the new registration can build entities only from a chunk stream, has no
// message factories and stores no create data.
void Tolva_EntityClass_Registry::RegisterClientClass(unsigned short usClassID, ClientFactory pfnCreate)
{
    if (Tolva_EntityClass_Registration_Client** const ppxSlot = AddOrFindClientRegistration(usClassID))
    {
        delete *ppxSlot;
        *ppxSlot = nullptr;
    }
    RegisterEntityClass_Client(usClassID, nullptr, nullptr, nullptr, pfnCreate, false);
}

// Ends every pointer obtained from GetServerRegistration or GetClientRegistration; the arrays and
// their size remain.
void Tolva_EntityClass_Registry::UnregisterAllClasses()
{
    Tolva_EntityClass_Registry_Local::DeleteAll(s_ppxServerClassRegister, s_uEntityClassRegisterSize);
    Tolva_EntityClass_Registry_Local::DeleteAll(s_ppxClientClassRegister, s_uEntityClassRegisterSize);
}

// A null pszOut just asks whether the class has a name. When there is none, *pszOut is left
// untouched.
bool Tolva_EntityClass_Registry::GetEntityClassificationDescription(unsigned short usClassID, char const** pszOut)
{
    Tolva_EntityClass_Registration_Server const* const pxServer = GetServerRegistration(usClassID);
    Tolva_EntityClass_Registration_Client const* const pxClient = GetClientRegistration(usClassID);
    // The server name is preferred. A server registration without a name, as RegisterServerClass
    // makes, falls through to the client's, which may be null as well.
    char const* const szName = pxServer && pxServer->szName ? pxServer->szName : pxClient ? pxClient->szName : nullptr;
    if (szName && pszOut)
        *pszOut = szName;
    return szName != nullptr;
}

// Runs the factory alone: unlike creation from a record, it neither looks for a live entity of the
// guid nor sets the class identifier afterwards.
Tolva_Entity_Server* Tolva_EntityClass_Registry::CreateServerEntity(unsigned short usClassID, unsigned int uGuid)
{
    Tolva_EntityClass_Registration_Server const* const pxRegistration = GetServerRegistration(usClassID);
    if (!pxRegistration)
    {
        Tolva_CommandConsole::Printf("Entity %u: no server entity class %u", uGuid, static_cast<unsigned>(usClassID));
        return nullptr;
    }
    return pxRegistration->CreateServer(uGuid);
}

Tolva_Entity_Server* Tolva_EntityClass_Registry::CreateServerEntityFromChunkStream(unsigned short usClassID, unsigned int uGuid,
                                                                                   Tolva_Chunk_Stream& rxStream)
{
    // The registration is looked up only when CreateFromRecord finds no live entity and calls
    // this.
    auto const fnMake = [usClassID, uGuid]() -> Tolva_Entity_Server* {
        Tolva_EntityClass_Registration_Server const* const pxRegistration = GetServerRegistration(usClassID);
        return pxRegistration ? pxRegistration->CreateServer(uGuid) : nullptr;
    };
    return Tolva_EntityClass_Registry_Local::CreateFromRecord(fnMake, Tolva_Entity_Server::s_xList, "server",
                                                               usClassID, uGuid, rxStream);
}

// Differs from the server version only in its table, factory and entity list. CreateFromRecord
// adds the new entity to the client list if it is not there yet.
Tolva_Entity_Client* Tolva_EntityClass_Registry::CreateClientEntityFromChunkStream(unsigned short usClassID, unsigned int uGuid,
                                                                                   Tolva_Chunk_Stream& rxStream)
{
    auto const fnMake = [usClassID, uGuid]() -> Tolva_Entity_Client* {
        Tolva_EntityClass_Registration_Client const* const pxRegistration = GetClientRegistration(usClassID);
        return pxRegistration ? pxRegistration->CreateFromChunkStream(uGuid) : nullptr;
    };
    return Tolva_EntityClass_Registry_Local::CreateFromRecord(fnMake, Tolva_Entity_Client::s_xList, "client",
                                                               usClassID, uGuid, rxStream);
}

// True means the message has been dealt with, not that an entity now exists: an update that ended
// in a request for the create message also returns true.
bool Tolva_EntityClass_Registry::CreateClientEntityFromMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    Tolva_EntityClass_Registration_Client const* const pxRegistration = GetClientRegistration(pxMessage->usEntityClassification);
    if (!pxRegistration)
        return false;
    switch (pxMessage->usMsgID)
    {
    case Tolva_EntityClass_Registry_Local::kusMsgCreateWithPayload:
    case Tolva_EntityClass_Registry_Local::kusMsgCreateFromChunk:
        // A create message whose factory fails is not followed by a request; only updates ask for
        // one.
        return pxRegistration->CreateFromCreateMessage(pxMessage) != nullptr;
    case Tolva_EntityClass_Registry_Local::kusMsgUpdate:
        // The update may carry enough to build the entity, so that is tried before anything is
        // requested.
        if (pxRegistration->CreateFromUpdateMessage(pxMessage))
            return true;
        // Without a create factory the reply to a request could not be used, so none is sent and
        // the update counts as not handled.
        if (!pxRegistration->pfnCreateFromCreateMessage)
            return false;
        RequestCreateMessage(pxMessage);
        // Also reached when the request was held back because the guid was asked for recently.
        return true;
    default:
        return false;
    }
}

// False for a class with no server registration; otherwise the registration decides.
bool Tolva_EntityClass_Registry::RegisterFieldsForUpdateMessage(unsigned short usMsgID, unsigned short usClassID)
{
    Tolva_EntityClass_Registration_Server const* const pxRegistration = GetServerRegistration(usClassID);
    return pxRegistration && pxRegistration->RegisterFieldsForUpdateMessage(usMsgID, usClassID);
}

// Only classes registered with bStoreCreateData keep their chunk; for others, and for unknown
// classes, the call does nothing.
void Tolva_EntityClass_Registry::StoreCreateMessageIfNecessary(unsigned int uGuid, unsigned short usClassID, char const* pcChunkData, unsigned int uSize)
{
    Tolva_EntityClass_Registration_Client const* const pxRegistration = GetClientRegistration(usClassID);
    if (pxRegistration && pxRegistration->bStoreCreateData)
        Tolva_Entity_System::AddClientCreateDataFromEntityChunk(uGuid, usClassID, pcChunkData, uSize);
}

// Updates can arrive many times before the create message does, so the recent lists thin out the
// requests.
void Tolva_EntityClass_Registry::RequestCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || !ShouldSendRequestCreateMessage(pxMessage->uEntityGuid))
        return;
    Tolva_Entity_System::SendRequestCreateMessage(pxMessage->uEntityGuid, pxMessage->usEntityClassification);
}

// Answers true when the guid is in neither list, and records it in the same step, so a caller that
// gets true is expected to send. The class plays no part: one guid counts once whatever its class.
bool Tolva_EntityClass_Registry::ShouldSendRequestCreateMessage(unsigned int uGuid)
{
    RecentGuidList* pxCurrent = &s_axRecentGuidLists[s_uCurrentRecentList];
    RecentGuidList* pxOther = &s_axRecentGuidLists[s_uCurrentRecentList ^ 1u];
    // Expiry is tested only here, on a call. If list 0 is current and has run out, list 1 is
    // emptied and becomes current, while list 0 keeps refusing its guids until list 1 runs out in
    // turn.
    if (pxCurrent->HasExpired())
    {
        s_uCurrentRecentList ^= 1u;
        RecentGuidList* const pxPrevious = pxCurrent;
        pxCurrent = pxOther;
        pxOther = pxPrevious;
        // Clearing the older list rather than the one just expired means that a guid recorded
        // right before the change is still refused for at least one more full lifetime.
        pxCurrent->Reset();
    }
    // Both lists are searched, since a guid from the span before is found only in the other one.
    if (pxCurrent->IsInList(uGuid) || pxOther->IsInList(uGuid))
        return false;
    pxCurrent->AddToList(uGuid);
    return true;
}

// Both lists start empty with a fresh expiry, so every guid may be requested again at once.
void Tolva_EntityClass_Registry::ResetRecentGuidLists()
{
    s_axRecentGuidLists[0].Reset();
    s_axRecentGuidLists[1].Reset();
    s_uCurrentRecentList = 0;
}
