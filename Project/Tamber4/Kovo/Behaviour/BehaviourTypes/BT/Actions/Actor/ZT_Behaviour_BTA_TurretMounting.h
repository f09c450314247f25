#pragma once
// ZT_Behaviour_BTA_TurretMounting: what the turret mount (1016) and
// dismount (1017) actions share: the wait that cannot be ended while the
// soldier's move runs, the threaded update, and the saved record (u32
// version 1, the action base record; 0 the same; the wait is not kept; a
// newer version reads nothing after its word and says so on the console).
//
// Threads: ThreadedUpdate on the brain's worker; the rest main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_TurretMounting : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuNoGuid = 999;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuVersion); }
    bool CanTerminate() const override { return m_bCanTerminate; }
    bool GetHasMultithreadedUpdate() const override { return true; }

protected:
    ZT_Behaviour_BTA_TurretMounting(unsigned int uTypeID, Kovo_Brain& rxBrain, char const* szWhat)
        : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain), m_szWhat(szWhat)
    {
    }
    Kovo_Project_Brain* GetProjectBrain() const;
    void SetCanTerminate(bool bCan) { m_bCanTerminate = bCan; }

private:
    char const* m_szWhat;  // the console's name of the saved record
    bool m_bCanTerminate = true;
};
