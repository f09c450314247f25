#pragma once
// ZT_HUD_Awareness_Neighbours: what the awareness system and its indicators
// ask of the world: the targets (client actors, vehicles, traps, containers)
// as the indicators read them, the local player, the difficulty's HUD
// switches, the game mode, time, the camera, line tests, sounds, the alert
// notifications and the page's widgets. Installable; the default answers
// from the game's own entities (ZT_HUD_Awareness_WorldAnswers.cpp: the
// client lists, the local player's actor, the difficulty, the game mode,
// the current camera and the engine's line test), its sounds play through
// the sound events, and the page's widgets answer that nothing is drawn.
// Tests and the bench install fakes.
//
//   ZT_HUD_Awareness_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_HUD_Awareness_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    // An acquiring stage past the three aware ones: no contact.
    static constexpr unsigned int kuNoStage = 4;

    virtual ~ZT_HUD_Awareness_Neighbours() = default;
    static ZT_HUD_Awareness_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_Awareness_Neighbours* pxNeighbours);

    enum class Kind : unsigned char
    {
        Actor,
        Vehicle,
        Trap,
        Other
    };
    // A client physical object as the awareness system reads it.
    struct Target
    {
        Kind eKind = Kind::Other;
        unsigned int uEnemyType = 0;
        bool bActive = true;
        bool bTagged = false;
        unsigned int uTagger = kuNoGuid;
        bool bTaggedByMyTeam = false;
        unsigned int uAllegiance = 0;
        unsigned int uObjectiveMarker = kuNoGuid;
        float fHealth = 100.0f;
        Tolva_Vector_3 xPosition;          // the current position
        Tolva_Vector_3 xIndicatorPosition; // tag marker, else tag marker position, else the physics box's foot
        // Awareness of the player: the acquiring query for the local player.
        float fAcquiringTimer = 1.0f;
        unsigned int uAcquiringStage = kuNoStage;
        bool bInCombat = false;
        bool bCanSeePlayer = false;
        bool bTargetingPlayer = false;     // its current target is the player's actor
        bool bAttacking = false;           // actor: attacking flag; vehicle: attack flag
        bool bFiring = false;              // its equipment is firing
        bool bRoused = false;              // vehicles
        // Actors.
        bool bAIActor = false;
        bool bAlert = false;
        bool bRousing = false;
        bool bSignal = false;
        bool bReactionsSuspended = false;  // the status bit that also suspends IK and flinches
        bool bIncapacitated = false;
        bool bInVehicle = false;           // passenger type other than 63
        bool bNoIndicator = false;
        bool bVIP = false;
        bool bScientist = false;
        unsigned int uInvestigationState = 0;
        bool bValidatingLKP = false;
        // Vehicles.
        bool bCrewed = false;
        bool bDestroyed = false;
        unsigned int uVehicleType = 0;
        // Traps.
        bool bFriendlyTrap = false;
        unsigned int uTeam = 0;
        bool bMarkedDestroyed = false;
        float fRenderBottom = 0.0f;
    };
    // The client physical object of the guid; null without one. The answer
    // stays valid until the next call.
    virtual Target const* FindTarget(unsigned int uGuid);
    // The targets of many guids in one walk: rppxTargets[u] answers
    // puGuids[u] as FindTarget would (null without one). The answers stay
    // valid until the next FindTargets; FindTarget leaves them alone.
    virtual void FindTargets(unsigned int const* puGuids, unsigned int uCount, Target const** ppxTargets);

    struct Container
    {
        bool bTagged = false;
        bool bMarkedDestroyed = false;
        unsigned int uTagger = kuNoGuid;
        bool bTaggedByMyTeam = false;
        unsigned int uKind = 0;
        unsigned int uObjectiveMarker = kuNoGuid;
        Tolva_Vector_3 xPosition;
        bool bHasTagMarker = false;
        Tolva_Vector_3 xTagMarker;
        float fUpperHeight = 0.0f;
        float fLowerHeight = 0.0f;
    };
    virtual bool GetContainer(unsigned int uGuid, Container& rxContainer);

    // The lists the system walks, in their own order.
    virtual unsigned int GetActors(unsigned int const*& rpuGuids);
    virtual unsigned int GetVehicles(unsigned int const*& rpuGuids);
    virtual unsigned int GetTaggedContainers(unsigned int const*& rpuGuids);
    virtual unsigned int GetTraps(unsigned int const*& rpuGuids);

    struct Player
    {
        unsigned int uPlayerGuid = kuNoGuid;      // the local player
        bool bHasActor = false;
        unsigned int uActorGuid = kuNoGuid;
        unsigned int uAllegiance = 0;
        Tolva_Vector_3 xActorPosition;
        bool bHasHUDHandler = false;
        bool bAimingThroughScope = false;
        bool bAimingThroughBins = false;
    };
    virtual void GetPlayer(Player& rxPlayer);

    // A bool of the current difficulty's HUD options.
    virtual bool GetDifficultySwitch(unsigned int uNameHash, bool bDefault);
    virtual bool IsTeamBasedMode();
    virtual bool IsCoop();
    virtual bool IsAdversarialMP();
    virtual bool IsTargetFocusComplete(unsigned int uGuid);
    virtual bool IsDestroyingAllEntities();

    virtual float GetGameTimeStep();
    virtual float GetFrameTime();
    virtual float GetServerAbsoluteTime();
    virtual float GetLocalScaledTime();

    // The projected height (screen units) of the 2 m above the point; false
    // outside the current camera's frustum.
    virtual bool ProjectHeight(Tolva_Vector_3 const& rxPosition, float& rfHeight);
    // The projected heights of many points against the one camera, as
    // ProjectHeight: pfHeights[u] is -1 for a point outside the frustum.
    virtual void ProjectHeights(Tolva_Vector_3 const* pxPositions, unsigned int uCount, float* pfHeights);
    virtual Tolva_Vector_3 GetCameraPosition();
    virtual Tolva_Vector_3 GetCameraForward();
    // A line test against everything, ignoring one entity: whether the static
    // environment stopped it, and the nearest entity it hit (999 none).
    virtual void TestLOS(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection, float fLength,
                         unsigned int uIgnoreGuid, bool& rbEnvironment, unsigned int& ruEntity);

    // At the position, for no owner.
    virtual void PlaySound(unsigned int uSoundHash, Tolva_Vector_3 const& rxPosition);
    virtual void RequestTutorial(unsigned int uPrompt);

    // The HUD handler's AI flags and the audio's investigation reports.
    struct AIFlags
    {
        bool bAlert = false;
        bool bAttacking = false;
        bool bInvestigating = false;
        bool bHiding = false;
        bool bPassive = false;
        bool bRelocationRequired = false;
        bool bInvestigatingDeadBody = false;
        bool bInvestigatingSound = false;
    };
    virtual void GetAIFlags(AIFlags& rxFlags);
    // Creates, fills and queues an Alert notification of the blueprint;
    // false when none was created.
    virtual bool PostAlertNotification(unsigned int uBlueprintHash);
    virtual void SetAIAlertState(unsigned int uState);

    // Drawing. Nothing draws while the bullet camera, a cutscene, the pause
    // menu, the map page or the cutaway camera holds the screen.
    virtual bool IsScreenTaken();
    virtual bool HasGroup(unsigned int uStoredWidget);
    virtual bool ClampToScreen(Tolva_Vector_3 const& rxWorld, ZT_Maths::ScreenClamp& rxClamp);
    virtual bool IsMarkerShowing(unsigned int uMarkerGuid);
    // The local player's info's last known position of the player.
    virtual bool GetLastKnownPosition(Tolva_Vector_3& rxPosition);
    // The localised distance format; null without one.
    virtual wchar_t const* GetDistanceFormat();
    // False when widget 103 is not a text element.
    virtual bool SetDistanceText(wchar_t const* wszText);
    virtual void DrawSharedGroup(float fX, float fY);
    virtual void DrawGroup(unsigned int uStoredWidget);

private:
    // The default answers' storage: the target last found, the targets of
    // the last batch and the lists last asked for (kept to spare an allocation per update).
    Target m_xFound;
    std::vector<Target> m_xFoundMany;
    std::vector<unsigned int> m_xActors;
    std::vector<unsigned int> m_xVehicles;
    std::vector<unsigned int> m_xTraps;
};
