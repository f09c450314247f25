#pragma once
// ZT_HUD_Manager: the player-wide HUD, one per player object (which makes,
// initialises, updates, renders, resets and shuts it down). It owns the
// awareness, enemy-sniper, scope-aid, AI-state-text (not in adversarial
// multiplayer) and tutorial-trigger systems, and drives the fourteen
// notification policies, always in this order: Alert, Warning,
// ObjectiveUpdate, MajorObjectiveComplete, CentralMessage, InfoPrompt,
// ActionPrompt, Tutorial, AMP, ShotScore, Rivalry, Collectible, Reward,
// PlayerFeed.
//
// Reset is Shutdown then Initialise: every level restart empties every
// queue. While the bullet camera runs or a cutscene holds the camera the
// systems still update but no queue advances.
//
// Threads: main thread only.

class ZT_HUD_AwarenessSystem;
class ZT_HUD_EnemySniperSystem;
class ZT_HUD_ScopeAid;
class ZT_HUD_AI_State;
class ZT_HUD_TutorialTriggerSystem;

class ZT_HUD_Manager
{
public:
    ZT_HUD_Manager() = default;
    // The owner calls Shutdown first.
    ~ZT_HUD_Manager() = default;
    ZT_HUD_Manager(ZT_HUD_Manager const&) = delete;
    ZT_HUD_Manager& operator=(ZT_HUD_Manager const&) = delete;

    void Initialise();
    void PostCreateInitialise() {}
    void Shutdown();
    void Reset();
    void Update();
    void Render();

    ZT_HUD_AwarenessSystem* GetOwnAwarenessSystem() const { return m_pxAwarenessSystem; }
    ZT_HUD_AI_State* GetOwnAIHUDState() const { return m_pxAIHUDState; }

    // The current player's manager and its systems; null without a player.
    static ZT_HUD_Manager* GetHUDManager();
    static ZT_HUD_AwarenessSystem* GetAwarenessSystem();
    static ZT_HUD_EnemySniperSystem* GetEnemySniperSystem();
    static ZT_HUD_ScopeAid* GetScopeAid();
    static ZT_HUD_AI_State* GetAIHUDState();
    static ZT_HUD_TutorialTriggerSystem* GetTutorialTriggerSystem();

    // The console names of the notification policies and the systems.
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();

private:
    ZT_HUD_AwarenessSystem* m_pxAwarenessSystem = nullptr;
    ZT_HUD_EnemySniperSystem* m_pxEnemySniperSystem = nullptr;
    ZT_HUD_ScopeAid* m_pxScopeAid = nullptr;
    ZT_HUD_AI_State* m_pxAIHUDState = nullptr;
    ZT_HUD_TutorialTriggerSystem* m_pxTutorialTriggerSystem = nullptr;
};
