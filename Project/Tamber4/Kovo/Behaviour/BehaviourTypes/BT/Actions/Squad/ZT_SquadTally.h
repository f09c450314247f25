#pragma once
// ZT_SquadTally: what the squad actions that keep a tally of their members
// (defend, surprise, validation, advance) share: guid lists without
// duplicates in the engine's vector form, the member walks they ask of the
// squad, and ZT_SquadTally_Neighbours, the systems not built yet that they
// reach (installable; by default the client actors' cameras and render
// times, the squad's answers for the brain's preference and the dialogue
// manager's barks).
//
//   ZT_SquadTally::AppendUnique(m_auReady, uGuid);
//   ZT_SquadTally::WriteGuids(rxStream, m_auReady);             // u32 1, u32 count, guids
//   if (!ZT_SquadTally::ReadGuids(xIn, m_auReady, "Squad defend")) ...   // appends, no duplicates
//
// Saved time stamps are written as ages (0 stays 0: no time set).
//
// Threads: main thread (the squad brain's updates and the members' actions).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Kovo_Project_Brain;
class Tolva_Chunk_Stream;
class Tolva_Matrix_3x3;
class Tolva_RecordReader;
class ZT_ServerEntity_Actor;
class ZT_ServerEntity_Squad;
class ZT_SquadMember;

class ZT_SquadTally_Neighbours
{
public:
    virtual ~ZT_SquadTally_Neighbours() = default;
    // The camera of the actor's client half; false without one. The local
    // player's is its camera handler's camera once that has published one;
    // any other client actor's is its own position and orientation.
    virtual bool GetCamera(unsigned int uActorGuid, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    // The local scaled time the actor's client half was last rendered;
    // false when it never was (no client half, or no render yet).
    virtual bool GetLastRenderTime(unsigned int uActorGuid, float& rfTime) const;
    virtual bool IsFlinching(unsigned int uActorGuid) const;
    // The actor brain's investigator preference (its blueprint's flag).
    virtual bool PrefersToInvestigate(ZT_ServerEntity_Actor const& rxActor) const;
    // A line of the bark category spoken by the actor.
    virtual void PlayDialogue(unsigned int uCategory, unsigned int uActorGuid); // the dialogue manager's

    static void Install(ZT_SquadTally_Neighbours* pxNeighbours) { s_pxCurrent = pxNeighbours; }
    static ZT_SquadTally_Neighbours& Get();

private:
    static inline ZT_SquadTally_Neighbours* s_pxCurrent = nullptr;
};

namespace ZT_SquadTally
{
// False when the guid was there already.
bool AppendUnique(std::vector<unsigned int>& rauGuids, unsigned int uGuid);
void Remove(std::vector<unsigned int>& rauGuids, unsigned int uGuid);
bool Contains(std::vector<unsigned int> const& rauGuids, unsigned int uGuid);
void WriteGuids(Tolva_Chunk_Stream& rxStream, std::vector<unsigned int> const& rauGuids);
// Appends the list read (no duplicates). False, with a console line naming
// szWhat, for a form other than 1 or a count past the bytes left.
bool ReadGuids(Tolva_RecordReader& rxIn, std::vector<unsigned int>& rauGuids, char const* szWhat);
// Reads and drops a list or a table of pairs (the same checks).
bool SkipGuids(Tolva_RecordReader& rxIn, char const* szWhat);
bool SkipPairs(Tolva_RecordReader& rxIn, char const* szWhat);

float ToAge(float fTime);
float FromAge(float fAge);

// The member's actor and its actor brain (null when absent).
ZT_ServerEntity_Actor* ActorOf(ZT_SquadMember const* pxMember);
Kovo_Project_Brain* BrainOf(ZT_ServerEntity_Actor const* pxActor);
bool IsReacting(Kovo_Project_Brain const& rxBrain);
bool AnyMemberReacting(ZT_ServerEntity_Squad const& rxSquad);
} // namespace ZT_SquadTally
