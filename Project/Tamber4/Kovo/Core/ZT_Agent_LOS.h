#pragma once
// ZT_Agent_LOS: the time-sliced job that tells whether an AI (the owner) can
// see one target, and where it should shoot at it. One ray a run: it cycles
// through seven tests (eyes to eyes, eyes to chest, the firing line, the
// second weapon line, viewpoints 1 and 2, the aim point), each kept in its
// own result with the frame it was made in, against the frame's proxy
// records (ZT_Collection_ProxyEntityTable).
//
//   auto* pxLOS = new ZT_Agent_LOS(0x8001);
//   pxLOS->SetGuids(uOwner, uTarget);
//   Kovo_Project_System::AddAgent(pxLOS);       // runs a window at a time
//   ... after the frame's wait: pxLOS->HasLOSPassed(0) ...
//
// The aim jitter of test 6 comes from the job's own generator, seeded by the
// two guids, so a run is the same on any number of workers.
//
// Threads: Execute on a worker; the getters on the main thread after the
// frame's wait (or in the next threaded pass).
#include "Project/Tamber4/Kovo/Core/ZT_Agent.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_ProxyEntityData;

class ZT_Agent_LOS final : public ZT_Agent
{
public:
    enum : unsigned int
    {
        kuTestEyesToEyes,
        kuTestEyesToChest,
        kuTestFiringLine,
        kuTestSecondWeapon,
        kuTestViewpoint1,
        kuTestViewpoint2,
        kuTestAimPoint,
        kuNumTests
    };
    static constexpr unsigned short kusActorClass = 0x8001;
    static constexpr float kfMaxRayLength = 250.0f;
    static constexpr float kfNotSeen = 1e30f;

    struct Result
    {
        bool bVisible = false;
        unsigned int uFrame = 0;
        float fDistance = kfNotSeen;
    };

    explicit ZT_Agent_LOS(unsigned short usOwnerClass);
    // Also seeds the aim generator from the two guids.
    void SetGuids(unsigned int uOwnerGuid, unsigned int uTargetGuid);

    void Execute() override;
    // Requests made on workers are applied in (owner, target) order.
    unsigned long long GetOrderKey() const override
    {
        return (static_cast<unsigned long long>(m_uOwnerGuid) << 32) | m_uTargetGuid;
    }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    unsigned int GetTargetGuid() const { return m_uTargetGuid; }

    static bool IsLOSTestValid(unsigned int uTest, ZT_ProxyEntityData const* pxOwner, unsigned short usOwnerClass);
    bool CanSkipCombatLOSTests() const;
    bool TestAIVisionRestrictionVolumes() const;
    bool GetShootingTargetPosition(Tolva_Vector_3& rxPosition) const;
    bool HasLOSPassed(unsigned int uVisionType) const;
    float GetVisionDistanceToTarget(unsigned int uVisionType) const;

    unsigned int GetCurrentTest() const { return m_uCurrentTest; }
    Result const& GetResult(unsigned int uTest) const { return m_axResults[uTest < kuTestAimPoint ? uTest : 0]; }
    bool IsShootingTargetValid() const { return m_bShootingTargetValid; }
    float GetFacingCosine() const { return m_fFacingCosine; }
    float GetVisionScale() const { return m_fVisionScale; }
    bool IsVisionRestricted() const { return m_bVisionRestricted; }
    bool IsTargetAimingVisibly() const { return m_bTargetAimingVisibly; }
    float GetAimSpread() const { return m_fAimSpread; }
    // The rays cast since construction (tests and the bench).
    unsigned int GetRaysCast() const { return m_uRaysCast; }

private:
    // Builds the ray of a test; false when the test casts nothing this run.
    bool BuildRay(unsigned int uTest, ZT_ProxyEntityData const& rxOwner, ZT_ProxyEntityData const& rxTarget,
                  Tolva_Vector_3& rxStart, Tolva_Vector_3& rxEnd);

    unsigned int m_uCurrentTest = 0;
    Tolva_LOS_OutputData m_xLastRay;
    unsigned int m_uOwnerGuid = 999;
    unsigned int m_uTargetGuid = 999;
    Result m_axResults[kuTestAimPoint];   // tests 0 to 5
    bool m_bShootingTargetValid = false;
    Tolva_Vector_3 m_xShootingTarget;
    float m_fAimLateral = 0.0f;
    float m_fAimHeight = 0.0f;
    float m_fAimSpread = 0.0f;
    Tolva_Vector_3 m_xAimSample;
    float m_fFacingCosine = 0.0f;
    float m_fVisionScale = 1.0f;
    bool m_bTargetAimingVisibly = true;
    bool m_bVisionRestricted = false;
    unsigned short m_usOwnerClass;
    unsigned int m_uRaysCast = 0;
    Tolva_RandomGenerator m_xRandom;
};
