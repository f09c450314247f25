#pragma once
// Tolva_ClientEntity_VolumeTrigger: the client half of a client-side volume
// trigger (flag bit 3): it runs the occupancy test on this machine through
// IsVolumeOccupied (false here; the game's classes answer) with the same
// latch, inversion and untrigger rules as the server half. It is made only
// from create message 169, whose payload is the server half's create data.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Trigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

#include <memory>

class Tolva_ClientEntity_VolumeTrigger : public Tolva_ClientEntity_Trigger
{
public:
    Tolva_ClientEntity_VolumeTrigger(unsigned short usClassID, unsigned int uGuid);

    // 169 reads its payload as the create data; the rest as the activatable.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void OnUnTrigger() override;
    // Only for a client-side trigger: the trigger update, then an untrigger
    // when the entity went off while triggered.
    void Update() override;
    // The trigger create data, flags, target guid, delay and the group;
    // false (a console line) when it is damaged.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream) override;
    bool ShouldTrigger() override;
    bool ShouldUnTrigger() override;

    virtual bool Contains(Tolva_Vector_3 const& xPoint) const { return m_pxVolumes->Contains(xPoint); }
    virtual bool IsVolumeOccupied() const { return false; }

    // Class 78 from create message 169 only.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);
    // The registry's client row for class 78, "TolvaEntityClass_VolumeTrigger".
    static void RegisterClass();

    Tolva_VolumeGroup const& GetVolumeGroup() const { return *m_pxVolumes; }
    unsigned int GetFlags() const { return m_uFlags; }
    unsigned int GetTargetGuid() const { return m_uTargetGuid; }
    float GetUnTriggerDelay() const { return m_fUnTriggerDelay; }

protected:
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }

private:
    std::unique_ptr<Tolva_VolumeGroup> m_pxVolumes;
    unsigned int m_uTargetGuid = TOLVA_GUID_NONE;
    unsigned int m_uFlags = 0;
    float m_fUnTriggerDelay = -1.0f;
    float m_fUnTriggerTime = 1e30f;
};
