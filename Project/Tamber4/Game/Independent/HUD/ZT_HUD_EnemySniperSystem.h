#pragma once
// ZT_HUD_EnemySniperSystem: warns the player when an enemy sniper takes aim
// at them: the sniper's scope glints, a sting plays at the sniper and the
// enemy-sniper tutorial (prompt 109) is requested. The warning level of the
// frame is "ZT.HUD.Sniper.MaxAcquiringTimer" (0 none, 0.3 a sniper started
// acquiring the player, 1 a tracked sniper acquired the player or is in
// combat); "ZT.HUD.Sniper.ShineVisible" is the difficulty's glint switch.
//
// The HUD manager makes one per player and updates it every frame. What
// it asks of the actors goes through ZT_HUD_EnemySniperNeighbours.
//
// Threads: main thread only.

#include <vector>

class ZT_HUD_EnemySniperNeighbours
{
public:
    struct ActorFacts
    {
        unsigned int uGuid = 0;
        int iEnemyType = -1;
        unsigned int uItemCategory = 0; // the equipment's current item
        bool bAiming = false;           // down the sights, or a visible aiming state 1
        unsigned int uAcquiringStage = 4; // towards the local player
        bool bInCombat = false;
    };
    virtual ~ZT_HUD_EnemySniperNeighbours() = default;
    static ZT_HUD_EnemySniperNeighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_EnemySniperNeighbours* pxNeighbours);

    virtual bool IsPlayerActorPresent();
    // The client actors in table order (the table's reader count held): by
    // default each actor's enemy type, its hands' (equipment copy 0)
    // current item category and aiming (down the sights, or a visible
    // aiming state 1), its acquiring stage towards the local player and its
    // combat flag.
    virtual void GetActors(std::vector<ActorFacts>& rxActors);
    // The glint effect on the sniper's equipment: by default the plain glint
    // of his hands' current item (its percept's, at the item's glint marker;
    // nothing without the actor, a percept or the marker); true when the
    // glint was made.
    virtual bool PlayGlintEffect(unsigned int uGuid, unsigned int uEffectHash);
    // The sting through the local player's info; false without one.
    virtual bool PlaySniperAudioSting(unsigned int uGuid);
};

class ZT_HUD_EnemySniperSystem
{
public:
    static constexpr int kiEnemyTypeSniper = 1;
    static constexpr unsigned int kuCategoryRifle = 2;
    static constexpr unsigned int kuGlintEffect = 0x96F1F4FEu;
    static constexpr unsigned int kuTutorial = 109;
    static constexpr float kfLevelAcquiring = 0.3f;
    static constexpr float kfLevelAcquired = 1.0f;

    ZT_HUD_EnemySniperSystem() { m_xTracked.reserve(4); }
    void Update();
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();

    std::vector<unsigned int> const& GetTracked() const { return m_xTracked; }
    static float GetMaxAcquiringTimer() { return s_fMaxAcquiringTimer; }
    static bool IsShineVisible() { return s_bShineVisible; }
    // The warnings given since start-up (or Test_Reset), and those of them
    // given at the acquired level.
    static unsigned int GetNumWarnings() { return s_uWarnings; }
    static unsigned int GetNumAcquiredWarnings() { return s_uAcquiredWarnings; }
    // The warnings whose glint was made on the sniper's scope.
    static unsigned int GetNumGlintsShown() { return s_uGlintsShown; }
    static void Test_Reset();

private:
    void Warn(unsigned int uGuid);

    std::vector<unsigned int> m_xTracked;
    static inline float s_fMaxAcquiringTimer = 0.0f;
    static inline bool s_bShineVisible = true;
    static inline unsigned int s_uWarnings = 0;
    static inline unsigned int s_uAcquiredWarnings = 0;
    static inline unsigned int s_uGlintsShown = 0;
};
