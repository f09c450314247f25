/*
 * Turns a spawn request into a game entity and hands a new actor its squad, anchor point, alert
 * state and attack score setting. HandleMessage stores a spawn message's game fields,
 * FillEntityCreationDataFromMsg combines them with a blueprint from the message or from the
 * point's own entries, and Spawn passes the result to the engine. Creating and placing the entity
 * is left to two functions that InstallEntityCreator must have set beforehand.
 * InitialiseSpawnedEntity then settles which values come from the point and which from the
 * controller behind the spawn.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SpawnPoint.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SpawnController.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

Tolva_EntityHashTable<ZT_ServerNode_SpawnPoint> ZT_ServerNode_SpawnPoint::s_xList(8);

ZT_ServerNode_SpawnPoint::ZT_ServerNode_SpawnPoint(unsigned int uGuid) : Tolva_ServerNode_SpawnPoint(kusClassID, uGuid)
{
    // Paired with the erase in the destructor, so the list never keeps a point that has been
    // destroyed.
    s_xList.AddEntity(this);
}

ZT_ServerNode_SpawnPoint::~ZT_ServerNode_SpawnPoint() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerNode_SpawnPoint::Create(unsigned int uGuid) { return new ZT_ServerNode_SpawnPoint(uGuid); }

namespace ZT_ServerNode_SpawnPoint_Local
{
namespace
{
// Chooses the entity class by blueprint type. Only vehicles and actors can be made; for another
// type the result is null and nothing is created.
Tolva_Entity_Server* CreateSpawnedEntity(Tolva_SpawnEntityCreationData const& rxData)
{
    if (rxData.m_uBlueprintTypeHash == ZT_Spawning::kuVehicleBlueprintTypeHash)
        return ZT_ServerNode_SpawnPoint::CreateSpawnedVehicle(rxData);
    if (rxData.m_uBlueprintTypeHash != ZT_Spawning::kuActorBlueprintTypeHash)
        return nullptr;
    return ZT_ServerEntity_Actor::Create(Tolva_Entity_System::GetCreatedByGameGuid(), rxData.m_uBlueprintHash, rxData.m_uParameter);
}

void PlaceSpawnedEntity(Tolva_Entity_Server& rxSpawned, Tolva_SpawnEntityCreationData const& rxData)
{
    // An entity that is not a physical object is left as created: it gets no position and no
    // PostSpawnInitialise.
    ZT_ServerEntity_PhysicalObject* const pxObject = ZT_ServerEntity_PhysicalObject::Find(rxSpawned.GetGuid());
    if (!pxObject)
        return;
    Tolva_Matrix_3x3 xOrientation;
    rxData.m_xOrientation.ToMatrix(xOrientation);
    // The transform is set before PostSpawnInitialise, so that call finds the object already in
    // its place.
    pxObject->SetPosition(rxData.m_xPosition);
    pxObject->SetOrientation(xOrientation);
    auto const* const pxController = static_cast<Tolva_ServerNode_SpawnController const*>(rxData.m_pxSpawner);
    // The controller takes precedence over the point as the recorded spawner: controller 40
    // spawning through point 7 gives 40, point 7 without a controller gives 7, and with neither
    // the guid is kuNoGuid.
    unsigned int const uSpawner = pxController ? pxController->GetGuid()
                                  : rxData.m_pxSpawnPoint ? rxData.m_pxSpawnPoint->GetGuid()
                                                          : ZT_Spawning::kuNoGuid;
    pxObject->PostSpawnInitialise(uSpawner, rxData.m_uParameter);
}
} // namespace
} // namespace ZT_ServerNode_SpawnPoint_Local

void ZT_ServerNode_SpawnPoint::InstallEntityCreator()
{
    // Both functions have internal linkage, so these pointers are the way the engine's code
    // reaches them.
    s_pfnCreateSpawnedEntity = &ZT_ServerNode_SpawnPoint_Local::CreateSpawnedEntity;
    s_pfnPlaceSpawnedEntity = &ZT_ServerNode_SpawnPoint_Local::PlaceSpawnedEntity;
}

bool ZT_ServerNode_SpawnPoint::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // The order matters: a message taken as an attack score change ends here and leaves the stored
    // extras alone. Otherwise the extras are kept for FillEntityCreationDataFromMsg, and a refusal
    // by KeepSpawnExtras also counts as handled.
    if (ZT_Spawning::ApplyAllowAttackScores(pxMessage, m_uSpawnFlags, kuAllowAttackScores) ||
        !ZT_Spawning::KeepSpawnExtras(pxMessage, m_xMessageExtras))
        return true;
    return Tolva_ServerNode_SpawnPoint::HandleMessage(pxMessage);
}

bool ZT_ServerNode_SpawnPoint::FillEntityCreationDataFromMsg(Tolva_Message_Spawn const& rxMessage, Tolva_SpawnEntityCreationData& rxData)
{
    rxData.m_pxSpawnPoint = this;
    ZT_SpawnEntityCreationData* const pxGame = ZT_SpawnEntityCreationData::From(&rxData);
    // A blueprint named by the message wins, and the point's own entries are then not consulted.
    // On a false return the data may be partly filled, so callers must not spawn from it.
    if (rxData.TakeBlueprintFromMessage(rxMessage))
    {
        rxData.m_pxBlueprint = LookUpBlueprint(rxData.m_uBlueprintTypeHash, rxData.m_uBlueprintHash);
        if (!rxData.m_pxBlueprint)
            return false;
        if (pxGame)
        {
            pxGame->m_xStartAlertState = ZT_Spawning::MakeAlertState(m_xMessageExtras.iStartAlertState);
            pxGame->m_bSpawnFlag = m_xMessageExtras.bSpawnFlag;
        }
        return true;
    }
    unsigned int const uNumEntries = GetNumEntries();
    if (uNumEntries == 0)
        return false;
    // The array is filled in entry order, so the index the scheme returns is also the entry's
    // index: a result of 2 means GetEntry(2).
    std::vector<Tolva_SpawnTypeBlueprintAndWeight const*> xEntries(uNumEntries);
    for (unsigned int u = 0; u < uNumEntries; ++u)
        xEntries[u] = GetEntry(u);
    int const iChosen = GetSpawnTypeScheme().ChooseEntry(xEntries.data(), uNumEntries);
    if (iChosen == Tolva_SpawnTypeScheme::kiNone)
        return false;
    ZT_SpawnTypeBlueprintAndWeight const* const pxEntry = GetSESpawnType(static_cast<unsigned int>(iChosen));
    rxData.TakeEntry(*pxEntry);
    if (pxGame)
    {
        // A spawn from the point's own entries takes its alert state and flag from the entry, not
        // from the message.
        pxGame->m_xStartAlertState = pxEntry->m_xStartAlertState;
        pxGame->m_bSpawnFlag = pxEntry->m_bSpawnFlag;
    }
    // The lookup has to follow TakeEntry, which supplies both hashes.
    rxData.m_pxBlueprint = LookUpBlueprint(rxData.m_uBlueprintTypeHash, rxData.m_uBlueprintHash);
    return rxData.m_pxBlueprint != nullptr;
}

Tolva_Entity_Server* ZT_ServerNode_SpawnPoint::Spawn(Tolva_SpawnEntityCreationData& rxData)
{
    Tolva_Entity_Server* const pxSpawned = Tolva_ServerNode_SpawnPoint::Spawn(rxData);
    // The class is tested before the lookup, so a spawned vehicle is returned without the mark.
    if (pxSpawned && pxSpawned->GetClassID() == ZT_Spawning::kusClassActor)
        if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(pxSpawned->GetGuid()))
            pxActor->SetSpawnedBySpawner(true);
    return pxSpawned;
}

Tolva_Entity_Server* ZT_ServerNode_SpawnPoint::SpawnFromManager(Tolva_Blueprint const* pxBlueprint, uint32_t uBlueprintTypeHash)
{
    if (!pxBlueprint)
        return nullptr;
    // No spawner is set, and the alert state and flag stay at the defaults of the creation data.
    ZT_SpawnEntityCreationData xData;
    xData.m_uBlueprintTypeHash = uBlueprintTypeHash;
    xData.m_uBlueprintHash = pxBlueprint->GetHashID();
    xData.m_pxBlueprint = pxBlueprint;
    return Spawn(xData);
}

void ZT_ServerNode_SpawnPoint::InitialiseSpawnedEntity(Tolva_Entity_Server& rxSpawned, Tolva_SpawnEntityCreationData const& rxData)
{
    Tolva_ServerNode_SpawnPoint::InitialiseSpawnedEntity(rxSpawned, rxData);
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(rxSpawned.GetGuid());
    // The guid lookup must give back this very object; an entity that is not an actor gets the
    // engine's initialisation and nothing more.
    if (!pxActor || pxActor != &rxSpawned)
        return;
    // The point's own guids apply unless a controller changes them below.
    unsigned int uSquadGuid = m_uSquadGuid, uAnchorGuid = m_uAnchorPointGuid;
    auto const* const pxEngineController = static_cast<Tolva_ServerNode_SpawnController const*>(rxData.m_pxSpawner);
    // The search runs over the infantry controllers' list, so a controller of another class is not
    // found and the point's values stand.
    if (ZT_ServerNode_SpawnController const* const pxController =
            pxEngineController ? ZT_ServerNode_SpawnController::GetList().FindEntity(pxEngineController->GetGuid(), false) : nullptr)
    {
        // Squad and anchor follow different rules: the controller's squad replaces the point's
        // even when it is kuNoGuid, while its anchor only fills a gap. With squad 5 and anchor 9
        // on the point, and no squad and anchor 12 on the controller, the actor gets no squad and
        // anchor 9.
        uSquadGuid = pxController->GetSquadGuid();
        if (uAnchorGuid == ZT_Spawning::kuNoGuid)
            uAnchorGuid = pxController->GetAnchorPointGuid();
    }
    if (uSquadGuid != ZT_Spawning::kuNoGuid)
        pxActor->SetSquadGuid(uSquadGuid);
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    // An anchor guid that matches no existing anchor point is ignored. Otherwise the link is made
    // on both sides, in the actor and in the neighbours' records, and the two must stay in step.
    if (uAnchorGuid != ZT_Spawning::kuNoGuid && rxNeighbours.AnchorPointExists(uAnchorGuid))
    {
        pxActor->AddAnchorPoint(uAnchorGuid);
        rxNeighbours.AddAnchorPointActor(uAnchorGuid, *pxActor);
    }
    ZT_SpawnEntityCreationData const* const pxGame = ZT_SpawnEntityCreationData::From(&rxData);
    // Creation data that is not the game's kind gives an empty alert state.
    pxActor->SetProperty(kuPropAlertState, pxGame ? pxGame->m_xStartAlertState : Tolva_Any_Type(), Tolva_Any_Type());
    ZT_Spawning::SetCountsForAttackScores(*pxActor, AllowsAttackScores());
}

bool ZT_ServerNode_SpawnPoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Version 0: the engine's record alone.
    unsigned int uVersion = 0;
    if (!ZT_Spawning::ReadGameVersion(rxStream, uVersion) || !Tolva_ServerNode_SpawnPoint::ReadFromChunkStream(rxStream))
        return false;
    // Copies again, so that a failed read does not leave the point with a new squad and an old
    // anchor.
    unsigned int uSquad = m_uSquadGuid, uAnchor = m_uAnchorPointGuid, uFlags = m_uSpawnFlags;
    Tolva_RecordReader xIn(rxStream);
    // Each version adds one word after the previous ones: 1001 squad, 1002 anchor, 1003 flags. For
    // a version outside the range all three tests are false, and the load succeeds with the
    // present values.
    bool const bSquad = uVersion >= 1001 && uVersion <= kuRecordVersion;
    bool const bAnchor = uVersion >= 1002 && uVersion <= kuRecordVersion;
    bool const bFlags = uVersion >= 1003 && uVersion <= kuRecordVersion;
    if ((bSquad && !xIn.Read(uSquad)) || (bAnchor && !xIn.Read(uAnchor)) || (bFlags && !xIn.Read(uFlags)))
    {
        Tolva_CommandConsole::Printf("Spawn point %u record %u: cut short in its game fields", GetGuid(), uVersion);
        return false;
    }
    // A 1002 record has no flags word, so the attack score bit is switched on over the present
    // flags. From a 1003 record only that bit is kept and the others are cleared; later known
    // versions keep the whole word.
    if (uVersion == 1002)
        uFlags |= kuAllowAttackScores;
    else if (uVersion == 1003)
        uFlags &= kuAllowAttackScores;
    m_uSquadGuid = uSquad;
    m_uAnchorPointGuid = uAnchor;
    m_uSpawnFlags = uFlags;
    return true;
}

void ZT_ServerNode_SpawnPoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Version, engine record, then squad, anchor and flags: the order in which the reader takes
    // them.
    rxStream << kuRecordVersion;
    Tolva_ServerNode_SpawnPoint::WriteToChunkStream(rxStream);
    rxStream << m_uSquadGuid << m_uAnchorPointGuid << m_uSpawnFlags;
}
