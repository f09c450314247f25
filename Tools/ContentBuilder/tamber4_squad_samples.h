#pragma once
// The sample level's two squads of its soldiers, written into
// samples/sample_level.tlx after the soldiers:
//
//   "ENTI"  two squads (class 0x8010, guids kuFirstSquadGuid on, server half
//           only: a squad has no client half) of the Axis allegiance: the
//           first holds the first two soldiers (the one the designer's
//           damage kills and the one the player melees), the second the
//           third (the one the player shoots). Each record is the squad's
//           save record at its current version with a squad brain record of
//           no trees and no reaction, written here in the game's format
//           (the builder does not link the game). Each soldier's actor
//           record names its squad.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
struct Tolva_EventAndMessage;

namespace Tamber4_SquadSamples
{
constexpr unsigned int kuSquads = 2;
constexpr unsigned int kuFirstSquadGuid = 5521u;
constexpr unsigned short kusSquadClass = 0x8010;
constexpr unsigned int kuAxisAllegiance = 0x002DE7A1u;
// Members per squad (the soldiers in order).
constexpr unsigned int kauSquadMembers[kuSquads] = {2, 1};
// The squad of the soldier of that index (its actor record names it).
constexpr unsigned int SquadOfSoldier(unsigned int uSoldier)
{
    unsigned int uFirst = 0;
    for (unsigned int u = 0; u < kuSquads; ++u)
    {
        if (uSoldier < uFirst + kauSquadMembers[u])
            return kuFirstSquadGuid + u;
        uFirst += kauSquadMembers[u];
    }
    return 999u;
}
// The entities the level holds for this sample: the squads.
constexpr unsigned int kuEntities = kuSquads;

void Write(Tolva_Chunk_Stream& out);
// One squad's record (as above) of uMembers soldiers, guids uFirstMember
// on, with the one designer event pxEvent when given; of the Axis
// allegiance unless uAllegiance names another (its members' own).
void WriteSquad(Tolva_Chunk_Stream& out, unsigned int uGuid, unsigned int uFirstMember, unsigned int uMembers,
                Tolva_EventAndMessage const* pxEvent = nullptr, unsigned int uAllegiance = kuAxisAllegiance);
} // namespace Tamber4_SquadSamples
