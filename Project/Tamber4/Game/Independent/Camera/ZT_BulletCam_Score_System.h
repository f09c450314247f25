#pragma once
// ZT_BulletCam_Score_System: whether a shot of the local player is followed
// by the slow-motion bullet camera, and whether that camera is shared with
// the other players of a co-operative campaign.
//
// A shot scores in five categories (journey, entity hit, distance,
// miscellaneous, kill zone); in each the best unused score type counts.
// Every type's value drops by its shot cost when a bullet camera plays with
// it and recovers after a delay at its rate, capped at its maximum, so the
// same kind of shot grows less likely to start the camera again soon. The
// sum must be strictly above the threshold of the player's frequency option
// ("Lowest" .. "Always"; 0 never triggers).
//
//   ZT_BulletCam_Score_System::InitialiseFromBlueprint();   // with the player
//   ZT_BulletCam_Score_System::Update();                    // every frame
//   float fScore;
//   if (ZT_BulletCam_Score_System::ShouldTriggerBulletCam(axNodes, uNodes, true, 1, 0, 0, false, false, fScore))
//       ...;                          // the camera plays: FinaliseActiveShot()
//
// Everything is static and lives for the whole run.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Hash.h"

class ZT_ClientEntity_Actor;
class ZT_Player;
struct ZT_Ballistics_PathNodeExtended;
class Tolva_Vector_3;

enum eBULLET_CAM_SCORE_TYPE : unsigned int
{
    BULLET_CAM_SCORE_MATERIAL_PENETRATION = 0,
    BULLET_CAM_SCORE_MULTI_KILL = 1,
    BULLET_CAM_SCORE_RICOCHET = 2,
    BULLET_CAM_SCORE_CONTAINER_DESTRUCTION = 3,
    BULLET_CAM_SCORE_ENVIRONMENT_KILL = 4,
    BULLET_CAM_SCORE_ENVIRONMENT_MULTI_KILL = 5,
    BULLET_CAM_SCORE_EXPLOSION_KILL = 6,
    BULLET_CAM_SCORE_EXPLOSION_MULTI_KILL = 7,
    BULLET_CAM_SCORE_ATTACHMENT = 8,
    BULLET_CAM_SCORE_INFANTRY = 9,
    BULLET_CAM_SCORE_VEHICLES = 10,
    BULLET_CAM_SCORE_TRAPS = 11,
    BULLET_CAM_SCORE_MEDIUM_SHOT = 12,
    BULLET_CAM_SCORE_LONG_SHOT = 13,
    BULLET_CAM_SCORE_RUNNING = 14,
    BULLET_CAM_SCORE_EMPTY_LUNG = 15,
    BULLET_CAM_SCORE_BONE = 16,
    BULLET_CAM_SCORE_HEAD = 17,
    BULLET_CAM_SCORE_HEART = 18,
    BULLET_CAM_SCORE_LIVER = 19,
    BULLET_CAM_SCORE_LUNG = 20,
    BULLET_CAM_SCORE_INTESTINE = 21,
    BULLET_CAM_SCORE_KIDNEY = 22,
    BULLET_CAM_SCORE_TESTICLE = 23,
    BULLET_CAM_SCORE_SCOPE = 24,
    BULLET_CAM_SCORE_GRENADE = 25,
    BULLET_CAM_SCORE_EYE = 26,
    BULLET_CAM_SCORE_STOMACH = 27,
    BULLET_CAM_SCORE_COUNT = 28,
    BULLET_CAM_SCORE_NONE = 0xFFFFFFFFu,
};

// One score type's value and its recovery.
class ZT_BulletCam_TemporallyWeightedScore
{
public:
    void InitialiseFromBlueprint();
    void Update();
    // Charges the type: it drops by its cost and waits for its delay again.
    void SetShotTaken();

    unsigned int m_uBlueprintName = 0;
    float m_fMaximum = 0.0f;
    float m_fCurrent = 0.0f;
    float m_fRecoveryDelay = 0.0f;
    float m_fRecoveryRate = 0.0f;
    float m_fShotCost = 0.0f;
    float m_fLastShotTime = -1.0f;
    bool m_bUsed = false;
};

class ZT_BulletCam_Score_System
{
public:
    static constexpr unsigned int kuTriggeringType = Tolva_GetHashID("BulletCamTriggering");
    static constexpr unsigned int kuBulletCamType = Tolva_GetHashID("BulletCam");
    static constexpr unsigned int kuPlayerType = Tolva_GetHashID("Player");
    static constexpr unsigned int kuPlayerTuning = 0x4DF08274u;
    static constexpr unsigned int kuSyncTuning = 0xE375E457u;
    static constexpr float kfMinBulletCamHitDistance = 10.0f;

    static void InitialiseFromBlueprint();
    static void Update();

    // The trigger decision; fScore is written only when it is computed.
    static bool ShouldTriggerBulletCam(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount,
                                       bool bShotAllowed, unsigned int uVictims, unsigned int uContainerKills,
                                       unsigned int uBulletCamAttachments, bool bContainerDestroyed,
                                       bool bWaiveMinDistance, float& rfScore);
    static float CalculateScore(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount,
                                unsigned int uVictims, unsigned int uContainerKills,
                                unsigned int uBulletCamAttachments, bool bContainerDestroyed);
    static float GetJourneyScore(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount,
                                 unsigned int uVictims, unsigned int uContainerKills);
    static float GetEntityHitScore(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount,
                                   bool bContainerDestroyed);
    static float GetDistanceScore(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount);
    static float GetMiscScore(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount);
    static float GetKillZoneScore(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount,
                                  unsigned int uBulletCamAttachments);
    static bool ShouldSynchroniseBulletCam(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount,
                                           unsigned int uVictims, float fScore);
    // Charges every type used in the latest evaluation.
    static void FinaliseActiveShot();

