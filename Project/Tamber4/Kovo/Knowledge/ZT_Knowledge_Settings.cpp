/*
 * Answers queries about an AI's sight and hearing from two active blueprint pointers, one per
 * sense, each backed by a base pointer that clearing an override goes back to. SetupBlueprints
 * fills all four and normally runs first; while a pointer is null, its getters give fallback
 * values. Facing angles, their cosines and the vision cones are computed ahead and stored, so a
 * new vision pointer must be followed by SetupConeAngles. The other tuning is looked up in the
 * active blueprint during the call, and so follows an override at once. Difficulty multipliers are
 * applied on top of some of the authored values.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace ZT_Knowledge_Settings_Local
{
namespace
{
// Blueprint angles are in degrees while std::cos and std::tan take radians: 70 degrees becomes
// about 1.2217.
constexpr float kfDegreesToRadians = 0.017453292f;
// Indexed by vision type and put in front of a parameter name. Raising kuNumVisionTypes without
// adding a prefix would leave a null pointer here, which a std::string must not be built from.
char const* const kaszTypePrefixes[ZT_Knowledge_Settings::kuNumVisionTypes] = {"", "Secondary.", "Tertiary."};

// Read from the current difficulty on each call. Getters that use it follow a difficulty change
// straight away, but a result that is stored, such as a cone's range, keeps the old multiplier
// until it is rebuilt.
float Multiplier(ZT_DIFFICULTY_AI_MULTIPLIER eWhich) { return ZT_Settings::GetDifficulty().GetAIMultiplier(eWhich); }

// The fallback serves twice: it is returned when there is no blueprint, and handed to the lookup
// for a parameter the blueprint lacks.
float Float(Tolva_Blueprint const* pxBlueprint, unsigned int uHash, float fDefault)
{
    return pxBlueprint ? pxBlueprint->GetParameterAsFloat(uHash, fDefault) : fDefault;
}

// The tangent of an angle in degrees, the angle kept below a right angle
// (a cone of 90 degrees or more has no finite tangent).
float ConeTangent(float fDegrees)
{
    // Only the upper end is limited. An angle of 120 is taken as 89, whose tangent is about 57.3;
    // 60 passes unchanged and gives about 1.73.
    float const fClamped = fDegrees < ZT_Knowledge_Settings::kfMaxConeAngle ? fDegrees : ZT_Knowledge_Settings::kfMaxConeAngle;
    return std::tan(fClamped * kfDegreesToRadians);
}
} // namespace
} // namespace ZT_Knowledge_Settings_Local

// The facing arrays and the two Y values have no initialisers in the class, so they need this call
// before any getter reads them. The blueprint pointers start as null by themselves.
ZT_Knowledge_Settings::ZT_Knowledge_Settings() { ResetFacing(); }

// Gives every vision type and facing kind the default cone. The cosine is the same for all of
// them, so it is taken once: 70 degrees gives about 0.342.
void ZT_Knowledge_Settings::ResetFacing()
{
    float const fCos = std::cos(kfDefaultFacingAngle * ZT_Knowledge_Settings_Local::kfDegreesToRadians);
    for (unsigned int uType = 0; uType < kuNumVisionTypes; ++uType)
        for (unsigned int u = 0; u < 3; ++u)
        {
            m_afFacing[uType][u] = kfDefaultFacingAngle;
            m_afFacingCos[uType][u] = fCos;
        }
    m_fYFacing = kfDefaultFacingAngle;
    m_fYFacingCos = fCos;
}

// Static, so a caller can look up an owner's settings without an instance. The owner holds only a
// hash, which is then resolved among blueprints of the settings type; an owner without the
// parameter passes on hash 0.
Tolva_Blueprint const* ZT_Knowledge_Settings::GetVisionSettingsBlueprint(Tolva_Blueprint const* pxOwnerBlueprint)
{
    if (!pxOwnerBlueprint)
        return nullptr;
    return Tolva_Blueprint_System::GetBlueprintByHashID(kuSettingsType,
                                                        pxOwnerBlueprint->GetParameterAsHash(Tolva_GetHashID("AI.Vision"), 0));
}

Tolva_Blueprint const* ZT_Knowledge_Settings::GetHearingSettingsBlueprint(Tolva_Blueprint const* pxOwnerBlueprint)
{
    if (!pxOwnerBlueprint)
        return nullptr;
    return Tolva_Blueprint_System::GetBlueprintByHashID(kuSettingsType,
                                                        pxOwnerBlueprint->GetParameterAsHash(Tolva_GetHashID("AI.Hearing"), 0));
}

// Sets base and active pointers together, so an override still in force is dropped. The pointers
// must be assigned before the two calls below, since both read m_pxVision.
void ZT_Knowledge_Settings::SetupBlueprints(Tolva_Blueprint const* pxOwnerBlueprint)
{
    m_pxBaseVision = m_pxVision = GetVisionSettingsBlueprint(pxOwnerBlueprint);
    m_pxBaseHearing = m_pxHearing = GetHearingSettingsBlueprint(pxOwnerBlueprint);
    SetupConeAngles();
    UpdateVisionCones();
}

// Replaces each sense on its own: an override that names only a hearing blueprint leaves vision as
// it was. Overrides build on the active state, not on the base, so a second one without "Vision"
// keeps the vision blueprint of the first.
void ZT_Knowledge_Settings::OverrideKnowledgeSettings(unsigned int uOverrideHash)
{
    Tolva_Blueprint const* pxOverride = Tolva_Blueprint_System::GetBlueprintByHashID(kuOverrideType, uOverrideHash);
    // An unknown hash changes nothing, and an earlier override stays active.
    if (!pxOverride)
        return;
    if (Tolva_Blueprint const* pxVision = Tolva_Blueprint_System::GetBlueprintByHashID(
            kuSettingsType, pxOverride->GetParameterAsHash(Tolva_GetHashID("Vision"), 0)))
    {
        m_pxVision = pxVision;
        // The facing angles and cosines are stored copies and would still describe the previous
        // blueprint without this.
        SetupConeAngles();
    }
    // Hearing keeps no stored values, so changing the pointer is enough.
    if (Tolva_Blueprint const* pxHearing = Tolva_Blueprint_System::GetBlueprintByHashID(
            kuSettingsType, pxOverride->GetParameterAsHash(Tolva_GetHashID("Hearing"), 0)))
        m_pxHearing = pxHearing;
}

void ZT_Knowledge_Settings::ClearOverrideKnowledgeSettings()
{
    // The pointer goes back first because SetupConeAngles reads it. If the base is null, the
    // facing values return to the defaults.
    m_pxVision = m_pxBaseVision;
    SetupConeAngles();
    m_pxHearing = m_pxBaseHearing;
}

// Refills the stored facing angles and cosines from the active vision blueprint. Call it after
// every change of m_pxVision.
void ZT_Knowledge_Settings::SetupConeAngles()
{
    using namespace ZT_Knowledge_Settings_Local;
    if (!m_pxVision)
    {
        ResetFacing();
        return;
    }
    // The order fixes the second index of both arrays: the inline getters read 0 as plain, 1 as
    // combat and 2 as automatic facing.
    char const* const aszNames[3] = {"Facing.Angle", "Facing.Angle.Combat", "Facing.Angle.Automatic"};
    for (unsigned int uType = 0; uType < kuNumVisionTypes; ++uType)
        for (unsigned int u = 0; u < 3; ++u)
        {
            // Type 1 with index 1 gives "Secondary.Facing.Angle.Combat". If that parameter is
            // missing the angle is 70 degrees; it does not fall back to the angle of type 0.
            std::string const xName = std::string(kaszTypePrefixes[uType]) + aszNames[u];
            float const fAngle = m_pxVision->GetParameterAsFloat(Tolva_GetHashID(xName.c_str()), kfDefaultFacingAngle);
            m_afFacing[uType][u] = fAngle;
            // Stored so that a facing test can compare a dot product of unit vectors without a
            // cosine per query. A wider angle has a smaller cosine: 60 degrees gives 0.5, 90 gives
            // about 0.
            m_afFacingCos[uType][u] = std::cos(fAngle * kfDegreesToRadians);
        }
    // One Y angle is kept, and its getters use it for type 0 only; other types answer with their
    // plain facing angle.
    m_fYFacing = m_pxVision->GetParameterAsFloat(0x6738CE9Au, kfDefaultFacingAngle);
    m_fYFacingCos = std::cos(m_fYFacing * kfDegreesToRadians);
}

void ZT_Knowledge_Settings::UpdateVisionCones()
{
    using namespace ZT_Knowledge_Settings_Local;
    if (!m_pxVision)
        return;
    // The index is padded to two digits, so cone 3 with "Range.Score" becomes
    // "Cone.03.Range.Score". The longest name built here, with "Angle.Vertical.Down", has 27
    // characters and fits the buffer.
    auto const Name = [](unsigned int uCone, char const* szField) {
        char acName[64];
        std::snprintf(acName, sizeof acName, "Cone.%02u.%s", uCone, szField);
        return Tolva_GetHashID(acName);
    };
    unsigned int uCount = 0;
    // Cones must be numbered from 00 without gaps: with 00, 01 and 03 authored the count is 2 and
    // cone 03 is ignored. The limit of 100 keeps the index within two digits.
    while (uCount < 100 && m_pxVision->GetParameterByHashID(Name(uCount, "Range"), true))
        ++uCount;
    // Replaces the whole list, so pointers obtained earlier from GetVisionCone are no longer
    // valid.
    m_axVisionCones.assign(uCount, ZT_AI_FOV_Data{});
    float const fRangeScale = Multiplier(ZT_DIFFICULTY_AI_VISION_CONE_RANGE);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        ZT_AI_FOV_Data& rxCone = m_axVisionCones[u];
        // The multiplier becomes part of the stored range: an authored 40 at a multiplier of 1.5
        // is kept as 60. The scores below are stored as authored.
        rxCone.fRange = m_pxVision->GetParameterAsFloat(Name(u, "Range"), 0.0f) * fRangeScale;
        // The horizontal angle is the full width and is halved here, so 90 degrees gives tan 45,
        // which is 1. The up and down angles are separate and used whole.
        rxCone.fTanHalfHorizontal = ConeTangent(m_pxVision->GetParameterAsFloat(Name(u, "Angle.Horizontal"), 0.0f) * 0.5f);
        rxCone.fTanUp = ConeTangent(m_pxVision->GetParameterAsFloat(Name(u, "Angle.Vertical.Up"), 0.0f));
        rxCone.fTanDown = ConeTangent(m_pxVision->GetParameterAsFloat(Name(u, "Angle.Vertical.Down"), 0.0f));
        rxCone.fRangeScore = m_pxVision->GetParameterAsFloat(Name(u, "Range.Score"), 0.0f);
        rxCone.fRangeScoreMinimum = m_pxVision->GetParameterAsFloat(Name(u, "Range.Score.Minimum"), 0.0f);
    }
}

float ZT_Knowledge_Settings::VisionFloat(unsigned int uHash, float fDefault) const
{
    return ZT_Knowledge_Settings_Local::Float(m_pxVision, uHash, fDefault);
}

// Builds the name from prefix and parameter: type 2 with "Distance.Reacquire.Min" reads
// "Tertiary.Distance.Reacquire.Min". A type out of range must return before the prefix table is
// indexed; it gets the default, whereas the facing getters treat such a type as type 0.
float ZT_Knowledge_Settings::PerType(char const* szName, unsigned int uType, float fDefault) const
{
    if (!m_pxVision || uType >= kuNumVisionTypes)
        return fDefault;
    std::string const xName = std::string(ZT_Knowledge_Settings_Local::kaszTypePrefixes[uType]) + szName;
    return m_pxVision->GetParameterAsFloat(Tolva_GetHashID(xName.c_str()), fDefault);
}

// Works in two steps: the parameter holds the hash of a graph, and that graph is then evaluated at
// fX.
float ZT_Knowledge_Settings::Graph(Tolva_Blueprint const* pxBlueprint, unsigned int uParameter, float fX)
{
    if (!pxBlueprint)
        return 0.0f;
    unsigned int const uGraph = pxBlueprint->GetParameterAsHash(uParameter, 0);
    return Tolva_Blueprint_System::GetCorrespondingValueFromGraph<float>(kuSettingsType, uGraph, fX);
}

float ZT_Knowledge_Settings::GetAutomaticVisionAcquireRange(unsigned int uType) const
{
    return PerType("Distance.Acquire.Automatic", uType, 20.0f);
}
float ZT_Knowledge_Settings::GetMaxVisionAcquireRange(unsigned int uType) const { return PerType("Distance.Acquire", uType, 100.0f); }
// Shares its fallback of 20 with the non-alert getter, so being alert changes this range only
// where the blueprint says so. The maximum ranges do the same with 100.
float ZT_Knowledge_Settings::GetAlertAutomaticVisionAcquireRange(unsigned int uType) const
{
    return PerType("Distance.Acquire.Automatic.Alert", uType, 20.0f);
}
float ZT_Knowledge_Settings::GetAlertMaxVisionAcquireRange(unsigned int uType) const
{
    return PerType("Distance.Acquire.Alert", uType, 100.0f);
}
float ZT_Knowledge_Settings::GetReacquireMinRange(unsigned int uType) const { return PerType("Distance.Reacquire.Min", uType, 45.0f); }
float ZT_Knowledge_Settings::GetReacquireMaxRange(unsigned int uType) const { return PerType("Distance.Reacquire.Max", uType, 60.0f); }
float ZT_Knowledge_Settings::GetHeightDiffAngleThreshold() const { return VisionFloat(0xAEF1A9A5u, 12.5f); }
float ZT_Knowledge_Settings::GetMaxVisionSeeDeadBodyRange() const { return VisionFloat(0x7A4018E0u, 30.0f); }
float ZT_Knowledge_Settings::GetMaxVisionSeeDeadBodyRangeAlert() const { return VisionFloat(0x65D5FC7Cu, 150.0f); }
float ZT_Knowledge_Settings::GetVisionTimerCooldownRate() const { return VisionFloat(Tolva_GetHashID("Timer.Cooldown"), 0.5f); }
float ZT_Knowledge_Settings::GetPropagatingTimerDuration() const { return VisionFloat(Tolva_GetHashID("Timer.Propagate"), 2.0f); }
float ZT_Knowledge_Settings::GetSeeBulletEventAlertRatio() const { return VisionFloat(0x5FD4CCBBu, 0.26f); }
float ZT_Knowledge_Settings::GetSeeBulletEventTriangulation(float fX) const
{
    // Past 1 the graph is not consulted; exactly 1 still reads it. The hearing counterpart uses
    // the same parameter hash on the hearing blueprint, so the two can be tuned apart.
    return fX > 1.0f ? 0.0f : Graph(m_pxVision, 0x1F31363Au, fX);
}

float ZT_Knowledge_Settings::GetAcquiringTimerAtDistance(float fX) const
{
    return Graph(m_pxVision, Tolva_GetHashID("Timer.Acquire"), fX) *
           ZT_Knowledge_Settings_Local::Multiplier(ZT_DIFFICULTY_AI_ACQUIRING_TIME);
}
// Has its own graph but shares the acquiring multiplier with the normal and the reacquiring
// timers; rousing has a separate one.
float ZT_Knowledge_Settings::GetSurvivalAcquiringTimerAtDistance(float fX) const
{
    return Graph(m_pxVision, Tolva_GetHashID("Timer.Acquire.Survival"), fX) *
           ZT_Knowledge_Settings_Local::Multiplier(ZT_DIFFICULTY_AI_ACQUIRING_TIME);
}
float ZT_Knowledge_Settings::GetRousingTimerAtDistance(float fX) const
{
    return Graph(m_pxVision, Tolva_GetHashID("Timer.Rousing"), fX) *
           ZT_Knowledge_Settings_Local::Multiplier(ZT_DIFFICULTY_AI_ROUSING_TIME);
}
float ZT_Knowledge_Settings::GetReacquiringTimerAtDistance(float fX) const
{
    return Graph(m_pxVision, Tolva_GetHashID("Timer.Reacquire"), fX) *
           ZT_Knowledge_Settings_Local::Multiplier(ZT_DIFFICULTY_AI_ACQUIRING_TIME);
}

float ZT_Knowledge_Settings::GetMovementVisionRangeScale(unsigned int uMovementSpeed) const
{
    if (uMovementSpeed < 1 || uMovementSpeed > 3)
        return 1.0f;
    // The speed is an offset from the first enumerator, so speed 2 selects the one after it. This
    // needs the three speed multipliers to stay consecutive in the enum.
    float const fScale = ZT_Knowledge_Settings_Local::Multiplier(
        static_cast<ZT_DIFFICULTY_AI_MULTIPLIER>(ZT_DIFFICULTY_AI_VISION_RANGE_SPEED_1 + uMovementSpeed - 1));
    // A multiplier of 0 counts as not set; used as it is, it would shrink the vision range to
    // nothing.
    return fScale == 0.0f ? 1.0f : fScale;
}

// Finds the sound type in a table, reads the range parameter listed there and applies the
// difficulty multiplier its tag selects.
float ZT_Knowledge_Settings::GetRangeForSoundType(unsigned int uSoundType) const
{
    using namespace ZT_Knowledge_Settings_Local;
    // Answered before the blueprint check, so this type has a practically unlimited range even
    // without hearing settings.
    if (uSoundType == 0x10004u)
        return 1e30f;
    if (!m_pxHearing)
        return 0.0f;
    enum Scale : unsigned char
    {
        NONE,
        A,
        B,
        C
    };
    struct Entry
    {
        unsigned int uType;
        unsigned int uParameter;
        Scale eScale;
    };
    // Built once, on the first call, so the names are hashed a single time; C++ makes that
    // initialisation thread-safe. Types may share a parameter, as 0x1000D and 0x10020 do, but each
    // type should appear once because the search stops at the first match.
    static Entry const kaxEntries[] = {
        {1, Tolva_GetHashID("Range.Footstep"), A},      {2, Tolva_GetHashID("Range.Gunfire"), B},
        {4, 0xE4D617A4u, NONE},                          {0x1000B, 0xE4D617A4u, NONE},
        {0x1000F, 0xE4D617A4u, NONE},                    {0x1001B, 0xE4D617A4u, NONE},
        {0x1001F, 0xE4D617A4u, NONE},                    {0x10000, 0x715D7E9Fu, A},
        {0x10001, 0xF8B6A098u, NONE},                    {0x10021, 0xF8B6A098u, NONE},
        {0x10022, 0xF8B6A098u, NONE},                    {0x10002, Tolva_GetHashID("Range.Gunfire.Sniper"), C},
        {0x10003, 0x1B1BE8D5u, NONE},                    {0x10005, 0x9EDCC99Du, NONE},
        {0x10006, Tolva_GetHashID("Range.Scream"), NONE}, {0x10007, 0x6D40F5D9u, NONE},
        {0x10008, 0x00141A73u, NONE},                    {0x1000A, 0x13F848CFu, NONE},
        {0x1000C, 0x79C35730u, NONE},                    {0x1000D, 0x07A68D12u, NONE},
        {0x10020, 0x07A68D12u, NONE},                    {0x1000E, 0x91B11683u, NONE},
        {0x10010, 0xB461FC66u, NONE},                    {0x10011, 0xA61DC223u, NONE},
        {0x10012, 0xC4BD922Du, NONE},                    {0x10013, 0x0EA2D260u, NONE},
        {0x10014, 0xB7E5A10Cu, A},                       {0x10015, 0x45BCBBE9u, A},
        {0x10016, 0xBA280B38u, A},                       {0x10018, 0xD321FD09u, NONE},
        {0x10019, 0x197C9F53u, NONE},                    {0x1001D, 0x81977AB5u, NONE},
        {0x1001E, 0xBC0E46F5u, NONE},
    };
    for (Entry const& rxEntry : kaxEntries)
        if (rxEntry.uType == uSoundType)
        {
            // A missing parameter gives range 0. A gunfire range of 80 with a multiplier of 0.5
            // returns 40.
            float const fRange = m_pxHearing->GetParameterAsFloat(rxEntry.uParameter, 0.0f);
            switch (rxEntry.eScale)
            {
            case A:
                return fRange * Multiplier(ZT_DIFFICULTY_AI_HEARING_FOOTSTEPS);
            case B:
                return fRange * Multiplier(ZT_DIFFICULTY_AI_HEARING_GUNFIRE);
            case C:
                return fRange * Multiplier(ZT_DIFFICULTY_AI_HEARING_SNIPER_GUNFIRE);
            default:
                return fRange;
            }
        }
    // A type not in the table has no range.
    return 0.0f;
}

float ZT_Knowledge_Settings::GetHearBulletEventAlertRatio() const
{
    return ZT_Knowledge_Settings_Local::Float(m_pxHearing, 0xA11E2745u, 0.26f);
}
float ZT_Knowledge_Settings::GetHearBulletEventTriangulation(float fX) const
{
    return fX > 1.0f ? 0.0f : Graph(m_pxHearing, 0x1F31363Au, fX);
}
float ZT_Knowledge_Settings::GetDamageTakenRange() const
{
    return ZT_Knowledge_Settings_Local::Float(m_pxHearing, Tolva_GetHashID("TriangulationDistanceDamageTaken"), 0.1f);
}
float ZT_Knowledge_Settings::GetDamageTakenAlertRatio() const { return ZT_Knowledge_Settings_Local::Float(m_pxHearing, 0xE2768C9Bu, 0.5f); }
float ZT_Knowledge_Settings::GetDamageTakenTriangulation(float fX) const
{
    return fX > 1.0f ? 0.0f : Graph(m_pxHearing, 0xA1D2F61Au, fX);
}
float ZT_Knowledge_Settings::GetNPCHitPropagationTime() const
{
    return ZT_Knowledge_Settings_Local::Float(m_pxHearing, Tolva_GetHashID("NPCHitPropagationTime"), 1.25f);
}
float ZT_Knowledge_Settings::GetDeadEnemyAlertRatio() const { return ZT_Knowledge_Settings_Local::Float(m_pxHearing, 0x0B59FC47u, 0.26f); }
float ZT_Knowledge_Settings::GetWhizzByAlertRatio() const { return ZT_Knowledge_Settings_Local::Float(m_pxHearing, 0xFD5AD2B2u, 0.1f); }
// Sound type 0x10011 reads the same parameter in GetRangeForSoundType, so changing it affects
// both. When it is missing the results differ: 0.65 here, 0 there.
float ZT_Knowledge_Settings::GetWhizzByChestRange() const { return ZT_Knowledge_Settings_Local::Float(m_pxHearing, 0xA61DC223u, 0.65f); }
float ZT_Knowledge_Settings::GetWhizzByHeadRange() const { return ZT_Knowledge_Settings_Local::Float(m_pxHearing, 0x055E067Eu, 0.3f); }
float ZT_Knowledge_Settings::GetPerShotTriangulation(unsigned int uItemCategory, float fX) const
{
    if (!m_pxHearing)
        return 0.0f;
    if (uItemCategory == 2)
        return Graph(m_pxHearing, 0x1385C7AAu, fX);
    if (uItemCategory == 3)
        return Graph(m_pxHearing, 0xE96096AFu, fX);
    // Other categories need no tuning and fall off in a straight line: 0.25 gives 0.75.
    return 1.0f - fX;
}

// Categories 2 and 3 follow a graph over fX, the listed others use one flat ratio and ignore fX.
// An unlisted category gives 0 with a hearing blueprint but 0.35 without one, because the null
// check comes first.
float ZT_Knowledge_Settings::GetPerShotAlertRatio(unsigned int uItemCategory, float fX) const
{
    using namespace ZT_Knowledge_Settings_Local;
    if (!m_pxHearing)
        return 0.35f;
    switch (uItemCategory)
    {
    case 2: return Graph(m_pxHearing, 0xBCBBFA7Cu, fX);
    case 3: return Graph(m_pxHearing, 0x09C95601u, fX);
    case 4: return Float(m_pxHearing, 0xEE8F5CEBu, 0.35f);
    case 5: return Float(m_pxHearing, 0x80219F12u, 0.35f);
    case 6: return Float(m_pxHearing, 0xC33D3BF1u, 0.35f);
    case 7:
    case 8: return Float(m_pxHearing, 0x0D7C7B76u, 0.35f);
    case 9: return Float(m_pxHearing, 0xF2463248u, 0.35f);
    default: return 0.0f;
    }
}
float ZT_Knowledge_Settings::GetLoudMeleeAlertRatio() const { return ZT_Knowledge_Settings_Local::Float(m_pxHearing, 0xE9E4796Eu, 0.125f); }
// Takes no distance, unlike the graph-based triangulation getters: one flat value, 0 unless
// authored.
float ZT_Knowledge_Settings::GetLoudMeleeTriangulation() const
{
    return ZT_Knowledge_Settings_Local::Float(m_pxHearing, Tolva_GetHashID("TriangulationLoudMelee"), 0.0f);
}
float ZT_Knowledge_Settings::GetPlayerExplosionAlertRatio() const
{
    return ZT_Knowledge_Settings_Local::Float(m_pxHearing, 0x883A2321u, 0.26f);
}
float ZT_Knowledge_Settings::GetBulletEventRange() const { return ZT_Knowledge_Settings_Local::Float(m_pxHearing, 0xD70CDFD4u, 0.1f); }
// Reads a different parameter from the "Range.Scream" used by GetRangeForSoundType, so the two
// distances are tuned separately.
float ZT_Knowledge_Settings::GetScreamRange() const
{
    return ZT_Knowledge_Settings_Local::Float(m_pxHearing, Tolva_GetHashID("TriangulationDistanceScream"), 0.1f);
}
float ZT_Knowledge_Settings::GetScreamAlertRatio() const { return ZT_Knowledge_Settings_Local::Float(m_pxHearing, 0xA63F702Cu, 0.25f); }
float ZT_Knowledge_Settings::GetScreamTriangulation(float fX) const
{
    return fX > 1.0f ? 0.0f : Graph(m_pxHearing, 0x5E98D34Du, fX);
}

// This and the event getters below read the active vision blueprint, so a vision override changes
// them too. Each distance and angle has its own parameter and falls back on its own.
float ZT_Knowledge_Settings::GetMinorVisionEventEnemyHitDistance() const { return VisionFloat(0x702B74A7u, 10.0f); }
float ZT_Knowledge_Settings::GetMinorVisionEventEnemyHitAngle() const { return VisionFloat(0xB4AE9D61u, 25.0f); }
float ZT_Knowledge_Settings::GetMinorVisionEventEnemyBulletImpactDistance() const { return VisionFloat(0x5E21C9FBu, 20.0f); }
float ZT_Knowledge_Settings::GetMinorVisionEventEnemyBulletImpactAngle() const { return VisionFloat(0x00F4688Du, 20.0f); }
float ZT_Knowledge_Settings::GetMinorVisionEventEnemyExplosionDistance() const { return VisionFloat(0xFF0FEA6Au, 70.0f); }
float ZT_Knowledge_Settings::GetMinorVisionEventEnemyExplosionAngle() const { return VisionFloat(0x7374B67Eu, 40.0f); }
float ZT_Knowledge_Settings::GetMinorVisionEventEnemyExplosionLargeDistance() const { return VisionFloat(0xBB065D61u, 120.0f); }
float ZT_Knowledge_Settings::GetMinorVisionEventEnemyExplosionLargeAngle() const { return VisionFloat(0x93E8FEE7u, 60.0f); }
float ZT_Knowledge_Settings::GetMinorVisionEventGrenadeDistance() const { return VisionFloat(0x71493F51u, 70.0f); }
float ZT_Knowledge_Settings::GetMinorVisionEventGrenadeAngle() const { return VisionFloat(0xA4B2E2F7u, 60.0f); }
// The fallbacks equal those of the grenade, 70 and 60, but the parameters are separate.
float ZT_Knowledge_Settings::GetMinorVisionEventTNTDistance() const { return VisionFloat(0x6682F2E5u, 70.0f); }
float ZT_Knowledge_Settings::GetMinorVisionEventTNTAngle() const { return VisionFloat(0x2C5BF7E3u, 60.0f); }
