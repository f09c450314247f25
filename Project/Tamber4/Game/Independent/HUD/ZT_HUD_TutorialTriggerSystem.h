#pragma once
// ZT_HUD_TutorialTriggerSystem: decides whether a tutorial prompt (prompt
// identifiers 65-128) may show now, and queues it on the tutorial policy or
// opens the tutorial viewer at once (instant requests in single player).
//
//   ZT_HUD_TutorialTriggerSystem::RequestTutorial(79u, false, false); // medical items, first showing
//
// Every prompt shows at most twice (a first showing and a reminder), never
// once viewed or locked, never on a difficulty its blueprint turns it off
// for; systemic requests keep 20 s of local scaled time apart. The trigger
// list (blueprint "TutorialTriggers" of type "Tutorials") says how each
// showing may be triggered: its children name a prompt ("Tutorial" + 65),
// the showing ("Tutorial.SecondShowing"), the kind ("TriggerType", 6 when
// unset), a statistic or "Stats" blueprint hash ("Tutorial.TriggerHash")
// and a minimum mission index ("Tutorial.MinMissionIndex").
//
// The HUD manager makes one per local player; the static requests find it
// through ZT_HUD_Manager and do nothing without one. What it asks of
// systems not built yet goes through ZT_HUD_TutorialNeighbours.
//
// Threads: main thread only.

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_PromptID.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <unordered_map>
#include <vector>

class Tolva_Blueprint;

// The vehicle kinds the tutorials know (a vehicle blueprint's type value).
enum ZT_VEHICLE_TYPE : int
{
    ZT_VEHICLE_TYPE_TRUCK = 0,
    ZT_VEHICLE_TYPE_PASSENGER_CAR = 1,
    ZT_VEHICLE_TYPE_KFZ_222 = 2,
    ZT_VEHICLE_TYPE_HALF_TRACK = 3,
    ZT_VEHICLE_TYPE_TANK = 4,
    ZT_VEHICLE_TYPE_BOAT = 7,
    ZT_VEHICLE_TYPE_PANTHERTURM = 9,
    ZT_VEHICLE_TYPE_AB_41 = 11,
    ZT_VEHICLE_TYPE_PILLBOX = 12,
};

// What the tutorials ask of systems that are not built yet, and of the
// local player (installable; the defaults answer from the built systems).
class ZT_HUD_TutorialNeighbours
{
public:
    virtual ~ZT_HUD_TutorialNeighbours() = default;
    static ZT_HUD_TutorialNeighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_TutorialNeighbours* pxNeighbours);

    // The local player's actor's health and maximum health; false without one.
    virtual bool GetLocalPlayerHealth(float& rfHealth, float& rfMaximum);
    // The statistic's total over all levels (0 without one).
    virtual float GetTotalStatistic(unsigned int uStat);
    // Whether the prerequisites of the "Stats" blueprint hold (false without it).
    virtual bool StatsPrerequisitesHold(unsigned int uStatsHash);
    // Opens the in-game front end's tutorial viewer (ZT_FrontEnd_InGame::RequestTutorialViewer).
    virtual void RequestTutorialViewer();
};

class ZT_HUD_TutorialTriggerSystem
{
public:
    static constexpr unsigned int kuNumTutorials = HUD_PROMPT_LAST_TUTORIAL - HUD_PROMPT_FIRST_TUTORIAL + 1;
    static constexpr float kfSystemicTimeout = 20.0f;
    static constexpr float kfNeverTriggered = -1e30f;
    static constexpr float kfLowHealthFraction = 0.8f;
    static constexpr float kfADSTimeLimit = 1800.0f;
    static constexpr float kfLinkedTraversalTimeLimit = 7200.0f;
    static constexpr float kfPollInterval = 10.0f;
    static constexpr unsigned int kuPromptRifleADS = 71;
    static constexpr unsigned int kuPromptMedicalItems = 79;
    static constexpr unsigned int kuPromptClimbingTraversal = 102;

    // The trigger list and its children's parameters.
    static constexpr unsigned int kuTutorialsType = Tolva_GetHashID("Tutorials");
    static constexpr unsigned int kuTriggerListBlueprint = Tolva_GetHashID("TutorialTriggers");
    static constexpr unsigned int kuParamTutorial = Tolva_GetHashID("Tutorial");
    static constexpr unsigned int kuParamSecondShowing = Tolva_GetHashID("Tutorial.SecondShowing");
    static constexpr unsigned int kuParamTriggerHash = Tolva_GetHashID("Tutorial.TriggerHash");
    static constexpr unsigned int kuParamTriggerType = Tolva_GetHashID("TriggerType");
    static constexpr unsigned int kuParamMinMissionIndex = Tolva_GetHashID("Tutorial.MinMissionIndex");
    static constexpr unsigned int kuStatsType = Tolva_GetHashID("Stats");

    struct TutorialTrigger
    {
        unsigned char ucTriggerType = 0;
        unsigned int uHash = 0;
        int iMinMissionIndex = -1;
    };
    struct Tutorial
    {
        TutorialTrigger axTriggers[2];
    };

    ZT_HUD_TutorialTriggerSystem() = default;

    void Initialise();
    void Update();
    void RespawnTutorialTriggerCheck();
    bool CanTriggerTutorial(unsigned int uID, bool bSecondShowing, bool bSystemic, bool bInstant) const;
    bool RespawnSpecificTriggerCheck(TutorialTrigger const& rxTrigger) const;
    void ReadBlueprintIntoData(int iID, bool bSecondShowing, Tolva_Blueprint const& rxBlueprint);
    static int GetCurrentMissionIndex();
    void TriggerTutorial(unsigned int uID, bool bRestartTimeout);
    bool IsSystemicTriggerTimeoutActive() const;

    // Requests: systemic (from game code) and from designer-placed messages.
    static void RequestTutorial(unsigned int uID, bool bSecondShowing, bool bInstant);
    static void RequestTutorialFromMessage(unsigned int uID, bool bSecondShowing, bool bInstant);
    static void RequestTutorial(ZT_VEHICLE_TYPE eType);
    static void RequestTutorial(ZT_ENEMY_TYPE eType);
    // A statistic, event or reward hash from the scoring layer.
    static void RequestTutorial_StatTracker(unsigned int uHash);
    // The prompt of a vehicle or enemy kind; HUD_PROMPT_NONE for the others.
    static unsigned int GetVehicleTutorial(int iType);
    static unsigned int GetEnemyTutorial(int iType);

    static void AddCmdsAndVars() {}

    Tutorial const* GetTutorial(unsigned int uID) const;
    // The prompt the hash triggers; HUD_PROMPT_NONE when none.
    unsigned int FindTriggerHash(unsigned int uHash) const;
    float GetLastSystemicTriggerTime() const { return m_fLastSystemicTriggerTime; }
    static float GetNextADSCheck() { return s_fNextADSCheck; }
    static float GetNextLinkedTraversalCheck() { return s_fNextLinkedTraversalCheck; }

private:
    void RequestTutorial_Internal(unsigned int uID, bool bSecondShowing, bool bInstant, bool bSystemic);
    void RequestTutorial_StatTracker_Internal(unsigned int uHash);
    bool PassesDirectRequest(TutorialTrigger const& rxTrigger) const;

    std::vector<Tutorial> m_xTutorials;
    std::unordered_map<unsigned int, unsigned int> m_xTriggerHashes;
    float m_fLastSystemicTriggerTime = kfNeverTriggered;

    static inline float s_fNextADSCheck = 0.0f;
    static inline float s_fNextLinkedTraversalCheck = 0.0f;
};
