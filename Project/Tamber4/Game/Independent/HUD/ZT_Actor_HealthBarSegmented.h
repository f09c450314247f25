#pragma once
// ZT_Actor_HealthBarSegmented: the player's health for the health gauge.
// A drop shows at once (and raises the decreased flag for that frame);
// healing climbs at 20 health units per second of game time. A dead or
// ragdolled player's bar reads full. The HUD handler owns one for the
// player's actor and updates it once a frame (also "ZT.HUD.UpdateHealthBarSegmented").
//
//   ZT_Actor_HealthBarSegmented xBar(uActorGuid);
//   every frame: xBar.Update();   // GetHealthMetric(), HasHealthDecreased()
//
// Threads: main thread.
class ZT_Actor_HealthBarSegmented
{
public:
    explicit ZT_Actor_HealthBarSegmented(unsigned int uActorGuid);
    ~ZT_Actor_HealthBarSegmented();
    ZT_Actor_HealthBarSegmented(ZT_Actor_HealthBarSegmented const&) = delete;
    ZT_Actor_HealthBarSegmented& operator=(ZT_Actor_HealthBarSegmented const&) = delete;

    void Update();
    static void AddCmdsAndVars();

    float GetDisplayedHealth() const { return m_fDisplayedHealth; }
    float GetMaximumHealth() const { return m_fMaximumHealth; }
    static float GetHealthMetric() { return s_fHealthMetric; }
    static bool HasHealthDecreased() { return s_bHealthDecreased; }
    static void Test_Reset();

private:
    unsigned int m_uActorGuid;
    float m_fCurrentHealth = 100.0f;
    float m_fMaximumHealth = 100.0f;
    float m_fDisplayedHealth = 100.0f;
    float m_fPreviousHealth = 100.0f;

    static inline float s_fHealthMetric = 1.0f;
    static inline bool s_bHealthDecreased = false;
};