    // The selection step: offers a type to the category's running best.
    static void TestScore(unsigned int uType, float& rfBest, unsigned int& ruBestType);
    static float FinaliseScore(unsigned int uType, float fBest);
    static unsigned int GetNumVictims(ZT_Ballistics_PathNodeExtended const*, unsigned int) { return 0; }

    // The threshold of a frequency option (0 also gives the base threshold).
    static float GetThreshold(unsigned int uFrequency);
    // The score type a kill zone earns; none outside the table (-1 to 18).
    static unsigned int GetKillZoneType(int iKillZone);
    // Health over maximum; a maximum of 0 or less counts as full health.
    static float GetHealthProportion(float fHealth, float fMaximum) { return fMaximum > 0.0f ? fHealth / fMaximum : 1.0f; }

    static ZT_BulletCam_TemporallyWeightedScore s_axWeightedScores[BULLET_CAM_SCORE_COUNT];
    static inline float s_fMinHealthProportion = 0.0f;
    static inline float s_fWhizzByTimeLimit = 0.0f;
    static inline float s_fEnemyMinHorizontalDistanceSquared = 0.0f;

    // Back to the start-up state (tests).
    static void Test_Reset();
};

// What the score system asks of systems that are not built yet.
// Installable: tests install a recording fake, the program runs on the
// neutral default: the bullet camera is forced as the first-generation
// camera says (never), the menus pause the game when an open page asks it
// (the menu system's), no tutorial note shows (a front-end page request is the in-game front
// end's queued one), no entity is a
// vehicle but a client vehicle (a trap is the game's client trap), no actor
// is tagged (a bullet's whizz-by is the actor's last near-miss message), no
// hostile actor is around, a physical object forces or shares the camera by
// its create stream's carried flags (a game client container by its create
// data's flags), long-shot ranks are the local player's, no
// lobby player's client data allows a shared camera and another player's
// busy state is its client actor's. The lobby itself is the settings' (ZT_Settings::Neighbours).
class ZT_BulletCam_Score_Neighbours
{
public:
    virtual ~ZT_BulletCam_Score_Neighbours() = default;

    // The first-generation camera's force switch.
    virtual bool IsBulletCamForceEnabled();
    // By default whether an open menu page asks the game to pause
    // (ZT_KillCamera_MenuAnswers.cpp).
    virtual bool IsMenuPausingGame();
    // By default the HUD tutorial notices' instant tutorial (ZT_BulletCam_Score_FrontEndAnswers.cpp).
    virtual bool IsInstantTutorialShowing();
    // By default whether the in-game front end holds queued page requests
    // (ZT_BulletCam_Score_FrontEndAnswers.cpp).
    virtual bool IsFrontEndPageRequestActive();
    // By default whether a client vehicle has the guid.
    virtual bool IsClientVehicle(unsigned int uGuid);
    // By default whether a game client trap has the guid.
    virtual bool IsClientTrap(unsigned int uGuid);
    // The actor's heart-rate handler holds its breath (none: no).
    virtual bool IsEmptyLungOn(ZT_ClientEntity_Actor const& rxActor);
    // The actor's tagged state bit (set while it is tagged for a player).
    virtual bool IsTagged(ZT_ClientEntity_Actor const& rxActor);
    // Seconds of server time since the actor's last near-miss (whizz-by)
    // message (1e30 before the first).
    virtual float GetTimeSinceWhizzBy(ZT_ClientEntity_Actor const& rxActor);
    // Positions of the client actors hostile to the player (at most uMax).
    virtual unsigned int GetHostileActorPositions(ZT_ClientEntity_Actor const&, Tolva_Vector_3*, unsigned int)
    {
        return 0;
    }
    // The bullet-camera flags of the client physical object the guid names
    // (its create stream's two carried flags, synchronise then force), else
    // of the client container (its create data's); false when it names
    // neither.
    virtual bool GetObjectBulletCamFlags(unsigned int uGuid, bool& rbForce, bool& rbSynchronise);
    // The long-shot rank (0-4) of a distance: the local player's long-shot
    // ranks (ZT_BulletCam_Score_PlayerAnswers.cpp).
    virtual unsigned int GetLongShotRank(float fDistance);
    // Every lobby player's client data allows a shared bullet camera (its
    // kill-camera option bit; false without a lobby,
    // ZT_BulletCam_Score_PlayerAnswers.cpp).
    virtual bool AllLobbyPlayersAllowSharing();
    // Another player's client actor (not the local player's) is busy or
    // took damage in the last 5 seconds of unscaled time: by default from
    // the actor's hands, interact state and flags, melee request and target,
    // the layer's melee and corpse-search sequences, its defusing byte, its
    // traversal, item use and stance (ZT_BulletCam_Score_PlayerAnswers.cpp).
    virtual bool IsAnotherPlayerBusy();

    static ZT_BulletCam_Score_Neighbours& Get();
    static void Install(ZT_BulletCam_Score_Neighbours* pxNeighbours) { s_pxInstalled = pxNeighbours; }

private:
    static inline ZT_BulletCam_Score_Neighbours* s_pxInstalled = nullptr;
};
