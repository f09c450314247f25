// The sample goals of a team's record: the builder's writer, which the
// program tests read back with the game's goal reader.
#include "Tools/ContentBuilder/tamber4_ai_organisation_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <vector>

namespace Tamber4_AIOrganisationSamples
{
namespace
{
// WriteGoal puts this word at the head of each record, so any change to the fields it writes has
// to be matched by the reader of that version.
constexpr unsigned int kuGoalRecordVersion = 15;
// Written wherever a goal or state refers to nothing. A state listed without a volume gets it
// through the default below, as the crates and search states do.
constexpr unsigned int kuNone = 999;

// One row of the state lists in WriteGoals. The rows are filled by position, so the member order
// counts, and the volume stays last so that a row can leave it out.
struct State
{
    int iId;
    char const* szName;
    unsigned int uType;
    char const* szTypeName; // its default tree is named after it (type 0 has none)
    int iPriority;
    unsigned int uGoalVolume = kuNone;
};

// The list must hold at least one state, because the closing line takes the id of front() as the
// current state.
void WriteGoal(Tolva_Chunk_Stream& out, unsigned int uTeamGuid, int iId, unsigned int uColour, char const* szName,
               std::vector<State> const& raxStates, unsigned int uSquadGuid)
{
    // The casts turn size_t counts into unsigned int for the stream. For the two-state search goal
    // these last three words are 3, 999 and 2.
    out << kuGoalRecordVersion << iId << uColour << uTeamGuid << szName << false << false << 0
        << static_cast<unsigned int>(raxStates.size() + 1) << kuNone << static_cast<unsigned int>(raxStates.size());
    // A state of type 0 has a null type name; the test keeps null away from the hash function and
    // writes 0 as its tree hash.
    for (State const& rxState : raxStates)
        out << rxState.iId << rxState.szName << true << false << rxState.iPriority << rxState.uType << kuNone << kuNone << rxState.uGoalVolume
            << kuNone << (rxState.szTypeName ? Tolva_GetHashID(rxState.szTypeName) : 0u);
    // Its one squad; the first state is current.
    out << 1u << uSquadGuid << raxStates.front().iId;
}
} // namespace

void WriteGoals(Tolva_Chunk_Stream& out, unsigned int uTeamGuid)
{
    // The count comes from the header and not from the calls below, so a new goal needs kuGoals,
    // both arrays and another call changed together.
    out << kuGoals;
    WriteGoal(out, uTeamGuid, kaiGoalIds[0], 0xFF00FF00u, "Defend the crates", {{1, "State 1", 1, "Defend Location", 1}},
              kauGoalSquads[0]);
    WriteGoal(out, uTeamGuid, kaiGoalIds[1], 0xFFFF00FFu, "Search the floor",
              {{1, "State 1", 26, "Search", 2}, {2, "State 2", 27, "Investigate", 2}}, kauGoalSquads[1]);
    namespace P = Tamber4_SquadPatrolSamples;
    // The typeless state leads the list, so its id 1 goes out as the current state. Moving the
    // patrol row to the front would start the goal there instead.
    WriteGoal(out, uTeamGuid, kaiGoalIds[2], 0xFF00FFFFu, "Patrol the gamescene",
              {{1, "State 1", 0, nullptr, 1, P::kuGoalVolumeGuid},
               {P::kiPatrolStateId, "State 2", P::kuGoalStateType, P::kszGoalTree, 1, P::kuGoalVolumeGuid},
               {P::kiSearchStateId, "State 3", 26, "Search", 1, P::kuGoalVolumeGuid}},
              kauGoalSquads[2]);
    WriteGoal(out, uTeamGuid, kaiGoalIds[3], 0xFFFFFF00u, "Escort the VIP",
              {{1, "State 1", 0, nullptr, 1, Tamber4_EscortSamples::kuGoalVolumeGuid}}, kauGoalSquads[3]);
    WriteGoal(out, uTeamGuid, kaiGoalIds[4], 0xFF808080u, "Hold the far corner",
              {{1, "State 1", 0, nullptr, 1, Tamber4_ScenerySamples::kuGoalVolumeGuid}}, kauGoalSquads[4]);
    WriteGoal(out, uTeamGuid, kaiGoalIds[5], 0xFF4080C0u, "Watch the yard",
              {{1, "State 1", 0, nullptr, 1, Tamber4_SnipingSamples::kuGoalVolumeGuid}}, kauGoalSquads[5]);
}
} // namespace Tamber4_AIOrganisationSamples
