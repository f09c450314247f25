#pragma once
// The records of the gamescene behaviours: node (record type 2, behaviour 7),
// spline (3, behaviour 8) and attractor en-route (4, behaviour 9). Each is
// u32 version, the plain record base, its fields; a version newer than the
// reader knows reads nothing after the version word.
//
//   node      version 4: bool stop at node, bool node physics type (from 2),
//             u32 template (0xFFFFFFFF none), i32 exit condition, f32
//             minimum and maximum time, u32 sequence and i32 extra value
//             (from 3), i32 sequence option (4). Version 0 sets update on
//             finish.
//   spline    version 5: u32 template, i32 movement mode, f32 approach
//             radius, bool preserve momentum (from 1), bool use radius (from
//             2; before, radius > 0.005), i32 attempts (from 3), bool extra
//             flag (from 4). Versions 0-4 set update on finish.
//   en-route  version 3: bool, f32 approach radius, i32 attempts (3).
//             Versions 0 and 1 drop a u32 first; version 0 has no bool
//             (radius > 0.005).
//
// A node record answers message 67 (set node parameters): the fields whose
// mask bits are set (0 stop, 1 template, 2 exit condition, 3 minimum, 4
// maximum) are copied, so trees built from it later use the new values.
//
// Threads: read on the loading thread; message 67 on the main thread.
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"

class Kovo_BehaviourParams_GS2Node : public Kovo_BehaviourParams
{
public:
    static constexpr unsigned int kuTypeID = 2;
    static constexpr unsigned int kuBehaviourTypeID = 7;
    static constexpr unsigned int kuRecordVersion = 4;
    static constexpr unsigned int kuNoTemplate = 0xFFFFFFFFu;

    Kovo_BehaviourParams_GS2Node(unsigned int uTypeID, unsigned int uBehaviourTypeID);
    Kovo_BehaviourParams_GS2Node() : Kovo_BehaviourParams_GS2Node(kuTypeID, kuBehaviourTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;

    bool m_bStopAtNode = false;
    bool m_bNodePhysicsType = false;
    unsigned int m_uAnimTemplate = kuNoTemplate;
    int m_iExitCondition = 0;
    float m_fMinTime = 0.0f;
    float m_fMaxTime = 0.0f;
    unsigned int m_uAnimSequence = 0;
    int m_iExtraValue = 0;
    int m_iSequenceOption = 1;
};

class Kovo_BehaviourParams_GS2Spline : public Kovo_BehaviourParams
{
public:
    static constexpr unsigned int kuTypeID = 3;
    static constexpr unsigned int kuBehaviourTypeID = 8;
    static constexpr unsigned int kuRecordVersion = 5;
    static constexpr float kfOldUseRadiusThreshold = 0.005f;

    Kovo_BehaviourParams_GS2Spline(unsigned int uTypeID, unsigned int uBehaviourTypeID);
    Kovo_BehaviourParams_GS2Spline() : Kovo_BehaviourParams_GS2Spline(kuTypeID, kuBehaviourTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_uAnimTemplate = 0xFFFFFFFFu;
    int m_iMovementMode = 3;
    float m_fApproachRadius = 0.0f;
    bool m_bPreserveMomentum = false;
    bool m_bUseRadius = false;
    int m_iAttempts = 1;
    bool m_bExtraFlag = false;
};

class Kovo_BehaviourParams_GS2AttractorEnRoute : public Kovo_BehaviourParams
{
public:
    static constexpr unsigned int kuTypeID = 4;
    static constexpr unsigned int kuBehaviourTypeID = 9;
    static constexpr unsigned int kuRecordVersion = 3;

    Kovo_BehaviourParams_GS2AttractorEnRoute(unsigned int uTypeID, unsigned int uBehaviourTypeID)
        : Kovo_BehaviourParams(uTypeID, uBehaviourTypeID)
    {
    }
    Kovo_BehaviourParams_GS2AttractorEnRoute() : Kovo_BehaviourParams_GS2AttractorEnRoute(kuTypeID, kuBehaviourTypeID) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_BehaviourParams::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool m_bFlag = false;
    float m_fApproachRadius = 0.0f;
    int m_iAttempts = 1;
};

namespace Kovo_BehaviourParams_GS2
{
// The framework's creators of the three records.
void RegisterCreators();
} // namespace Kovo_BehaviourParams_GS2
