/*
 * Creates entities at a point in the level and keeps track of them until they leave play. A spawn
 * message is checked against the tally and given a blueprint, and Spawn then places, creates,
 * initialises, lists and counts the entity; a controller does its own checks and calls Spawn
 * directly. Two records exist for each entity: the guid in its point's tally, which serves the
 * limits, and an entry in the static list shared by all points, which leads from the guid back to
 * its spawners. The helpers for reading, choosing and appending entries serve spawn controllers
 * too.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnController.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>

Tolva_SpawnedEntityList Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList;

namespace Tolva_ServerNode_SpawnPoint_Local
{
namespace
{
Tolva_Entity_Server* Create(unsigned int uGuid)
{
    return new Tolva_ServerNode_SpawnPoint(Tolva_ServerNode_SpawnPoint::kusClassID, uGuid);
}

// The controller has a twin of this function; each casts to its own class, so a function must be
// paired with an owner of its own kind.
Tolva_SpawnTypeBlueprintAndWeight* CreateEntryOf(void const* pOwner)
{
    return static_cast<Tolva_ServerNode_SpawnPoint const*>(pOwner)->CreateSpawnTypeEntry();
}
} // namespace
} // namespace Tolva_ServerNode_SpawnPoint_Local

// The pointer leads into the map. It survives the addition of other guids but not the erasure of
// its own, so copy the value before erasing.
Tolva_SpawnedEntityList::Spawners const* Tolva_SpawnedEntityList::Find(unsigned int uGuid) const
{
    auto const it = m_xEntries.find(uGuid);
    return it == m_xEntries.end() ? nullptr : &it->second;
}

Tolva_Entity_Server* Tolva_SpawnedEntityList::FindEntity(unsigned int uGuid) const
{
    // The membership test comes first because the global entity list also holds entities that no
    // spawn point made.
    return Contains(uGuid) ? Tolva_Entity_Server::s_xList.FindEntity(uGuid, true) : nullptr;
}

// Entries gather in a local list that replaces rxOut after the last one is read, so a failure
// halfway frees the new ones and keeps the old. Callers must have checked uCount against the bytes
// left, since it is reserved up front.
bool Tolva_ReadSpawnTypeEntries(Tolva_Chunk_Stream& rxStream, unsigned int uCount, bool bBare,
                                Tolva_SpawnTypeBlueprintAndWeight* (*fnCreate)(void const* pOwner), void const* pOwner,
                                std::vector<std::unique_ptr<Tolva_SpawnTypeBlueprintAndWeight>>& rxOut)
{
    std::vector<std::unique_ptr<Tolva_SpawnTypeBlueprintAndWeight>> xEntries;
    xEntries.reserve(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // Ownership is taken at once, so an entry whose read fails is freed on the early return. A
        // null from fnCreate fails the whole read.
        std::unique_ptr<Tolva_SpawnTypeBlueprintAndWeight> pxEntry(fnCreate(pOwner));
        if (!pxEntry)
            return false;
        if (bBare)
        {
            Tolva_RecordReader xIn(rxStream);
            if (!pxEntry->ReadBareFields(xIn))
                return false;
        }
        else if (!pxEntry->ReadFromChunkStream(rxStream))
            return false;
        xEntries.push_back(std::move(pxEntry));
    }
    rxOut.swap(xEntries);
    return true;
}

// The scheme works on plain pointers, so a temporary array is built with the same order as the
// entries, and the index it answers fits both. The returned pointer leads to an entry owned by
// rxEntries, not into the array, and stays good until that entry is removed or replaced.
Tolva_SpawnTypeBlueprintAndWeight const* Tolva_ChooseSpawnType(Tolva_SpawnTypeScheme& rxScheme,
                                                               std::vector<std::unique_ptr<Tolva_SpawnTypeBlueprintAndWeight>> const& rxEntries)
{
    std::vector<Tolva_SpawnTypeBlueprintAndWeight const*> xEntries(rxEntries.size());
    for (std::size_t u = 0; u < rxEntries.size(); ++u)
        xEntries[u] = rxEntries[u].get();
    int const iChosen = rxScheme.ChooseEntry(xEntries.data(), static_cast<unsigned int>(xEntries.size()));
    // The no-choice value is tested before the index is turned into an unsigned one.
    return iChosen == Tolva_SpawnTypeScheme::kiNone ? nullptr : xEntries[static_cast<unsigned int>(iChosen)];
}

Tolva_ServerNode_SpawnPoint::Tolva_ServerNode_SpawnPoint(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerNode_OrientedNode(usClassID, uGuid)
{
    // Derived spawn points pass through here as well, so the count covers them, and the
    // destructor's test for the last one holds.
    ++s_uNumLive;
}

Tolva_ServerNode_SpawnPoint::~Tolva_ServerNode_SpawnPoint()
{
    // The last spawn point takes the list with it (the level is going), so
    // guids handed out again in the next level never meet old spawners.
    if (--s_uNumLive == 0)
        s_xSpawnedEntityList.Clear();
}

void Tolva_ServerNode_SpawnPoint::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerNode_SpawnPoint_Local::Create, nullptr);
}

bool Tolva_ServerNode_SpawnPoint::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case Tolva_SpawnMessages::kusMsgSpawn:
    {
        Tolva_Message_Spawn xMessage;
        Tolva_Message_Spawn::Initialise(xMessage);
        if (!Tolva_SpawnMessages::ReadSpawn(pxMessage, xMessage))
            return true;
        // The first switch lifts the in-play limit but not the need to be active; unlike a
        // controller, a point has no switch for that. A point with 2 of 2 in play refuses a plain
        // message and accepts one with the switch, provided its spawn limit leaves room.
        if (!IsEntityActive() || !CanSpawn(xMessage.m_bFirstSwitch))
            return true;
        Tolva_SpawnEntityCreationData* const pxData = CreateEntityCreationData();
        // The result of Spawn is not needed here, as Spawn does the listing and counting itself.
        if (pxData && FillEntityCreationDataFromMsg(xMessage, *pxData))
            Spawn(*pxData);
        DestroyEntityCreationData(pxData);
        return true;
    }
    case Tolva_SpawnMessages::kusMsgInPlayLimit:
    case Tolva_SpawnMessages::kusMsgSpawnLimit:
    {
        // The limits change inside the tally, whereas a controller uses virtual setters; a point
        // has no such setters to override.
        m_xTally.ApplyLimitMessage(pxMessage);
        return true;
    }
    case Tolva_SpawnMessages::kusMsgForward:
    {
        ForwardToSpawned(pxMessage);
        return true;
    }
    default:
        return Tolva_ServerNode_OrientedNode::HandleMessage(pxMessage);
    }
}

void Tolva_ServerNode_SpawnPoint::ForwardToSpawned(Tolva_Message const* pxMessage) const
{
    // A copy of the guids: a receiver may leave play while the copies go out.
    std::vector<unsigned int> const xInPlay = m_xTally.m_xInPlay;
    // A copy sent to the point's own guid would arrive in HandleMessage and start this same loop
    // again, so that guid is skipped.
    for (unsigned int const uGuid : xInPlay)
        if (uGuid != GetGuid())
            Tolva_Network::Forward(pxMessage, uGuid, Tolva_Network::kuNoGuid, false, true);
}

// Matches on the blueprint hash alone, not the type hash. An entry of weight 0 does not count, and
// neither does an empty list: with weights 0 for blueprint A and 2 for blueprint B, the answer is
// true for B only.
bool Tolva_ServerNode_SpawnPoint::CanSpawnBPHash(uint32_t uBlueprintHash) const
{
    return std::any_of(m_xEntries.begin(), m_xEntries.end(),
                       [uBlueprintHash](auto const& rpxEntry) { return rpxEntry->m_uBlueprintHash == uBlueprintHash && rpxEntry->m_fWeight > 0.0f; });
}

Tolva_Blueprint const* Tolva_ServerNode_SpawnPoint::LookUpBlueprint(uint32_t uTypeHash, uint32_t uBlueprintHash)
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uBlueprintHash);
    if (!pxBlueprint)
        Tolva_CommandConsole::Printf("Spawn: no blueprint 0x%08X of type 0x%08X; nothing spawned", uBlueprintHash, uTypeHash);
    return pxBlueprint;
}

// The data is ready for Spawn apart from position and orientation, which Spawn adds. On false it
// may be partly filled and should be discarded, as HandleMessage does.
bool Tolva_ServerNode_SpawnPoint::FillEntityCreationDataFromMsg(Tolva_Message_Spawn const& rxMessage, Tolva_SpawnEntityCreationData& rxData)
{
    rxData.m_pxSpawnPoint = this;
    if (!rxData.TakeBlueprintFromMessage(rxMessage))
    {
        Tolva_SpawnTypeBlueprintAndWeight const* const pxEntry = Tolva_ChooseSpawnType(m_xScheme, m_xEntries);
        if (!pxEntry)
            return false;
        rxData.TakeEntry(*pxEntry);
    }
    rxData.m_pxBlueprint = LookUpBlueprint(rxData.m_uBlueprintTypeHash, rxData.m_uBlueprintHash);
    return rxData.m_pxBlueprint != nullptr;
}

void Tolva_ServerNode_SpawnPoint::GetSpawnPosAndOri(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const
{
    rxPosition = GetPosition();
    GetOrientation(rxOrientation);
}

// Checks neither activity nor limits: callers do that beforehand, as both HandleMessage methods
// do. Any failure returns null before the entity is listed or counted, so a failed spawn uses up
// no limit.
Tolva_Entity_Server* Tolva_ServerNode_SpawnPoint::Spawn(Tolva_SpawnEntityCreationData& rxData)
{
    rxData.m_pxSpawnPoint = this;
    // Data filled from a message already carries its blueprint; the lookup here serves callers
    // that give just the hashes.
    if (!rxData.m_pxBlueprint)
        rxData.m_pxBlueprint = LookUpBlueprint(rxData.m_uBlueprintTypeHash, rxData.m_uBlueprintHash);
    if (!rxData.m_pxBlueprint)
        return nullptr;
    // The creator receives the data as const, so the place must be in it before the call.
    GetSpawnPosAndOri(rxData.m_xPosition, rxData.m_xOrientation);
    Tolva_Entity_Server* const pxSpawned = s_pfnCreateSpawnedEntity ? s_pfnCreateSpawnedEntity(rxData) : nullptr;
    if (!pxSpawned)
        return nullptr;
    // The entity is set up before it is listed and counted, so neither record names one that still
    // lacks its blueprint and place.
    InitialiseSpawnedEntity(*pxSpawned, rxData);
    PostSpawn(*pxSpawned, rxData);
    UpdateDataAfterSpawn(*pxSpawned);
    return pxSpawned;
}

void Tolva_ServerNode_SpawnPoint::InitialiseSpawnedEntity(Tolva_Entity_Server& rxSpawned, Tolva_SpawnEntityCreationData const& rxData)
{
    if (rxData.m_pxBlueprint)
        rxSpawned.InitialiseFromBlueprint(*rxData.m_pxBlueprint);
    // The placer runs after the blueprint, so it acts on an initialised entity and has the last
    // word on what both of them set.
    if (s_pfnPlaceSpawnedEntity)
        s_pfnPlaceSpawnedEntity(rxSpawned, rxData);
}

void Tolva_ServerNode_SpawnPoint::PostSpawn(Tolva_Entity_Server& rxSpawned, Tolva_SpawnEntityCreationData const& rxData)
{
    // The cast is unchecked, so m_pxSpawner must hold a spawn controller or null. Null, for a
    // spawn without a controller, is listed as kuNoGuid. Adding a guid that is already listed
    // overwrites its spawners.
    auto const* const pxController = static_cast<Tolva_ServerNode_SpawnController const*>(rxData.m_pxSpawner);
    s_xSpawnedEntityList.Add(rxSpawned.GetGuid(), {GetGuid(), pxController ? pxController->GetGuid() : Tolva_Network::kuNoGuid});
}

void Tolva_ServerNode_SpawnPoint::UpdateDataAfterSpawn(Tolva_Entity_Server& rxSpawned)
{
    m_xTally.RecordSpawn(rxSpawned.GetGuid());
}

// False tells the owner to drop the guid from the spawned-entity list; it does not say whether the
// guid was in play here. The controller's method of the same name answers that other question, so
// the two results must not be mixed up.
bool Tolva_ServerNode_SpawnPoint::SpawnedEntityOutOfPlay(unsigned int uGuid, bool)
{
    m_xTally.RemoveFromPlay(uGuid);
    return false;
}

// The new guid takes the old one's position, which keeps the order used for forwarding: replacing
// 7 by 12 in 5, 7, 9 gives 5, 12, 9, and replacing 7 by 9 gives 5, 9. The spawned count stays as
// it is, since a replacement is not a new spawn.
bool Tolva_ServerNode_SpawnPoint::DoReplaceEntityInSpawnedList(unsigned int uOldGuid, unsigned int uNewGuid)
{
    auto const it = std::find(m_xTally.m_xInPlay.begin(), m_xTally.m_xInPlay.end(), uOldGuid);
    // Replacing a guid by itself changes nothing and answers whether it is in play; going on would
    // find it as already listed and erase it.
    if (it == m_xTally.m_xInPlay.end() || uNewGuid == uOldGuid)
        return it != m_xTally.m_xInPlay.end();
    if (std::find(m_xTally.m_xInPlay.begin(), m_xTally.m_xInPlay.end(), uNewGuid) != m_xTally.m_xInPlay.end())
        m_xTally.m_xInPlay.erase(it); // already listed: the old one just goes
    else
        *it = uNewGuid;
    if (Tolva_SpawnedEntityList::Spawners const* const pxSpawners = s_xSpawnedEntityList.Find(uOldGuid))
    {
        // Copied by value because Erase destroys the element that pxSpawners points to.
        Tolva_SpawnedEntityList::Spawners const xSpawners = *pxSpawners;
        s_xSpawnedEntityList.Erase(uOldGuid);
        s_xSpawnedEntityList.Add(uNewGuid, xSpawners);
    }
    return true;
}

// Finds the one point concerned through the shared list, so it must run while the guid is still
// listed. It does not erase the guid itself; the owner acts on the answer. A missing link at any
// step, be it list entry, node or spawn point, gives false.
bool Tolva_ServerNode_SpawnPoint::DoSpawnedEntityOutOfPlay(unsigned int uGuid, bool bDead)
{
    Tolva_SpawnedEntityList::Spawners const* const pxSpawners = s_xSpawnedEntityList.Find(uGuid);
    Tolva_ServerEntity_Node* const pxNode = pxSpawners ? Tolva_ServerEntity_Node::FindNode(pxSpawners->m_uSpawnPointGuid) : nullptr;
    Tolva_ServerNode_SpawnPoint* const pxPoint = pxNode ? pxNode->AsSpawnPoint() : nullptr;
    return pxPoint && pxPoint->SpawnedEntityOutOfPlay(uGuid, bDead);
}

// The list takes ownership of pxMade, so the caller must not delete it.
Tolva_SpawnTypeBlueprintAndWeight& Tolva_AppendSpawnTypeEntry(std::vector<std::unique_ptr<Tolva_SpawnTypeBlueprintAndWeight>>& rxEntries,
                                                              Tolva_SpawnTypeBlueprintAndWeight* pxMade)
{
    rxEntries.emplace_back(pxMade ? pxMade : new Tolva_SpawnTypeBlueprintAndWeight());
    return *rxEntries.back();
}

Tolva_SpawnTypeBlueprintAndWeight& Tolva_ServerNode_SpawnPoint::AddEntry() { return Tolva_AppendSpawnTypeEntry(m_xEntries, CreateSpawnTypeEntry()); }

bool Tolva_ServerNode_SpawnPoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerNode_OrientedNode::ReadFromChunkStream(rxStream))
        return false;
    unsigned int uVersion = 0, uNumEntries = 0;
    int iInPlayLimit = 0, iSpawnLimit = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || !xIn.Read(iInPlayLimit) || !xIn.Read(iSpawnLimit))
        {
            Tolva_CommandConsole::Printf("Spawn point %u record: cut short before its limits", GetGuid());
            return false;
        }
        // Without this test a newer record would be read as version 2, because the checks below
        // ask for version 2 or more.
        if (uVersion > kuRecordVersion)
        {
            Tolva_CommandConsole::Printf("Spawn point %u record: version %u not known; refused", GetGuid(), uVersion);
            return false;
        }
        // The entry size depends on the version, so the room check must use the matching one: bare
        // fields for version 1, full records from version 2. Version 0 has no entry count, and the
        // count stays 0.
        unsigned int const uEntryBytes =
            uVersion >= 2 ? Tolva_SpawnTypeBlueprintAndWeight::kuRecordSize : Tolva_SpawnTypeBlueprintAndWeight::kuBareRecordSize;
        if (uVersion >= 1 && (!xIn.Read(uNumEntries) || !xIn.HasRoomFor(uNumEntries, uEntryBytes)))
        {
            Tolva_CommandConsole::Printf("Spawn point %u record: %u entries do not fit the record", GetGuid(), uNumEntries);
            return false;
        }
    }
    std::vector<std::unique_ptr<Tolva_SpawnTypeBlueprintAndWeight>> xEntries;
    // The bare form is chosen for version 1 alone. For version 0 the flag does not matter, as
    // there is nothing to read.
    if (!Tolva_ReadSpawnTypeEntries(rxStream, uNumEntries, uVersion == 1, &Tolva_ServerNode_SpawnPoint_Local::CreateEntryOf, this, xEntries))
    {
        Tolva_CommandConsole::Printf("Spawn point %u record: cut short in its entries", GetGuid());
        return false;
    }
    // All reads have succeeded by now, so limits and entries change together; the spawned count
    // and the guids in play carry on unchanged.
    m_xTally.m_iInPlayLimit = iInPlayLimit;
    m_xTally.m_iSpawnLimit = iSpawnLimit;
    m_xEntries.swap(xEntries);
    m_xScheme.Reset();
    return true;
}

void Tolva_ServerNode_SpawnPoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerNode_OrientedNode::WriteToChunkStream(rxStream);
    // The current version is written whatever version was read, so a point loaded from a version 1
    // record is saved with full entry records. The tally's count and guids are not saved.
    rxStream << kuRecordVersion << m_xTally.m_iInPlayLimit << m_xTally.m_iSpawnLimit << static_cast<unsigned int>(m_xEntries.size());
    for (auto const& rpxEntry : m_xEntries)
        rpxEntry->WriteToChunkStream(rxStream);
}
