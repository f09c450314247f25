/*
 * Turns an item blueprint and its upgrade blueprints into single merged values, and computes the
 * identifier that names the combination. The constructor resolves the upgrade hashes once; each
 * public read then runs MergeOverrides, and the numeric ones pass its result to
 * ApplyOffsetAndScale. The Convert and ReadBase overloads pick the reading rules by C++ type, so
 * one template serves bools, ints, floats and hashes.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <cmath>

namespace ZT_ItemTypeInitialiser_Local
{
// A float taken into an int: NaN keeps the fallback, values past the range
// saturate.
static int SaturateToInt(double dValue, int iFallback)
{
    // NaN fails both range tests below, and casting it or an out-of-range value to int is
    // undefined behaviour, so all three cases leave before the cast.
    if (std::isnan(dValue))
        return iFallback;
    if (dValue >= 2147483647.0)
        return 2147483647;
    if (dValue <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(dValue);
}

// An upgrade's value in the kind asked for; false when its kind does not convert.
static bool Convert(Tolva_Value const& xValue, int& riOut)
{
    // Floats round up rather than truncate: 2.1 reads as 3 and -2.9 as -2. NaN leaves riOut as the
    // caller set it, which in MergeOverrides is the base, so it overrides nothing.
    if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT)
        riOut = xValue.GetInt();
    else if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
        riOut = SaturateToInt(std::ceil(static_cast<double>(xValue.GetFloat())), riOut);
    else
        return false;
    return true;
}

static bool Convert(Tolva_Value const& xValue, float& rfOut)
{
    if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
        rfOut = xValue.GetFloat();
    else if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT)
        rfOut = static_cast<float>(xValue.GetInt());
    else
        return false;
    return true;
}

static bool Convert(Tolva_Value const& xValue, bool& rbOut)
{
    // Numbers are not read as truth values: an upgrade holding int 1 is passed over.
    if (xValue.GetValueType() != Tolva_Value::VALUE_TYPE_BOOL)
        return false;
    rbOut = xValue.GetBool();
    return true;
}

// Hash reads: hashes only.
struct HashValue
{
    // A type of its own, so that the overloads can tell a hash from a number.
    unsigned int m_uValue;
    bool operator!=(HashValue const& xOther) const { return m_uValue != xOther.m_uValue; }
};

static bool Convert(Tolva_Value const& xValue, HashValue& rxOut)
{
    if (xValue.GetValueType() != Tolva_Value::VALUE_TYPE_HASH)
        return false;
    rxOut.m_uValue = xValue.GetHash();
    return true;
}

static int ReadBase(Tolva_Blueprint const& xBP, unsigned int uHash, int iDefault) { return xBP.GetParameterAsInt(uHash, iDefault); }
static float ReadBase(Tolva_Blueprint const& xBP, unsigned int uHash, float fDefault) { return xBP.GetParameterAsFloat(uHash, fDefault); }
static bool ReadBase(Tolva_Blueprint const& xBP, unsigned int uHash, bool bDefault) { return xBP.GetParameterAsBool(uHash, bDefault); }
static HashValue ReadBase(Tolva_Blueprint const& xBP, unsigned int uHash, HashValue xDefault)
{
    return {xBP.GetParameterAsHash(uHash, xDefault.m_uValue)};
}

// Extends the name's hash with the suffix, so the offset entry can be looked up without the name
// as text.
constexpr unsigned int OffsetHash(unsigned int uHash) { return Tolva_ConcatenateHashID(uHash, ".Offset"); }
constexpr unsigned int ScaleHash(unsigned int uHash) { return Tolva_ConcatenateHashID(uHash, ".Scale"); }
} // namespace ZT_ItemTypeInitialiser_Local

ZT_ItemTypeInitialiser::ZT_ItemTypeInitialiser(Tolva_Blueprint const* pxBlueprint, unsigned int uUpgradeCount,
                                               unsigned int const* puUpgradeHashes)
    : m_pxBlueprint(pxBlueprint), m_uUpgradeCount(uUpgradeCount < kuMaxUpgrades ? uUpgradeCount : kuMaxUpgrades)
{
    // The count is already clamped to the array size; a null hash array forces it to 0 so that the
    // loop never reads it.
    if (!puUpgradeHashes)
        m_uUpgradeCount = 0;
    for (unsigned int u = 0; u < m_uUpgradeCount; ++u)
    {
        m_apxUpgrades[u] = Tolva_Blueprint_System::GetBlueprintByHashID(kuUpgradeBlueprintType, puUpgradeHashes[u]);
        // A default upgrade is left out of the XOR but stays in m_apxUpgrades, so its values still
        // take part in the merged reads.
        if (m_apxUpgrades[u] && !m_apxUpgrades[u]->GetParameterAsBool(kuIsDefaultHash, false))
            m_uUpgradeXor ^= m_apxUpgrades[u]->GetHashID();
    }
    m_uTypeID = (pxBlueprint ? pxBlueprint->GetHashID() : 0) ^ m_uUpgradeXor;
}

unsigned int ZT_ItemTypeInitialiser::UpgradeTypeID(unsigned int uIndex) const
{
    Tolva_Blueprint const* pxUpgrade = GetUpgradeBlueprint(uIndex);
    return pxUpgrade ? pxUpgrade->GetHashID() : 0;
}

bool ZT_ItemTypeInitialiser::AnyUpgradeHolds(unsigned int uHash) const
{
    for (unsigned int u = 0; u < m_uUpgradeCount; ++u)
        if (m_apxUpgrades[u] && m_apxUpgrades[u]->GetParameterValueByHashID(uHash))
            return true;
    return false;
}

template <class T>
T ZT_ItemTypeInitialiser::MergeOverrides(unsigned int uHash, T xDefault, bool* pbUpgraded) const
{
    // Without an item blueprint pbUpgraded is left alone, yet the numeric reads still apply
    // offsets and scales to the default returned here.
    if (!m_pxBlueprint)
        return xDefault;
    T const xBase = ZT_ItemTypeInitialiser_Local::ReadBase(*m_pxBlueprint, uHash, xDefault);
    T xResult = xBase;
    for (unsigned int u = 0; u < m_uUpgradeCount; ++u)
    {
        Tolva_Value const* pxValue = m_apxUpgrades[u] ? m_apxUpgrades[u]->GetParameterValueByHashID(uHash) : nullptr;
        // The comparison is with the base, not the running result: with base 10, upgrades of 15
        // then 10 give 15, and 15 then 20 give 20. Starting xConverted at the base each turn keeps
        // one upgrade's value from leaking into the next.
        T xConverted = xBase;
        if (pxValue && ZT_ItemTypeInitialiser_Local::Convert(*pxValue, xConverted) && xConverted != xBase)
            xResult = xConverted;
    }
    // The flag goes by presence alone. It is set even when the upgrade restates the base, has a
    // kind that does not convert, or holds an offset for a bool or hash, which those reads never
    // apply.
    if (pbUpgraded && (AnyUpgradeHolds(uHash) || AnyUpgradeHolds(ZT_ItemTypeInitialiser_Local::OffsetHash(uHash)) || AnyUpgradeHolds(ZT_ItemTypeInitialiser_Local::ScaleHash(uHash))))
        *pbUpgraded = true;
    return xResult;
}

template <class F>
void ZT_ItemTypeInitialiser::ForEachOffsetThenScale(unsigned int uHash, F&& fnStep) const
{
    // Every offset runs before any scale, whichever upgrade holds them. Base 10 with one upgrade
    // of offset 2 and scale 2 and another of offset 3 gives (10 + 2 + 3) * 2 = 30; going upgrade
    // by upgrade would give 27.
    for (unsigned int uPass = 0; uPass < 2; ++uPass)
    {
        unsigned int const uStepHash = uPass == 0 ? ZT_ItemTypeInitialiser_Local::OffsetHash(uHash) : ZT_ItemTypeInitialiser_Local::ScaleHash(uHash);
        for (unsigned int u = 0; u < m_uUpgradeCount; ++u)
        {
            Tolva_Value const* pxValue = m_apxUpgrades[u] ? m_apxUpgrades[u]->GetParameterValueByHashID(uStepHash) : nullptr;
            float fOperand = 0.0f;
            if (pxValue && ZT_ItemTypeInitialiser_Local::Convert(*pxValue, fOperand))
                fnStep(uPass == 0, *pxValue, fOperand);
        }
    }
}

int ZT_ItemTypeInitialiser::ApplyOffsetAndScale(unsigned int uHash, int iValue) const
{
    ForEachOffsetThenScale(uHash, [&iValue](bool bOffset, Tolva_Value const& xOperand, float fOperand) {
        if (xOperand.GetValueType() == Tolva_Value::VALUE_TYPE_INT)
        {
            // Exact in double, then saturated.
            double const dOperand = xOperand.GetInt();
            // Working in double avoids int overflow: 2147483647 plus 1 becomes 2147483648.0 and
            // saturates to 2147483647.
            iValue = ZT_ItemTypeInitialiser_Local::SaturateToInt(bOffset ? iValue + dOperand : iValue * dOperand, iValue);
            return;
        }
        // Float operands are worked in single precision and truncated.
        float const fResult = bOffset ? static_cast<float>(iValue) + fOperand : static_cast<float>(iValue) * fOperand;
        // Truncation happens after each step, not once at the end: 5 scaled by 1.5 twice goes 7.5
        // to 7, then 10.5 to 10, where a single truncation would give 11.
        iValue = ZT_ItemTypeInitialiser_Local::SaturateToInt(static_cast<double>(fResult), iValue);
    });
    return iValue;
}

float ZT_ItemTypeInitialiser::ApplyOffsetAndScale(unsigned int uHash, float fValue) const
{
    ForEachOffsetThenScale(uHash, [&fValue](bool bOffset, Tolva_Value const&, float fOperand) {
        fValue = bOffset ? fValue + fOperand : fValue * fOperand;
    });
    return fValue;
}

bool ZT_ItemTypeInitialiser::GetParameterAsBool(unsigned int uHash, bool bDefault, bool* pbUpgraded) const
{
    return MergeOverrides(uHash, bDefault, pbUpgraded);
}

int ZT_ItemTypeInitialiser::GetParameterAsInt(unsigned int uHash, int iDefault, bool* pbUpgraded) const
{
    return ApplyOffsetAndScale(uHash, MergeOverrides(uHash, iDefault, pbUpgraded));
}

short ZT_ItemTypeInitialiser::GetParameterAsShort(unsigned int uHash, short sDefault, bool* pbUpgraded) const
{
    // Saturation works at the int's range, so this cast keeps just the low 16 bits: a merged 70000
    // comes back as 4464.
    return static_cast<short>(GetParameterAsInt(uHash, sDefault, pbUpgraded));
}

signed char ZT_ItemTypeInitialiser::GetParameterAsChar(unsigned int uHash, signed char cDefault, bool* pbUpgraded) const
{
    return static_cast<signed char>(GetParameterAsInt(uHash, cDefault, pbUpgraded));
}

unsigned int ZT_ItemTypeInitialiser::GetParameterAsUInt(unsigned int uHash, unsigned int uDefault, bool* pbUpgraded) const
{
    // The default makes a round trip through int: 0xFFFFFFFF travels as -1 and comes back the same
    // when nothing alters it.
    return static_cast<unsigned int>(GetParameterAsInt(uHash, static_cast<int>(uDefault), pbUpgraded));
}

unsigned short ZT_ItemTypeInitialiser::GetParameterAsUShort(unsigned int uHash, unsigned short uDefault, bool* pbUpgraded) const
{
    return static_cast<unsigned short>(GetParameterAsInt(uHash, uDefault, pbUpgraded));
}

unsigned char ZT_ItemTypeInitialiser::GetParameterAsUChar(unsigned int uHash, unsigned char uDefault, bool* pbUpgraded) const
{
    return static_cast<unsigned char>(GetParameterAsInt(uHash, uDefault, pbUpgraded));
}

float ZT_ItemTypeInitialiser::GetParameterAsFloat(unsigned int uHash, float fDefault, bool* pbUpgraded) const
{
    return ApplyOffsetAndScale(uHash, MergeOverrides(uHash, fDefault, pbUpgraded));
}

unsigned int ZT_ItemTypeInitialiser::GetParameterAsHash(unsigned int uHash, unsigned int uDefault, bool* pbUpgraded) const
{
    return MergeOverrides(uHash, ZT_ItemTypeInitialiser_Local::HashValue{uDefault}, pbUpgraded).m_uValue;
}
