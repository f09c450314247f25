#pragma once
// ZT_Behaviour_BTA_SceneryBase: what the scenery attacker and defender
// share: the squad's goal volume read again each update, the cover point
// they claim (released on deactivation), a pending path search's functor
// (given back when the node goes), their firing, and the runtime record
// (u32 version 0 and the action base record, no own state; a later version
// is passed over, a record cut short refused).
//
// Threads: main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_SceneryShooting.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_SceneryBase : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuVersion = 0;
    static constexpr float kfLookAhead = 100.0f;
    static constexpr float kfWalkSpeed = 0.5f;
    static constexpr int kiCrouch = 0;

    ~ZT_Behaviour_BTA_SceneryBase() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    int GetState() const { return m_iState; }
    unsigned int GetCoverPoint() const { return m_uCoverPoint; }
    unsigned int GetTarget() const { return m_xShooting.uTarget; }
    Tolva_Vector_3 const& GetDestination() const { return m_xDestination; }
    Tolva_Vector_3 const& GetLookPoint() const { return m_xLookPoint; }

protected:
    ZT_Behaviour_BTA_SceneryBase(unsigned int uTypeID, Kovo_Brain& rxBrain);
    // The goal volume again; false (failed and finished) without squad or volume.
    bool ReadGoal();
    // Occupied and remembered; the destination is its position, the look
    // point 100 m along its forward axis.
    void ClaimCover(ZT_Scenery_Neighbours::CoverPoint const& rxCover);
    void ReleaseCover();
    void ReleasePath();

    Kovo_Project_Brain* m_pxBrain = nullptr;
    ZT_SceneryShooting m_xShooting;
    Tolva_Navigation::NavigationFunctor* m_pxPath = nullptr;
    unsigned int m_uVolume = ZT_Scenery_Neighbours::kuNoGuid;
    Tolva_Vector_3 m_xVolumePosition;
    int m_iState = 0;
    Tolva_Vector_3 m_xDestination;
    Tolva_Vector_3 m_xLookPoint;
    unsigned int m_uCoverPoint = ZT_Scenery_Neighbours::kuNoGuid;
};
