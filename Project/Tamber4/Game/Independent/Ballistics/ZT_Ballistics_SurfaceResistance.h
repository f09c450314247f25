#pragma once
// ZT_Ballistics_SurfaceResistance: how a kind of surface slows, stops,
// deflects and turns back a bullet. One record per surface type is built
// from the `surfacetype` blueprints at start-up into a static table keyed by
// the surface type's name hash; a lookup that misses answers the default
// record, which never ricochets, never deflects and costs nothing.
//
//   ZT_Ballistics_SurfaceResistance::InitialiseStatic();   // shared archive loaded
//   ZT_Ballistics_SurfaceResistance const& rxWood =
//       ZT_Ballistics_SurfaceResistance::GetResistance(Tolva_GetHashID("wood"));
//   float const fCost = rxWood.GetMaterialStrength() + rxWood.GetStrengthPerMetre() * fThickness;
//
// Ricochet limits: in power mode A is the power at or above which a bullet
// never ricochets and B the power at or below which it always does (B is
// lowered to A when greater); in angle mode A and B are the angles from the
// normal in radians at or below which it never and at or above which it
// always ricochets (A is lowered to B when greater).
//
// Threads: the table is written by InitialiseStatic / ShutdownStatic on the
// start-up and shut-down paths only and read from the main thread.

class ZT_Ballistics_SurfaceResistance
{
public:
    static constexpr unsigned int kuBlueprintType = 0xAC705D67u; // "surfacetype"
    static constexpr unsigned int kuBaseBlueprint = 0x002E06D1u; // "base"
    static constexpr unsigned int kuParamResistanceType = 0xEBE8AF33u; // "SurfaceResistance_Type"
    static constexpr unsigned int kuTableBuckets = 16;
    static constexpr float kfDefaultAngleA = 1.5707964f; // 90 degrees
    static constexpr float kfDefaultAngleB = 1.7453293f; // 100 degrees

    // The default record.
    ZT_Ballistics_SurfaceResistance() = default;
    // The record the `surfacetype` blueprint of that name hash describes;
    // every field 0 (the angle limits too) when there is no such blueprint.
    explicit ZT_Ballistics_SurfaceResistance(unsigned int uResistanceId);

    // Builds the table: each `surfacetype` child of `base` files the record
    // its SurfaceResistance_Type names under its own name hash. Empties the
    // table first, so a second call rebuilds it.
    static void InitialiseStatic();
    static void ShutdownStatic();
    // The record filed under the hash, else the default record; never null.
    static ZT_Ballistics_SurfaceResistance const& GetResistance(unsigned int uSurfaceTypeHash);
    // The record filed under the hash, or null (the shot model tells known
    // surfaces from unknown ones).
    static ZT_Ballistics_SurfaceResistance const* FindResistance(unsigned int uSurfaceTypeHash);
    static ZT_Ballistics_SurfaceResistance const& GetDefaultResistance();
    static unsigned int GetTableCount();

    // This record becomes the mix of a and b: resistance id 0, the four
    // strengths and reductions the means of a's and b's, the rest a's.
    void Combine(ZT_Ballistics_SurfaceResistance const& rxA, ZT_Ballistics_SurfaceResistance const& rxB);

    unsigned int GetResistanceId() const { return m_uResistanceId; }
    float GetMaterialStrength() const { return m_fMaterialStrength; }
    float GetStrengthPerMetre() const { return m_fStrengthPerMetre; }
    float GetDamageReduction() const { return m_fDamageReduction; }
    float GetDamageReductionPerMetre() const { return m_fDamageReductionPerMetre; }
    bool IsPowerBasedRicochet() const { return m_bPowerBasedRicochet; }
    float GetRicochetLimitA() const { return m_fRicochetLimitA; }
    float GetRicochetLimitB() const { return m_fRicochetLimitB; }
    float GetRicochetStrengthReduction() const { return m_fRicochetStrengthReduction; }
    float GetRicochetDamageReduction() const { return m_fRicochetDamageReduction; }
    float GetDeflectionStrength() const { return m_fDeflectionStrength; }

    // Test support: a record with the given values (no blueprint).
    struct Values
    {
        float fMaterialStrength = 0.0f;
        float fStrengthPerMetre = 0.0f;
        float fDamageReduction = 0.0f;
        float fDamageReductionPerMetre = 0.0f;
        bool bPowerBasedRicochet = false;
        float fRicochetLimitA = kfDefaultAngleA;
        float fRicochetLimitB = kfDefaultAngleB;
        float fRicochetStrengthReduction = 0.0f;
        float fRicochetDamageReduction = 0.0f;
        float fDeflectionStrength = 0.0f;
    };
    static ZT_Ballistics_SurfaceResistance Test_Make(Values const& rxValues);
    static void Test_Insert(unsigned int uSurfaceTypeHash, ZT_Ballistics_SurfaceResistance const& rxRecord);

private:
    unsigned int m_uResistanceId = 0;
    float m_fMaterialStrength = 0.0f;
    float m_fStrengthPerMetre = 0.0f;
    float m_fDamageReduction = 0.0f;
    float m_fDamageReductionPerMetre = 0.0f;
    bool m_bPowerBasedRicochet = false;
    float m_fRicochetLimitA = kfDefaultAngleA;
    float m_fRicochetLimitB = kfDefaultAngleB;
    float m_fRicochetStrengthReduction = 0.0f;
    float m_fRicochetDamageReduction = 0.0f;
    float m_fDeflectionStrength = 0.0f;
};
