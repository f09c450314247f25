#pragma once
// ZT_Actor_DamageIndicationSystem: from which direction the local player is
// being hurt. Up to five direction indicators, one per attacker: a hit adds
// its damage over the damage scale (a hit of at least the scale also starts
// the mega animation), intensity decays over game time, and each indicator's
// angle follows its attacker as the player turns. Hit while aiming through
// an optic, a full-screen effect fades in and out. The HUD handler owns one;
// hits come through its RegisterHit, and a HUD page drives Update and Render
// through "ZT.HUD.DamageIndication." commands.
//
//   xSystem.RegisterHit(uAttacker, uVictim, fDamage);
//   every frame: xSystem.Update(uVictim); xSystem.Render();
//
// Tuning: the "HUD" blueprint "DamageIndicator". Threads: main thread.
class ZT_Actor_DamageIndicationSystem
{
public:
    static constexpr unsigned int kuNumIndicators = 5;
    static constexpr unsigned int kuNoGuid = 999;

    struct Indicator
    {
        unsigned int uAttackerGuid = kuNoGuid;
        float fDamage = 0.0f;
        float fMegaTimeline = 0.0f;
        float fAngle = 0.0f; // fraction of a full turn
        bool bMega = false;
    };

    ZT_Actor_DamageIndicationSystem();
    ~ZT_Actor_DamageIndicationSystem();
    ZT_Actor_DamageIndicationSystem(ZT_Actor_DamageIndicationSystem const&) = delete;
    ZT_Actor_DamageIndicationSystem& operator=(ZT_Actor_DamageIndicationSystem const&) = delete;

    static void AddCmdsAndVars();

    void RegisterHit(unsigned int uAttackerGuid, unsigned int uVictimGuid, float fDamage);
    void Update(unsigned int uVictimGuid);
    void Render();
    void UpdateAimingFSFX();
    void BeginAimingFSFX();
    void EndAimingDamageFSFX();

    // The attacker's direction from the victim's camera as a fraction of a
    // full turn, 0 (ahead) to below 1.
    float CalculateHitAngle(unsigned int uAttackerGuid, unsigned int uVictimGuid) const;
    float ScaleDamage(float fDamage) const;
    // The slot a new attacker's hit of scaled damage fValue takes, or -1.
    int FindValidIndicatorSlot(float fValue) const;

    Indicator const& GetIndicator(unsigned int uIndex) const { return m_axIndicators[uIndex < kuNumIndicators ? uIndex : 0]; }
    float GetDamageScale() const { return m_fDamageScale; }
    float GetDecayRate() const { return m_fDecayRate; }
    unsigned int GetAimingFSFXState() const { return m_eAimingFSFXState; }
    float GetAimingFSFXTimer() const { return m_fAimingFSFXTimer; }

    static float GetDamageTimeline() { return s_fDamageTimeline; }
    static float GetMegaDamageTimeline() { return s_fMegaDamageTimeline; }
    static float GetRotateTimeline() { return s_fRotateTimeline; }
    static float GetRotateTimelineOffset() { return s_fRotateTimelineOffset; }
    static void Test_Reset();

private:
    float m_fDamageScale = 50.0f;
    float m_fDecayRate = 0.2f;
    unsigned int m_uAimingFSFX = 0;
    float m_fAimingFSFXFadeInTime = 0.1f;
    float m_fAimingFSFXFadeOutTime = 0.5f;
    float m_fAimingFSFXTimer = 0.0f;
    unsigned int m_eAimingFSFXState = 0; // 0 off, 1 fading in, 2 fading out
    Indicator m_axIndicators[kuNumIndicators];

    static inline float s_fDamageTimeline = 0.0f;
    static inline float s_fMegaDamageTimeline = 0.0f;
    static inline float s_fRotateTimeline = 0.0f;
    static inline float s_fRotateTimelineOffset = 0.0f;
};
