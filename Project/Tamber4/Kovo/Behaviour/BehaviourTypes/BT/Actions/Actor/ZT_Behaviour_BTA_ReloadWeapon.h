#pragma once
// ZT_Behaviour_BTA_ReloadWeapon (type 1003): a tree action that lowers the
// soldier's weapon, reloads its current firearm and restores the aim. It
// finishes at once (not failed) when the magazine is already full or the
// hands are empty; a reload asked for while the weapon is busy is asked for
// again on the next update; it fails when the weapon goes mid-way. While
// the reload runs the soldier asks for its reload bark (category 21), which
// the threaded update leaves to the main-thread update to play. It may be
// ended once done, or while the soldier reacts to a grenade.
//
// Runtime record: u32 version 4, the action base record, bool restore aim,
// bool its copy; versions 0 to 2 hold the base only, 3 the restore flag
// alone; a newer version reads nothing after its word. The reload's own
// state is not kept: a loaded node asks for its reload again.
//
// Threads: ThreadedUpdate on the brain's worker; the rest main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class ZT_Behaviour_BTA_ReloadWeapon final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1003;
    static constexpr unsigned int kuVersion = 4;
    static constexpr unsigned int kuReloadBark = 21;
    enum ReloadState : int
    {
        RELOAD_NO_ITEM = 0,
        RELOAD_TO_REQUEST = 1,
        RELOAD_RUNNING = 2,
        RELOAD_DONE = 3,
    };

    explicit ZT_Behaviour_BTA_ReloadWeapon(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    void Update(float fTimeStep) override;
    bool CanTerminate() const override;
    bool GetHasMultithreadedUpdate() const override { return true; }

    void RequestReload();
    int GetReloadState() const { return m_iReloadState; }
    bool GetReloadDone() const { return m_bReloadDone; }
    bool GetRestoreAim() const { return m_bRestoreAim; }
    bool GetRestoreAimCopy() const { return m_bRestoreAimCopy; }

private:
    int m_iReloadState = RELOAD_TO_REQUEST;
    bool m_bReloadDone = false;
    bool m_bRestoreAim = false;
    bool m_bRestoreAimCopy = false;
    // Set by the threaded update: the main-thread update plays the bark.
    bool m_bBarkDue = false;
};
