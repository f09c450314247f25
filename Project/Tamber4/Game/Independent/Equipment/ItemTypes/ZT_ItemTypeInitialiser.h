#pragma once
// ZT_ItemTypeInitialiser: one variant of an item (its blueprint and up to six
// upgrade blueprints) and the merged reads that fold the upgrades into the
// item's values.
//
//   ZT_ItemTypeInitialiser xInit(pxItemBP, 2, auUpgrades);
//   float fHealth = xInit.GetParameterAsFloat(0x10FD76AEu, -1.0f);
//
// A merged read starts from the item blueprint's value (the base). Each
// upgrade that holds the parameter replaces the result when its value,
// converted to the kind asked for, differs from the base (so a later upgrade
// overrides an earlier one, and one restating the base undoes nothing).
// Numbers then add each upgrade's "<name>.Offset" and multiply by each
// "<name>.Scale". Ints take the ceiling of a float value; offsets and scales
// on ints are worked in float and truncated toward zero, saturating at the
// int's range (a NaN result keeps the value before that step).
//
// The type identifier is the item's hash XOR the hashes of the upgrades
// that exist and are not default upgrades, so the base variant keeps the
// blueprint's own hash and the order of the upgrades does not matter.
//
// Threads: read-only once made; any thread.

class Tolva_Blueprint;

class ZT_ItemTypeInitialiser
{
public:
    static constexpr unsigned int kuMaxUpgrades = 6;
    static constexpr unsigned int kuUpgradeBlueprintType = 0x818AD146u; // "ItemTypes"
    static constexpr unsigned int kuIsDefaultHash = 0x24428085u;        // "Upgrade.IsDefault"

    // The count is clamped to kuMaxUpgrades; upgrade hashes naming no
    // blueprint leave that upgrade empty.
    ZT_ItemTypeInitialiser(Tolva_Blueprint const* pxBlueprint, unsigned int uUpgradeCount, unsigned int const* puUpgradeHashes);

    unsigned int GetTypeID() const { return m_uTypeID; }
    unsigned int GetUpgradeXor() const { return m_uUpgradeXor; }
    Tolva_Blueprint const* GetBlueprint() const { return m_pxBlueprint; }
    unsigned int GetUpgradeCount() const { return m_uUpgradeCount; }
    Tolva_Blueprint const* GetUpgradeBlueprint(unsigned int uIndex) const
    {
        return uIndex < m_uUpgradeCount ? m_apxUpgrades[uIndex] : nullptr;
    }
    // The name hash of upgrade blueprint uIndex; 0 when there is none.
    unsigned int UpgradeTypeID(unsigned int uIndex) const;

    // Merged reads. pbUpgraded, when given, is set (never cleared) when an
    // upgrade holds the parameter or its ".Offset" or ".Scale" form.
    bool GetParameterAsBool(unsigned int uHash, bool bDefault, bool* pbUpgraded = nullptr) const;
    int GetParameterAsInt(unsigned int uHash, int iDefault, bool* pbUpgraded = nullptr) const;
    short GetParameterAsShort(unsigned int uHash, short sDefault, bool* pbUpgraded = nullptr) const;
    signed char GetParameterAsChar(unsigned int uHash, signed char cDefault, bool* pbUpgraded = nullptr) const;
    unsigned int GetParameterAsUInt(unsigned int uHash, unsigned int uDefault, bool* pbUpgraded = nullptr) const;
    unsigned short GetParameterAsUShort(unsigned int uHash, unsigned short uDefault, bool* pbUpgraded = nullptr) const;
    unsigned char GetParameterAsUChar(unsigned int uHash, unsigned char uDefault, bool* pbUpgraded = nullptr) const;
    float GetParameterAsFloat(unsigned int uHash, float fDefault, bool* pbUpgraded = nullptr) const;
    unsigned int GetParameterAsHash(unsigned int uHash, unsigned int uDefault, bool* pbUpgraded = nullptr) const;

private:
    // The base value, then the overrides (one value kind at a time).
    template <class T>
    T MergeOverrides(unsigned int uHash, T xDefault, bool* pbUpgraded) const;
    // Offsets, then scales, over a merged number.
    int ApplyOffsetAndScale(unsigned int uHash, int iValue) const;
    float ApplyOffsetAndScale(unsigned int uHash, float fValue) const;
    // Calls fnStep(bOffset, value, value as float) for every numeric ".Offset"
    // entry of the upgrades, then every ".Scale".
    template <class F>
    void ForEachOffsetThenScale(unsigned int uHash, F&& fnStep) const;
    bool AnyUpgradeHolds(unsigned int uHash) const;

    unsigned int m_uTypeID = 0;
    unsigned int m_uUpgradeXor = 0;
    Tolva_Blueprint const* m_pxBlueprint = nullptr;
    unsigned int m_uUpgradeCount = 0;
    Tolva_Blueprint const* m_apxUpgrades[kuMaxUpgrades] = {};
};
