/*
 * Derives everything about a soldier from its index: guid, squad and place on the grid. Write
 * emits the soldiers and then the squads that list them, working out the same grouping from both
 * ends. Check loads the level file and lets CountRecord tally both kinds into two file-scope
 * counters, which it compares with the header's constants.
 */
#include "Tools/ContentBuilder/tamber4_platoon_samples.h"

#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"
#include "Tools/ContentBuilder/tamber4_tactical_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace Tamber4_PlatoonSamples
{
namespace
{
unsigned int s_uSoldiers = 0;
unsigned int s_uSquads = 0;

// Soldiers take guids 19710 to 19757 and squads 19700 to 19707. The class is tested as well as the
// guid, so another kind of entity in these ranges is not counted.
bool CountRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    if (usClass == Tamber4_SoldierSamples::kusSoldierClass && uGuid >= kuFirstSoldierGuid && uGuid < kuFirstSoldierGuid + kuSoldiers)
        ++s_uSoldiers;
    if (usClass == Tamber4_SquadSamples::kusSquadClass && uGuid >= kuFirstSquadGuid && uGuid < kuFirstSquadGuid + kuSquads)
        ++s_uSquads;
    return true;
}
} // namespace

float SoldierX(unsigned int uSoldier)
{
    // Two to a cell, the cells of the grid's outer two columns on each side.
    unsigned int const uColumn = uSoldier % kuColumns;
    // Columns 0 to 7 fall in cells 0, 0, 1, 1, 4, 4, 5, 5, which skips cells 2 and 3. With a grid
    // from x -15 in 5 m cells, column 0 stands at -12.5 - 1.25 = -13.75 and column 4 at 7.5 - 1.25
    // = 6.25.
    unsigned int const uCell = uColumn / 2 + (uColumn >= kuColumns / 2 ? kuClearCells : 0u);
    float const fCentre = Tamber4_CharacterSamples::kfGridX0 + Tamber4_CharacterSamples::kfGridDX * (static_cast<float>(uCell) + 0.5f);
    return fCentre + (uColumn % 2 ? kfCellOffset : -kfCellOffset);
}
float SoldierZ(unsigned int uSoldier)
{
    // Two to a band between the grid's rows.
    unsigned int const uRow = uSoldier / kuColumns;
    // The row is halved as an integer before the cast, so rows 0 and 1 share a band. With z from
    // -18 in 4 m bands, row 0 stands at -17 and row 5 at -7.
    float const fCentre = Tamber4_CharacterSamples::kfGridZ0 + Tamber4_CharacterSamples::kfGridDZ * (static_cast<float>(uRow / 2) + 0.5f);
    return fCentre + (uRow % 2 ? kfBandOffset : -kfBandOffset);
}

void Write(Tolva_Chunk_Stream& out)
{
    unsigned int const uTree = Tolva_GetHashID(Tamber4_TacticalSamples::kszChooserTree);
    // Soldiers 0 to 5 name squad 0 and soldiers 42 to 47 squad 7. The squad loop gives squad 7
    // first guid 19710 + 42 = 19752, so both loops must keep the same squad size and guid order.
    for (unsigned int u = 0; u < kuSoldiers; ++u)
        Tamber4_SoldierSamples::WriteSoldier(out, kuFirstSoldierGuid + u, kuFirstSquadGuid + u / kuSquadSize,
                                             Tolva_Vector_3(SoldierX(u), 0.0f, SoldierZ(u)), 0, uTree);
    for (unsigned int u = 0; u < kuSquads; ++u)
        Tamber4_SquadSamples::WriteSquad(out, kuFirstSquadGuid + u, kuFirstSoldierGuid + u * kuSquadSize, kuSquadSize);
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &CountRecord);
    // Cleared before the load, or a second check would add to the first one's counts.
    s_uSoldiers = s_uSquads = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile(kszLevel);
    bool const bOk = bLoaded && s_uSoldiers == kuSoldiers && s_uSquads == kuSquads;
    Tolva_CommandConsole::Printf("content check: %s %s (%u soldiers, %u squads)", kszLevel, bOk ? "has its platoon" : "DOES NOT have its platoon",
                                 s_uSoldiers, s_uSquads);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_PlatoonSamples
