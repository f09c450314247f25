#pragma once
// Tolva_Attractor_System: the level's attractors (placed segments that mark
// where characters can vault or climb), filled by the attractor chunk
// ("ATRT"): a shared pool of link words, the world-fixed attractors and the
// attractors that move with an entity. After a load CreateBVHs builds the
// bounds the searches walk.
//
// Attractors are addressed by index: the world-fixed ones first (0 to
// s_iNumCompiledAttractors - 1), then the relative ones. A relative
// attractor follows its entity (a server physical object): whenever it is
// queried its world points and normal are set from the entity's current
// position and orientation and its points in the entity's space; while its
// entity is not known it keeps the world points it had.
//
// Bit 0 of an attractor's state word is its enabled bit. The server changes
// states through SetAttractorState / SetAttractorEnabled, which tell the
// clients:
//   203 one state:   i32 index, u32 state word (8 bytes)
//   204 enabled bit: i32 index, u32 enabled (0 or not) (8 bytes)
//   221 all states for a joining player: u32 version (0), u32 world-fixed
//       count, u32 relative count, then a u32 state word per attractor in
//       index order (12 + 4 x count bytes). Counts that differ from the
//       loaded attractors change nothing.
// A short payload, an unknown version or an index past the attractors is
// refused with a console line.
//
//   for (int i = 0; i < Tolva_Attractor_System::GetNumCompiledAttractors(); ++i)
//       Use(Tolva_Attractor_System::GetCompiledAttractors()[i]);
//
// Threads: main thread only (the engine's life cycle and the loading thread
// between frames).
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <vector>

class Tolva_Attractor_Compiled;
class Tolva_Attractor_EntityRelative;

class Tolva_Message;

class Tolva_Attractor_System
{
public:
    static constexpr unsigned short kusMsgState = 203;
    static constexpr unsigned short kusMsgEnabled = 204;
    static constexpr unsigned short kusMsgAllStates = 221;
    static constexpr unsigned int kuAllStatesVersion = 0;

    typedef Tolva_Callback_Base_1Arg<void, Tolva_Attractor_Compiled&> Callback;

    // Messages 203, 204 and 221 (others are ignored).
    static void HandleMessage(Tolva_Message const* pxMessage);
    // Sends message 221 with every attractor's state to that player's machine.
    static void SendAttractorStateMessage(unsigned int uPlayerGuid);
    // Takes messages 203, 204 and 221 from the network.
    static void Initialise()
    {
        static constexpr unsigned short kausMsgIDs[] = {203, 204, 221};
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kausMsgIDs, &Tolva_Network_MessageTable::Serve<&HandleMessage>);
    }
    // Frees every attractor and the link pool.
    static void Reset();
    static void Shutdown() { Reset(); }

    // Takes over arrays made with new[] (any may be null with a count of 0),
    // freeing what was loaded before.
    static void SetAttractors(unsigned int* puLinks, unsigned int uNumLinks, Tolva_Attractor_Compiled* pxCompiled,
                              int iNumCompiled, Tolva_Attractor_EntityRelative* pxRelative, int iNumRelative);
    // The bounds of every world-fixed attractor (its segment widened by its
    // radius), in attractor order, and a tree over them for the box search;
    // relative attractors are bounded when queried, as their entity moves.
    static void CreateBVHs();

    static int GetNumAttractors() { return s_iNumCompiledAttractors + s_iNumRelativeAttractors; }
    // The attractor of the index (a relative one placed on its entity), or
    // null for an index that names none.
    static Tolva_Attractor_Compiled* GetAttractor(int iIndex);
    // The index of the first attractor with that identifier, or -1.
    static int GetIndexFromID(unsigned int uID);
    // Calls the callback once for every attractor, world-fixed then relative,
    // whose bounds (segment widened by its radius) meet the box; with
    // bEnabledOnly, only for enabled ones. Bounds of world-fixed attractors
    // come from CreateBVHs.
    static void CollectAttractors(Tolva_Bounding_Box const& rxBox, Callback const& rxCallback, bool bEnabledOnly);
    // Calls the callback once for every attractor, world-fixed then relative,
    // enabled or not, whose segment widened by its radius meets the stretch
    // of the line from the position along the direction between the two
    // distances: the query segment from position + direction x minimum to
    // position + direction x maximum (the direction counts as a unit vector;
    // a negative minimum reaches behind the position). Touching counts.
    // Nothing for a maximum below the minimum or a value that is not finite;
    // a direction of no length leaves the position alone as the query.
    static void CollectAttractors(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xDirection, float fMinDistance,
                                  float fMaxDistance, Callback const& rxCallback);
    // Sets the relative attractor's world points and normal from its entity;
    // false (unchanged) while the entity is not known.
    static bool PlaceRelativeAttractor(Tolva_Attractor_EntityRelative& rxAttractor);

    // Server: changes an attractor's state or enabled bit and tells the
    // clients (203, 204). False for an index that names none.
    static bool SetAttractorState(int iIndex, unsigned int uState);
    static bool SetAttractorEnabled(int iIndex, bool bEnabled);

    struct Bounds
    {
        Tolva_Vector_3 m_xMin;
        Tolva_Vector_3 m_xMax;
    };

    // The loaded data as stored: the shared link pool, the world-fixed
    // attractors, the entity-relative ones (where their entities last put
    // them) and the world-fixed attractors' bounds (from CreateBVHs).
    static unsigned int GetNumLinks() { return s_uNumLinks; }
    static unsigned int const* GetLinks() { return s_puLinks; }
    static int GetNumCompiledAttractors() { return s_iNumCompiledAttractors; }
    static Tolva_Attractor_Compiled* GetCompiledAttractors() { return s_pxCompiledAttractors; }
    static int GetNumRelativeAttractors() { return s_iNumRelativeAttractors; }
    static Tolva_Attractor_EntityRelative* GetRelativeAttractors() { return s_pxRelativeAttractors; }
    static std::vector<Bounds> const& GetCompiledBounds() { return s_xCompiledBounds; }

private:
    static unsigned int s_uNumLinks;
    static unsigned int* s_puLinks;
    static int s_iNumCompiledAttractors;
    static Tolva_Attractor_Compiled* s_pxCompiledAttractors;
    static int s_iNumRelativeAttractors;
    static Tolva_Attractor_EntityRelative* s_pxRelativeAttractors;
    static std::vector<Bounds> s_xCompiledBounds;
};
