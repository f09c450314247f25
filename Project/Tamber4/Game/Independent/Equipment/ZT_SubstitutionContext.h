#pragma once
// ZT_SubstitutionContext: what a substituted item type asks about the entity
// that would own the item (the item in one of its slots, its skins, its
// blueprint, whether it is a player). An inventory answers for its owner;
// ZT_SubstitutionContext_NoInventory answers for an owner that has none (a
// cutscene character being dressed, a lobby slot's character).
//
// Threads: one thread at a time per context.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"

class Tolva_Blueprint;

// The owner's skin slots.
enum TAMBER_SKIN_SLOT : unsigned int
{
    TAMBER_SKIN_SLOT_HEAD = 0,
    TAMBER_SKIN_SLOT_BODY = 1,
    TAMBER_SKIN_SLOT_COUNT = 2,
};

class ZT_SubstitutionContext
{
public:
    virtual ~ZT_SubstitutionContext() = default;
    // The item type in the owner's slot; 0 when the slot is empty.
    virtual unsigned int GetUniqueItemType(ZT_EINVENTORYSLOT eSlot) const = 0;
    virtual unsigned int GetOwnerSkinSeed() const = 0;
    virtual unsigned int GetOwnerSkinID(TAMBER_SKIN_SLOT eSlot) const = 0;
    virtual Tolva_Blueprint const* GetOwnerBlueprint() const = 0;
    virtual bool IsPlayer() const = 0;
    virtual unsigned int GetOwnerGUID() const = 0;
    virtual unsigned int GetPlayerInfoGuid() const = 0;
};

class ZT_SubstitutionContext_NoInventory final : public ZT_SubstitutionContext
{
public:
    // The owner it is made for: its two skins (by TAMBER_SKIN_SLOT), its
    // blueprint, whether it is a player, its player-info guid and its own guid.
    ZT_SubstitutionContext_NoInventory(unsigned int uHeadSkin, unsigned int uBodySkin, Tolva_Blueprint const* pxOwnerBlueprint,
                                       bool bIsPlayer, unsigned int uPlayerInfoGuid, unsigned int uOwnerGuid = 0)
        : m_auSkins{uHeadSkin, uBodySkin}, m_pxOwnerBlueprint(pxOwnerBlueprint), m_bIsPlayer(bIsPlayer),
          m_uPlayerInfoGuid(uPlayerInfoGuid), m_uOwnerGuid(uOwnerGuid)
    {
    }

    // Without an inventory there are no unique items.
    unsigned int GetUniqueItemType(ZT_EINVENTORYSLOT) const override { return 0; }
    unsigned int GetOwnerSkinSeed() const override { return 0; }
    // 0 for a slot past the two skins.
    unsigned int GetOwnerSkinID(TAMBER_SKIN_SLOT eSlot) const override
    {
        return eSlot < TAMBER_SKIN_SLOT_COUNT ? m_auSkins[eSlot] : 0;
    }
    Tolva_Blueprint const* GetOwnerBlueprint() const override { return m_pxOwnerBlueprint; }
    bool IsPlayer() const override { return m_bIsPlayer; }
    unsigned int GetOwnerGUID() const override { return m_uOwnerGuid; }
    unsigned int GetPlayerInfoGuid() const override { return m_uPlayerInfoGuid; }

private:
    unsigned int m_auSkins[TAMBER_SKIN_SLOT_COUNT];
    Tolva_Blueprint const* m_pxOwnerBlueprint;
    bool m_bIsPlayer;
    unsigned int m_uPlayerInfoGuid;
    unsigned int m_uOwnerGuid;
};
