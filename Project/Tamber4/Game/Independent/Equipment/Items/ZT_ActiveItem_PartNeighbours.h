#pragma once
// ZT_ActiveItem_PartNeighbours: what the throw, use and place parts of an
// item in hand ask of the world (installable). The defaults read the real
// systems: the owner's client actor, the game settings, the line-of-sight
// tests; the server traps are not built, so telling one that it ends a
// chain does nothing yet.
//
// Threads: main thread.
class Tolva_Vector_3;

// The owner's client actor as the medical part reads it.
struct ZT_ActiveItem_OwnerHealth
{
    bool m_bPlayer = false;
    bool m_bLocalPlayer = false;
    float m_fHealth = 0.0f;
    float m_fMaximumHealth = 0.0f;
};

class ZT_ActiveItem_PartNeighbours
{
public:
    virtual ~ZT_ActiveItem_PartNeighbours() = default;
    static void Install(ZT_ActiveItem_PartNeighbours const* pxNeighbours); // null: the defaults
    static ZT_ActiveItem_PartNeighbours const& Get();

    // The client actor with the guid; false when there is none.
    virtual bool OwnerHealth(unsigned int uOwnerGuid, ZT_ActiveItem_OwnerHealth& rxOut) const;
    virtual bool IsSinglePlayer() const;
    // A ray against the environment and containers, ignoring uIgnoreGuid:
    // true with the hit's distance and normal.
    virtual bool ProbeEnvAndContainers(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength,
                                       unsigned int uIgnoreGuid, float& rfDistance, Tolva_Vector_3& rxNormal) const;
    // A ray against everything (flag word 0x8000), ignoring uIgnoreGuid:
    // true when anything is hit within fLength.
    virtual bool RayHitsAnything(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength,
                                 unsigned int uIgnoreGuid) const;
    // Tells the server trap with the guid that it is not a chained trap.
    virtual void SetTrapNotChained(unsigned int uTrap) const;
};
