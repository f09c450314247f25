/*
 * Chooses where the mode's one snuff box appears next and puts it there. UpdateSpawning drives it:
 * when no client box exists, SelectNextLocation filters the live spawners by player distance,
 * nearest team and distance from the last place, draws one and stores its guid, and Spawn turns
 * that guid into a box. The pending guid, the last scoring team and the list of recent places are
 * shared by all spawners, so selection has to run before Spawn. Spawners hold only their own place
 * and selected flag, and read and write these as a record.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SnuffBoxSpawner.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ServerEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_SnuffBoxSpawner> ZT_ServerEntity_SnuffBoxSpawner::s_xList(8);

namespace ZT_ServerEntity_SnuffBoxSpawner_Local
{
namespace
{
using Spawner = ZT_ServerEntity_SnuffBoxSpawner;

// Stands for "no distance measured". It is compared with squared distances, so it must stay above
// any real squared distance in a level.
constexpr float kfFarAway = 1e30f;

// The places used last, oldest first, by guid.
std::vector<unsigned int>& SpawnerLastUsed()
{
    // Never destroyed: spawners may outlive the statics of this file.
    static std::vector<unsigned int>* const s_pauLastUsed = new std::vector<unsigned int>();
    return *s_pauLastUsed;
}

bool WasUsedLast(unsigned int uGuid)
{
    std::vector<unsigned int> const& rauLastUsed = SpawnerLastUsed();
    return std::find(rauLastUsed.begin(), rauLastUsed.end(), uGuid) != rauLastUsed.end();
}

// Plain distances, not squared; IsSpawnCandidate squares them when comparing, so a minimum of 10
// is tested as 100.
struct SpawnerTuning
{
    float fMinPlayer = Spawner::kfDefaultMinPlayerDistance;
    float fMinReference = Spawner::kfDefaultMinReferenceDistance;
    float fMaxReference = Spawner::kfDefaultMaxReferenceDistance;
};

// Follows two links: the mode's blueprint names the box blueprint, which carries the distances. A
// missing blueprint at either step leaves all three defaults, and a missing parameter leaves just
// its own.
SpawnerTuning ReadSpawnerTuning()
{
    SpawnerTuning xTuning;
    Tolva_Blueprint const* const pxMode = Tolva_Blueprint_System::GetBlueprintByHashID(Spawner::kuModeBlueprintType, Spawner::kuModeBlueprint);
    if (!pxMode)
        return xTuning;
    Tolva_Blueprint const* const pxBox =
        Tolva_Blueprint_System::GetBlueprintByHashID(Spawner::kuBoxBlueprintType, pxMode->GetParameterAsHash(Spawner::kuParamBoxBlueprint, 0u));
    if (!pxBox)
        return xTuning;
    xTuning.fMinPlayer = pxBox->GetParameterAsFloat(Spawner::kuParamMinPlayerDistance, xTuning.fMinPlayer);
    xTuning.fMinReference = pxBox->GetParameterAsFloat(Spawner::kuParamMinReferenceDistance, xTuning.fMinReference);
    xTuning.fMaxReference = pxBox->GetParameterAsFloat(Spawner::kuParamMaxReferenceDistance, xTuning.fMaxReference);
    return xTuning;
}

// Left squared to spare a square root per player and spawner; callers must square the limit they
// compare with.
float DistanceSqd(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    Tolva_Vector_3 const d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Whether the spawner is far enough from every living player, nearest to a
// player of a team other than the last scoring one, and in the band around
// the reference place.
bool IsSpawnCandidate(Spawner const& rxSpawner, std::vector<ZT_SnuffBox_Player> const& raxPlayers, SpawnerTuning const& rxTuning,
                      Spawner const* pxReference)
{
    // These starting values also cover the case of no eligible player: the team stays kuNoTeam and
    // the spawner is turned down below.
    float fNearest = kfFarAway;
    unsigned int uNearestTeam = Spawner::kuNoTeam;
    for (ZT_SnuffBox_Player const& rxPlayer : raxPlayers)
    {
        // Dead, excluded and actorless players neither block a place nor count as the nearest.
        if (!rxPlayer.bActor || rxPlayer.fHealth <= 0.0f || rxPlayer.bSpawnExcluded)
            continue;
        float const fDistance = DistanceSqd(rxPlayer.xPosition, rxSpawner.GetSpawnPosition());
        if (fDistance < fNearest)
        {
            fNearest = fDistance;
            uNearestTeam = rxPlayer.uTeam;
        }
    }
    // Without a reference the distance is 1e30, beyond the default maximum squared (10000 squared
    // is 1e8), so no spawner passes and SelectNextLocation uses its wider choice.
    float const fReference = pxReference ? DistanceSqd(pxReference->GetSpawnPosition(), rxSpawner.GetSpawnPosition()) : kfFarAway;
    return uNearestTeam != Spawner::kuNoTeam && uNearestTeam != Spawner::GetLastTeam() &&
           fNearest > rxTuning.fMinPlayer * rxTuning.fMinPlayer && fReference > rxTuning.fMinReference * rxTuning.fMinReference &&
           fReference < rxTuning.fMaxReference * rxTuning.fMaxReference;
}
} // namespace
} // namespace ZT_ServerEntity_SnuffBoxSpawner_Local

ZT_ServerEntity_SnuffBoxSpawner::ZT_ServerEntity_SnuffBoxSpawner(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetNeverUpdateClient();
    // Spawn activates the chosen spawner, and the next selection deactivates it again.
    SetEntityActive(false);
    Tolva_Entity_ListMembership<ZT_ServerEntity_SnuffBoxSpawner>::JoinTable(s_xList, this, "snuff-box spawner");
}

ZT_ServerEntity_SnuffBoxSpawner::~ZT_ServerEntity_SnuffBoxSpawner()
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_SnuffBoxSpawner>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* ZT_ServerEntity_SnuffBoxSpawner::Create(unsigned int uGuid)
{
    // Gives null instead of throwing when memory runs out.
    return new (std::nothrow) ZT_ServerEntity_SnuffBoxSpawner(uGuid);
}

std::vector<unsigned int> const& ZT_ServerEntity_SnuffBoxSpawner::GetLastUsed() { return ZT_ServerEntity_SnuffBoxSpawner_Local::SpawnerLastUsed(); }

// Forgets the recent places only; a spawner already chosen and the last scoring team stay.
void ZT_ServerEntity_SnuffBoxSpawner::ClearLocations() { ZT_ServerEntity_SnuffBoxSpawner_Local::SpawnerLastUsed().clear(); }

void ZT_ServerEntity_SnuffBoxSpawner::Test_Reset()
{
    ClearLocations();
    s_uNextSpawner = kuNoGuid;
    s_uLastTeam = kuNoTeam;
}

void ZT_ServerEntity_SnuffBoxSpawner::SelectNextLocation()
{
    using namespace ZT_ServerEntity_SnuffBoxSpawner_Local;
    // Both early returns leave the pending spawner, the recent places and the last team as they
    // were.
    if (s_xList.GetCount() == 0)
        return;
    ZT_SnuffBox_Neighbours& rxNeighbours = ZT_SnuffBox_Neighbours::Get();
    SpawnerTuning const xTuning = ReadSpawnerTuning();
    std::vector<unsigned int>& rauLastUsed = SpawnerLastUsed();
    // A spawner used last may be gone with its level: it is no reference.
    Spawner* const pxReference = rauLastUsed.empty() ? nullptr : Find(rauLastUsed.back());
    std::vector<ZT_SnuffBox_Player> axPlayers;
    rxNeighbours.GetPlayers(axPlayers);

    std::vector<Spawner*> apxCandidates;
    std::vector<Spawner*> apxAll;
    s_xList.ForEach([&](Spawner* pxSpawner) {
        if (pxSpawner->IsDestroyed())
            return;
        // Cleared on every live spawner, so after the draw the chosen one alone carries the flag.
        pxSpawner->m_bSelected = false;
        apxAll.push_back(pxSpawner);
        if (!WasUsedLast(pxSpawner->GetGuid()) && IsSpawnCandidate(*pxSpawner, axPlayers, xTuning, pxReference))
            apxCandidates.push_back(pxSpawner);
    });
    if (apxAll.empty())
        return;
    if (apxCandidates.empty())
    {
        // Comparing sizes is enough: with 4 spawners and 3 recent guids at least one spawner is
        // unused, while with 2 spawners and 2 guids all are let in. Either way the candidate list
        // cannot stay empty, which the modulo below depends on.
        bool const bAllUsed = rauLastUsed.size() >= apxAll.size();
        for (Spawner* pxSpawner : apxAll)
            if (bAllUsed || !WasUsedLast(pxSpawner->GetGuid()))
                apxCandidates.push_back(pxSpawner);
    }
    // Done before the draw because the same spawner may be drawn again; Spawn then reactivates it.
    if (pxReference)
        pxReference->SetEntityActive(false);
    Spawner* const pxChosen = apxCandidates[rxNeighbours.NextRandom() % apxCandidates.size()];
    pxChosen->m_bSelected = true;
    s_uNextSpawner = pxChosen->GetGuid();
    // The oldest guid makes room first, so the list never exceeds kuMaxLastUsed and its back is
    // the reference for the next selection.
    if (rauLastUsed.size() >= kuMaxLastUsed)
        rauLastUsed.erase(rauLastUsed.begin());
    rauLastUsed.push_back(pxChosen->GetGuid());
    // Reset only after the candidates were tested against it, so a scoring team influences one
    // selection.
    s_uLastTeam = kuNoTeam;
}

void ZT_ServerEntity_SnuffBoxSpawner::Spawn()
{
    // Old boxes go even when no spawner is pending, in which case none replaces them.
    ZT_ServerEntity_SnuffBox::DestroyAll();
    ZT_ServerEntity_SnuffBoxSpawner* const pxSpawner = Find(s_uNextSpawner);
    if (!pxSpawner)
        return;
    pxSpawner->SetEntityActive(true);
    unsigned int const uGuid = Tolva_Entity_System::GetCreatedByGameGuid();
    ZT_ServerEntity_SnuffBox::Create(uGuid, pxSpawner->m_xSpawnPosition, pxSpawner->m_xSpawnOrientation, pxSpawner->GetGuid());
    // Looked up by guid to learn whether the creation worked. On failure the pending guid is kept,
    // so another Spawn can try the same place.
    ZT_ServerEntity_SnuffBox* const pxBox = ZT_ServerEntity_SnuffBox::Find(uGuid);
    if (!pxBox)
        return;
    pxBox->SetEntityActive(true);
    s_uNextSpawner = kuNoGuid;
    ZT_SnuffBox_Neighbours::Get().ReportSpawned(pxSpawner->m_xSpawnPosition);
}

void ZT_ServerEntity_SnuffBoxSpawner::UpdateSpawning()
{
    if (ZT_SnuffBox_Neighbours::Get().AnyClientSnuffBox())
        return;
    SelectNextLocation();
    Spawn();
}

bool ZT_ServerEntity_SnuffBoxSpawner::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    // Start from the current place, so a version 0 record, which has none, writes the same values
    // back at the end.
    Tolva_Vector_3 xPosition = m_xSpawnPosition;
    Tolva_Matrix_3x3 xOrientation = m_xSpawnOrientation;
    if (!xIn.Read(uVersion) || (uVersion == kuRecordVersion && (!xIn.Read(xPosition) || !xIn.Read(xOrientation))))
    {
        Tolva_CommandConsole::Printf("Snuff-box spawner %u: record cut short; spawner unchanged\n", GetGuid());
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Snuff-box spawner %u: record version %u is unknown (newest %u); spawner unchanged\n", GetGuid(),
                                     uVersion, kuRecordVersion);
        return false;
    }
    // The server entity's record follows the place in the stream; the new place is taken over only
    // once that part has been read too.
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    m_xSpawnPosition = xPosition;
    m_xSpawnOrientation = xOrientation;
    return true;
}

void ZT_ServerEntity_SnuffBoxSpawner::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The place comes before the server entity's part; ReadFromChunkStream depends on this order.
    rxStream << kuRecordVersion << m_xSpawnPosition << m_xSpawnOrientation;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
}
