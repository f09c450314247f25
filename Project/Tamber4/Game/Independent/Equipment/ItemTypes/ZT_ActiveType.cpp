/*
 * Turns an active item's blueprint parameters into plain members once, at initialisation, so that
 * later queries read members or look up a stored hash. ZT_ActiveType reads its hand flags first,
 * then markers, animation keys and launch data, and last builds one part object for each component
 * the item has. Each part keeps a raw pointer back to the type that owns it, and the firearm and
 * optical parts return a mask of the stat groups that upgrades touched. The firearm is read
 * through tables whose row number is the index of the value stored. Missing parameters take
 * defaults, some of which come from values read earlier, so the order of reads matters.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"

#include <cmath>
#include <utility>

namespace ZT_ActiveType_Local
{
constexpr float kfDegToRad = 3.14159265358979f / 180.0f;
// Serves both as the default of three firearm hashes and as the launch marker of a firearm that
// names none.
constexpr unsigned int kuMarkerMuz = 0x0001A7D2u;
constexpr unsigned int kuMarkerHandR = 0xB7026CA2u;
// The type under which PlayerCurve finds the camera blueprints and GetZoomCurve finds the graphs
// they name.
constexpr unsigned int kuPlayerBlueprintType = 0xC53E9AE1u;
constexpr unsigned int kuVisibleTypeBlueprintType = 0xF36E87CBu;

using F = ZT_ActiveType_Firearm;

// One float of the firearm: hash, default, stat group, whether it is an
// angle, and the float whose value (as read) is its default (F_COUNT: none).
struct FloatRead
{
    // Parameter hash to read; a row holding kuConstant here skips the read and stores m_fDefault
    // as it is.
    unsigned int m_uHash;
    float m_fDefault;
    // Bit ORed into the upgraded stat groups when the read reports an upgrade; 0 means that an
    // upgrade to this float goes unreported.
    unsigned char m_ucGroup;
    bool m_bAngle;
    // Must name a row further up the table, because ReadFloats fills m_afFloats in order and takes
    // the source's value at that moment.
    unsigned int m_uDefaultFrom;
};

// Stands for "no source float": being equal to F_COUNT, it fails the range test in ReadFloats,
// which then uses m_fDefault.
constexpr unsigned int N = F::F_COUNT;
// The row still has to exist, since its position gives the float its index.
constexpr unsigned int kuConstant = 0; // the constant spread multiplier: not read

// A row's position is its F_ index, so rows and the enum must change together. The array has a
// fixed size: a forgotten row still compiles, shifts the later floats by one and leaves a zeroed
// last row, which ReadFloats would take for a constant 0.
FloatRead const kaxFirearmFloats[F::F_COUNT] = {
    {0x0B78C07Au, 1, 0, false, N}, {0x28E2B863u, 1, 0, false, N},
    {0x3AD72068u, 0, 0x01, false, N}, {0x139C1C92u, 0, 0x01, false, N}, {0x139C1D80u, 0, 0x01, false, N},
    {0x22983F6Du, 0, 0, false, N}, {0x7FEBC0C6u, 0, 0x10, false, N}, {0xCC2717F5u, 60, 0, false, N},
    {0x3D7CE87Eu, 0, 0, false, N}, {0xE3B4B5D6u, 0, 0, false, N}, {0x9C3C7879u, 0, 0, false, N},
    {0x1A0A32EDu, 1, 0, false, N}, {0x8E637414u, 0, 0, true, N}, {0x67AF89D0u, 1, 0, false, N},
    {0x1DEEC409u, 1, 0, false, N},
    {0xDA8BB27Bu, 0, 0x02, false, N}, {0x04859369u, 0, 0x02, false, N}, {0xDA8BB18Du, 0, 0x02, false, N},
    {0x0485927Bu, 0, 0x02, false, N}, {0x89E97871u, 0, 0x02, false, N}, {0x57C43583u, 0, 0x02, false, N},
    {0x54EBF1C0u, 0, 0x02, false, N}, {0x54EBF0D2u, 0, 0x02, false, N}, {0x70E85A3Cu, 0, 0x02, false, N},
    {0x7434129Fu, 0, 0x02, false, N}, {0x57ECE7CDu, 0, 0x02, false, N}, {0xF9F2DF74u, 0, 0x02, false, N},
    {0xCE5406BFu, 0, 0x08, false, N}, {0x38E3613Au, 0, 0x08, false, N}, {0xC29D77DEu, 0, 0x08, false, N},
    {0x898D3F3Bu, 0, 0x08, false, N}, {0x1BA3398Cu, 0, 0x08, false, N}, {0x03450FEBu, 0, 0x08, false, N},
    {0x57CB8167u, 0, 0x08, false, N}, {0xE6B41992u, 0, 0x08, false, N}, {0x57CBF5C6u, 0, 0x08, false, N},
    {0x7B98CC53u, 0, 0x08, false, N}, {0x9C221933u, 0, 0x08, false, N}, {0xADE5E5FBu, 0, 0x08, false, N},
    {0xF0581664u, 0, 0x02, false, N}, {0x608D5015u, 0, 0x02, false, N}, {0x7C25028Du, 0, 0x02, false, N},
    {0x2C68B5E4u, 0, 0x02, false, N}, {0x2C68B4F6u, 0, 0x02, false, N}, {0xACB8EA97u, 0, 0x02, false, N},
    {0x2C5F71EAu, 0, 0x02, false, N},
    {0xA4E0F78Cu, 0, 0, false, N}, {0xA4E0F69Eu, 0, 0, false, N},
    {0xDFBC0603u, 0, 0x08, false, N}, {0x017060F8u, 0, 0x08, false, N}, {0x0187F6D8u, 0, 0x08, false, N},
    {0x2A490F3Du, 0, 0, false, N}, {0xDEDE7ADEu, 0, 0, false, N},
    {0x8A4BDCE4u, 0, 0x20, true, N}, {0x889741DFu, 0, 0x20, true, N}, {0x889740F1u, 0, 0x20, true, N},
    {0x00F2A4FEu, 0, 0x20, false, N}, {0x00F2A5ECu, 0, 0x20, false, N}, {0x92B4E855u, 0, 0x20, true, N},
    {0xD54CDDB3u, 0, 0x20, false, N}, {0x405BEDC1u, 0, 0x20, false, N}, {0x171B12B6u, 0, 0x20, true, N},
    {0x3135BDDEu, 0, 0x20, false, N}, {0xDBC19BFEu, 0, 0x20, false, N}, {0x8B26EC45u, 0, 0x20, false, N},
    {0xDDA257B1u, 0.01f, 0x20, false, N}, {0xF7CF0380u, 0.01f, 0x20, false, N}, {0xC7EBA8B2u, 0, 0x20, false, N},
    {0x3A647793u, 0, 0x20, true, F::F_SPREAD_MAX},
    {0x2E67342Cu, 1, 0x20, false, N}, {0xE8267EB4u, 1, 0x20, false, N}, {0xBDE1B8EAu, 1, 0x20, false, N},
    {0xBE0CB39Cu, 1, 0x20, false, N}, {kuConstant, 1, 0, false, N}, {0xB5CC2E1Fu, 1, 0x20, false, N},
    {0xB5D0D84Cu, 1, 0x20, false, N}, {0x7A571700u, 1, 0x20, false, N}, {0xB5CAC6A7u, 1, 0x20, false, N},
    {0xB32DBDABu, 0, 0x40, false, N}, {0x23C174F7u, 0, 0x40, false, F::F_RANGE_MAX},
    {0x6B8BE791u, 0, 0x40, false, N}, {0x6A28563Fu, 0, 0x40, false, N},
    {0x5A7FCC2Au, 0, 0x40, false, F::F_RANGE_MAX}, {0x5A7FCD18u, 0, 0x40, false, F::F_RANGE_MAX},
    {0xC2D32D20u, 0, 0, false, N}, {0xC2D32E0Eu, 0, 0, false, N}, {0xFFEBCB07u, 1, 0, false, N},
    {0x3372E850u, 0, 0, false, N}, {0x2305BEBCu, 0, 0, false, N},
    {0xDB99A0A6u, 0, 0, false, N}, {0xDB99A0A7u, 1, 0, false, N}, {0xDB99A0A8u, 0, 0, false, N},
    {0x09211B6Du, 1, 0, false, N}, {0x09211B6Eu, 0, 0, false, N}, {0x09211B6Fu, 0, 0, false, N},
    {0x2C02F808u, 20, 0, true, N},
};

// A hash parameter and the value stored when the blueprint lacks it.
struct HashRead
{
    unsigned int m_uHash;
    unsigned int m_uDefault;
};

// Indexed by the H_ enum in the same way as the float table; the row order decides which member of
// m_auHashes a parameter lands in.
HashRead const kaxFirearmHashes[F::H_COUNT] = {
    {0xE94AE30Du, kuMarkerMuz}, {0x96DA70E4u, 0xF650EB61u}, {0xB443F565u, kuMarkerMuz}, {0xD5A142BEu, 0x05DE24EAu},
    {0x8C8FC51Au, 0}, {0xBBAA4493u, 0}, {0x4F4B2383u, kuMarkerMuz}, {0xD1880B7Bu, 0}, {0x7B72B6CFu, 0},
    {0x2411959Cu, 0}, {0x0A4D6A3Du, 0}, {0xE6DF964Eu, 0}, {0x7DE54126u, 0}, {0xE6DF964Eu, 0}, {0x644F48BAu, 0},
    {0x39279789u, 0}, {0xD04C89B1u, 0}, {0x39279789u, 0}, {0x88575979u, 0}, {0x7EC2BE25u, 0},
};

// The position is the bit number in m_uFlags. ReadFlags also picks out positions 6, 23 and 30 by
// number for their special defaults, so inserting a hash in the middle would move those as well.
unsigned int const kauFirearmFlagHashes[31] = {
    0x6521F2A7u, 0xA02EE0D8u, 0x60016A59u, 0x2C504024u, 0x01726FBBu, 0x8C6EF316u, 0xC15BE201u, 0x55401C4Au,
    0x5C0F44EBu, 0xF669FD0Cu, 0x4A6EC7C9u, 0xFF0F46F6u, 0x01C3AC42u, 0xD3A4FF23u, 0x65A440D8u, 0x8BEAB4C0u,
    0x72C1AAEDu, 0x2CC6F30Du, 0xB6010176u, 0x0745B6F9u, 0xA63A23B3u, 0x576CFCA2u, 0x35134C18u, 0xF70981BCu,
    0x8A9D701Eu, 0xBB8A47C4u, 0x99FEBE8Du, 0x137B8DECu, 0x17404F7Eu, 0xD0BD5505u, 0xD8733D4Cu,
};

// Puts a range into order when it was authored the wrong way round, so that users of the pair can
// rely on low <= high.
static void Ascending(float& rfLow, float& rfHigh)
{
    if (rfLow > rfHigh)
        std::swap(rfLow, rfHigh);
}

static float Clamp01(float fValue) { return fValue < 0.0f ? 0.0f : (fValue > 1.0f ? 1.0f : fValue); }

// The three components sit under consecutive hashes: the first hash, then that plus 1 and plus 2.
// A missing component reads as 0.
static void ReadVector(ZT_ItemTypeInitialiser const& rxInit, unsigned int uFirstHash, float (&rafOut)[3])
{
    for (unsigned int u = 0; u < 3; ++u)
        rafOut[u] = rxInit.GetParameterAsFloat(uFirstHash + u, 0.0f);
}

// Returns the hash of the curve that a camera blueprint names, or 0 if the blueprint or its
// parameter is absent. The graph itself is fetched later, in GetZoomCurve.
static unsigned int PlayerCurve(unsigned int uCameraBlueprint)
{
    Tolva_Blueprint const* pxCamera = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerBlueprintType, uCameraBlueprint);
    return pxCamera ? pxCamera->GetParameterAsHash(0x62BD48FCu, 0) : 0;
}
} // namespace ZT_ActiveType_Local

// ---------------------------------------------------------------------------
// Firearm

unsigned int ZT_ActiveType_Firearm::Initialise(ZT_ItemTypeInitialiser const& rxInit, ZT_ActiveType const& rxOwner)
{
    m_pxOwner = &rxOwner;
    m_uDefaultAmmoID = rxInit.GetParameterAsHash(0xDA90BA63u, 0);
    ZT_ItemType const* pxAmmo = ZT_ItemTypeStore::GetItemType(m_uDefaultAmmoID);
    // The meta type is checked before the cast, so an ID that names something other than ammo
    // gives a null pointer. m_uDefaultAmmoID keeps the ID even then, so AmmoTypeID(0) can be
    // non-zero while AmmoType(0) is null.
    m_pxDefaultAmmo = pxAmmo && pxAmmo->GetMetaType() == ZT_ITEMMETATYPE_AMMO ? static_cast<ZT_AmmoType const*>(pxAmmo) : nullptr;
    unsigned int const auAttachments[3] = {0xA34819CCu, 0x1359111Cu, 0x0A6CE688u};
    for (unsigned int u = 0; u < 3; ++u)
    {
        m_auAttachmentIDs[u] = rxInit.GetParameterAsHash(auAttachments[u], 0);
        // Looked up once, here: the pointer reflects what the store held when this firearm was
        // initialised, and the ID is kept beside it.
        m_apxAttachments[u] = ZT_ItemTypeStore::GetItemType(m_auAttachmentIDs[u]);
    }
    m_uMagazineSize = rxInit.GetParameterAsUInt(0xA3476A93u, 0);
    m_uMagazineCount = rxInit.GetParameterAsUInt(0xC4C718BDu, 1);
    m_uMagazineIndex = rxInit.GetParameterAsUInt(0xC51AF080u, 0);
    m_uPickupAmmoMax = rxInit.GetParameterAsUInt(0xAE03CBEEu, 0);
    m_uPickupAmmoMin = rxInit.GetParameterAsUInt(0xAE03CCDCu, 0);
    unsigned int uGroups = ReadFloats(rxInit);
    m_ucNodeLimit = rxInit.GetParameterAsUChar(0x9173F8F2u, 32);
    m_uMinimumBurst = rxInit.GetParameterAsUInt(0x05C9F268u, 0x7FFFFFFFu);
    m_uMaximumBurst = rxInit.GetParameterAsUInt(0xE982C796u, 0x7FFFFFFFu);
    unsigned int const auCurves[3] = {0x14F34760u, 0x73082F14u, 0x06214CC5u};
    for (unsigned int u = 0; u < 3; ++u)
    {
        bool bUpgraded = false;
        m_auCurveHashes[u] = rxInit.GetParameterAsHash(auCurves[u], 0, &bUpgraded);
        // The first two curves count towards stat group 0x01, together with the floats of that
        // group; an upgrade to the third is not reported.
        if (bUpgraded && u < 2)
            uGroups |= 0x01u;
    }
    // Has to come before ReadFlags, which takes the default of flag 23 from the action kind set
    // here.
    ReadHashesAndAction(rxInit);
    ReadFlags(rxInit, rxOwner);
    return uGroups;
}

// Works in passes: read each float in table order, convert angles, put the pairs in order, then
// derive the time per shot. Returns the OR of the group bits of the floats that an upgrade
// changed.
unsigned int ZT_ActiveType_Firearm::ReadFloats(ZT_ItemTypeInitialiser const& rxInit)
{
    unsigned int uGroups = 0;
    for (unsigned int u = 0; u < F_COUNT; ++u)
    {
        ZT_ActiveType_Local::FloatRead const& rxRead = ZT_ActiveType_Local::kaxFirearmFloats[u];
        if (rxRead.m_uHash == ZT_ActiveType_Local::kuConstant)
        {
            m_afFloats[u] = rxRead.m_fDefault;
            continue;
        }
        bool bUpgraded = false;
        // A borrowed default is the source's final value, upgrade included, and not the source's
        // own table default.
        float const fDefault = rxRead.m_uDefaultFrom < F_COUNT ? m_afFloats[rxRead.m_uDefaultFrom] : rxRead.m_fDefault;
        m_afFloats[u] = rxInit.GetParameterAsFloat(rxRead.m_uHash, fDefault, &bUpgraded);
        if (bUpgraded)
            uGroups |= rxRead.m_ucGroup;
    }
    // Angles were authored (and defaulted) in degrees.
    for (unsigned int u = 0; u < F_COUNT; ++u)
        if (ZT_ActiveType_Local::kaxFirearmFloats[u].m_bAngle)
            m_afFloats[u] *= ZT_ActiveType_Local::kfDegToRad;
    // After the conversion both ends of a pair have their final values, so the comparison holds
    // for what is stored.
    ZT_ActiveType_Local::Ascending(m_afFloats[F_RECOIL_PAIR_A_LOW], m_afFloats[F_RECOIL_PAIR_A_HIGH]);
    ZT_ActiveType_Local::Ascending(m_afFloats[F_RECOIL_PAIR_B_LOW], m_afFloats[F_RECOIL_PAIR_B_HIGH]);
    ZT_ActiveType_Local::Ascending(m_afFloats[F_KICK_PAIR_LOW], m_afFloats[F_KICK_PAIR_HIGH]);
    ZT_ActiveType_Local::Ascending(m_afFloats[F_SCOPE_KICK_MIN], m_afFloats[F_SCOPE_KICK_MAX]);
    float& rfRate = m_afFloats[F_RATE_OF_FIRE];
    // Capped before the division below, so the time per shot cannot fall under 60 /
    // kfMaxRateOfFire.
    if (rfRate > kfMaxRateOfFire)
        rfRate = kfMaxRateOfFire;
    // Rounds per minute to seconds per round: 120 gives 0.5 s. A rate of zero, close to zero or
    // negative would give a useless or infinite time, so it becomes 1 s.
    m_fSecondsPerShot = rfRate > 0.0001f ? 60.0f / rfRate : 1.0f;
    return uGroups;
}

// Stores the hashes and reduces four switches to one action kind. When several are set the first
// of bolt, fully automatic, semi-automatic and revolver wins: full and semi together give fully
// automatic, and revolver counts if none of the other three is set.
void ZT_ActiveType_Firearm::ReadHashesAndAction(ZT_ItemTypeInitialiser const& rxInit)
{
    for (unsigned int u = 0; u < H_COUNT; ++u)
        m_auHashes[u] = rxInit.GetParameterAsHash(ZT_ActiveType_Local::kaxFirearmHashes[u].m_uHash, ZT_ActiveType_Local::kaxFirearmHashes[u].m_uDefault);
    bool const bBolt = rxInit.GetParameterAsBool(0x65BA6793u, false);
    bool const bFull = rxInit.GetParameterAsBool(0x8FE95429u, false);
    bool const bSemi = rxInit.GetParameterAsBool(0x2E8CBEF5u, false);
    bool const bRevolver = rxInit.GetParameterAsBool(0x3A10FA6Bu, false);
    if (bBolt || bFull || bSemi)
        m_uActionKind = bBolt ? ACTION_BOLT : (bFull ? ACTION_FULLY_AUTOMATIC : ACTION_SEMI_AUTOMATIC);
    else
        m_uActionKind = bRevolver ? ACTION_REVOLVER : ACTION_NONE;
}

// Packs 31 switches into bits 0 to 30. Three defaults depend on state read earlier: the owner's
// category, the action kind and the owner's hand flags. The owner must therefore have read its
// hand flags before it builds this part.
void ZT_ActiveType_Firearm::ReadFlags(ZT_ItemTypeInitialiser const& rxInit, ZT_ActiveType const& rxOwner)
{
    m_uFlags = 0;
    for (unsigned int u = 0; u < 31; ++u)
    {
        bool bDefault = false;
        if (u == 6)
            bDefault = rxOwner.GetCategory() == ZT_ITEMCATEGORY_RIFLE;
        else if (u == 23)
            bDefault = m_uActionKind == ACTION_REVOLVER;
        else if (u == 30)
            bDefault = (rxOwner.GetHandFlags() & ZT_ActiveType::HAND_OFF_HAND) != 0;
        if (rxInit.GetParameterAsBool(ZT_ActiveType_Local::kauFirearmFlagHashes[u], bDefault))
            m_uFlags |= 1u << u;
    }
}

// An ammo group, when there is one, replaces the default ammo completely: an index beyond the
// group gives 0 and does not fall back to the default. Without a group, index 0 is the one valid
// index.
unsigned int ZT_ActiveType_Firearm::AmmoTypeID(unsigned int uIndex) const
{
    if (m_pxAmmoGroup)
        return uIndex < m_pxAmmoGroup->GetCount() ? m_pxAmmoGroup->GetEntry(uIndex).m_uTypeID : 0;
    return uIndex == 0 ? m_uDefaultAmmoID : 0;
}

// Follows the same choice as AmmoTypeID but returns the type itself, and null for a group entry
// that is not ammo. Callers have to handle null even for an index within the group.
ZT_AmmoType const* ZT_ActiveType_Firearm::AmmoType(unsigned int uIndex) const
{
    if (!m_pxAmmoGroup)
        return uIndex == 0 ? m_pxDefaultAmmo : nullptr;
    ZT_ItemType const* pxType = uIndex < m_pxAmmoGroup->GetCount() ? m_pxAmmoGroup->GetEntry(uIndex).m_pxType : nullptr;
    return pxType && pxType->GetMetaType() == ZT_ITEMMETATYPE_AMMO ? static_cast<ZT_AmmoType const*>(pxType) : nullptr;
}

// With bSubjectToSettings the game option can veto round-by-round reloading; without it the answer
// is the firearm's flag alone. The option cannot turn it on for a firearm that lacks the flag.
bool ZT_ActiveType_Firearm::ReloadRoundByRound(bool bSubjectToSettings) const
{
    if (bSubjectToSettings && !ZT_Settings::s_xGame.m_bSingleBulletReload)
        return false;
    return HasFlag(FLAG_RELOAD_ROUND_BY_ROUND);
}

// ---------------------------------------------------------------------------
// Optical

namespace ZT_ActiveType_Local
{
// Turns four authored fields of view into positions between widest (0) and narrowest (1). With 45
// widest and 5 narrowest, a view of 25 gives 1 - 20 / 40 = 0.5. A span of zero or less gives 0
// throughout, which avoids the division; a view outside the span gives a value outside 0 to 1.
static void FillZoomTable(ZT_ItemTypeInitialiser const& rxInit, ZT_ActiveType_Optical::ZoomSet& rxSet)
{
    float const fSpan = rxSet.m_fWidest - rxSet.m_fNarrowest;
    for (unsigned int u = 0; u < 4; ++u)
    {
        float const fView = rxInit.GetParameterAsFloat(0x3967CEB2u + u, 5.0f);
        rxSet.m_afTable[u] = fSpan > 0.0f ? 1.0f - (fView - rxSet.m_fNarrowest) / fSpan : 0.0f;
    }
}

static unsigned int ClampLevels(unsigned int uLevels)
{
    return uLevels < ZT_ActiveType_Optical::kuMaxZoomLevels ? uLevels : ZT_ActiveType_Optical::kuMaxZoomLevels;
}

// Level 0 is 0, the level count 1, a level between its table entry.
static float LevelValue(ZT_ActiveType_Optical::ZoomSet const& rxSet, unsigned int uLevel)
{
    // Tested before the level count, so level 0 gives 0 even for a set that has no levels.
    if (uLevel == 0)
        return 0.0f;
    if (uLevel >= rxSet.m_uLevels)
        return 1.0f;
    // Reached for levels from 1 to count - 1, so a set with 3 levels runs 0, table[0], table[1],
    // 1.
    return rxSet.m_afTable[uLevel - 1];
}
} // namespace ZT_ActiveType_Local

// Reads two zoom sets, normal and authentic, then the camera data, ranges, sounds and curves. The
// return value is stat group 0x04 or nothing.
unsigned int ZT_ActiveType_Optical::Initialise(ZT_ItemTypeInitialiser const& rxInit, ZT_ActiveType const& rxOwner)
{
    m_pxOwner = &rxOwner;
    bool bUpgraded = false;
    m_xNormal.m_fWidest = rxInit.GetParameterAsFloat(0x96C0A2EDu, 45.0f, &bUpgraded);
    m_xNormal.m_fNarrowest = rxInit.GetParameterAsFloat(0x96C0A1FFu, 5.0f, &bUpgraded);
    // The authentic set falls back to the normal one value by value, so an item that authors
    // nothing for it has the same limits and level count in both.
    m_xAuthentic.m_fWidest = rxInit.GetParameterAsFloat(0xF42F64DCu, m_xNormal.m_fWidest, &bUpgraded);
    m_xAuthentic.m_fNarrowest = rxInit.GetParameterAsFloat(0x8791356Eu, m_xNormal.m_fNarrowest, &bUpgraded);
    m_fFloatA = rxInit.GetParameterAsFloat(0x787A071Cu, 8.0f, &bUpgraded);
    unsigned int const uLevels = rxInit.GetParameterAsUInt(0x3967CEF4u, 1, &bUpgraded);
    unsigned int const uAuthenticLevels = rxInit.GetParameterAsUInt(0x13107423u, uLevels, &bUpgraded);
    // More levels than the table holds would read past it.
    m_xNormal.m_uLevels = ZT_ActiveType_Local::ClampLevels(uLevels);
    m_xAuthentic.m_uLevels = ZT_ActiveType_Local::ClampLevels(uAuthenticLevels);
    unsigned int const uDefault = rxInit.GetParameterAsUInt(0xAE6707EAu, 0);
    // A default beyond the last level becomes the last level: 3 with 2 levels gives 2. The
    // authentic default starts from this clamped result and is then held to its own level count.
    m_xNormal.m_uDefaultLevel = uDefault < m_xNormal.m_uLevels ? uDefault : m_xNormal.m_uLevels;
    m_xAuthentic.m_uDefaultLevel = m_xNormal.m_uDefaultLevel < m_xAuthentic.m_uLevels ? m_xNormal.m_uDefaultLevel : m_xAuthentic.m_uLevels;
    // Must follow the limits, which it scales by. Both sets read the same four fields of view, but
    // each scales them to its own span, so the tables can differ.
    ZT_ActiveType_Local::FillZoomTable(rxInit, m_xNormal);
    ZT_ActiveType_Local::FillZoomTable(rxInit, m_xAuthentic);
    Tolva_Blueprint const* pxCamera = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ActiveType_Local::kuPlayerBlueprintType, 0xAE79C325u);
    m_fVerticalFOV = pxCamera ? pxCamera->GetParameterAsFloat(0x7BCD6997u, 53.0f) : 53.0f;
    // Ranges sit under consecutive hashes. Callers number them from 1, as GetRange shows, so entry
    // 0 here is range 1.
    for (unsigned int u = 0; u < kuNumRanges; ++u)
        m_auRanges[u] = rxInit.GetParameterAsUInt(0x967A29BAu + u, 0);
    m_uScopeIndex = rxInit.GetParameterAsUInt(0x44435AB4u, 0);
    m_uGlintEffect = rxInit.GetParameterAsHash(0x43765EC8u, 0);
    m_uScopeZoomCurve = ZT_ActiveType_Local::PlayerCurve(0xA4A1F279u);
    m_uBinocularsZoomCurve = ZT_ActiveType_Local::PlayerCurve(0xA440C355u);
    unsigned int const auSounds[4] = {0x34A791C1u, 0xAD5D3500u, 0x0132F246u, 0x04ACB7DFu};
    for (unsigned int u = 0; u < 4; ++u)
        m_auSounds[u] = rxInit.GetParameterAsHash(auSounds[u], 0);
    return bUpgraded ? 0x04u : 0u;
}

// Asked anew on each query, so the answer can switch between two calls. A level chosen under one
// set may then exceed the other's count, which LevelValue treats as fully zoomed.
ZT_ActiveType_Optical::ZoomSet const& ZT_ActiveType_Optical::Set() const
{
    return ZT_ItemType::Neighbours().UseAuthenticZoom() ? m_xAuthentic : m_xNormal;
}

float ZT_ActiveType_Optical::GetZoomLevel(unsigned int uLevel) const { return ZT_ActiveType_Local::LevelValue(Set(), uLevel); }

// Advances the caller's level and returns its zoom value; at the last level the index stays put
// and the value is 1.
float ZT_ActiveType_Optical::GetNextZoomLevel(unsigned int& ruLevel) const
{
    ZoomSet const& rxSet = Set();
    if (ruLevel < kuMaxZoomLevels && ruLevel < rxSet.m_uLevels)
        ++ruLevel;
    return ZT_ActiveType_Local::LevelValue(rxSet, ruLevel);
}

// Steps the caller's level down before looking it up. At level 0 nothing moves and the result is
// 0, or 1 for a set without levels.
float ZT_ActiveType_Optical::GetPreviousZoomLevel(unsigned int& ruLevel) const
{
    ZoomSet const& rxSet = Set();
    if (ruLevel > 0)
        return ZT_ActiveType_Local::LevelValue(rxSet, --ruLevel);
    return rxSet.m_uLevels == 0 ? 1.0f : 0.0f;
}

// Gives a factor that is largest at the widest view and falls to 0 at the narrowest. Items other
// than binoculars use 1 minus the level value. Binoculars use 1 minus narrowest / current view:
// with 45 to 5, level 0 gives 1 - 5 / 45 = 0.89, and a table value of 0.5 means a view of 25 and
// gives 0.8.
float ZT_ActiveType_Optical::GetZoomParametric(unsigned int uLevel) const
{
    ZoomSet const& rxSet = Set();
    if (!m_pxOwner || m_pxOwner->GetCategory() != ZT_ITEMCATEGORY_BINOCULARS)
        return rxSet.m_uLevels ? ZT_ActiveType_Local::Clamp01(1.0f - ZT_ActiveType_Local::LevelValue(rxSet, uLevel)) : 0.0f;
    float const fW = rxSet.m_fWidest, fN = rxSet.m_fNarrowest;
    if (std::fabs(m_fVerticalFOV / fN) < 0.000001f)
        return 0.0f;
    float fView = fW;
    if (uLevel != 0)
    {
        float const fValue = ZT_ActiveType_Local::LevelValue(rxSet, uLevel);
        // The last level takes the narrowest view directly; levels between are interpolated, with
        // the table value clamped so that the view stays within the limits.
        fView = uLevel >= rxSet.m_uLevels ? fN : fW + (fN - fW) * ZT_ActiveType_Local::Clamp01(fValue);
    }
    // Written as a negated test so that NaN is turned away along with zero and negative views
    // before the division.
    if (!(fView > 0.0f))
        return 0.0f;
    float const fRatio = fN / fView;
    return fRatio < 1.0f ? 1.0f - fRatio : 0.0f;
}

// Index 0 means no range and returns 0, as does an index past the last range.
unsigned int ZT_ActiveType_Optical::GetRange(unsigned int uIndex) const
{
    return uIndex >= 1 && uIndex <= kuNumRanges ? m_auRanges[uIndex - 1] : 0;
}

// Moves the caller's index up and stops at the end; starting from 0, the first call gives range 1.
unsigned int ZT_ActiveType_Optical::GetNextRange(unsigned int& ruIndex) const
{
    if (ruIndex < 6 && ruIndex < kuNumRanges)
        ++ruIndex;
    return GetRange(ruIndex);
}

// Can step down to index 0, for which GetRange returns 0.
unsigned int ZT_ActiveType_Optical::GetPreviousRange(unsigned int& ruIndex) const
{
    if (ruIndex > 0)
        --ruIndex;
    return GetRange(ruIndex);
}

// Scales by the last range, which is taken to be the longest: with a last range of 600, a range of
// 300 gives 0.5. A larger one is clamped to 1, and a last range of 0 gives 0 without dividing.
float ZT_ActiveType_Optical::GetRangeParametric(unsigned int uIndex) const
{
    float const fLast = static_cast<float>(m_auRanges[kuNumRanges - 1]);
    return fLast > 0.0f ? ZT_ActiveType_Local::Clamp01(static_cast<float>(GetRange(uIndex)) / fLast) : 0.0f;
}

// ---------------------------------------------------------------------------
// Placeable, throwable, usable parts

void ZT_ActiveType_Placeable::Initialise(ZT_ItemTypeInitialiser const& rxInit)
{
    ZT_ActiveType_Local::ReadVector(rxInit, 0x96628DF5u, m_afOffset);
    m_bWiredTrap = rxInit.GetParameterAsBool(0x3A2F9EB5u, false);
    m_uUnsignedA = rxInit.GetParameterAsUInt(0x6887F9D8u, 1);
    m_bSwitch = rxInit.GetParameterAsBool(0x20BF48BFu, false);
    m_fMaxWireLength = rxInit.GetParameterAsFloat(0xC3CF9BC2u, 0.0f);
}

void ZT_ActiveType_Throwable::Initialise(ZT_ItemTypeInitialiser const& rxInit)
{
    m_fUnnamed = rxInit.GetParameterAsFloat(0, 0.0f);
    m_fApexHeight = rxInit.GetParameterAsFloat(0xFA4AB1EEu, 10.0f);
    // Angles are authored in degrees and held in radians, here and for the two angles below.
    m_fQuickThrowPitch = rxInit.GetParameterAsFloat(0x25551919u, 0.0f) * ZT_ActiveType_Local::kfDegToRad;
    m_fQuickThrowVelocity = rxInit.GetParameterAsFloat(0xF8A36C64u, 0.0f);
    m_afAngles[0] = rxInit.GetParameterAsFloat(0x60A6B472u, 0.0f) * ZT_ActiveType_Local::kfDegToRad;
    m_afAngles[1] = rxInit.GetParameterAsFloat(0xCA8550A0u, 0.0f) * ZT_ActiveType_Local::kfDegToRad;
    m_afFloats[0] = rxInit.GetParameterAsFloat(0x8D199761u, 1.0f);
    m_afFloats[1] = rxInit.GetParameterAsFloat(0x0BF1C0E9u, 1.0f);
    m_bSwitch = rxInit.GetParameterAsBool(0x426C840Cu, false);
}

// Grows in a straight line with the distance thrown: 2.5 at distance 0 and m_fApexHeight at 20.
// With an apex of 10, a throw of 10 gives 2.5 + 7.5 x 10 / 20 = 6.25. Nothing clamps it, so beyond
// 20 it exceeds m_fApexHeight, and an apex below 2.5 makes it shrink with distance.
float ZT_ActiveType_Throwable::GetScaledApexHeight(float const (&rafFrom)[3], float const (&rafTo)[3]) const
{
    float const fX = rafTo[0] - rafFrom[0], fY = rafTo[1] - rafFrom[1], fZ = rafTo[2] - rafFrom[2];
    return 2.5f + (m_fApexHeight - 2.5f) * std::sqrt(fX * fX + fY * fY + fZ * fZ) / 20.0f;
}

void ZT_ActiveType_Usable::InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit)
{
    m_bSwitch = rxInit.GetParameterAsBool(0x7C7FE0B9u, true);
}

// Calls the general usable form first, so that m_bSwitch is read for medical items too; the
// soundable form does the same.
void ZT_ActiveType_Medical::InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit)
{
    ZT_ActiveType_Usable::InitialiseFromBlueprintSet(rxInit);
    m_uHealAmount = rxInit.GetParameterAsUInt(0xB98C8D20u, 0);
    unsigned int const auHeart[3] = {0xDC2BF0FDu, 0xCC9C3357u, 0x4F5F5B96u};
    for (unsigned int u = 0; u < 3; ++u)
        m_afHeartRate[u] = rxInit.GetParameterAsFloat(auHeart[u], 0.0f);
    m_bUsableAtFullHealth = rxInit.GetParameterAsBool(0x9BD8193Cu, false);
}

void ZT_ActiveType_Soundable::InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit)
{
    ZT_ActiveType_Usable::InitialiseFromBlueprintSet(rxInit);
    m_uSound = rxInit.GetParameterAsHash(0x1F2A61CAu, 0);
    m_uDialogueLine = rxInit.GetParameterAsHash(0x7C41CD7Cu, 0);
    m_uSoundMarker = rxInit.GetParameterAsHash(0x5154F684u, 0);
    m_bAlertsAI = rxInit.GetParameterAsBool(0x8470B7A6u, false);
}

// ---------------------------------------------------------------------------
// The active type

ZT_ActiveType::ZT_ActiveType(unsigned int, unsigned int) : ZT_ItemType(ZT_ITEMMETATYPE_ACTIVE) {}

ZT_ActiveType::~ZT_ActiveType() = default;

// ReadHandFlags comes before ReadHandData and InitialiseParts because both use m_uHandFlags: the
// first for the default of the fourth usage state, the second through the firearm's flag 30.
void ZT_ActiveType::InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser const& rxInit)
{
    ZT_ItemType::InitialiseFromBlueprintSet(rxInit);
    m_pvCleared = nullptr;
    m_uUpgradedStatGroups = 0;
    ReadHandFlags(rxInit);
    ReadHandData(rxInit);
    ReadAnimationBlueprints(rxInit);
    ReadLaunch(rxInit);
    InitialiseParts(rxInit);
}

// Builds the flag word from the off-hand switch and a table of bits whose defaults partly depend
// on the item. With nothing authored, a firearm that is not a launcher gets 0x002, 0x010 and 0x100
// plus HAND_NOT_OFF_HAND; a throwable without the firearm component gets 0x200 in place of 0x100.
void ZT_ActiveType::ReadHandFlags(ZT_ItemTypeInitialiser const& rxInit)
{
    bool const bFirearm = HasComponent(ZT_ITEMCOMPONENT_FIREARM);
    bool const bLauncher = GetCategory() == ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER;
    bool const bOffHand = rxInit.GetParameterAsBool(0xA3B01E5Eu, false);
    struct
    {
        unsigned int m_uBit, m_uHash;
        bool m_bDefault;
    } const axFlags[] = {
        {0x002, 0xB87D20D1u, true}, {0x004, 0x727B67CEu, false}, {0x008, 0xA0FFC0E4u, false},
        {0x010, 0x0C58B301u, true}, {0x040, 0x3D3DF33Du, false}, {0x080, 0x21E0AFC7u, false},
        {0x100, 0xC1742530u, bFirearm && !bLauncher},
        {0x200, 0x8A460AB1u, HasComponent(ZT_ITEMCOMPONENT_THROWABLE) || (bFirearm && bLauncher)},
    };
    unsigned int uFlags = bOffHand ? HAND_OFF_HAND : HAND_NOT_OFF_HAND;
    for (auto const& rxFlag : axFlags)
        if (rxInit.GetParameterAsBool(rxFlag.m_uHash, rxFlag.m_bDefault))
            uFlags |= rxFlag.m_uBit;
    m_uHandFlags = static_cast<unsigned short>(uFlags);
}

void ZT_ActiveType::ReadHandData(ZT_ItemTypeInitialiser const& rxInit)
{
    Tolva_Blueprint const* pxBP = rxInit.GetBlueprint();
    m_iInstanceType = rxInit.GetParameterAsInt(0xD416D14Fu, 0);
    m_iLaunchMode = rxInit.GetParameterAsInt(0x2E2884FBu, 0);
    m_fLaunchAngle = rxInit.GetParameterAsFloat(0x963E987Bu, 0.0f) * ZT_ActiveType_Local::kfDegToRad;
    // These come straight from the blueprint and not through rxInit; without a blueprint the
    // members keep the values they had.
    if (pxBP)
    {
        m_uStowedMarker = pxBP->GetParameterAsHash(0xC9A231C0u, 0x4119F093u);
        m_uLeftHandMarker = pxBP->GetParameterAsHash(0xE9B28A4Eu, 0xB7026C9Cu);
        m_uRightHandMarker = pxBP->GetParameterAsHash(0x86D63A33u, ZT_ActiveType_Local::kuMarkerHandR);
        m_uLaunchMarker = pxBP->GetParameterAsHash(0xD71E3ADAu, 0);
        m_auPlacementEffects[0] = pxBP->GetParameterAsHash(0xCB60F98Eu, 0);
        m_auPlacementEffects[1] = pxBP->GetParameterAsHash(0x0D9CB9C9u, 0);
        m_afPlacementHeights[0] = pxBP->GetParameterAsFloat(0xA5C40D46u, 0.0f);
        // The second height defaults to the first, so authoring one value sets both.
        m_afPlacementHeights[1] = pxBP->GetParameterAsFloat(0x0E631C6Eu, m_afPlacementHeights[0]);
    }
    // Zero means that no marker was named. Throwable is tested first, so an item that is both
    // throwable and a firearm launches from the hand marker; an item that is neither keeps 0.
    if (!m_uLaunchMarker && HasComponent(ZT_ITEMCOMPONENT_THROWABLE))
        m_uLaunchMarker = ZT_ActiveType_Local::kuMarkerHandR;
    else if (!m_uLaunchMarker && HasComponent(ZT_ITEMCOMPONENT_FIREARM))
        m_uLaunchMarker = ZT_ActiveType_Local::kuMarkerMuz;
    m_fFlinchModifier = rxInit.GetParameterAsFloat(0x4F4A90E7u, 1.0f);
    unsigned int const auUsage[3] = {0x5CA89551u, 0x0E31A73Au, 0xD13F26C2u};
    for (unsigned int u = 0; u < 3; ++u)
        m_aiUsageStates[u] = rxInit.GetParameterAsInt(auUsage[u], kiNoRequest);
    // The fourth state has its own default, which depends on the hand: kiEquip for an off-hand
    // item and 0 otherwise, where the first three default to kiNoRequest.
    m_aiUsageStates[3] = rxInit.GetParameterAsInt(0x7880C039u, (m_uHandFlags & HAND_OFF_HAND) ? kiEquip : 0);
    for (unsigned int u = 0; u < kuNumVisibleTypes; ++u)
        m_auVisibleTypes[u] = rxInit.GetParameterAsHash(0xB6BCC2D4u + u, 0);
    // An item that names no visible type shows as itself, so entry 0 falls back to its own type
    // ID.
    if (!m_auVisibleTypes[0])
        m_auVisibleTypes[0] = GetTypeID();
}

// Stores four type and name pairs, not blueprint pointers; GetAnimationBlueprint looks them up on
// each call. Without a blueprint the stored keys are left as they were.
void ZT_ActiveType::ReadAnimationBlueprints(ZT_ItemTypeInitialiser const& rxInit)
{
    Tolva_Blueprint const* pxBP = rxInit.GetBlueprint();
    if (!pxBP)
        return;
    Tolva_Blueprint const* pxAnim = Tolva_Blueprint_System::GetBlueprintByHashID(pxBP->GetParameterAsHash(0x5A299763u, 0),
                                                                                 pxBP->GetParameterAsHash(0x680784A9u, 0));
    // The keys may live in a separate animation blueprint that the item refers to; if that is not
    // found they are read from the item's own blueprint.
    Tolva_Blueprint const& rxSource = pxAnim ? *pxAnim : *pxBP;
    struct
    {
        unsigned int m_uType, m_uName, m_uFallbackType, m_uFallbackName;
    } const axPairs[4] = {
        {0x055A0BA0u, 0xBD6D9F66u, 0, 0},
        {0xF4C52FD4u, 0x7BDAFD9Au, 0, 0},
        {0xCAC6F514u, 0xCA1162DAu, 0x05F5F1D3u, 0x45829719u},
        {0x83B646F6u, 0x90A8F5BCu, 0xBC91796Au, 0x8D478230u},
    };
    for (unsigned int u = 0; u < 4; ++u)
    {
        AnimationKey& rxKey = m_axAnimation[u];
        rxKey = {rxSource.GetParameterAsHash(axPairs[u].m_uType, 0), rxSource.GetParameterAsHash(axPairs[u].m_uName, 0)};
        // The fallback replaces the whole pair when the authored one finds no blueprint. The first
        // two rows have fallback type 0, meaning none, so they keep a key that may lead to null
        // later.
        if (!Tolva_Blueprint_System::GetBlueprintByHashID(rxKey.m_uType, rxKey.m_uName) && axPairs[u].m_uFallbackType)
            rxKey = {axPairs[u].m_uFallbackType, axPairs[u].m_uFallbackName};
    }
}

// Returns null for an index of 4 or more, and callers must also expect it when the stored key
// finds no blueprint.
Tolva_Blueprint const* ZT_ActiveType::GetAnimationBlueprint(unsigned int uIndex) const
{
    return uIndex < 4 ? Tolva_Blueprint_System::GetBlueprintByHashID(m_axAnimation[uIndex].m_uType, m_axAnimation[uIndex].m_uName) : nullptr;
}

// A hash of 0 means that no curve was authored and gives null without a lookup, as does an index
// of 3 or more.
Tolva_Graph<float> const* ZT_ActiveType_Firearm::GetCurve(unsigned int uIndex) const
{
    return uIndex < 3 && m_auCurveHashes[uIndex]
               ? Tolva_Blueprint_System::GetGraph<float>(ZT_ItemTypeInitialiser::kuUpgradeBlueprintType, m_auCurveHashes[uIndex])
               : nullptr;
}

Tolva_Graph<float> const* ZT_ActiveType_Optical::GetZoomCurve(bool bBinoculars) const
{
    unsigned int const uCurve = bBinoculars ? m_uBinocularsZoomCurve : m_uScopeZoomCurve;
    return uCurve ? Tolva_Blueprint_System::GetGraph<float>(ZT_ActiveType_Local::kuPlayerBlueprintType, uCurve) : nullptr;
}

// Fills the launch data that GetLaunch hands to the throw preview. Pitches are converted to
// radians here, so users of the struct must not convert them again.
void ZT_ActiveType::ReadLaunch(ZT_ItemTypeInitialiser const& rxInit)
{
    Launch& rxL = m_xLaunch;
    unsigned int const auPreview[4] = {0x0B0FDAAFu, 0x52F1BC6Au, 0x05EBE051u, 0x6CB7144Cu};
    for (unsigned int u = 0; u < 4; ++u)
        rxL.m_auPreviewEffects[u] = rxInit.GetParameterAsHash(auPreview[u], 0);
    rxL.m_fGravity = rxInit.GetParameterAsFloat(0x1F335349u, 9.81f);
    rxL.m_fGravityFactor = rxInit.GetParameterAsFloat(0x7B863C9Bu, 1.0f);
    rxL.m_fAcceleration = rxInit.GetParameterAsFloat(0xCC58DFFDu, 0.0f);
    rxL.m_bSweepHitsRenderMeshes = rxInit.GetParameterAsBool(0xA550A631u, false);
    rxL.m_fTriggerTimer = rxInit.GetParameterAsFloat(0xEF2B0872u, 0.0f);
    rxL.m_uSkin = rxInit.GetParameterAsHash(0x80581E62u, 0);
    unsigned int const auPitch[3] = {0xD8D8CA40u, 0xB37D1C1Bu, 0xA663422Du};
    for (unsigned int u = 0; u < 3; ++u)
        rxL.m_afPitch[u] = rxInit.GetParameterAsFloat(auPitch[u], 0.0f) * ZT_ActiveType_Local::kfDegToRad;
    rxL.m_fLaunchVelocity = rxInit.GetParameterAsFloat(0xFFDD7FDFu, 0.0f);
    unsigned int const auVectors[3] = {0xD8630724u, 0x64657300u, 0x370BF0F2u};
    for (unsigned int u = 0; u < 3; ++u)
        ZT_ActiveType_Local::ReadVector(rxInit, auVectors[u], rxL.m_aafVectors[u]);
    unsigned int const auLanding[3] = {0xBAA464CFu, 0x8888C4FBu, 0x87AC8D15u};
    for (unsigned int u = 0; u < 3; ++u)
        rxL.m_afLanding[u] = rxInit.GetParameterAsFloat(auLanding[u], 0.0f);
}

// Creates a part for each component present, so a part's pointer is null when the item lacks that
// component. Assigning a new part destroys the old one, so pointers to parts must not be kept
// across another initialisation.
void ZT_ActiveType::InitialiseParts(ZT_ItemTypeInitialiser const& rxInit)
{
    unsigned int uGroups = 0;
    if (HasComponent(ZT_ITEMCOMPONENT_FIREARM))
    {
        m_pxFirearm = std::make_unique<ZT_ActiveType_Firearm>();
        uGroups |= m_pxFirearm->Initialise(rxInit, *this);
    }
    // One usable part at most: an item with both components becomes medical and its soundable data
    // is not read.
    if (HasComponent(ZT_ITEMCOMPONENT_MEDICAL))
        m_pxUsable = std::make_unique<ZT_ActiveType_Medical>();
    else if (HasComponent(ZT_ITEMCOMPONENT_SOUNDABLE))
        m_pxUsable = std::make_unique<ZT_ActiveType_Soundable>();
    if (m_pxUsable)
    {
        // The parts hold this raw pointer to their owner, so the type must stay at the same
        // address for as long as they are in use.
        m_pxUsable->m_pxOwner = this;
        m_pxUsable->InitialiseFromBlueprintSet(rxInit);
    }
    if (HasComponent(ZT_ITEMCOMPONENT_OPTICAL))
    {
        m_pxOptical = std::make_unique<ZT_ActiveType_Optical>();
        uGroups |= m_pxOptical->Initialise(rxInit, *this);
    }
    if (HasComponent(ZT_ITEMCOMPONENT_PLACEABLE))
    {
        m_pxPlaceable = std::make_unique<ZT_ActiveType_Placeable>();
        m_pxPlaceable->m_pxOwner = this;
        m_pxPlaceable->Initialise(rxInit);
    }
    if (HasComponent(ZT_ITEMCOMPONENT_THROWABLE))
    {
        m_pxThrowable = std::make_unique<ZT_ActiveType_Throwable>();
        m_pxThrowable->m_pxOwner = this;
        m_pxThrowable->Initialise(rxInit);
    }
    // The group bits in use, 0x01 to 0x40, fit in the byte. The firearm does not use 0x04, so the
    // optical's bit stays distinct after the OR.
    m_uUpgradedStatGroups = static_cast<unsigned char>(uGroups);
}

// A slot outside the array is ignored without a report, and the matching getter returns 0 for it,
// the same as for a slot that holds 0.
void ZT_ActiveType::SetUpgradeAppliedForSlot(int iSlot, unsigned int uUpgrade)
{
    if (iSlot >= 0 && iSlot < static_cast<int>(kuNumUpgradeSlots))
        m_auUpgradeSlots[iSlot] = uUpgrade;
}

unsigned int ZT_ActiveType::GetUpgradeAppliedForSlot(int iSlot) const
{
    return iSlot >= 0 && iSlot < static_cast<int>(kuNumUpgradeSlots) ? m_auUpgradeSlots[iSlot] : 0;
}

// An ID of 0 stands for no visible type and gives null without a lookup.
Tolva_Blueprint const* ZT_ActiveType::VisibleTypeBP(unsigned int uIndex) const
{
    unsigned int const uID = VisibleTypeID(uIndex);
    return uID ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ActiveType_Local::kuVisibleTypeBlueprintType, uID) : nullptr;
}

// Answers for the first three usage states; other inputs give kiNoRequest, so the fourth state is
// not available through this call.
int ZT_ActiveType::GetStateForUsageType(unsigned int uInput) const
{
    if (uInput >= 3)
        return kiNoRequest;
    return m_aiUsageStates[uInput];
}
