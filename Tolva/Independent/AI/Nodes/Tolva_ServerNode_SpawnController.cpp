/*
 * Turns spawn messages into spawns at one of several listed spawn points, while keeping limits and
 * a tally that cover all those points together. HandleMessage checks activity and limits, has the
 * creation data filled (blueprint first, then a point that takes it), lets the point make the
 * entity and records the result. Spawn points are held as guids and resolved at each use, so one
 * may vanish between messages without leaving a stale pointer. An entity leaving play comes back
 * through the static DoSpawnedEntityOutOfPlay, which frees its slot. Records are parsed into
 * locals and committed at the end.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnController.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>

namespace Tolva_ServerNode_SpawnController_Local
{
namespace
{
Tolva_Entity_Server* Create(unsigned int uGuid)
{
    return new Tolva_ServerNode_SpawnController(Tolva_ServerNode_SpawnController::kusClassID, uGuid);
}

// Lets the shared entry reader call the virtual CreateSpawnTypeEntry, so a derivative's entry type
// is what gets read. The pointer passed with it must be a controller's, because the cast back from
// void is unchecked.
Tolva_SpawnTypeBlueprintAndWeight* CreateEntryOf(void const* pOwner)
{
    return static_cast<Tolva_ServerNode_SpawnController const*>(pOwner)->CreateSpawnTypeEntry();
}
} // namespace
} // namespace Tolva_ServerNode_SpawnController_Local

Tolva_EntityHashTable<Tolva_ServerNode_SpawnController> Tolva_ServerNode_SpawnController::s_xControllerList(8);

Tolva_ServerNode_SpawnController::Tolva_ServerNode_SpawnController(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdateClient();
    s_xControllerList.AddEntity(this);
}

// Every constructed controller enters the list in its constructor, so this removal keeps
// DoSpawnedEntityOutOfPlay from walking onto a deleted one.
Tolva_ServerNode_SpawnController::~Tolva_ServerNode_SpawnController() { s_xControllerList.InternalErase(GetGuid(), this); }

void Tolva_ServerNode_SpawnController::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerNode_SpawnController_Local::Create,
                                                           nullptr);
}

// The count is widened to a signed type so that a negative in-play limit compares as negative:
// with a limit of -1 and nothing in play, 0 < -1 is false and nothing spawns. An unsigned
// comparison would turn -1 into a huge limit. With a limit of 3, two in play allow a spawn and
// three do not.
bool Tolva_ServerNode_SpawnController::IsReadyToSpawn() const
{
    return IsBelowSpawnLimit() && static_cast<long long>(m_xTally.m_xInPlay.size()) < GetMaxInPlay();
}

bool Tolva_ServerNode_SpawnController::IsBelowSpawnLimit() const
{
    int const iSpawnLimit = GetMaxToSpawn();
    // A negative limit means no limit, and testing it first keeps it away from the unsigned cast.
    // A limit of 0 blocks the first spawn (0 < 0 is false); a limit of 5 admits the fifth spawn,
    // when 4 are counted, and refuses the sixth.
    return iSpawnLimit < 0 || m_xTally.m_uNumSpawned < static_cast<unsigned int>(iSpawnLimit);
}

// Goes through the virtual getters and setters rather than the tally, so a derivative that keeps
// its limits elsewhere still sees the change. The new limit is worked out from the current one. A
// message that cannot be read changes nothing. Any id other than the in-play one is taken as the
// spawn limit, so callers must pass just those two.
void Tolva_ServerNode_SpawnController::ApplyLimitMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage->usMsgID == Tolva_SpawnMessages::kusMsgInPlayLimit)
    {
        Tolva_Message_SetMaxInPlay xLimit;
        if (Tolva_SpawnMessages::ReadLimit(pxMessage, xLimit))
            SetMaxInPlay(xLimit.GetNewLimit(GetMaxInPlay()));
        return;
    }
    Tolva_Message_SetMaxToSpawn xLimit;
    if (Tolva_SpawnMessages::ReadLimit(pxMessage, xLimit))
        SetMaxToSpawn(xLimit.GetNewLimit(GetMaxToSpawn()));
}

Tolva_SpawnTypeBlueprintAndWeight const* Tolva_ServerNode_SpawnController::ChooseBlueprintType()
{
    return Tolva_ChooseSpawnType(m_xScheme, m_xEntries);
}

bool Tolva_ServerNode_SpawnController::PickFunctorAndScoreSpawnPoints(uint32_t uBlueprintHash)
{
    // The candidates are rebuilt on each call, and ChooseSpawner reads what the latest call left,
    // so the two must run as a pair.
    m_xCandidates.clear();
    for (unsigned int const uGuid : m_xSpawnPoints)
    {
        Tolva_ServerEntity_Node* const pxNode = Tolva_ServerEntity_Node::FindNode(uGuid);
        Tolva_ServerNode_SpawnPoint* const pxPoint = pxNode ? pxNode->AsSpawnPoint() : nullptr;
        // A guid that no longer names a spawn point is passed over here, not treated as an error.
        // Passing false makes the point's own in-play limit count, whatever the switches of the
        // spawn message say.
        if (!pxPoint || !pxPoint->IsAvailable() || !pxPoint->CanSpawn(false))
            continue;
        // Hash 0 skips the blueprint test. Otherwise a point with no entries takes any blueprint,
        // while a point with entries needs one of positive weight for this hash; the entry count
        // is tested first because CanSpawnBPHash answers false for an empty list.
        if (uBlueprintHash != 0 && pxPoint->GetNumEntries() != 0 && !pxPoint->CanSpawnBPHash(uBlueprintHash))
            continue;
        m_xCandidates.push_back(uGuid);
    }
    return !m_xCandidates.empty();
}

// List order is the ranking, with no score involved. If the list is 10, 11, 12 and point 10 is at
// its limit, the candidates are 11 and 12 and point 11 is returned. Each guid is resolved again,
// since the candidates hold no pointers.
Tolva_ServerNode_SpawnPoint* Tolva_ServerNode_SpawnController::ChooseSpawner() const
{
    for (unsigned int const uGuid : m_xCandidates)
        if (Tolva_ServerEntity_Node* const pxNode = Tolva_ServerEntity_Node::FindNode(uGuid))
            if (Tolva_ServerNode_SpawnPoint* const pxPoint = pxNode->AsSpawnPoint())
                return pxPoint;
    return nullptr;
}

bool Tolva_ServerNode_SpawnController::FillEntityCreationData(Tolva_SpawnEntityCreationData& rxData)
{
    rxData.m_pxSpawner = this;
    // The entry is chosen before any point is looked at. If no point takes its blueprint the
    // attempt ends with false; no second entry is tried.
    Tolva_SpawnTypeBlueprintAndWeight const* const pxEntry = ChooseBlueprintType();
    if (!pxEntry)
        return false;
    rxData.TakeEntry(*pxEntry);
    return FindPointForBlueprint(rxData);
}

bool Tolva_ServerNode_SpawnController::FindPointForBlueprint(Tolva_SpawnEntityCreationData& rxData)
{
    rxData.m_pxBlueprint = Tolva_ServerNode_SpawnPoint::LookUpBlueprint(rxData.m_uBlueprintTypeHash, rxData.m_uBlueprintHash);
    // A missing blueprint ends the attempt before the points are collected, leaving the candidates
    // of an earlier call in place. That does no harm, because ChooseSpawner is not reached on this
    // path.
    if (!rxData.m_pxBlueprint || !PickFunctorAndScoreSpawnPoints(rxData.m_uBlueprintHash))
        return false;
    rxData.m_pxSpawnPoint = ChooseSpawner();
    return rxData.m_pxSpawnPoint != nullptr;
}

bool Tolva_ServerNode_SpawnController::FillEntityCreationDataFromMsg(Tolva_Message_Spawn const& rxMessage, Tolva_SpawnEntityCreationData& rxData)
{
    rxData.m_pxSpawner = this;
    if (rxData.TakeBlueprintFromMessage(rxMessage))
        return FindPointForBlueprint(rxData);
    if (!m_xEntries.empty())
        return FillEntityCreationData(rxData);
    // No entries of its own: the chosen spawn point's entries decide.
    Tolva_ServerNode_SpawnPoint* const pxPoint = PickFunctorAndScoreSpawnPoints(0) ? ChooseSpawner() : nullptr;
    // The point fills in itself, the entry and the looked-up blueprint, so FindPointForBlueprint
    // is not needed on this path.
    if (!pxPoint || !pxPoint->FillEntityCreationDataFromMsg(rxMessage, rxData))
        return false;
    // PostSpawn takes the controller's guid from this field, and the point's fill is virtual and
    // receives the same data, so the field is set once more after it.
    rxData.m_pxSpawner = this;
    return true;
}

bool Tolva_ServerNode_SpawnController::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case Tolva_SpawnMessages::kusMsgSpawn:
    {
        Tolva_Message_Spawn xMessage;
        Tolva_Message_Spawn::Initialise(xMessage);
        // A spawn message that cannot be read still counts as handled: true here means the message
        // was recognised, not that something was spawned.
        if (!Tolva_SpawnMessages::ReadSpawn(pxMessage, xMessage))
            return true;
        // The second switch stands in for being active and nothing more; the limits hold either
        // way. An inactive controller with the switch set but 3 of 3 in play still spawns nothing.
        if ((!IsEntityActive() && !xMessage.m_bSecondSwitch) || !IsReadyToSpawn())
            return true;
        Tolva_SpawnEntityCreationData* const pxData = CreateEntityCreationData();
        if (pxData && FillEntityCreationDataFromMsg(xMessage, *pxData))
        {
            // A successful fill guarantees a spawn point in the data, so the pointer is used
            // without a test.
            auto* const pxPoint = static_cast<Tolva_ServerNode_SpawnPoint*>(pxData->m_pxSpawnPoint);
            // The point counts the entity in its own tally inside Spawn; the controller then
            // counts it in its tally. One spawn therefore uses up room in both sets of limits, and
            // a failed one in neither.
            if (Tolva_Entity_Server* const pxSpawned = pxPoint->Spawn(*pxData))
                UpdateDataAfterSpawn(*pxSpawned);
        }
        // Reached with null as well when no data was created; delete accepts that, and an override
        // of DestroyEntityCreationData has to accept it too.
        DestroyEntityCreationData(pxData);
        return true;
    }
    // Limit changes and forwarded messages take effect whether or not the controller is active;
    // the activity test belongs to the spawn case.
    case Tolva_SpawnMessages::kusMsgInPlayLimit:
    case Tolva_SpawnMessages::kusMsgSpawnLimit:
    {
        ApplyLimitMessage(pxMessage);
        return true;
    }
    case Tolva_SpawnMessages::kusMsgForward:
    {
        ForwardToSpawnPoints(pxMessage);
        return true;
    }
    default:
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    }
}

void Tolva_ServerNode_SpawnController::ForwardToSpawnPoints(Tolva_Message const* pxMessage) const
{
    // Only guids that name live spawn points get the copy: a controller
    // listed by mistake (this one or another) would bounce it back and forth.
    for (unsigned int const uGuid : m_xSpawnPoints)
        if (Tolva_ServerEntity_Node* const pxNode = Tolva_ServerEntity_Node::FindNode(uGuid); pxNode && pxNode->AsSpawnPoint())
            Tolva_Network::Forward(pxMessage, uGuid, Tolva_Network::kuNoGuid, false, true);
}

void Tolva_ServerNode_SpawnController::UpdateDataAfterSpawn(Tolva_Entity_Server& rxSpawned)
{
    m_xTally.RecordSpawn(rxSpawned.GetGuid());
}

bool Tolva_ServerNode_SpawnController::SpawnedEntityOutOfPlay(unsigned int uGuid, bool)
{
    return m_xTally.RemoveFromPlay(uGuid);
}

// Asks each controller that is not destroyed instead of looking the owner up in the spawned-entity
// list, so it works even after the guid has been erased there. Controllers that do not have the
// guid in play are expected to ignore it.
void Tolva_ServerNode_SpawnController::DoSpawnedEntityOutOfPlay(unsigned int uGuid, bool bDead)
{
    s_xControllerList.ForEach([uGuid, bDead](Tolva_ServerNode_SpawnController* pxController) {
        if (!pxController->IsDestroyed())
            pxController->SpawnedEntityOutOfPlay(uGuid, bDead);
    });
}

// The entry is held by a unique_ptr, so the returned reference survives later additions; it ends
// when a record read replaces the entries.
Tolva_SpawnTypeBlueprintAndWeight& Tolva_ServerNode_SpawnController::AddEntry()
{
    return Tolva_AppendSpawnTypeEntry(m_xEntries, CreateSpawnTypeEntry());
}

bool Tolva_ServerNode_SpawnController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    unsigned int uVersion = 0, uNumPoints = 0, uNumEntries = 0;
    // The 1 stands for records of version 0, which do not carry a number per wave.
    int iInPlayLimit = 0, iSpawnLimit = 0, iNumberPerWave = 1;
    std::vector<unsigned int> xPoints;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || !xIn.Read(iInPlayLimit) || !xIn.Read(iSpawnLimit))
        {
            Tolva_CommandConsole::Printf("Spawn controller %u record: cut short before its limits", GetGuid());
            return false;
        }
        if (uVersion > kuRecordVersion)
        {
            Tolva_CommandConsole::Printf("Spawn controller %u record: version %u not known; refused", GetGuid(), uVersion);
            return false;
        }
        // The number per wave sits before the point count, so it must be read first or every later
        // field shifts. The room check comes before the resize, so a damaged count is refused
        // instead of causing a huge allocation: 1,000,000 points would need 4,000,000 bytes left.
        if ((uVersion >= 1 && !xIn.Read(iNumberPerWave)) || !xIn.Read(uNumPoints) || !xIn.HasRoomFor(uNumPoints, 4))
        {
            Tolva_CommandConsole::Printf("Spawn controller %u record: its spawn points do not fit the record", GetGuid());
            return false;
        }
        xPoints.resize(uNumPoints);
        // The byte count is a 32-bit product, which would wrap to 0 for 0x40000000 points, so it
        // relies on the room check above. An empty list skips the read, as its data pointer may be
        // null.
        if (uNumPoints != 0 && !xIn.ReadBytes(xPoints.data(), uNumPoints * 4u))
        {
            Tolva_CommandConsole::Printf("Spawn controller %u record: cut short in its spawn points", GetGuid());
            return false;
        }
        // Records of version 0 and 1 leave the count at 0, so the entry reader below reads nothing
        // and the controller ends up with no entries.
        if (uVersion >= 2 && (!xIn.Read(uNumEntries) || !xIn.HasRoomFor(uNumEntries, Tolva_SpawnTypeBlueprintAndWeight::kuRecordSize)))
        {
            Tolva_CommandConsole::Printf("Spawn controller %u record: %u entries do not fit the record", GetGuid(), uNumEntries);
            return false;
        }
    }
    std::vector<std::unique_ptr<Tolva_SpawnTypeBlueprintAndWeight>> xEntries;
    if (!Tolva_ReadSpawnTypeEntries(rxStream, uNumEntries, false, &Tolva_ServerNode_SpawnController_Local::CreateEntryOf, this, xEntries))
    {
        Tolva_CommandConsole::Printf("Spawn controller %u record: cut short in its entries", GetGuid());
        return false;
    }
    // Nothing can be refused from here on, so the members change together. The limits go straight
    // into the tally, past the virtual setters, and the spawned count and the guids in play are
    // left alone.
    m_xTally.m_iInPlayLimit = iInPlayLimit;
    m_xTally.m_iSpawnLimit = iSpawnLimit;
    m_iNumberPerWave = iNumberPerWave;
    m_xSpawnPoints.swap(xPoints);
    m_xEntries.swap(xEntries);
    // The entries have been replaced, so the scheme starts afresh with the new list.
    m_xScheme.Reset();
    return true;
}

void Tolva_ServerNode_SpawnController::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    // The field order has to match ReadFromChunkStream. The stored limits are written, not those
    // from GetMaxInPlay and GetMaxToSpawn, so a derivative's substitute values stay out of the
    // record. With two points and no entries this class adds eight 4-byte values, 32 bytes:
    // version, two limits, number per wave, count 2, two guids, count 0.
    rxStream << kuRecordVersion << m_xTally.m_iInPlayLimit << m_xTally.m_iSpawnLimit << m_iNumberPerWave << static_cast<unsigned int>(m_xSpawnPoints.size());
    for (unsigned int const uGuid : m_xSpawnPoints)
        rxStream << uGuid;
    rxStream << static_cast<unsigned int>(m_xEntries.size());
    for (auto const& rpxEntry : m_xEntries)
        rpxEntry->WriteToChunkStream(rxStream);
}
