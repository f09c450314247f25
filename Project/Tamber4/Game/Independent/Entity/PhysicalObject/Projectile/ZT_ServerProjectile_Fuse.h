#pragma once
// ZT_ServerProjectile_Fuse: when a generic projectile's fuse starts, runs out
// and triggers, by its data's trigger mode. The projectile owns one and
// carries out what Step and the starts answer (trigger, or go once the fuse
// a triggered projectile kept has run out).
//
//   mode 0 launch       the launch starts it with the launch fuse time
//   mode 1 impact       every impact (re)starts it with the trigger delay
//   mode 2 rest         starts once at rest, or 10 s after the first step
//   mode 3 apex         starts once it no longer rises (velocity Y >= 0)
//   mode 4 both         as mode 0, and every impact restarts it
//
// A start of 0 s or less is due at once. Disarmed or triggered, nothing
// starts. Threads: main thread (the entity update).
class ZT_GenericProjectileData;
class Tolva_RandomGenerator;

class ZT_ServerProjectile_Fuse
{
public:
    static constexpr float kfRestLimit = 10.0f;
    // No trigger runs its effect more often than this, whatever the data.
    static constexpr unsigned int kuMaxTriggerPasses = 16;

    enum EAction
    {
        ACTION_NONE,
        ACTION_TRIGGER, // run the trigger now
        ACTION_DESTROY  // a triggered projectile's fuse ran out: remove it
    };

    // (Re)starts the fuse with fTime; ACTION_TRIGGER when fTime <= 0.
    EAction Start(float fTime);
    EAction OnLaunch(ZT_GenericProjectileData const& rxData);
    EAction OnImpact(ZT_GenericProjectileData const& rxData);
    // One update of dt seconds: the running fuse, then the late starts of
    // modes 2 and 3 (bAtRest: the body is absent or asleep).
    EAction Step(ZT_GenericProjectileData const& rxData, float fDt, float fVelocityY, bool bAtRest);

    // How many times a trigger runs its effect. Before each pass a new draw
    // d gives the bound uMin + d mod (max(uMin, uMax) - uMin + 1) (the larger
    // taken as signed, the modulus never below 1); the passes end when their
    // count reaches the bound, or kuMaxTriggerPasses.
    static unsigned int TriggerPasses(Tolva_RandomGenerator& rxGenerator, unsigned int uMinCount, unsigned int uMaxCount);

    void SetTriggered() { m_bTriggered = true; }
    // The fuse a triggered projectile keeps (an artillery strike's): Step
    // answers ACTION_DESTROY when it runs out.
    void Keep(float fTime) { m_fTimer = fTime; }
    void SetDisarmed(bool bDisarmed) { m_bDisarmed = bDisarmed; }
    bool IsTriggered() const { return m_bTriggered; }
    bool IsDisarmed() const { return m_bDisarmed; }
    // Seconds left; negative while no fuse runs.
    float GetTimer() const { return m_fTimer; }
    float GetRestTimer() const { return m_fRestTimer; }

private:
    float m_fTimer = -1.0f;
    float m_fRestTimer = 0.0f; // 0: not started
    bool m_bTriggered = false;
    bool m_bDisarmed = false;
};
