#pragma once
// Tolva_Attractor_System: the level's attractors (placed segments that mark
// where characters can vault or climb), filled by the attractor chunk
// ("ATRT"): a shared pool of link words, the world-fixed attractors and the
// attractors that move with an entity. After a load CreateBVHs builds the
// bounds the searches walk.
//
//   for (int i = 0; i < Tolva_Attractor_System::s_iNumCompiledAttractors; ++i)
//       Use(Tolva_Attractor_System::s_pxCompiledAttractors[i]);
//
// Threads: main thread only (the engine's life cycle and the loading thread
// between frames).
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <vector>

class Tolva_Attractor_Compiled;
class Tolva_Attractor_EntityRelative;

class Tolva_Message;

class Tolva_Attractor_System
{
public:
    // Its messages from the network; empty until the system is built here.
    static void HandleMessage(Tolva_Message const*) {}
    // The attractor states, for a joining player; empty until the system is built.
    static void SendAttractorStateMessage(unsigned int) {}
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
    // radius), in attractor order; relative attractors are bounded when
    // queried, as their entity moves.
    static void CreateBVHs();

    struct Bounds
    {
        Tolva_Vector_3 m_xMin;
        Tolva_Vector_3 m_xMax;
    };

    static unsigned int s_uNumLinks;
    static unsigned int* s_puLinks;
    static int s_iNumCompiledAttractors;
    static Tolva_Attractor_Compiled* s_pxCompiledAttractors;
    static int s_iNumRelativeAttractors;
    static Tolva_Attractor_EntityRelative* s_pxRelativeAttractors;
    static std::vector<Bounds> s_xCompiledBounds;
};
