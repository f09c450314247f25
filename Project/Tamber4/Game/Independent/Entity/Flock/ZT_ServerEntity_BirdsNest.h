#pragma once
// ZT_ServerEntity_BirdsNest: where a flock of birds sits before it is
// disturbed (class 0x8040, server only: it never updates and never updates
// a client). The perch is a sphere (birds sit on the ground inside it) or a
// set of segments (birds sit along branches, rails and roof edges). The
// birds' agent takes a free nest (a free preferred one first), marks it
// occupied, asks it for the birds' places and flies home to its root.
//
//   std::vector<Tolva_Vector_3> xPositions;
//   std::vector<Tolva_Quat> xOrientations;
//   if (!pxNest->GeneratePositions(4, xPositions, xOrientations, xMyGenerator))
//       ...fewer than 4 places were found; the vectors hold the ones that were...
//
// GeneratePositions tries one place at a time and gives up after 21 failed
// tries in a row (the count restarts at 1 after each success). A sphere
// place is a random point of the sphere's disc raised by 0.5, dropped to the
// static ground found within 2 m below it (no ground: a failed try). A
// segment place is a random point of a random segment, facing across it
// away from a wall 2 m off (or, on every other draw, the other way when that
// side is clear). A place within 0.25 of one made earlier in the call fails.
// Draws come from the generator given (the shared one by default): a worker
// thread passes its own.
//
// GetRootPosition: the sphere's centre, or the centre of the segments'
// bounding box; cached once found (a zero answer is found again).
//
// Record, version 1: u32 1, the server entity's record, bool occupied, bool
// use sphere, the sphere's record, u32 segment count, per segment its two
// end points, bool preferred (version 0 stops before it: cleared). A version
// above 1 stops after the version; a count past the bytes left or a record
// cut short is refused with a console line and the nest keeps what it had.
//
// Threads: main thread; GeneratePositions and GetRootPosition read only and
// may be asked from a worker while nothing changes the nest (the root's cache
// is then written by that one caller).
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <vector>

class ZT_ServerEntity_BirdsNest final : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 0x8040;
    static constexpr char const* kszClassName = "ZT_ENTITYCLASS_BIRDSNEST";
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuBlueprintType = 0xC516C4B6u;
    static constexpr unsigned int kuBlueprintHash = 0xC3FFBFB2u;
    static constexpr unsigned int kuMaxFailedTries = 21;
    static constexpr float kfMinSpacing = 0.25f;
    static constexpr float kfProbeLength = 2.0f;
    static constexpr float kfSphereRaise = 0.5f;
    static constexpr float kfSegmentRaise = 0.1f;

    struct Segment
    {
        Tolva_Vector_3 xA;
        Tolva_Vector_3 xB;
    };

    explicit ZT_ServerEntity_BirdsNest(unsigned int uGuid);
    ~ZT_ServerEntity_BirdsNest() override;
    // The class-registry creator.
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The live nest of a guid, or null.
    static ZT_ServerEntity_BirdsNest* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static unsigned int GetNumNests() { return s_xList.GetCount(); }
    // The nests in guid-table order (the agent walks it for a free one).
    static Tolva_EntityHashTable<ZT_ServerEntity_BirdsNest> const& GetList() { return s_xList; }

    bool HasClientEntities() const override { return false; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Appends up to uCount places and their orientations; true when all
    // uCount were made, false when it gave up (at once for a segment nest
    // without segments).
    bool GeneratePositions(unsigned int uCount, std::vector<Tolva_Vector_3>& rxPositions,
                           std::vector<Tolva_Quat>& rxOrientations,
                           Tolva_RandomGenerator& rxRandom = Tolva_Random::s_xSharedGenerator) const;
    Tolva_Vector_3 GetRootPosition() const;

    bool IsOccupied() const { return m_bOccupied; }
    void SetOccupied(bool bOccupied) { m_bOccupied = bOccupied; }
    bool IsPreferred() const { return m_bPreferred; }
    void SetPreferred(bool bPreferred) { m_bPreferred = bPreferred; }
    bool GetUseSphere() const { return m_bUseSphere; }
    void SetUseSphere(bool bUseSphere) { m_bUseSphere = bUseSphere; }
    Tolva_Volume_Sphere& GetSphere() { return m_xSphere; }
    Tolva_Volume_Sphere const& GetSphere() const { return m_xSphere; }
    std::vector<Segment> const& GetPerchSegments() const { return m_xPerchSegments; }
    void AddPerchSegment(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB) { m_xPerchSegments.push_back({rxA, rxB}); }

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_BirdsNest> s_xList;

    // One try each; false when the try failed.
    bool TrySpherePlace(Tolva_RandomGenerator& rxRandom, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const;
    bool TrySegmentPlace(Tolva_RandomGenerator& rxRandom, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const;

    bool m_bOccupied = false;
    bool m_bPreferred = false;
    bool m_bUseSphere = true;
    Tolva_Volume_Sphere m_xSphere;
    std::vector<Segment> m_xPerchSegments;
    mutable Tolva_Vector_3 m_xRootPosition;
};
