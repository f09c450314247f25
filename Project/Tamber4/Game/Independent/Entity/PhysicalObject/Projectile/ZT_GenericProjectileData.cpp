/*
 * Builds a projectile's tuning record from its blueprint on first request and keeps it in one
 * process-wide tree, so later requests for that blueprint hash get the same record back. A lookup
 * that misses adds a node and fills it in place, turning each parameter into a field, an item
 * type's explosive or bits of a flags word. Callers get a pointer into the tree, so a count of
 * holders guards its emptying: whoever keeps a pointer registers as a holder first and gives that
 * up once done with it.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_TemplateTree.h"

namespace ZT_GenericProjectileData_Local
{
// Owns the records, keyed by blueprint hash alone; the pointers handed out stay good until
// FreeAll.
Tolva_TemplateTree<unsigned int, ZT_GenericProjectileData> g_xHashTree;
// One count for the whole cache, not one per record: a single holder keeps every record alive.
unsigned int g_uHolders = 0;

// Blueprint parameters by name hash.
constexpr unsigned int kuSpawnBlueprint = 0xD637BA72u, kuModel = 0x80581E62u, kuTrailPFX = 0x35BA195Au;
constexpr unsigned int kuTriggeredTrailPFX = 0xBFAB6B2Bu, kuTrailMarker = 0x92F12BAEu, kuHeldMarker = 0xFC77A152u;
constexpr unsigned int kuFlightSound = 0x92521836u, kuTimerSound = 0x881039EDu, kuImpactDamageType = 0xECF3E80Cu;
constexpr unsigned int kuRestPickup = 0xC58C9E21u, kuSurfaceType = 0xB56043C0u, kuCFX = 0xD8D20532u;
constexpr unsigned int kuImpactDamage = 0x84DE91D2u, kuImpactDamageSecondary = 0x34206AF2u;
constexpr unsigned int kuLaunchSpeed = 0xFFDD7FDFu;
constexpr unsigned int kauSpinMin[3] = {0xECF18034u, 0xECF18035u, 0xECF18036u};
constexpr unsigned int kauSpinMax[3] = {0x1AA4A198u, 0x1AA4A199u, 0x1AA4A19Au};
constexpr unsigned int kuElasticity = 0xE70AB2DEu, kuMaxImpactSpeed = 0x37A85D6Eu, kuFriction = 0x6BF5C55Fu;
constexpr unsigned int kuDrag = 0x80516619u, kuGravityScale = 0x1F335349u, kuMass = 0x80553FD9u;
constexpr unsigned int kuThrust = 0xCC58DFFDu, kuTriggerDelay = ZT_GenericProjectileData::kuParamTriggerDelay;
constexpr unsigned int kuLaunchFuseTime = ZT_GenericProjectileData::kuParamLaunchFuseTime;
constexpr unsigned int kuThrustTime = 0x69A89D68u, kuMinTriggerCount = 0xB4461E4Cu, kuMaxTriggerCount = 0xB4461D5Eu;
constexpr unsigned int kuSpawnOffsetRadius = 0x5311609Au, kuSpawnRandomOrientation = 0xC5DEB97Du;
constexpr unsigned int kuSpawnSpeed = 0xCFB336A2u, kuSpawnConeAngleA = 0xAF73297Du, kuSpawnConeAngleB = 0xAF732A6Bu;
constexpr unsigned int kuClientBlendTime = 0x56BDED67u, kuClientOrientationBlendTime = 0xF27350D2u;
constexpr unsigned int kuExplosiveItem = 0x79F3415Au, kuCollisionProxy = 0x7B3C06ADu;
constexpr unsigned int kuTriggerMode = ZT_GenericProjectileData::kuParamTriggerMode;
constexpr unsigned int kuTriggerEffect = ZT_GenericProjectileData::kuParamTriggerEffect;

// Ties a boolean blueprint parameter to its bit in m_uFlags, with the value used when the
// blueprint lacks the parameter.
struct FlagParameter
{
    unsigned int m_uNameHash;
    unsigned int m_uBit;
    bool m_bDefault;
};
// Two entries default to true, so a blueprint that sets none of these parameters still gets
// kuRandomSpin and kuInheritSpeed; it has to say false to lose them.
constexpr FlagParameter kaxFlagParameters[] = {
    {0xE95D7D0Eu, ZT_GenericProjectileData::kuAvoidedByAI, false},
    {0xB469EAB2u, ZT_GenericProjectileData::kuForwardPredictedByAI, false},
    {0x31807FC2u, ZT_GenericProjectileData::kuAlignToVelocity, false},
    {0x147DFCAAu, ZT_GenericProjectileData::kuRandomSpin, true},
    {0x3C688D86u, ZT_GenericProjectileData::kuReverseAlignment, false},
    {0xA550A631u, ZT_GenericProjectileData::kuIgnorePolyFlags280, false},
    {0xE119BF62u, ZT_GenericProjectileData::kuStickToEntities, false},
    {0xFCBD8AD2u, ZT_GenericProjectileData::kuStickOnImpact, false},
    {0xFF33E4A3u, ZT_GenericProjectileData::kuInheritSpeed, true},
};

// A small enumeration of the flags word: kept only when at most 4, else 0.
static unsigned int ReadEnumeration(Tolva_Blueprint const& rxBlueprint, unsigned int uNameHash, unsigned int uShift)
{
    unsigned int const uValue = rxBlueprint.GetParameterAsUInt(uNameHash, 0);
    // An oversized value is dropped to 0, not clamped to the maximum: with a limit of 4, a 4 is
    // shifted into place while a 5 gives 0. This also keeps a bad value from spilling into the
    // neighbouring bits of the flags word.
    return uValue <= ZT_GenericProjectileData::kuMaxEnumValue ? uValue << uShift : 0u;
}
} // namespace ZT_GenericProjectileData_Local

// Returns null only when the tree gives no node. The type hash matters on the first request alone;
// a later call with the same blueprint hash and another type hash gets the record already built.
// The call does not register a holder.
ZT_GenericProjectileData const* ZT_GenericProjectileData::GetDataByHash(unsigned int uBlueprintHash,
                                                                        unsigned int uTypeHash)
{
    using namespace ZT_GenericProjectileData_Local;
    if (ZT_GenericProjectileData const* pxFound = g_xHashTree.Find(uBlueprintHash))
        return pxFound;
    ZT_GenericProjectileData* pxNew = g_xHashTree.AddNode(uBlueprintHash);
    if (pxNew)
        pxNew->InitialiseFromBlueprint(uBlueprintHash, uTypeHash);
    return pxNew;
}

void ZT_GenericProjectileData::InitialiseFromBlueprint(unsigned int uBlueprintHash, unsigned int uTypeHash)
{
    using namespace ZT_GenericProjectileData_Local;
    m_uBlueprintHash = uBlueprintHash;
    m_uBlueprintTypeHash = uTypeHash;
    Tolva_Blueprint const* pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uBlueprintHash);
    if (!pxBlueprint)
    {
        // The record stays in the tree with just its two hashes and this proxy value set, the
        // other fields keeping their initial values. Later lookups find it and do not try the
        // blueprint again until the cache has been emptied.
        m_eCollisionProxy = kiMissingBlueprintCollisionProxy;
        return;
    }
    Tolva_Blueprint const& rxBP = *pxBlueprint;
    // Without this parameter the projectile's own blueprint is the one to spawn.
    m_uSpawnBlueprintHash = rxBP.GetParameterAsHash(kuSpawnBlueprint, uBlueprintHash);
    m_uModelHash = rxBP.GetParameterAsHash(kuModel, 0);
    m_uTrailPFXHash = rxBP.GetParameterAsHash(kuTrailPFX, 0);
    m_uTriggeredTrailPFXHash = rxBP.GetParameterAsHash(kuTriggeredTrailPFX, 0);
    m_uTrailMarkerHash = rxBP.GetParameterAsHash(kuTrailMarker, 0);
    m_uHeldMarkerHash = rxBP.GetParameterAsHash(kuHeldMarker, 0);
    m_uFlightSoundHash = rxBP.GetParameterAsHash(kuFlightSound, 0);
    m_uTimerSoundHash = rxBP.GetParameterAsHash(kuTimerSound, 0);
    m_uImpactDamageType = rxBP.GetParameterAsHash(kuImpactDamageType, 0);
    m_uRestPickupBlueprintHash = rxBP.GetParameterAsHash(kuRestPickup, 0);
    m_uSurfaceTypeHash = rxBP.GetParameterAsHash(kuSurfaceType, 0);
    m_uCFXHash = rxBP.GetParameterAsHash(kuCFX, 0);
    m_fImpactDamage = rxBP.GetParameterAsFloat(kuImpactDamage, 0.0f);
    m_fImpactDamageSecondary = rxBP.GetParameterAsFloat(kuImpactDamageSecondary, 0.0f);
    m_fLaunchSpeed = rxBP.GetParameterAsFloat(kuLaunchSpeed, 20.0f);
    for (int i = 0; i < 3; ++i)
    {
        m_xSpinMin[i] = rxBP.GetParameterAsFloat(kauSpinMin[i], 0.0f);
        m_xSpinMax[i] = rxBP.GetParameterAsFloat(kauSpinMax[i], 0.0f);
    }
    m_fElasticity = rxBP.GetParameterAsFloat(kuElasticity, 0.2f);
    m_fMaxImpactSpeed = rxBP.GetParameterAsFloat(kuMaxImpactSpeed, 5.0f);
    m_fFriction = rxBP.GetParameterAsFloat(kuFriction, 1.0f);
    m_fDrag = rxBP.GetParameterAsFloat(kuDrag, 0.0f);
    m_fGravityScale = rxBP.GetParameterAsFloat(kuGravityScale, 1.0f);
    m_fMass = rxBP.GetParameterAsFloat(kuMass, 1.0f);
    m_fThrust = rxBP.GetParameterAsFloat(kuThrust, 0.0f);
    m_fTriggerDelay = rxBP.GetParameterAsFloat(kuTriggerDelay, 0.0f);
    // Falls back to the trigger delay, so that must be read first: a blueprint with a delay of 3
    // and no launch fuse time gets 3 for both.
    m_fLaunchFuseTime = rxBP.GetParameterAsFloat(kuLaunchFuseTime, m_fTriggerDelay);
    m_fThrustTime = rxBP.GetParameterAsFloat(kuThrustTime, 0.0f);
    m_uMinTriggerCount = rxBP.GetParameterAsUInt(kuMinTriggerCount, 1);
    m_uMaxTriggerCount = rxBP.GetParameterAsUInt(kuMaxTriggerCount, 1);
    m_fSpawnOffsetRadius = rxBP.GetParameterAsFloat(kuSpawnOffsetRadius, 0.0f);
    m_fSpawnRandomOrientation = rxBP.GetParameterAsFloat(kuSpawnRandomOrientation, 0.0f);
    m_fSpawnSpeed = rxBP.GetParameterAsFloat(kuSpawnSpeed, 0.0f);
    // The cone angles default to the values the members already hold, so a missing parameter
    // leaves the class's own initial angle in place.
    m_fSpawnConeAngleA = rxBP.GetParameterAsFloat(kuSpawnConeAngleA, m_fSpawnConeAngleA);
    m_fSpawnConeAngleB = rxBP.GetParameterAsFloat(kuSpawnConeAngleB, m_fSpawnConeAngleB);
    m_fClientBlendTime = rxBP.GetParameterAsFloat(kuClientBlendTime, 1.5f);
    m_fClientOrientationBlendTime = rxBP.GetParameterAsFloat(kuClientOrientationBlendTime, 0.0f);
    // A missing parameter means the projectile's blueprint hash doubles as the item to look up; an
    // explicit 0 means no item, hence no explosive. An item type that is not found also leaves
    // m_pxExplosive null.
    unsigned int const uExplosiveItem = rxBP.GetParameterAsHash(kuExplosiveItem, uBlueprintHash);
    ZT_ItemType const* pxItemType = uExplosiveItem ? ZT_ItemTypeStore::GetItemType(uExplosiveItem) : nullptr;
    m_pxExplosive = pxItemType ? pxItemType->GetExplosive() : nullptr;
    m_eCollisionProxy = rxBP.GetParameterAsInt(kuCollisionProxy, 0);
    // This assignment starts the word afresh, so it has to come before the loop that ORs in the
    // single bits.
    m_uFlags = ReadEnumeration(rxBP, kuTriggerMode, kuTriggerModeShift) |
               ReadEnumeration(rxBP, kuTriggerEffect, kuTriggerEffectShift);
    for (FlagParameter const& rxFlag : kaxFlagParameters)
        if (rxBP.GetParameterAsBool(rxFlag.m_uNameHash, rxFlag.m_bDefault))
            m_uFlags |= rxFlag.m_uBit;
}

// Frees every record at once, and only when nobody holds any; false means the cache was left
// untouched. Any record pointer still kept after a true result is dangling.
bool ZT_GenericProjectileData::EmptyCache()
{
    using namespace ZT_GenericProjectileData_Local;
    if (g_uHolders)
        return false;
    g_xHashTree.FreeAll();
    return true;
}

void ZT_GenericProjectileData::AddHolder() { ++ZT_GenericProjectileData_Local::g_uHolders; }

void ZT_GenericProjectileData::RemoveHolder()
{
    using namespace ZT_GenericProjectileData_Local;
    // A surplus call at zero is ignored; the unsigned count would otherwise wrap to 4294967295 and
    // EmptyCache would go on refusing.
    if (g_uHolders)
        --g_uHolders;
}

// Counts records whose blueprint was not found as well, since those are cached too.
unsigned int ZT_GenericProjectileData::GetCachedCount() { return ZT_GenericProjectileData_Local::g_xHashTree.GetCount(); }
