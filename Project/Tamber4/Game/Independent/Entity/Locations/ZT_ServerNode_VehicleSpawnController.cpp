/*
 * Runs the vehicle side of a spawn controller: it crews each new vehicle, hands it the driving
 * options and relays later orders to it. UpdateDataAfterSpawn is the centre: it rejects anything
 * that is not a vehicle, calls CrewVehicle, lets the engine controller do its update, then draws
 * the next respawn delay and remembers the vehicle's guid. HandleMessage uses that guid to forward
 * orders, so only the newest vehicle hears them. The flag word steers both crew and vehicle
 * scoring, and the record functions store it with the rest of the state.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_VehicleSpawnController.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_Spawning_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>

Tolva_EntityHashTable<ZT_ServerNode_VehicleSpawnController> ZT_ServerNode_VehicleSpawnController::s_xList(8);

namespace ZT_ServerNode_VehicleSpawnController_Local
{
namespace
{
bool IsVehicleOrder(unsigned short usMsgID)
{
    return usMsgID == 38 || usMsgID == 0x8017 || usMsgID == 0x8018 || usMsgID == 0x8019 || usMsgID == 0x8040;
}
} // namespace
} // namespace ZT_ServerNode_VehicleSpawnController_Local

Tolva_Blueprint const* ZT_ServerNode_VehicleSpawnController::VehiclePassengerSpawnTypeBlueprint::GetBlueprint() const
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(uBlueprintTypeHash, uBlueprintHash);
}

// Construction enters the controller in the shared list and the destructor takes it out, so the
// list holds a controller for just as long as it exists.
ZT_ServerNode_VehicleSpawnController::ZT_ServerNode_VehicleSpawnController(unsigned int uGuid)
    : ZT_ServerNode_SpawnControllerCommon(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
}

ZT_ServerNode_VehicleSpawnController::~ZT_ServerNode_VehicleSpawnController() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerNode_VehicleSpawnController::Create(unsigned int uGuid) { return new ZT_ServerNode_VehicleSpawnController(uGuid); }

// Both conditions must hold: a controller marked for co-operative limits still uses the ordinary
// ones outside a co-operative game.
bool ZT_ServerNode_VehicleSpawnController::UseCoopParams() const { return m_xTuning.bUseCoopParams && ZT_Settings::IsCoop(); }

bool ZT_ServerNode_VehicleSpawnController::HandleMessage(Tolva_Message const* pxMessage)
{
    // This test has to stay first, because both the order check and ApplyAllowAttackScores read
    // the message id without testing the pointer.
    if (!pxMessage)
        return false;
    if (ZT_ServerNode_VehicleSpawnController_Local::IsVehicleOrder(pxMessage->usMsgID))
    {
        // Before the first spawn the order has nobody to go to.
        if (m_uLastVehicleGuid != ZT_Spawning::kuNoGuid)
            Tolva_Network::Forward(pxMessage, m_uLastVehicleGuid, ZT_Spawning::kuNoGuid, false, true);
        // The order counts as handled even when there was no vehicle to send it to, so the engine
        // controller does not see it.
        return true;
    }
    if (ZT_Spawning::ApplyAllowAttackScores(pxMessage, m_uFlags, kuFlagAttackScores))
        return true;
    return Tolva_ServerNode_SpawnController::HandleMessage(pxMessage);
}

void ZT_ServerNode_VehicleSpawnController::CrewVehicle(Tolva_Entity_Server& rxVehicle) const
{
    ZT_Spawning_Neighbours& rxNeighbours = ZT_Spawning_Neighbours::Get();
    bool const bTruck = rxVehicle.GetClassID() == kusClassTruck;
    // The entries cover ten seats; a vehicle with more leaves the rest empty.
    unsigned int const uNumSeats = std::min(rxNeighbours.GetNumPassengerSeats(rxVehicle), kuNumPassengers);
    for (unsigned int uSeat = 0; uSeat < uNumSeats; ++uSeat)
    {
        // In a truck with entries only for seats 0 and 3, seats 1 and 2 stay empty. Seat 0 passes
        // the test below even with hash 0, so a truck gets an actor there.
        unsigned int const uBlueprintHash = m_axPassengers[uSeat].uBlueprintHash;
        if (bTruck && uSeat != 0 && uBlueprintHash == 0)
            continue;
        auto* const pxActor = dynamic_cast<ZT_ServerEntity_Actor*>(
            ZT_ServerEntity_Actor::Create(Tolva_Entity_System::GetCreatedByGameGuid(), uBlueprintHash, 0));
        // A seat whose actor could not be made stays empty, and the remaining seats are still
        // tried.
        if (!pxActor)
            continue;
        pxActor->SetSquadGuid(m_uCrewSquadGuid);
        pxActor->InitFromBlueprint();
        pxActor->PostLoadInitialise();
        // Set after both initialisation steps, so this controller's flag decides the scoring bit
        // whatever those steps left there.
        ZT_Spawning::SetCountsForAttackScores(*pxActor, (m_uFlags & kuFlagAttackScores) != 0);
        rxNeighbours.SetPassengerGuid(rxVehicle, uSeat, pxActor->GetGuid());
    }
}

void ZT_ServerNode_VehicleSpawnController::UpdateDataAfterSpawn(Tolva_Entity_Server& rxSpawned)
{
    ZT_Spawning_Neighbours& rxNeighbours = ZT_Spawning_Neighbours::Get();
    // The test comes before any bookkeeping: a rejected entity gets no crew, does not reach the
    // engine's update, draws no new delay and leaves the last vehicle guid as it was.
    if (!rxNeighbours.IsVehicle(rxSpawned))
    {
        Tolva_CommandConsole::Printf("Vehicle spawn controller %u: entity %u is no vehicle; taken back", GetGuid(), rxSpawned.GetGuid());
        rxSpawned.SetAsDestroyed();
        return;
    }
    CrewVehicle(rxSpawned);
    Tolva_ServerNode_SpawnController::UpdateDataAfterSpawn(rxSpawned);
    rxNeighbours.DeferBrainGamescene(rxSpawned);
    ZT_Spawning_Neighbours::VehicleOptions xOptions;
    xOptions.bStopForThreat = m_bStopForThreat;
    xOptions.bDismountOnPlayerAcquired = m_bDismountOnPlayerAcquired;
    xOptions.bDontStopForBulletDamage = m_bDontStopForBulletDamage;
    xOptions.bCountsForAttackScores = (m_uFlags & kuFlagAttackScores) != 0;
    // Flag bit 1 matters for trucks alone; with any other class the option stays false even if the
    // bit is set.
    xOptions.bIgnorePassengerCasualties = rxSpawned.GetClassID() == kusClassTruck && (m_uFlags & kuFlagIgnorePassengerCasualties);
    rxNeighbours.ApplyVehicleOptions(rxSpawned, xOptions);
    m_xTuning.DrawRespawnDelay();
    // Replaces the previous guid, so orders arriving from now on go to this vehicle and no longer
    // to the one before.
    m_uLastVehicleGuid = rxSpawned.GetGuid();
}

// Reads the version, then the engine's part, then the game fields into locals that are stored
// together at the end. A record cut short in the game fields leaves those members unchanged,
// though the engine's part has been read by then.
bool ZT_ServerNode_VehicleSpawnController::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    if (uVersion < 1 || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Vehicle spawn controller %u record: version %u not known; nothing read", GetGuid(), uVersion);
        // An unknown version is reported but answered with true; false is kept for a record that
        // ends too early.
        return true;
    }
    if (!Tolva_ServerNode_SpawnController::ReadFromChunkStream(rxStream))
        return false;
    // These starting values stand for fields an older version lacks. Before version 6 the current
    // flags are kept with attack scoring switched on, so flags of 2 become 3.
    unsigned int uSquad = 0, uLast = m_uLastVehicleGuid, uFlags = m_uFlags | kuFlagAttackScores;
    ZT_SpawnControllerTuning xTuning = m_xTuning;
    // Dismounting starts as true, not as the current value, so a record before version 8 always
    // switches it on. The other two options keep their current values when absent.
    bool bStop = m_bStopForThreat, bDismount = true, bDontStop = m_bDontStopForBulletDamage;
    VehiclePassengerSpawnTypeBlueprint axPassengers[kuNumPassengers];
    Tolva_RecordReader xIn(rxStream);
    bool bOk = xIn.Read(uSquad) && xIn.Read(xTuning.iCoopMaxInPlay) && xIn.Read(xTuning.iCoopMaxToSpawn) &&
               xIn.Read(xTuning.iCoopNumToSpawnInWave) && xIn.ReadBool(xTuning.bUseCoopParams) && xTuning.ReadDelays(xIn);
    if (uVersion >= 2)
        bOk = bOk && xIn.ReadBool(bStop);
    // Versions 2 to 7 hold one byte here that is not used. It must still be consumed, or each
    // later field would be read one byte early.
    if (uVersion >= 2 && uVersion <= 7)
        bOk = bOk && xIn.Skip(1);
    if (uVersion == 8)
        bOk = bOk && xIn.ReadBool(bDismount);
    // From here the layout varies by version: version 3 goes from the last vehicle straight to the
    // passenger entries, version 4 has one unused byte between them, and version 5 has an unused
    // byte and then the bullet-damage flag.
    if (uVersion >= 3)
        bOk = bOk && xIn.Read(uLast);
    if (uVersion >= 4 && uVersion <= 6)
        bOk = bOk && xIn.Skip(1);
    if (uVersion >= 5)
        bOk = bOk && xIn.ReadBool(bDontStop);
    // Every accepted version has all ten pairs. After a failed read bOk stops further reading, so
    // the loop merely runs out.
    for (VehiclePassengerSpawnTypeBlueprint& rxSeat : axPassengers)
        bOk = bOk && xIn.Read(rxSeat.uBlueprintHash) && xIn.Read(rxSeat.uBlueprintTypeHash);
    if (uVersion >= 6)
        bOk = bOk && xIn.Read(uFlags);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Vehicle spawn controller %u record %u: cut short in its own fields", GetGuid(), uVersion);
        return false;
    }
    m_uCrewSquadGuid = uSquad;
    m_xTuning = xTuning;
    m_bStopForThreat = bStop;
    m_bDismountOnPlayerAcquired = bDismount;
    m_uLastVehicleGuid = uLast;
    m_bDontStopForBulletDamage = bDontStop;
    std::copy(std::begin(axPassengers), std::end(axPassengers), std::begin(m_axPassengers));
    m_uFlags = uFlags;
    return true;
}

// Writes the newest layout only. The order must match the version 8 path of ReadFromChunkStream; a
// field added or moved here needs a new version number and a branch there, or stored records will
// be misread.
void ZT_ServerNode_VehicleSpawnController::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerNode_SpawnController::WriteToChunkStream(rxStream);
    rxStream << m_uCrewSquadGuid << m_xTuning.iCoopMaxInPlay << m_xTuning.iCoopMaxToSpawn << m_xTuning.iCoopNumToSpawnInWave
             << m_xTuning.bUseCoopParams;
    m_xTuning.WriteDelays(rxStream);
    rxStream << m_bStopForThreat << m_bDismountOnPlayerAcquired << m_uLastVehicleGuid << m_bDontStopForBulletDamage;
    for (VehiclePassengerSpawnTypeBlueprint const& rxSeat : m_axPassengers)
        rxStream << rxSeat.uBlueprintHash << rxSeat.uBlueprintTypeHash;
    rxStream << m_uFlags;
}
