#pragma once
// Tolva_Physics_Ragdoll_Description: the data-authored recipe of a ragdoll:
// which bones follow which simulated body (hierarchy nodes, one per bone),
// the bodies (collision objects), the joints between them and the body pairs
// of one ragdoll that collide with each other. Kept by
// Tolva_Physics_Ragdoll_System under its name hash; read from the "RAGD"
// chunk (its version is the record's).
//
// Record (v = chunk version; below 10 nothing is read): u32 N and N nodes,
// u32 M and M objects, u32 J and J joints, [v20+: u32 P and P index pairs],
// [v17+: a name string], [v18+: a second one]. Matrices are three rows of
// three floats, vectors three floats; the names in the record are dropped.
// After reading, the joints are ordered by their smaller object index.
//
// Threads: filled by the thread that loads archives; read-only afterwards.
#include <string>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

struct Tolva_Physics_Ragdoll_Desc_HierarchyNode
{
    float m_afBoneOrientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float m_afBoneOffset[3] = {};
    unsigned int m_uDrivingObject = 0x7FFFFFFF;
    unsigned int m_uSecondIndex = 0x7FFFFFFF;
};

struct Tolva_Physics_Ragdoll_Desc_CollisionObject
{
    float m_afLocalOrientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float m_afLocalOffset[3] = {};
    float m_afDimensions[3] = {};
    float m_afInvInertiaDiagonal[3] = {};
    unsigned int m_uBone = 0;
    int m_iShapeKind = 0; // 0: sphere; others: capsule
    float m_fInverseMass = 1.0f;
    float m_fDrag = 0.008f;

    // From the shape kind, dimensions (each at least 0.01) and inverse mass:
    // a solid sphere of radius x, or a solid box of half extents x, y, z.
    void CalculateInvInertiaTensorDiagonal();
};

struct Tolva_Physics_Ragdoll_Desc_Joint
{
    float m_afFrameA[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float m_afFrameB[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float m_afLimitFrameA[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float m_afLimitFrameB[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float m_afPivotA[3] = {};
    float m_afPivotB[3] = {};
    unsigned int m_uObjectA = 0x7FFFFFFF;
    unsigned int m_uObjectB = 0x7FFFFFFF;
    unsigned int m_uThirdIndex = 0x7FFFFFFF;
    float m_fTwistLimit = 0.0f;
    float m_fSwingLimit1 = 0.0f;
    float m_fSwingLimit2 = 0.0f;
    bool m_bLimited = true;
};

class Tolva_Physics_Ragdoll_Description
{
public:
    static constexpr int kiNewestVersion = 20;
    static constexpr unsigned int kuNone = 0x7FFFFFFF;
    // A node's driving object when the bone keeps its animation-local
    // transform relative to its parent.
    static constexpr unsigned int kuKeepsLocalTransform = 0x7FFFFFFE;
    // A ragdoll keeps one persistent in-range bit per joint in 64 bits.
    static constexpr unsigned int kuMaxJoints = 64;

    // False, with the description unchanged, for a record cut short or
    // counts the chunk cannot hold.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, int iVersion);
    // The newest layout (version 20), names written as null strings.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // What makes the description unusable by a ragdoll (a node's driving
    // object, an object's bone or a joint's object past its array, more
    // joints than the joint bits hold), written into the buffer as one
    // line; false when there is nothing. Self-collision pairs are not
    // checked: a pair past the objects is skipped where pairs are used.
    bool FindIndexFault(char* szOut, unsigned int uOutSize) const;

    unsigned int GetNumHierarchyNodes() const { return static_cast<unsigned int>(m_xNodes.size()); }
    unsigned int GetNumCollisionObjects() const { return static_cast<unsigned int>(m_xObjects.size()); }
    unsigned int GetNumJoints() const { return static_cast<unsigned int>(m_xJoints.size()); }
    unsigned int GetNumSelfCollisionPairs() const { return static_cast<unsigned int>(m_xSelfCollisionPairs.size() / 2); }
    // Unchecked: the index is below the matching count.
    Tolva_Physics_Ragdoll_Desc_HierarchyNode const& GetHierarchyNode(unsigned int u) const { return m_xNodes[u]; }
    Tolva_Physics_Ragdoll_Desc_CollisionObject const& GetCollisionObject(unsigned int u) const { return m_xObjects[u]; }
    Tolva_Physics_Ragdoll_Desc_Joint const& GetJoint(unsigned int u) const { return m_xJoints[u]; }

    std::string m_xName;
    std::vector<Tolva_Physics_Ragdoll_Desc_HierarchyNode> m_xNodes;
    std::vector<Tolva_Physics_Ragdoll_Desc_CollisionObject> m_xObjects;
    std::vector<Tolva_Physics_Ragdoll_Desc_Joint> m_xJoints;
    std::vector<unsigned int> m_xSelfCollisionPairs; // two object indices per pair
};
