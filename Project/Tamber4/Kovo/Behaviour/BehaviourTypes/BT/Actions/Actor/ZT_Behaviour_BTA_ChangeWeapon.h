#pragma once
// ZT_Behaviour_BTA_ChangeWeapon (type 1006): one of the actor brain's static
// behaviours. It swaps the soldier between its primary weapon (the first of
// unique slots 0, 1, 2 holding an item) and a secondary one (the next slot
// after a primary in 0 or 1 holding an item) by the distance to its threat:
// a weapon is in range while the threat lies in its AI engagement band
// (min^2 <= d^2 < max^2). The combat actions ask for the change; the swap
// goes ahead when the primary is out of range and the threat is within the
// secondary's reach (in its band or closer), never for rocket men and
// snipers, and not within 10 s of the last equip unless forced. Each
// update then watches the secondary: it is kept while in range, held less
// than 10 s, or the threat is too close with the primary out of range (a
// heavy also waits out its aim-move sequence); then the primary comes back.
//
//   auto* pxChange = static_cast<ZT_Behaviour_BTA_ChangeWeapon*>(pxBrain->GetChangeWeaponBehaviour());
//   pxChange->ChangeWeapon(false);
//
// Everything goes through ZT_WeaponHands: without the owner's master
// inventory and equipment the node does nothing.
//
// Runtime record: u32 version 1, the action base record, s32 current,
// primary and secondary slot, s32 change state, bool changed to secondary;
// version 0 held 4 bytes after the base (dropped); a newer version reads
// nothing after its word.
//
// Threads: main thread (the brain's update); no threaded update.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_ChangeWeapon final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1006;
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuNoSlot = 7;
    static constexpr float kfEquipGuard = 10.0f;
    enum ChangeState : int
    {
        CHANGE_NONE = 0,
        CHANGE_IDLE = 1,
        CHANGE_WATCH_SECONDARY = 2,
        CHANGE_RETRY_FORCED = 3,
    };

    explicit ZT_Behaviour_BTA_ChangeWeapon(Kovo_Brain& rxBrain);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Update(float fTimeStep) override;

    // True when the swap to the secondary was requested.
    bool ChangeWeapon(bool bForce);
    // Back to the primary after a change; true when the swap was requested.
    bool CancelWeaponChange();
    // The soldier lost its weapon: the first slot still holding an item
    // becomes the primary, and the node swaps to it.
    bool DroppedWeapon();
    void FillWeaponSlots();
    // Whether the threat lies in the slot's engagement band; *pbTooClose
    // (when given) whether it is nearer than the band.
    bool IsWeaponInRange(unsigned int uSlot, bool* pbTooClose);
    // Swaps to the slot when the weapon is idle and no swap runs.
    bool DoChangeWeapon(unsigned int uSlot);

    unsigned int GetCurrentSlot() const { return static_cast<unsigned int>(m_iCurrentSlot); }
    unsigned int GetPrimarySlot() const { return static_cast<unsigned int>(m_iPrimarySlot); }
    unsigned int GetSecondarySlot() const { return static_cast<unsigned int>(m_iSecondarySlot); }
    int GetChangeState() const { return m_iChangeState; }
    bool GetChangedToSecondary() const { return m_bChangedToSecondary; }

private:
    // The secondary is kept in hand this update.
    bool KeepsSecondary();

    Kovo_Project_Brain* m_pxBrain;
    int m_iCurrentSlot = 0;
    int m_iPrimarySlot = kuNoSlot;
    int m_iSecondarySlot = kuNoSlot;
    int m_iChangeState = CHANGE_NONE;
    bool m_bChangedToSecondary = false;
};
