/*
 * Each method answers one question or request from the spawn manager nodes by forwarding it to a
 * game system looked up at the time of the call, so the object itself keeps no state. A manager or
 * game mode that cannot be found yields false, null or no effect instead of an error. The file's
 * one shared variable is the installed pointer, which Install sets and Get reads to choose between
 * a replacement and the built-in default.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SpawnManager/ZT_SpawnManagerNodes_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_SpawnManager.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnRecord.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_SpawnManagerNodes_Neighbours_Local
{
namespace
{
// Not owned. While it is null, Get falls back to its own static object.
ZT_SpawnManagerNodes_Neighbours* s_pxInstalled = nullptr;

constexpr unsigned short kusMsgWaveCounts = 0x802C;
constexpr unsigned int kuWaveCountsBytes = 196;
constexpr unsigned int kuVehicleTypeHash = ZT_SpawnRecord::kuVehicleType;
} // namespace
} // namespace ZT_SpawnManagerNodes_Neighbours_Local

void ZT_SpawnManagerNodes_Neighbours::CountAxisAI(unsigned int& ruAll, unsigned int& ruNotEngaged) const
{
    // Both totals restart here, so the caller's old values never leak in. For example, live Axis
    // records with alert states 0, 2 and 4 plus one dead record give 3 in all and 2 not engaged.
    ruAll = 0;
    ruNotEngaged = 0;
    Kovo_Project_Neighbours& rxAI = Kovo_Project_Neighbours::Get();
    unsigned int const uCount = rxAI.GetNumProxyRecords();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Kovo_Project_Neighbours::ProxyRecord xRecord;
        if (!rxAI.GetProxyRecord(u, xRecord) || xRecord.bDead || xRecord.uAllegiance != Kovo_Project_System::kuAxisAllegiance)
            continue;
        ++ruAll;
        if (xRecord.uAlertState == 0 || xRecord.uAlertState == 1 || xRecord.uAlertState == 4)
            ++ruNotEngaged;
    }
}

unsigned int ZT_SpawnManagerNodes_Neighbours::GetNumPlayers() const { return ZT_ServerEntity_SpawnManager::GetNumPlayers(); }

bool ZT_SpawnManagerNodes_Neighbours::SpawnFromCategories(unsigned int uManager, unsigned int uCategory, unsigned int uRequester)
{
    ZT_ServerEntity_SpawnManager* const pxManager = ZT_ServerEntity_SpawnManager::Find(uManager);
    // The one category fills both category arguments. A manager that is not found returns false
    // before any spawn is tried.
    return pxManager && pxManager->SpawnFromCategories(uCategory, uCategory, uRequester);
}

std::vector<ZT_SpawnRecord> const* ZT_SpawnManagerNodes_Neighbours::GetRecords(unsigned int uManager) const
{
    ZT_ServerEntity_SpawnManager const* const pxManager = ZT_ServerEntity_SpawnManager::Find(uManager);
    // The pointer refers to the list GetRecordList hands out by reference, so the caller must not
    // free it or keep it beyond that list's life. GetNumPlayers is virtual, so an override also
    // changes which list is asked for.
    return pxManager ? &pxManager->GetRecordList(GetNumPlayers()) : nullptr;
}

bool ZT_SpawnManagerNodes_Neighbours::SpawnWave(unsigned int uManager, ZT_SpawnRecord const& rxRecord)
{
    ZT_ServerEntity_SpawnManager* const pxManager = ZT_ServerEntity_SpawnManager::Find(uManager);
    return pxManager && pxManager->SpawnWave(&rxRecord, true);
}

unsigned int ZT_SpawnManagerNodes_Neighbours::GetNumAIRemaining() const
{
    unsigned int uCount = 0;
    ZT_ServerEntity_Actor::GetList().ForEach([&uCount](ZT_ServerEntity_Actor const* pxActor) {
        // The health test keeps out actors that are still listed but already at 0.
        if (!pxActor->IsPlayer() && pxActor->GetHealth() > 0.0f)
            ++uCount;
    });
    return uCount;
}

ZT_SpawnManagerNodes_Neighbours::VehicleKind ZT_SpawnManagerNodes_Neighbours::GetVehicleKind(unsigned int uBlueprintHash) const
{
    using namespace ZT_SpawnManagerNodes_Neighbours_Local;
    // A hash with no vehicle blueprint gets its own kind, so a caller can tell it from a vehicle
    // that should be counted. VEHICLE_COUNTED is the fallback for a blueprint that is under none
    // of the three parents.
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuVehicleTypeHash, uBlueprintHash);
    if (!pxBlueprint)
        return VEHICLE_MISSING;
    if (pxBlueprint->IsChildOf(kuVehicleTypeHash, Tolva_GetHashID("Truck"), false) ||
        pxBlueprint->IsChildOf(kuVehicleTypeHash, Tolva_GetHashID("PassengerCar"), false))
        return VEHICLE_TRANSPORT;
    return pxBlueprint->IsChildOf(kuVehicleTypeHash, Tolva_GetHashID("HalfTrack"), false) ? VEHICLE_HALF_TRACK : VEHICLE_COUNTED;
}

void ZT_SpawnManagerNodes_Neighbours::SetWaveEnemyTotal(unsigned int uTotal)
{
    ZT_GameMode* pxRules = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode());
    // Mode 0 stands in when the current mode has no rules object; if that is absent too, the total
    // is dropped.
    if (!pxRules)
        pxRules = ZT_GameMode_System::GetGameMode(0);
    if (pxRules)
        pxRules->SetWaveEnemyTotal(uTotal);
}

void ZT_SpawnManagerNodes_Neighbours::SendWaveCounts(unsigned int uTotal, unsigned int uSoldiers, unsigned int uVehicles)
{
    using namespace ZT_SpawnManagerNodes_Neighbours_Local;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgWaveCounts, kuWaveCountsBytes, 0, nullptr);
    // A message that came back without enough room is destroyed here because it will not reach
    // Send. The size check also keeps the copy below inside the buffer.
    if (!pxMessage || !pxMessage->pData || pxMessage->uDataSize < kuWaveCountsBytes)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    // Every byte is written: a payload that is not cleared would carry
    // whatever the pool last held to every player.
    unsigned int auWords[kuWaveCountsBytes / 4] = {};
    // The payload is 196 / 4 = 49 words. The counts sit in words 1 to 3, at byte offsets 4, 8 and
    // 12; word 0 and words 4 to 48 stay zero.
    auWords[1] = uTotal;
    auWords[2] = uSoldiers;
    auWords[3] = uVehicles;
    std::memcpy(pxMessage->pData, auWords, kuWaveCountsBytes);
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_ALL_PLAYERS;
    pxMessage->uEntityGuid = 0;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_SpawnManagerNodes_Neighbours::Install(ZT_SpawnManagerNodes_Neighbours* pxNeighbours)
{
    // The caller keeps ownership and must keep the object alive until another Install replaces it.
    // References already obtained from Get are not redirected.
    ZT_SpawnManagerNodes_Neighbours_Local::s_pxInstalled = pxNeighbours;
}

ZT_SpawnManagerNodes_Neighbours& ZT_SpawnManagerNodes_Neighbours::Get()
{
    static ZT_SpawnManagerNodes_Neighbours s_xDefault;
    return ZT_SpawnManagerNodes_Neighbours_Local::s_pxInstalled ? *ZT_SpawnManagerNodes_Neighbours_Local::s_pxInstalled : s_xDefault;
}
