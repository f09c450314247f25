#pragma once
// ZT_Behaviour_BTA_MountSearchLight (type 1069, record 1069): a soldier
// walks to the search light it is the operator of, plays the operating aim
// move (3) and points where the light points, until the light's brain
// reports the player out of range or the soldier is disturbed (an
// investigation, or aware of anything while walking). The light's own
// search is paused from the activation on and resumes once the soldier
// operates it (paused again when the soldier leaves).
//
//   state  0 waiting for the light's client half, 1 path search to the
//          mount point, 2 walking, 3 operating, 4 leaving (finished)
//
// Without a light of its own the node marks itself failed without
// finishing, and its updates do nothing; a light that goes away finishes it
// failed.
//
// Runtime record, version 2: u32 version, the action base record, u32 the
// light's guid (version 0 and 1: the base alone). The state is not kept: a
// read node that runs finds it again at its first update, operating when
// its light's search runs (the aim move, the squad's flag and the light's
// search come back with their own records, so nothing is started again),
// else waiting, so it walks to the mount afresh. A later version is passed
// over; a record cut short is refused.
//
// Threads: main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_MountSearchLight final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1069;
    static constexpr unsigned int kuSaveVersion = 2;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuOperatingAimMove = 3;
    enum OperatingState : int
    {
        MOUNT_WAITING = 0,
        MOUNT_PATHING = 1,
        MOUNT_WALKING = 2,
        MOUNT_OPERATING = 3,
        MOUNT_LEAVING = 4,
    };

    explicit ZT_Behaviour_BTA_MountSearchLight(Kovo_Brain& rxBrain);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Update(float fTimeStep) override;
    void SwitchToState(int iState);

    int GetState() const { return m_iState; }
    unsigned int GetLight() const { return m_uLight; }

private:
    void ResumeAfterRead(bool bLightSearchRunning);

    Kovo_Project_Brain* m_pxBrain = nullptr;
    int m_iState = MOUNT_WAITING;
    unsigned int m_uLight = kuNoGuid;
    bool m_bResumeAfterRead = false;
};
