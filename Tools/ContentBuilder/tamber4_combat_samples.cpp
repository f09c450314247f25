/*
 * Puts a small enemy squad into the sample level and later proves that it is there. Write emits
 * the rescue tree, then the soldiers, then the squad that names them, while AppendWaypoints
 * extends a navigation graph held in the caller's vectors. CheckSquad reloads the finished level
 * and lets a handler count the matching entity records. The handler is a plain function, so the
 * wanted guids and the counts pass through file-level variables that CheckSquad sets before the
 * load; two checks must not overlap.
 */
#include "Tools/ContentBuilder/tamber4_combat_samples.h"

#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"

#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace Tamber4_CombatSamples
{
namespace
{
// Counts of one load: CheckSquad zeroes them and CountCombatRecord raises them.
unsigned int s_uCombatSoldiers = 0;
unsigned int s_uCombatSquads = 0;
// The squad the check looks for.
unsigned int s_uWantedSquad = kuSquadGuid;
// Together with the count below, a half-open guid range: first 8751 and 2 soldiers accept 8751 and
// 8752 but not 8753.
unsigned int s_uWantedFirstSoldier = kuFirstSoldierGuid;
unsigned int s_uWantedSoldiers = kuSoldiers;

// Answers false just when the record cannot be read. An entity of another class or guid is no
// failure and is passed over with true.
bool CountCombatRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    // The class sits in the low 16 bits of the second word, so the upper half is masked off before
    // comparing.
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    if (usClass == Tamber4_SoldierSamples::kusSoldierClass && uGuid >= s_uWantedFirstSoldier &&
        uGuid < s_uWantedFirstSoldier + s_uWantedSoldiers)
        ++s_uCombatSoldiers;
    if (usClass == Tamber4_SquadSamples::kusSquadClass && uGuid == s_uWantedSquad)
        ++s_uCombatSquads;
    return true;
}

// The game's rescue record: its version, then the action base record.
class RescueRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    RescueRecord() : Kovo_BehaviourParams_BTA_Base(kuRescueType, kuRescueType) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = 0;
        // Any answer but READ_ON is a failed read. Nothing is read after it, as the record has no
        // fields of its own.
        return StartActionRecord(rxStream, kuRescueVersion, uVersion) == READ_ON;
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuRescueVersion;
        WriteBaseRecord(rxStream);
    }
};

void WriteRescueTree(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    // The count goes ahead of the trees, so kuTrees must equal the number of trees written below.
    out << static_cast<int>(kuTrees);
    Kovo_BehaviourTree xTree(Tolva_GetHashID(Tamber4_SoldierSamples::kszRescueTree));
    xTree.AdoptNodes(new RescueRecord());
    xTree.WriteToChunkStream(out);
    out.WriteChunk_End();
}
} // namespace

// uFirst turns patch indices into graph indices, so it must equal the number of waypoints already
// there. With uFirst 100 the middle waypoint, u = 4, stands at (-12, 0, 16) and links to 103, 105,
// 101 and 107, in that order.
void AppendWaypoints(unsigned int uFirst, std::vector<Tolva_AI_NavVertex>& raxWaypoints, std::vector<float>& rafRadii,
                     std::vector<Tolva_AI_NavConnection>& raxLinks, std::vector<float>& rafCosts)
{
    for (unsigned int u = 0; u < kuWaypoints; ++u)
    {
        unsigned int const uColumn = u % kuPatchColumns, uRow = u / kuPatchColumns;
        Tolva_AI_NavVertex xWaypoint;
        xWaypoint.m_afPosition[0] = kfPatchX0 + kfPatchStep * static_cast<float>(uColumn);
        xWaypoint.m_afPosition[1] = 0.0f;
        xWaypoint.m_afPosition[2] = kfPatchZ0 + kfPatchStep * static_cast<float>(uRow);
        // Neighbours in the grid's order: -x, +x, -z, +z.
        int const aiStep[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        // A waypoint records here just how many links it has, so its links must lie together and
        // follow the waypoints' order. Each link is pushed with its cost, which keeps the two
        // vectors in step.
        for (auto const& aiDelta : aiStep)
        {
            // Signed, so that a step left of column 0 gives -1 and is rejected instead of wrapping
            // round. A corner keeps 2 links, an edge 3 and the middle 4, 24 in all.
            int const iColumn = static_cast<int>(uColumn) + aiDelta[0], iRow = static_cast<int>(uRow) + aiDelta[1];
            if (iColumn < 0 || iRow < 0 || iColumn >= static_cast<int>(kuPatchColumns) || iRow >= static_cast<int>(kuPatchRows))
                continue;
            Tolva_AI_NavConnection xLink;
            // The target is 16 bits wide: uFirst + 8 must not exceed 65535.
            xLink.m_usTarget = static_cast<uint16_t>(uFirst + static_cast<unsigned int>(iRow) * kuPatchColumns + static_cast<unsigned int>(iColumn));
            raxLinks.push_back(xLink);
            rafCosts.push_back(kfPatchStep);
            ++xWaypoint.m_ucNumConnections;
        }
        raxWaypoints.push_back(xWaypoint);
        rafRadii.push_back(kfPatchRadius);
    }
}

void RegisterRecordKinds()
{
    // The creator ignores its arguments, since a RescueRecord sets its own type.
    Kovo_BehaviourParams::RegisterCreator(kuRescueType, [](unsigned int, unsigned int) -> Kovo_BehaviourParams* { return new RescueRecord(); });
}

void Write(Tolva_Chunk_Stream& out)
{
    WriteRescueTree(out);
    for (unsigned int u = 0; u < kuSoldiers; ++u)
        Tamber4_SoldierSamples::WriteSoldier(out, kuFirstSoldierGuid + u, kuSquadGuid, Tolva_Vector_3(kafSoldierX[u], 0.0f, kafSoldierZ[u]));
    // The squad finds its soldiers by first guid and count, so these must be the guids the loop
    // above has just used.
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuFirstSoldierGuid, kuSoldiers);
}

int CheckSquad(char const* szSquad, unsigned int uSquadGuid, unsigned int uFirstSoldier, unsigned int uSoldiers)
{
    // Handlers left from an earlier check would otherwise see this load's chunks too.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &CountCombatRecord);
    s_uCombatSoldiers = s_uCombatSquads = 0;
    s_uWantedSquad = uSquadGuid;
    s_uWantedFirstSoldier = uFirstSoldier;
    s_uWantedSoldiers = uSoldiers;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // The counts must match exactly: a duplicated soldier or squad fails the check as a lost one
    // does.
    bool const bOk = bLoaded && s_uCombatSoldiers == uSoldiers && s_uCombatSquads == 1;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s %s (%u soldiers, %u squads)", bOk ? "has its" : "DOES NOT have its",
                                 szSquad, s_uCombatSoldiers, s_uCombatSquads);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}

int Check() { return CheckSquad("enemy squad", kuSquadGuid, kuFirstSoldierGuid, kuSoldiers); }
} // namespace Tamber4_CombatSamples
