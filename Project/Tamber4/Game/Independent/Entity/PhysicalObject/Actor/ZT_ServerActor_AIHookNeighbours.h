#pragma once
// ZT_ServerActor_AIHookNeighbours: what the server actor's AI hooks (the
// dressing animations, the aim moves and the perception events) ask of
// systems not built yet, behind one installable object: by default no
// dressing is blocked, the sequences are those of the client's own layer
// handler and the cover point is the actor brain's cover peek helper's.
// Each system takes
// its calls over when it is built (docs/ARCHITECTURE.md, the placeholder
// table).
//
//   ZT_ServerActor_AIHookNeighbours::Install(&xRecorder);
//   ...
//   ZT_ServerActor_AIHookNeighbours::Install(nullptr);   // the neutral default again
//
// Threads: main thread.
class Tolva_Matrix_3x3;
class Tolva_Vector_3;
class ZT_ClientEntity_Actor;
class ZT_ServerEntity_Actor;

class ZT_ServerActor_AIHookNeighbours
{
public:
    virtual ~ZT_ServerActor_AIHookNeighbours() = default;

    // The client half's dressing-blocked bit (the animation layer).
    virtual bool IsDressingBlocked(ZT_ClientEntity_Actor const&) { return false; }
    // Whether the client's layer handler has the sequence active (playing
    // it or waiting for it), and whether its active sequence manager has
    // marked its data changed since the layer save data last took it
    // (untouched when the sequence is not active; false without a manager).
    virtual bool IsSequenceActive(ZT_ClientEntity_Actor const& rxClient, unsigned int uSequenceHash, bool& rbDataChanged);
    // Whether it plays the sequence in a state or waits for it.
    virtual bool IsSequenceRunningOrWaiting(ZT_ClientEntity_Actor const& rxClient, unsigned int uSequenceHash);
    // The cover point the actor brain's cover peek helper holds (false:
    // none; by default the helper's own, ZT_Behaviour_Helper_CoverPeek.cpp).
    virtual bool GetCoverPeekPoint(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);

    // Null installs the neutral default.
    static void Install(ZT_ServerActor_AIHookNeighbours* pxNeighbours);
    static ZT_ServerActor_AIHookNeighbours& Get();
};
