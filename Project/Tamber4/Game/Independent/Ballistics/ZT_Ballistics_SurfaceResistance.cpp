/*
 * Builds and serves a table that maps a surface type's hash to the figures for how that surface
 * resists a bullet. InitialiseStatic walks the surface blueprints and constructs one record for
 * each from the resistance blueprint it names, so the blueprints must be loaded before it runs.
 * Look-ups then read the table without touching blueprints, and GetResistance falls back to one
 * shared default record when a hash is unknown. Combine blends two records into one, and the test
 * functions make and insert records without blueprints.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_SurfaceResistance.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Ballistics_SurfaceResistance_Local
{
namespace
{
// Blueprint parameters (the unnamed ones by their hash).
constexpr unsigned int kuMaterialStrength = 0x8B6FB928u;         // "material.strength"
constexpr unsigned int kuStrengthPerMetre = 0x6569373Au;         // "material.strengthpermetre"
constexpr unsigned int kuStrengthPerMeter = 0x656935B4u;         // "material.strengthpermeter"
constexpr unsigned int kuDamageReduction = 0xE9A852B4u;          // "damage.reduction"
constexpr unsigned int kuDamageReductionPerMetre = 0x076584C6u;  // "damage.reductionpermetre"
constexpr unsigned int kuDamageReductionPerMeter = 0x07658340u;  // "damage.reductionpermeter"
constexpr unsigned int kuPowerBasedRicochet = 0x9E03BC2Au;
constexpr unsigned int kuPowerLimitA = 0xD8B612B8u;
constexpr unsigned int kuPowerLimitB = 0xD2C8F76Eu;
constexpr unsigned int kuAngleLimitA = 0x38B201D6u;
constexpr unsigned int kuAngleLimitB = 0x452A63A6u;
constexpr unsigned int kuRicochetStrengthReduction = 0x0B3BD05Bu; // "ricochet.strengthreduction"
constexpr unsigned int kuRicochetDamageReduction = 0xD002F72Du;   // "ricochet.damagereduction"
constexpr unsigned int kuDeflectionStrength = 0xCEAF7E16u;        // "deflection.strength"
constexpr float kfDegreesToRadians = 3.14159265358979f / 180.0f;

using Table = Tolva_Collection_HashTable<unsigned int, ZT_Ballistics_SurfaceResistance>;

Table& ResistanceTypeTable()
{
    // Being local to the function, the table is constructed on first use and so does not depend on
    // the order in which source files initialise their globals.
    static Table s_xResistanceTypeTable(ZT_Ballistics_SurfaceResistance::kuTableBuckets);
    return s_xResistanceTypeTable;
}

// One lasting default object lets GetResistance return a reference even when the table has no
// entry.
ZT_Ballistics_SurfaceResistance const s_xDefaultResistance;
} // namespace
} // namespace ZT_Ballistics_SurfaceResistance_Local

ZT_Ballistics_SurfaceResistance::ZT_Ballistics_SurfaceResistance(unsigned int uResistanceId)
    : m_uResistanceId(uResistanceId), m_fRicochetLimitA(0.0f), m_fRicochetLimitB(0.0f)
{
    using namespace ZT_Ballistics_SurfaceResistance_Local;
    Tolva_Blueprint const* pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, uResistanceId);
    // An unknown id still gives a usable record: it keeps the id, both ricochet limits are 0 and
    // the other values stay at their member defaults.
    if (!pxBP)
        return;
    m_fMaterialStrength = pxBP->GetParameterAsFloat(kuMaterialStrength, 0.0f);
    m_fStrengthPerMetre = pxBP->GetParameterAsFloat(kuStrengthPerMetre, 0.0f);
    // Both spellings of the parameter are accepted. A zero from the first, whether missing or
    // written as 0, makes the second one decide.
    if (m_fStrengthPerMetre == 0.0f)
        m_fStrengthPerMetre = pxBP->GetParameterAsFloat(kuStrengthPerMeter, 0.0f);
    m_fDamageReduction = pxBP->GetParameterAsFloat(kuDamageReduction, 0.0f);
    m_fDamageReductionPerMetre = pxBP->GetParameterAsFloat(kuDamageReductionPerMetre, 0.0f);
    if (m_fDamageReductionPerMetre == 0.0f)
        m_fDamageReductionPerMetre = pxBP->GetParameterAsFloat(kuDamageReductionPerMeter, 0.0f);
    m_bPowerBasedRicochet = pxBP->GetParameterAsBool(kuPowerBasedRicochet, false);
    // The two limit fields hold powers in this mode and angles in radians in the other, so the
    // mode flag must be checked before they are read.
    if (m_bPowerBasedRicochet)
    {
        m_fRicochetLimitA = pxBP->GetParameterAsFloat(kuPowerLimitA, 0.0f);
        m_fRicochetLimitB = pxBP->GetParameterAsFloat(kuPowerLimitB, 0.0f);
        // Power limits are kept with A at or above B: A 50 and B 80 become 50 and 50.
        if (m_fRicochetLimitB > m_fRicochetLimitA)
            m_fRicochetLimitB = m_fRicochetLimitA;
    }
    else
    {
        m_fRicochetLimitA = pxBP->GetParameterAsFloat(kuAngleLimitA, 0.0f) * kfDegreesToRadians;
        m_fRicochetLimitB = pxBP->GetParameterAsFloat(kuAngleLimitB, 0.0f) * kfDegreesToRadians;
        // Angle limits are kept the other way round, with A at or below B: 30 and 20 degrees
        // become 20 and 20, about 0.349 radians each.
        if (m_fRicochetLimitA > m_fRicochetLimitB)
            m_fRicochetLimitA = m_fRicochetLimitB;
    }
    m_fRicochetStrengthReduction = pxBP->GetParameterAsFloat(kuRicochetStrengthReduction, 0.0f);
    m_fRicochetDamageReduction = pxBP->GetParameterAsFloat(kuRicochetDamageReduction, 0.0f);
    m_fDeflectionStrength = pxBP->GetParameterAsFloat(kuDeflectionStrength, 0.0f);
}

void ZT_Ballistics_SurfaceResistance::InitialiseStatic()
{
    using namespace ZT_Ballistics_SurfaceResistance_Local;
    Table& rxTable = ResistanceTypeTable();
    // Emptying the table first lets this run again after blueprints change without keeping old
    // entries. Pointers and references handed out earlier must not be used after it.
    rxTable.Clear();
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::GetType(kuBlueprintType);
    if (pxType)
    {
        for (auto xIt = pxType->GetBlueprints().Begin(); xIt.IsValid(); xIt.Next())
        {
            Tolva_Blueprint const* pxSurface = xIt.GetValue();
            // The constructor looks up resistance blueprints under this same blueprint type, so
            // the type alone does not mark a surface; descent from the base blueprint does.
            if (!pxSurface || !pxSurface->IsChildOf(kuBlueprintType, kuBaseBlueprint, false))
                continue;
            unsigned int const uResistanceId = pxSurface->GetParameterAsHash(kuParamResistanceType, 0u);
            // The key is the surface's own hash, not the resistance id, so surfaces naming the
            // same resistance each get their own record. A surface that names none is still
            // inserted, with id 0.
            rxTable.Insert(pxSurface->GetHashID(), ZT_Ballistics_SurfaceResistance(uResistanceId));
        }
    }
    Tolva_CommandConsole::Printf("Surface resistance: %u surface types\n", rxTable.GetCount());
}

// Afterwards FindResistance gives null and GetResistance gives the default record for each hash,
// until the table is filled again.
void ZT_Ballistics_SurfaceResistance::ShutdownStatic()
{
    ZT_Ballistics_SurfaceResistance_Local::ResistanceTypeTable().Clear();
}

// Null tells the caller that the surface type is not registered, which GetResistance hides. The
// pointer leads into the table and lasts only as long as the entry does.
ZT_Ballistics_SurfaceResistance const* ZT_Ballistics_SurfaceResistance::FindResistance(unsigned int uSurfaceTypeHash)
{
    return ZT_Ballistics_SurfaceResistance_Local::ResistanceTypeTable().Find(uSurfaceTypeHash);
}

ZT_Ballistics_SurfaceResistance const& ZT_Ballistics_SurfaceResistance::GetResistance(unsigned int uSurfaceTypeHash)
{
    ZT_Ballistics_SurfaceResistance const* pxRecord = FindResistance(uSurfaceTypeHash);
    return pxRecord ? *pxRecord : ZT_Ballistics_SurfaceResistance_Local::s_xDefaultResistance;
}

ZT_Ballistics_SurfaceResistance const& ZT_Ballistics_SurfaceResistance::GetDefaultResistance()
{
    return ZT_Ballistics_SurfaceResistance_Local::s_xDefaultResistance;
}

unsigned int ZT_Ballistics_SurfaceResistance::GetTableCount()
{
    return ZT_Ballistics_SurfaceResistance_Local::ResistanceTypeTable().GetCount();
}

void ZT_Ballistics_SurfaceResistance::Combine(ZT_Ballistics_SurfaceResistance const& rxA,
                                              ZT_Ballistics_SurfaceResistance const& rxB)
{
    ZT_Ballistics_SurfaceResistance const xA = rxA; // this may be a or b
    *this = xA;
    // The mix belongs to no single blueprint, so its id is 0. Ricochet mode, limits and reductions
    // and the deflection strength stay those of the first record, so the order of the arguments
    // matters.
    m_uResistanceId = 0;
    m_fMaterialStrength = (xA.m_fMaterialStrength + rxB.m_fMaterialStrength) * 0.5f;
    m_fStrengthPerMetre = (xA.m_fStrengthPerMetre + rxB.m_fStrengthPerMetre) * 0.5f;
    m_fDamageReduction = (xA.m_fDamageReduction + rxB.m_fDamageReduction) * 0.5f;
    m_fDamageReductionPerMetre = (xA.m_fDamageReductionPerMetre + rxB.m_fDamageReductionPerMetre) * 0.5f;
}

// Values are taken as given: unlike the blueprint constructor, this neither converts degrees nor
// orders the two limits, so angle limits must be passed in radians.
ZT_Ballistics_SurfaceResistance ZT_Ballistics_SurfaceResistance::Test_Make(Values const& rxValues)
{
    ZT_Ballistics_SurfaceResistance xRecord;
    xRecord.m_fMaterialStrength = rxValues.fMaterialStrength;
    xRecord.m_fStrengthPerMetre = rxValues.fStrengthPerMetre;
    xRecord.m_fDamageReduction = rxValues.fDamageReduction;
    xRecord.m_fDamageReductionPerMetre = rxValues.fDamageReductionPerMetre;
    xRecord.m_bPowerBasedRicochet = rxValues.bPowerBasedRicochet;
    xRecord.m_fRicochetLimitA = rxValues.fRicochetLimitA;
    xRecord.m_fRicochetLimitB = rxValues.fRicochetLimitB;
    xRecord.m_fRicochetStrengthReduction = rxValues.fRicochetStrengthReduction;
    xRecord.m_fRicochetDamageReduction = rxValues.fRicochetDamageReduction;
    xRecord.m_fDeflectionStrength = rxValues.fDeflectionStrength;
    return xRecord;
}

void ZT_Ballistics_SurfaceResistance::Test_Insert(unsigned int uSurfaceTypeHash,
                                                  ZT_Ballistics_SurfaceResistance const& rxRecord)
{
    ZT_Ballistics_SurfaceResistance_Local::Table& rxTable = ZT_Ballistics_SurfaceResistance_Local::ResistanceTypeTable();
    // Erasing first makes the new record replace an earlier one under the same hash. A reference
    // to that earlier record must not be used afterwards.
    rxTable.Erase(uSurfaceTypeHash);
    rxTable.Insert(uSurfaceTypeHash, rxRecord);
}
