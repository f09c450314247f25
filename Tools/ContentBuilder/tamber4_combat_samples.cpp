#include "Tools/ContentBuilder/tamber4_combat_samples.h"

#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"

#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace Tamber4_CombatSamples
{
namespace
{
unsigned int s_uCombatSoldiers = 0;
unsigned int s_uCombatSquads = 0;
// The squad the check looks for.
unsigned int s_uWantedSquad = kuSquadGuid;
unsigned int s_uWantedFirstSoldier = kuFirstSoldierGuid;
unsigned int s_uWantedSoldiers = kuSoldiers;

bool CountCombatRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    if (usClass == Tamber4_SoldierSamples::kusSoldierClass && uGuid >= s_uWantedFirstSoldier &&
        uGuid < s_uWantedFirstSoldier + s_uWantedSoldiers)
        ++s_uCombatSoldiers;
    if (usClass == Tamber4_SquadSamples::kusSquadClass && uGuid == s_uWantedSquad)
        ++s_uCombatSquads;
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    for (unsigned int u = 0; u < kuSoldiers; ++u)
        Tamber4_SoldierSamples::WriteSoldier(out, kuFirstSoldierGuid + u, kuSquadGuid, Tolva_Vector_3(kafSoldierX[u], 0.0f, kafSoldierZ[u]));
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuFirstSoldierGuid, kuSoldiers);
}

int CheckSquad(char const* szSquad, unsigned int uSquadGuid, unsigned int uFirstSoldier, unsigned int uSoldiers)
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &CountCombatRecord);
    s_uCombatSoldiers = s_uCombatSquads = 0;
    s_uWantedSquad = uSquadGuid;
    s_uWantedFirstSoldier = uFirstSoldier;
    s_uWantedSoldiers = uSoldiers;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    bool const bOk = bLoaded && s_uCombatSoldiers == uSoldiers && s_uCombatSquads == 1;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s %s (%u soldiers, %u squads)", bOk ? "has its" : "DOES NOT have its",
                                 szSquad, s_uCombatSoldiers, s_uCombatSquads);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}

int Check() { return CheckSquad("enemy squad", kuSquadGuid, kuFirstSoldierGuid, kuSoldiers); }
} // namespace Tamber4_CombatSamples
