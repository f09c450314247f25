#pragma once
// ZT_Agent_LookProcessing: one every-frame job per look-handler behaviour of
// an AI soldier. While the soldier follows a path it measures the free
// space to both sides of it (two environment rays of the probe length from
// the path point nearest the soldier, 1.5 m up); and it finds the look-at
// node (class 0x8007) and the cover point (class 0x8005) within 15 m of the
// soldier nearest, across the ground, to where it looks from. Results stay
// until the next run; a soldier that is gone or has no brain keeps them.
//
//   auto* pxJob = new ZT_Agent_LookProcessing(uSoldier);
//   Kovo_Project_System::AddAgent(pxJob);
//   ... after the frame's wait: pxJob->GetNearestLookAtNode(), GetSideClearance(0) ...
//
// Threads: Execute on a worker; readers on the main thread after the wait.
#include "Project/Tamber4/Kovo/Core/ZT_Agent.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_KDTree;

// The k-d tree callback: the node of the wanted class nearest the search
// position in the horizontal plane (x, z); ties keep the first found.
struct ZT_LookAt_NodeResultFunctor
{
    unsigned int uCurrentNodeGuid = 999;
    unsigned int uBestNodeGuid = 999;
    Tolva_Vector_3 xSearchPosition{};
    Tolva_Vector_3 xMovementDirection{};
    float fBestDistance = 1e30f;
    uint16_t usWantedClass = 0;

    void Result(unsigned int uGuid, uint16_t usClass, Tolva_Vector_3 const& rxPosition);
};

class ZT_Agent_LookProcessing final : public ZT_Agent
{
public:
    static constexpr float kfProbeLength = 12.0f;
    static constexpr float kfSearchRange = 15.0f;
    static constexpr float kfPathSearchRange = 3.0f;
    static constexpr float kfPathPointRaise = 1.5f;
    static constexpr uint16_t kusLookAtNodeClass = 0x8007;
    static constexpr uint16_t kusCoverPointClass = 0x8005;

    explicit ZT_Agent_LookProcessing(unsigned int uOwnerGuid) : m_uOwnerGuid(uOwnerGuid) {}

    void Execute() override;
    unsigned long long GetOrderKey() const override { return m_uOwnerGuid; }

    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    float GetSideClearance(unsigned int uSide) const { return uSide == 0 ? m_fFirstSideClearance : m_fSecondSideClearance; }
    unsigned int GetNearestLookAtNode() const { return m_uNearestLookAtNode; }
    unsigned int GetNearestCoverPoint() const { return m_uNearestCoverPoint; }
    Tolva_Vector_3 const& GetLookFromPosition() const { return m_xLookFromPosition; }

private:
    unsigned int m_uOwnerGuid;
    float m_fFirstSideClearance = 0.0f;
    float m_fSecondSideClearance = 0.0f;
    float m_fProbeLength = kfProbeLength;
    unsigned int m_uNearestLookAtNode = 999;
    unsigned int m_uNearestCoverPoint = 999;
    Tolva_Vector_3 m_xLookFromPosition{};
};

// What look processing asks of the world. By default the soldier is its
// snapshot record (a brain when it has knowledge settings); the path is the
// one its brain's movement behaviour walks (the current traverser's kind,
// the brain's movement direction, the route's point nearest the soldier);
// rays are the engine's environment test and nodes the engine's k-d tree of
// AI nodes.
class ZT_LookProcessingNeighbours
{
public:
    struct PathFacts
    {
        bool bFollowing = false;
        bool bLinkKind1 = false;             // the current link is of kind 1
        Tolva_Vector_3 xMovementDirection{};
        Tolva_Vector_3 xNearestOnPath{};     // within the search range of the soldier
    };
    virtual ~ZT_LookProcessingNeighbours() = default;
    virtual bool GetOwner(unsigned int uGuid, Tolva_Vector_3& rxPosition);
    // False while the soldier walks no path.
    virtual bool GetPathFacts(unsigned int uGuid, float fSearchRange, PathFacts& rxFacts);
    // The hit distance along the ray, the length when nothing is hit.
    virtual float Probe(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength, unsigned int uIgnore);
    virtual Tolva_KDTree const& GetNodeTree();

    static void Install(ZT_LookProcessingNeighbours* pxNeighbours);
    static ZT_LookProcessingNeighbours& Get();
};
