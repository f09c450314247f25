#pragma once
// Tolva_Animation_IK_Template_Chain: the stored description of one chain of
// an IK template, in three kinds (ground probe 0, marker point 1, tail 2),
// from which a solver's chains are made.
//
// Base record (every value 32 bits): version (0 to 5); bone count b; flags
// (1 root movement, 2 positional smoothing, 4 rotational smoothing, 8
// secondary bones present); b bone indices; with flag 8, b secondary bone
// indices; maximum positional and angular speed; from version 1 fade start
// and end; from 5 the reference field of view (degrees); from 3 the reach
// margin and maximum target offset (data of version 3 carries values that
// were never used: 0.05 and 0.5 replace them); from 2 the chain hash; then
// the bone names (one, then b - 1 more when b is not 1; with flag 8 and b
// not 1 another b - 1), read and dropped. A record of no bones is refused.
//
// Threads: the thread that loads archives fills these; the main thread reads
// them once the load has completed.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Animation;
class Tolva_Animation_IK_Chain;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_Animation_IK_Template_Chain
{
public:
    enum Type : int
    {
        TYPE_LOS = 0,
        TYPE_MARKER_POINT = 1,
        TYPE_TAIL = 2,
    };
    enum Flags : unsigned int
    {
        FLAG_ROOT_MOVEMENT = 1,
        FLAG_POSITION_SMOOTHING = 2,
        FLAG_ROTATION_SMOOTHING = 4,
        FLAG_SECONDARY_BONES = 8,
    };
    static constexpr int kiBaseVersion = 5;

    virtual ~Tolva_Animation_IK_Template_Chain() = default;
    // Null when the template holds no bones.
    virtual Tolva_Animation_IK_Chain* CreateChainFromTemplate(Tolva_Animation* pxAnimation) const = 0;
    virtual Type GetType() const = 0;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual bool ReadRecord(Tolva_RecordReader& rxIn) = 0;
    // The latest version of the record.
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const = 0;
    virtual void SetupChain(Tolva_Animation_IK_Chain* pxChain) const;

    // A new template of the kind; null for an unknown kind.
    static Tolva_Animation_IK_Template_Chain* Create(int iType);

    unsigned int m_uFlags = FLAG_POSITION_SMOOTHING | FLAG_ROTATION_SMOOTHING;
    std::vector<int> m_xBones;
    std::vector<int> m_xSecondaryBones; // empty unless FLAG_SECONDARY_BONES
    float m_fMaxSpeed = 2.0f;
    float m_fMaxAngularSpeed = 3.14159265f;
    float m_fFadeStart = 15.0f;
    float m_fFadeEnd = 30.0f;
    float m_fReferenceFOV = 46.7f; // degrees
    float m_fReachMargin = 0.05f;
    float m_fMaxTargetOffset = 0.5f;
    unsigned int m_uChainHash = 0;

protected:
    bool ReadBase(Tolva_RecordReader& rxIn);
    void WriteBase(Tolva_Chunk_Stream& rxStream) const;
    int const* GetSecondaryBones() const;
};

class Tolva_Animation_IK_Template_Chain_LOS : public Tolva_Animation_IK_Template_Chain
{
public:
    static constexpr unsigned int kuVersion = 2;

    Tolva_Animation_IK_Template_Chain_LOS() { m_uFlags |= FLAG_ROOT_MOVEMENT; }
    Tolva_Animation_IK_Chain* CreateChainFromTemplate(Tolva_Animation* pxAnimation) const override;
    Type GetType() const override { return TYPE_LOS; }
    bool ReadRecord(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Vector_3 m_xProbeDirection{0.0f, 1.0f, 0.0f};
    int m_iAnimationFlagIndex = 0;
};

class Tolva_Animation_IK_Template_Chain_MarkerPoint : public Tolva_Animation_IK_Template_Chain
{
public:
    static constexpr int kiVersion = 0;
    static constexpr unsigned int kuUseMarkerOrientation = 1;

    Tolva_Animation_IK_Chain* CreateChainFromTemplate(Tolva_Animation* pxAnimation) const override;
    Type GetType() const override { return TYPE_MARKER_POINT; }
    bool ReadRecord(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetMarkerPoint(char const* szName);

    unsigned int m_uMarkerHash = 0;
    unsigned int m_uMarkerFlags = 0;
};

class Tolva_Animation_IK_Template_Chain_Tail : public Tolva_Animation_IK_Template_Chain
{
public:
    static constexpr int kiVersion = 4;

    Tolva_Animation_IK_Chain* CreateChainFromTemplate(Tolva_Animation* pxAnimation) const override;
    Type GetType() const override { return TYPE_TAIL; }
    bool ReadRecord(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    float m_fStiffness = 0.5f;
    float m_fDamping = 0.65f;
    float m_fGravity = 0.01f;
    float m_fReturnStrength = 0.2f;
    float m_fParentFollow = 0.5f;
    float m_fCollisionRadius = 0.05f;
    bool m_bCollision = false;
};
