#pragma once
// ZT_Behaviour_BTA_CallRadioReinforcements (1067): a soldier standing in a
// relay tower's volume plays the radio animation and, after the radio
// blueprint's talk time (5 s without one), asks the tower for
// reinforcements (0x8061). The tower hears 0x8121 (radio in use) when the
// call starts and 0x8122 (released) when the node ends.
//
//   state      update
//   0 ready    waits out an aim move and a pending walk start; then 1
//   1 start    dressing animation 23 (refused: stays in 0 and retries;
//              bark 26); waits for the sequence to start; nothing to wait
//              for, or no layer handler: fail
//   2 talk     the radio sound; the talk time runs out: 3
//   3 done     0x8121 to himself, 0x8061 to the tower, dressing 34 recorded,
//              the sound stopped; the kill camera once; done when no
//              dressing animation plays
//
// Runtime record: u32 version 2, the action base record, i32 state, u32
// tower guid, f32 talk time, i32 sound handle. Version 1: the base record,
// the tower guid and the talk time; any other version reads nothing after
// its word (a console line says so). A loaded sound handle names a voice of
// the saved session: it is read and dropped (-1 kept).
//
// Threads: main thread only.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_CallRadioReinforcements final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1067;
    static constexpr unsigned int kuRecordVersion = 2;
    enum UpdateState : int
    {
        kiGettingReady = 0,
        kiStartingAnimation = 1,
        kiTalking = 2,
        kiDone = 3,
    };
    static constexpr int kiRadioDressing = 23;
    static constexpr int kiRadioDoneDressing = 34;
    static constexpr unsigned int kuRadioBark = 26;
    static constexpr unsigned int kuKillCameraMelee = 1;
    static constexpr unsigned short kusMsgRadioInUse = 0x8121;
    static constexpr unsigned short kusMsgRadioReleased = 0x8122;
    static constexpr unsigned short kusMsgRequestReinforcements = 0x8061;

    explicit ZT_Behaviour_BTA_CallRadioReinforcements(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override { return true; }
    bool CanPause() const override { return true; }

    // The calls started in a relay tower's area and those that went through
    // (the request sent), since the program started; the run's report reads them.
    static unsigned int GetNumCallsStarted();
    static unsigned int GetNumCallsThrough();

    // Read by tests.
    int GetState() const { return m_iState; }
    unsigned int GetRelayTowerGuid() const { return m_uRelayTowerGuid; }
    float GetRadioTime() const { return m_fRadioTime; }
    int GetSoundHandle() const { return m_iSoundHandle; }

private:
    Kovo_Project_Brain* ProjectBrain() const;
    void SwitchToState(Kovo_Project_Brain& rxBrain, int iState);
    void StopSound();

    int m_iState = kiGettingReady;
    unsigned int m_uRelayTowerGuid = 999;
    float m_fRadioTime = 0.0f;
    int m_iSoundHandle = -1;
    bool m_bKillCameraStarted = false;
};
