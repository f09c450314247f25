#pragma once
// Tolva_GUIMenu_Cutscenes: the 3-D scene behind the front end's menus. Each
// page change picks the cutscene that plays (from blueprints), transition
// cutscenes lead from one scene to the next, and the player may turn the
// cutscene camera a little with the look controls; released, it drifts back
// to the scripted view.
//
// Names: a cutscene is started by activating the server cutscene controller
// of the same name. A name "from-to" is a transition: the part after its
// first '-' (up to the next '-') is the scene that follows it. Names compare
// without regard to case, an empty name equalling a missing one.
//
// Blueprints of type kuBlueprintType: one per menu page (the blueprint hash
// is the page id) with, for each page reachable from it, a text parameter
// whose hash is that page's id and whose value is a cutscene name. Child
// blueprints refine this by history: a child whose kuHistoryPageParameter
// page is in the previous page's back chain wins with its own destination
// texts (children are tried in table order). The settings blueprint
// kuSettingsBlueprint of that type holds the tuning (the parameter hashes
// below); the two durations are never below 0.0001 s.
//
//   Tolva_GUIMenu_Cutscenes::SetForcePlay(true);       // past the transition rules once
//   Tolva_GUIMenu_Cutscenes::ActivateCutscene("start-mainmenu");
//
// Everything acts only while the game is in the front end
// (Project_IsInFrontEnd). What the unbuilt cutscene side does (controllers,
// skipping, the camera's look offset) goes through
// Tolva_GUIMenu_Cutscenes_Neighbours.
//
// Threads: main thread only (the engine's initialisation, the menu system's
// update and page opening).
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"

template <typename R, typename... Args>
class Tolva_Callback_Base;
class Tolva_GUIMenu_Menu_Page;

// The ease of the centring: four fields L, a, b, c; for x clamped to [0, L]
// a x^2 below L / 2, else c + b x - a x^2, the result clamped to [0, 1].
struct Tolva_UnitIntervalSCurve
{
    float m_fLength = 1.0f;
    float m_fA = 2.0f;
    float m_fB = 4.0f;
    float m_fC = -1.0f;

    void Set(float fLength, float fA, float fB, float fC)
    {
        m_fLength = fLength;
        m_fA = fA;
        m_fB = fB;
        m_fC = fC;
    }
    float EvaluateInput(float fX) const;
};

// The menu cutscenes' tuning (seconds), defaults before the blueprint.
struct Tolva_GUIMenu_Cutscenes_Tuning
{
    float fInputPause = 2.0f;
    float fAutoCenterDuration = 1.0f;
    float fAutoCenterLaunchDelay = 0.01f;
    float fLerpDuration = 0.5f;
};

class Tolva_GUIMenu_Cutscenes
{
public:
    static constexpr unsigned int kuBlueprintType = 0x40D0B544u;
    static constexpr unsigned int kuSettingsBlueprint = 0x38B7655Du;
    static constexpr unsigned int kuHistoryPageParameter = 0xB88DDFF6u;
    // Tuning parameters of the settings blueprint (floats, seconds).
    static constexpr unsigned int kuInputPauseParameter = 0x538E1C6Cu;
    static constexpr unsigned int kuAutoCenterDurationParameter = 0xAE48B458u;
    static constexpr unsigned int kuAutoCenterLaunchDelayParameter = 0x13CF693Fu;
    static constexpr unsigned int kuLerpDurationParameter = 0x4B5A976Eu;
    static constexpr float kfMinDuration = 0.0001f;

    // The look map: action 0 the horizontal look, 1 the vertical; the
    // platform fills it (on its child map, controller kuLookControllerIndex).
    enum LookAction : unsigned int
    {
        eLOOK_HORIZONTAL = 0,
        eLOOK_VERTICAL = 1,
        eLOOK_NUM_ACTIONS = 2,
    };
    static constexpr unsigned int kuLookControllerIndex = 4;
    static constexpr unsigned int kuControlMapPriority = 0x5FFFFFFFu;

    // Console names, from the menu system's console set-up:
    // "GUIMenu.Cutscenes.ActivateCutscene" and the bool
    // "GUIMenu.Cutscenes.IsTransitionCutscene" (restriction flags 4), the
    // bool "GUIMenu.Cutscenes.ShowDebugOutput" (flags 6).
    static void AddConsoleCommandsAndVars();
    // With either flag: nothing, false. Otherwise ActivateCutscene, true.
    static bool ConsoleCmd_ActivateCutscene(char const* szText, bool bNoArgument, bool bHelp);

