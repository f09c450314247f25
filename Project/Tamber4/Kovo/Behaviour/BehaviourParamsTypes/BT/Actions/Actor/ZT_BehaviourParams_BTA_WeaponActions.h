#pragma once
// The records of the three hand actions: weapon change (record 1006), the
// sniper's fixed-slot weapon change (record 1079, behaviour 1080) and reload
// (record 1003). Each is u32 version, the action base record, its fields:
//
//   record  version  fields (older versions)
//   1006    2        none (1: 13 bytes after the base, 0: 4 bytes, dropped)
//   1079    0        s32 weapon option (0)
//   1003    1        none (0: the same)
//
// A newer version than the reader knows reads nothing after its word and
// says so on the console.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"

// The answer of a hand action's record (parameters or saved node) whose
// start did not lead to its fields: true for a newer version (named on the
// console, nothing more read), false for a cut one.
bool ZT_WeaponActions_RefuseRecord(bool bNewer, char const* szWhat, unsigned int uVersion, unsigned int uNewest);

class ZT_BehaviourParams_BTA_ChangeWeapon final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1006;
    static constexpr unsigned int kuVersion = 2;
    explicit ZT_BehaviourParams_BTA_ChangeWeapon(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

class ZT_BehaviourParams_BTA_ChangeWeaponSniper final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1079;
    static constexpr unsigned int kuVersion = 0;
    explicit ZT_BehaviourParams_BTA_ChangeWeaponSniper(unsigned int uBehaviourTypeID = 1080)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    int m_iWeaponOption = 0;
};

class ZT_BehaviourParams_BTA_ReloadWeapon final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1003;
    static constexpr unsigned int kuVersion = 1;
    explicit ZT_BehaviourParams_BTA_ReloadWeapon(unsigned int uBehaviourTypeID = kuTypeID)
        : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID)
    {
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Held empty: neither read nor written.
    Kovo_MetaValue m_xValue;
};
