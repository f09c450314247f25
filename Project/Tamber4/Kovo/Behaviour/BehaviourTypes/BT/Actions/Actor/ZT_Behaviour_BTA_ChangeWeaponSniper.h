#pragma once
// ZT_Behaviour_BTA_ChangeWeaponSniper (type 1080, record 1079): puts the
// inventory slot its record's weapon option names in the soldier's hands
// (options 0, 1, 2, 3 give slots 0, 2, 1, 4; any other slot 7, none) and
// finishes. While the weapon is busy it stays active and tries again on
// each update; it never fails.
//
// Runtime record: u32 version 0, the action base record, s32 weapon
// option; another version reads nothing after its word.
//
// Threads: main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class ZT_Behaviour_BTA_ChangeWeaponSniper final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1080;
    static constexpr unsigned int kuRecordTypeID = 1079;
    static constexpr unsigned int kuVersion = 0;

    explicit ZT_Behaviour_BTA_ChangeWeaponSniper(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    bool Activate() override;
    void Update(float fTimeStep) override;

    // The slot a weapon option names.
    static unsigned int SlotOfOption(int iWeaponOption);
    // Swaps when the weapon is idle; true when it did.
    bool DoChangeWeapon() const;
    int GetWeaponOption() const { return m_iWeaponOption; }

private:
    int m_iWeaponOption = 0;
};
