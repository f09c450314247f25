#pragma once
// ZT_Behaviour_BTA_SelectEmergePoint (1014): picks one emerge point of a
// cover point to face a threat from, within the activation, and writes its
// position, orientation and the pop-out and pop-in animations for its side
// (ZT_CoverAnimations.h). With emerge test data a point qualifies when its
// clear range towards the threat passes the threat's distance (threats 256
// m or more away never do); none qualifying makes all eligible; the pick is
// uniform over the eligible ones, drawn from the brain's generator. Once a
// threat failed to resolve, the node treats every point as qualifying.
// It fails for a bad input, a missing cover point, no emerge points, a
// failed write, or an emerge point straight behind high cover (after the
// position and orientation are written).
//
// ZT_Behaviour_BTA_GetSquadTargetingData (1015) succeeds at once.
//
// Runtime records: 1014 u32 version 2, the action base record, threat
// position (3 f32), u32 cover point guid, emerge position (3 f32), emerge
// orientation (4 f32) (0 and 1: base only); 1015 version 0, base only. A
// newer version reads nothing after its word.
//
// Threads: those of the brain's tree update.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

class Tolva_ServerNode_Coverpoint;

class ZT_Behaviour_BTA_SelectEmergePoint final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1014;
    static constexpr unsigned int kuVersion = 2;
    static constexpr unsigned int kuNoCoverPoint = 999;
    static constexpr float kfMaxClearRange = 256.0f;

    explicit ZT_Behaviour_BTA_SelectEmergePoint(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;

    // The choice for the stored cover point and threat, and its writes.
    bool SelectEmergePoint();
    // Euler angles (radians) as a quaternion.
    static Tolva_Quat EulerToQuat(Tolva_Vector_3 const& rxAngles);

    unsigned int GetCoverPointGuid() const { return m_uCoverPointGuid; }
    Tolva_Vector_3 const& GetThreatPosition() const { return m_xThreatPosition; }
    Tolva_Vector_3 const& GetEmergePosition() const { return m_xEmergePosition; }
    Tolva_Quat const& GetEmergeOrientation() const { return m_xEmergeOrientation; }
    bool IsThreatKnown() const { return m_bThreatKnown; }

private:
    unsigned int ChooseIndex(Tolva_ServerNode_Coverpoint const& rxCover);
    bool CalculateAnimsToUse();

    Tolva_Vector_3 m_xThreatPosition;
    unsigned int m_uCoverPointGuid = kuNoCoverPoint;
    Tolva_Vector_3 m_xEmergePosition;
    Tolva_Quat m_xEmergeOrientation;
    bool m_bThreatKnown = true;
};

class ZT_Behaviour_BTA_GetSquadTargetingData final : public Kovo_Behaviour_BTA_Simple<1015, 0, 0>
{
public:
    using Kovo_Behaviour_BTA_Simple::Kovo_Behaviour_BTA_Simple;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override
    {
        bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
        Finish(false);
        return bActive;
    }
};