    // Once the common data has loaded; only the first call acts: the tuning,
    // the curve, the look map (registered at kuControlMapPriority, not
    // exclusive, not active).
    static void InitialiseFromBlueprints();
    // Only after InitialiseFromBlueprints: the map out of the priority
    // control manager and emptied, every switch, name and timer back to its
    // start (the input pause again).
    static void Shutdown();
    // Once a frame from the menu system's update, after the message boxes.
    static void Update();
    // A page is about to open (the page that had the focus still has it).
    static void OnMenuPageOpen(Tolva_GUIMenu_Menu_Page const* pxPage);
    // False when refused (not in the front end, already current, the scene a
    // transition leads to is current, or a transition is still running);
    // true otherwise, also when no controller of that name exists. Every
    // call clears the force switch.
    static bool ActivateCutscene(char const* szName);
    // The menu control map in use changed: the look map takes its index and
    // asks to be activated when it is not active.
    static void SetControlMapIndexToUse(unsigned int uIndex);
    static char const* GetCurrentCutscene() { return s_xCurrentCutscene.GetData(); }
    static char const* GetTargetCutscene() { return s_xTargetCutscene.GetData(); }
    // The guid of the server cutscene controller named szName (ignoring
    // case); TOLVA_GUID_NONE when there is none.
    static unsigned int GetCutsceneController(char const* szName);

    // Game code lets its next activation through the transition rules.
    static void SetForcePlay(bool bForce) { s_bForcePlay = bForce; }
    static bool IsForcePlay() { return s_bForcePlay; }
    static bool IsTransitionCutscene() { return s_bIsTransitionCutscene; }
    static bool IsAutoCentering() { return s_bIsAutoCentering; }
    static bool IsInitialised() { return s_bInitialised; }
    // Called with (previous page id, opened page id) when the blueprints
    // name no cutscene for a page change; not owned (null: none).
    typedef Tolva_Callback_Base<void, unsigned int, unsigned int> UnknownSequenceCallback;
    static void SetProjectUnknownSequenceCallback(UnknownSequenceCallback const* pxCallback)
    {
        s_pxProjectUnknownSequenceCallback = pxCallback;
    }
    static void UpdateDebugOutput() {}

    // The tuning in use (seconds).
    typedef Tolva_GUIMenu_Cutscenes_Tuning Tuning;
    static Tuning const& GetTuning() { return s_xTuning; }
    static Tolva_UnitIntervalSCurve const& GetLerpSCurve() { return s_xLerpSCurve; }
    static Tolva_ControlMap& GetControlMap() { return s_xControlMap; }
    static unsigned int GetLastMenu() { return s_uLastMenu; }

    // The game's answers (neutral: false).
    static bool Project_IsInFrontEnd();
    static bool Project_IsLookInverted();
    // Fills the look map (this platform: the pad's right stick).
    static void Platform_InitInputMappings();

    // Tests: every value as a fresh process has it (the map out of the
    // priority control manager, the default tuning).
    static void Test_Reset();

    // The look step with the stick's values (h the horizontal, v the
    // vertical action): the input pause, the turn, the centring once
    // released and the pull back after an activation.
    static void HandleLookInput(float fDeltaTime, float fHorizontal, float fVertical);

private:

    static inline Tolva_String s_xCurrentCutscene;
    static inline Tolva_String s_xTargetCutscene;
    static inline bool s_bIsTransitionCutscene = false;
    static inline bool s_bForcePlay = false;
    static inline bool s_bIsAutoCentering = false;
    static inline bool s_bShowDebugOutput = false;
    static inline float s_fControlInputTimer = 2.0f;
    static inline float s_fAutoCenterCountdown = 0.0f;
    static inline float s_fAutoCenterDuration = 0.0f;
    static inline float s_fAutoCenterRunTimer = 0.0f;
    static inline Tolva_Euler_3 s_xLerpStartPoint{0.0f, 0.0f, 0.0f};
    static inline float s_fLerpRunTimer = 0.0f;
    static inline Tolva_ControlMap s_xControlMap;
    static inline UnknownSequenceCallback const* s_pxProjectUnknownSequenceCallback = nullptr;
    static inline bool s_bInitialised = false;
    static inline unsigned int s_uLastMenu = 0;
    static inline Tuning s_xTuning;
    static inline Tolva_UnitIntervalSCurve s_xLerpSCurve;
};
