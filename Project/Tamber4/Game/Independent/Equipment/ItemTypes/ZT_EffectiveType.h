#pragma once
// ZT_EffectiveType: the selected entry of an item type group (an active
// item's usage modes, a firearm's ammunition types), kept as a plain value
// inside its owner. Without a group, or with a group of no entries, there
// is one type: the owner's own.
//
//   ZT_EffectiveType xModes;
//   xModes.Initialise(pxType, pxType->GetUsageModeGroup());
//   xModes.ChangeType(xModes.GetNextIndex());
//
// Threads: its owner's.
class ZT_ItemType;
class ZT_ItemTypeGroup;

class ZT_EffectiveType
{
public:
    // Stores both; the identifier becomes the type's (0 without one); the
    // index is kept.
    void Initialise(ZT_ItemType const* pxType, ZT_ItemTypeGroup const* pxGroup);
    // The group's entry count; 1 without a group.
    unsigned int TypeCount() const;
    // With a group, entry i's identifier (0 past the count); without, the
    // type's identifier for 0 and 0 for any other index.
    unsigned int GetTypeIDForIndex(unsigned int uIndex) const;
    // With a group, selects entry i modulo the count; without, nothing.
    void ChangeType(unsigned int uIndex);
    unsigned int GetNextIndex() const;
    unsigned int GetPrevIndex() const;

    ZT_ItemTypeGroup const* GetGroup() const { return HasGroup() ? m_pxGroup : nullptr; }
    ZT_ItemType const* GetType() const { return m_pxType; }
    unsigned int GetTypeID() const { return m_uTypeID; }
    unsigned int GetIndex() const { return m_uIndex; }

private:
    // A group of no entries counts as none (its count would divide by 0).
    bool HasGroup() const;

    ZT_ItemTypeGroup const* m_pxGroup = nullptr;
    ZT_ItemType const* m_pxType = nullptr;
    unsigned int m_uTypeID = 0;
    unsigned int m_uIndex = 0;
};
