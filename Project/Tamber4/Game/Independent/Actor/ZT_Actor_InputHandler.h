#pragma once
// ZT_Actor_InputHandler: turns the local player's input into the state of
// the actor it drives. One per local player: the player makes it with its
// own guid and owns it.
//
//   ZT_Actor_InputHandler xHandler(uPlayerGuid);   // five maps registered, game map current
//   xHandler.UpdateCurrentControlMap();              // the player's control-map step
//   Tolva_Message* pxCommands = xHandler.Update(uActorGuid, false);
//   if (pxCommands) ...send it to the actor's server half
//
// Maps (151 actions each, registered with the priority control manager):
//   game 0x70000000, cutscene 0x6FFFFFFF (exclusive), spectator 0x6FFFFFFE
//   (exclusive), bullet camera 0x6FFFFFFD (exclusive), front-end override
//   0x5FFFFFFF (read only through GetFEOverrideControlMapValue).
//
// Reading an action goes through the disabling rules (GetIsControlDisabled):
// for 1 s after construction or Reset every action reads 0 (the skip action
// too unless the skip prompt is shown), so a button held across a reset does
// not act.
//
// What the handler asks of systems that are not its own (menus, cutscenes,
// cameras, equipment, the HUD, move tests) goes through
// ZT_Actor_InputHandler_Neighbours (installable; neutral answers by
// default).
//
// Checkpoint record (version 2): u32 version; bool camera lock; bool zoom
// lock; u32 lock target guid; float cone angle; u32 flag count; that many
// bools (the disabled flags; those past 151 are dropped); u32 controller
// type; bool scope toggle. A newer version is passed over whole; a record
// cut short keeps what was read before the cut.
//
// Threads: main thread only; the action tables on any thread.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputMappings.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_ControlMap;
class Tolva_ControlMapping;
class Tolva_Message;
class ZT_ClientEntity_Actor;

class ZT_Actor_InputHandler
{
public:
#define ZT_ACTOR_INPUT_ENUM_ENTRY(name) name,
    enum INPUT_MAPPINGS : int
    {
        ZT_ACTOR_INPUT_MAPPINGS(ZT_ACTOR_INPUT_ENUM_ENTRY)
        INPUT_MAPPINGS_COUNT   // 151
    };
#undef ZT_ACTOR_INPUT_ENUM_ENTRY

    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned int kuGamePriority = 0x70000000u;
    static constexpr unsigned int kuCutscenePriority = 0x6FFFFFFFu;
    static constexpr unsigned int kuSpectatorPriority = 0x6FFFFFFEu;
    static constexpr unsigned int kuBulletCamPriority = 0x6FFFFFFDu;
    static constexpr unsigned int kuFEOverridePriority = 0x5FFFFFFFu;
    static constexpr unsigned int kuSkipPromptPage = 0xD0D2F6A2u;
    // The on-screen controls' menu page, its stance and melee buttons.
    static constexpr unsigned int kuControlsPage = 0x288836C9u;
    static constexpr unsigned int kuStanceElement = 0xCACDB730u;
    static constexpr unsigned int kuMeleeElement = 0x062F8D74u;
    static constexpr unsigned int kuContextElement = 0x0031F42Eu;
    // Its first weapon slot's button, the scope toggle and the fire button.
    static constexpr unsigned int kuWeaponSlot0Element = 0x1D54C69Eu;
    static constexpr unsigned int kuScopeElement = 0x06833E54u;
    static constexpr unsigned int kuFireElement = 0xF00A8F58u;
    // The off-hand item's use button (a tap uses it, a hold aims or places).
    static constexpr unsigned int kuUseElement = 0x77B10E95u;
    // The binoculars button; the binoculars page, its tag button and the
    // button that lowers the binoculars.
    static constexpr unsigned int kuBinocularsElement = 0x9656E430u;
    static constexpr unsigned int kuBinocularsPage = 0xD51550E1u;
    static constexpr unsigned int kuTagElement = 0x0001BF9Au;
    static constexpr unsigned int kuLowerBinocularsElement = 0xDC6990C9u;
    // The scope controls' page: its two fire buttons, the two empty-lung
    // buttons, the button that lowers the scope, the scope's zoom toggle and
    // the reload button (the stance button is the controls page's).
    static constexpr unsigned int kuScopeControlsPage = 0xEB0EF10Au;
    static constexpr unsigned int kuScopeFireElement = 0x0001BF9Au;
    static constexpr unsigned int kuScopeFireSecondElement = 0x820AFCA6u;
    static constexpr unsigned int kuEmptyLungElement = 0xADB0C860u;
    static constexpr unsigned int kuEmptyLungSecondElement = 0xAD08B35Au;
    static constexpr unsigned int kuLowerScopeElement = 0x7B83AD72u;
    static constexpr unsigned int kuScopeZoomToggleElement = 0xB4D0C961u;
    static constexpr unsigned int kuReloadElement = 0xC84A8199u;
    // The pause button ("pause").
    static constexpr unsigned int kuPauseElement = 0x065825F6u;
    // The map button (opens the map and objectives).
    static constexpr unsigned int kuMapElement = 0x0001A55Cu;
    // The radial menu's button on the controls page (opens the menu).
    static constexpr unsigned int kuRadialOpenElement = 0x7E779B80u;
    // The radial menu's touch pages: the on-screen radial controls, shown
    // while the menu is open (its button closes the menu), and the menu's
    // own page, whose ring segments 0-9 pick slots 0-9.
    static constexpr unsigned int kuRadialControlsPage = 0xE1A61C59u;
    static constexpr unsigned int kuRadialMenuButtonElement = 0xC53C0178u;
    static constexpr unsigned int kuRadialPage = 0xFE909E67u;
    static constexpr unsigned int kuRadialSegment0Element = 0xACC072D8u;
    static constexpr unsigned int kuRadialTouchSegments = 10;
    // The top-down map's on-screen controls: close, centre on the player and
    // the two objectives toggles, bound in the map's own control map to its
    // actions 12, 10 and 13.
    static constexpr unsigned int kuMapControlsPage = 0xB159D012u;
    static constexpr unsigned int kuMapCloseElement = 0x31E7507Au;
    static constexpr unsigned int kuMapCentreElement = 0x4EBCC30Au;
    static constexpr unsigned int kuMapObjectivesElement = 0x82E061F8u;
    static constexpr unsigned int kuMapObjectivesSecondElement = 0x1C4ECD96u;
    static constexpr float kfSafetyLockTime = 1.0f;
    static constexpr float kfSkipPromptTime = 3.0f;
    static constexpr float kfAirlockPlayerRadius = 0.75f;
    // Messages to the actor's server half.
    static constexpr unsigned short kusMsgReviveStart = 0x8091;
    static constexpr unsigned short kusMsgReviveStop = 0x8092;

    // Movement speeds (ZT_MovementSpeed).
    enum : unsigned int
    {
        kuSpeedIdle = 0,
        kuSpeedWalk = 1,
        kuSpeedRun = 2,
        kuSpeedSprint = 3,
    };
    // Stances (ZT_ActorStance).
    enum : unsigned int
    {
        kuStanceCrouch = 0,
        kuStanceProne = 1,
        kuStanceStand = 2,
    };
    // Input flags.
    static constexpr unsigned char kucFlagSpeedMask = 0x0E;     // bits 1-3: the speed asked for
    static constexpr unsigned char kucFlagWallAdjusted = 0x10;  // bit 4
    static constexpr unsigned char kucFlagProneLatched = 0x20;  // bit 5
    static constexpr unsigned char kucFlagInteraction = 0x40;   // bit 6
    static constexpr unsigned char kucFlagFireBlocked = 0x80;   // bit 7

    // A sensitivity curve per axis: value = minimum + s^exponent * (maximum - minimum).
    struct SensitityCurve
    {
        float afMinimum[2] = {0.1f, 0.1f};
        float afMaximum[2] = {1.0f, 1.0f};
        float afExponent[2] = {1.0f, 1.0f};
        // Each value from the blueprint parameter of its base hash continued
        // with the suffix (the current value when absent).
        void InitFromBP(Tolva_Blueprint const& rxBlueprint, char const* szSuffix);
        // The curve's factor for setting s on an axis (0 X, 1 Y).
        float Evaluate(unsigned int uAxis, float fSetting) const;
    };

    // One parameter-name hash per action, in value order: the key under
    // which controller blueprints and the customisable controls bind it.
    static const unsigned int s_auInputMappingHashes[INPUT_MAPPINGS_COUNT];
    // The hash of action i; 0 above 150.
    static unsigned int GetControlMappingHash(unsigned int uAction);

    explicit ZT_Actor_InputHandler(unsigned int uOwnerPlayerGuid = kuNoGuid);
    ~ZT_Actor_InputHandler();
    ZT_Actor_InputHandler(ZT_Actor_InputHandler const&) = delete;
    ZT_Actor_InputHandler& operator=(ZT_Actor_InputHandler const&) = delete;

    // ---- the frame ------------------------------------------------------
    // The player-commands message on send frames (null otherwise).
    Tolva_Message* Update(unsigned int uActorGuid, bool bSkipGameInput);
    void UpdateCurrentControlMap();
    // The per-step parts of Update, public for the player's early update.
    void UpdateGameInput(ZT_ClientEntity_Actor* pxActor);
    void UpdateNonGameInput();

    // ---- reading actions -----------------------------------------------
    float GetControlMapValue(unsigned int uAction) const;
    float GetActionControlMapValue(unsigned int uAction) const;
    float GetFEOverrideControlMapValue(unsigned int uAction) const;
    bool GetIsControlDisabled(unsigned int uAction) const;
    // The first area's in-game-dialogue lock was applied for this handler
    // (each new handler clears it).
    static bool HasCheckedForIGDControlsDisabled() { return s_bCheckedForIGDControlsDisabled; }
    static void SetCheckedForIGDControlsDisabled() { s_bCheckedForIGDControlsDisabled = true; }
    void SetControlDisabled(unsigned int uAction, bool bDisabled);
    bool GetAreControlsDisabled() const { return m_fControlSafetyLockTimer > 0.0f; }
    void DisableControlSafetyLock() { m_fControlSafetyLockTimer = 0.0f; }
    void UpdateControlSafetyLockTimer();
    float GetControlSafetyLockTimer() const { return m_fControlSafetyLockTimer; }
    bool IsIdle() const;
    bool IsIdleForAutoCenter() const;

    // ---- locks and resets ----------------------------------------------
    void LockCamera(unsigned int uTargetGuid, float fConeAngle);
    void LockZoom(unsigned int uTargetGuid, float fConeAngle);
    void UnlockCamera();
    void Reset();
    void ResetLookAndMovement();
    // The control settings changed: every mapping of the five maps is built again.
    void ResetControlMappings();
    unsigned int GetMappingResets() const { return m_uMappingResets; }
    // Puts the map controls' buttons (once) into the top-down map's control
    // map when it has its table; the map's activation calls it again.
    void AddTopDownMapMappings();
    void RefreshBlueprintData();

    // ---- the maps ------------------------------------------------------
    enum MapIndex : unsigned int
    {
        kMapGame = 0,
        kMapCutscene,
        kMapSpectator,
        kMapBulletCam,
        kMapFEOverride,
        kNumMaps,
    };
    Tolva_ControlMap* GetControlMap(MapIndex eMap) const { return eMap < kNumMaps ? m_apxMaps[eMap] : nullptr; }
    Tolva_ControlMap* GetCurrentControlMap() const { return m_pxCurrentMap; }

    // ---- state ---------------------------------------------------------
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    unsigned int GetActorGuid() const { return m_uActorGuid; }
    void SetActorGuid(unsigned int uGuid) { m_uActorGuid = uGuid; }
    Tolva_Vector_3 const& GetMovementInput() const { return m_xMovementInput; }
    Tolva_Vector_3 const& GetRawMovementInput() const { return m_xRawMovementInput; }
    Tolva_Vector_3 const& GetLookDelta() const { return m_xLookDelta; }
    unsigned char GetInputFlags() const { return m_ucInputFlags; }
    unsigned int GetRequestedSpeed() const { return (m_ucInputFlags & kucFlagSpeedMask) >> 1; }
    void SetFireBlocked() { m_ucInputFlags |= kucFlagFireBlocked; }
    bool IsCameraLocked() const { return m_bCameraLock; }
    bool IsZoomLocked() const { return m_bZoomLock; }
    unsigned int GetLockTarget() const { return m_uLockTarget; }
    float GetLockConeAngle() const { return m_fLockConeAngle; }
    bool GetScopeToggleState() const { return m_bScopeToggle; }
    void SetScopeToggleState(bool bOn) { m_bScopeToggle = bOn; }
    float GetSprintLookScale() const { return m_fSprintLookScale; }
    bool IsSprintLocked() const { return m_bSprintLocked; }
    bool IsSprintToggled() const { return m_bSprintToggled; }
    void SetSprintToggled(bool bOn) { m_bSprintToggled = bOn; }
    bool IsSprintRequested() const { return m_bSprintRequested; }
    bool IsSprintReady() const { return m_bSprintReadyLatch; }
    float GetSkipPromptTimer() const { return m_fSkipPromptTimer; }
    unsigned int GetControllerTypeLastSeen() const { return m_uControllerTypeLastSeen; }
    float GetLookIdleTime() const { return m_fLookIdleTime; }
    float GetTurnSize() const { return m_fTurnSize; }

    // ---- look and movement ---------------------------------------------
    void UpdateStance(ZT_ClientEntity_Actor* pxActor);
    void UpdateSprint(ZT_ClientEntity_Actor* pxActor);
    void UpdateInteractions(ZT_ClientEntity_Actor* pxActor);
    // The first interaction trigger the player may use takes a press of
    // either of its controls.
    void UpdateInteractionTriggers(ZT_ClientEntity_Actor* pxActor);
    // A control action's value; an action outside the map reads 0.
    float ReadActionValue(int iAction) const;
    void UpdateLookInput(ZT_ClientEntity_Actor* pxActor);
    void UpdateMovementInput(ZT_ClientEntity_Actor* pxActor);
    void UpdateCutsceneInput();
    // yaw *= curve X, pitch *= curve Y, for the settings pair (x, y).
    static void ApplySensitivity(float fSettingX, float fSettingY, bool bGamepad, float& rfPitch, float& rfYaw);
    // The look-assist factor for a hit at distance t with rim offset u (0
    // centre, 1 rim).
    static float GetLookAssistMultiplier(float fDistance, float fRimOffset);
    // The speed the movement input asks for (none, walk, run, sprint).
    static unsigned int GetSpeedForInput(float fLengthSquared, bool bSprint, float fWalkValue);
    static float GetAirlockPlayerRadius() { return kfAirlockPlayerRadius; }

    // ---- movies --------------------------------------------------------
    // The movie may end: the skip handling while a movie plays.
    static bool UpdateFMVSkip();
    // The movie player's per-frame callback (answers through UpdateFMVSkip).
    static void UpdateFMVSkipCallback();

    // ---- touch (the platform half) -------------------------------------
    void Platform_InitialiseControlMap();
    Tolva_ControlMapping* Platform_GetCorrectControlMapping(unsigned int uAction, unsigned int& ruDevice) const;
    unsigned short Platform_GetTouchPromptIcon(unsigned int uAction, unsigned int& ruDevice, unsigned int& ruMappingType) const;
    static void UpdateOnScreenControls();
    static void Platform_UpdateOnScreenControls();
    static void UpdateControllerType();
    static void Platform_EndGame() {}
    static void Platform_UpdateControlMapForControllerChange() {}
    static void Platform_UpdateControllerType() {}
    static void InitialiseMouseControlMapAxis(Tolva_ControlMap& rxMap);
    // The on-screen control screen a frame shows.
    enum OnScreenScreen : unsigned int
    {
        kScreenNone = 0,
        kScreenControls,
        kScreenBinoculars,
        kScreenScope,
        kScreenMap,
        kScreenRadial,
    };
    // Decides the screen from the frame's state and the left stick (x, y);
    // engages sprint past 95 % of the stick's travel.
    static unsigned int DecideOnScreenScreen(float fStickX, float fStickY);
    // The item table's icon for a type id (columns 0-3).
    static unsigned short GetItemIcon(unsigned int uItemType, unsigned int uColumn);
    static unsigned int GetContextualRowCount();
    // The frame's widgets: the HUD's touch anchors, then the chosen screen's
    // own (stick, sprint, stance and empty-lung icons, contextual buttons).
    static void LayOutOnScreenControls(unsigned int uScreen, float fStickX, float fStickY);
    static void LayOutHUDForTouch();
    // Greys each contextual button of the page whose action cannot be used
    // now and enables the others (a button of two rows is enabled when
    // either row's action can be used).
    static void ProcessContextualButtons(unsigned int uPage, ZT_ClientEntity_Actor* pxActor, ZT_Actor_InputHandler* pxHandler);
    // An enabled action that no missing prompt holds back; the body buttons
    // follow the body on the shoulder (pick up without one, drop and throw
    // with one).
    bool CanUseContextualControl(unsigned int uAction, unsigned int uWidget, ZT_ClientEntity_Actor* pxActor) const;

    // ---- checkpoint ----------------------------------------------------
    void WriteRecord(Tolva_Chunk_Stream& rxStream) const;
    // False when the record was cut short (what was read before stays).
    bool ReadRecord(Tolva_Chunk_Stream& rxStream);
    // The save chunk's hooks: the local player's handler (a record of
    // default state when there is none; a record read without a handler is
    // read and dropped).
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iChunkVersion);

    // ---- console -------------------------------------------------------
    static void AddConsoleVars();
    static void RemoveConsoleVars();
    static bool TeleportPresetFromPlayerPosition(bool bHelp);

    // ---- class state ----------------------------------------------------
    static float GetBaseTurnSpeed() { return s_fBaseTurnSpeed; }
    static float GetAimLimitUp() { return s_fAimLimitUp; }
    static float GetAimLimitDown() { return s_fAimLimitDown; }
    static SensitityCurve const& GetSensitivity(bool bMouse) { return bMouse ? s_xSensitivityMouse : s_xSensitivity; }
    static float GetLookAssistRange(bool bFar) { return bFar ? s_fLookAssistFarRange : s_fLookAssistNearRange; }
    static float GetLookAssistMultiplierLimit(bool bOuter) { return bOuter ? s_fLookAssistOuterMultiplier : s_fLookAssistInnerMultiplier; }
    static float GetAnimatorTurnSpeedScale(bool bY) { return bY ? s_fAnimatorTurnSpeedScaleY : s_fAnimatorTurnSpeedScaleX; }
    static bool IsUsingTeamChat() { return s_bUsingTeamChat; }
    static bool ShouldDisplaySkipPrompt() { return s_bShouldDisplaySkipPrompt; }
    static bool IsSkipRequested(unsigned int uMode);   // 0 cutscene, 1 bullet cam, 2 movie, 3 melee cam
    // The bullet camera asks for (or withdraws) the skip prompt.
    static void SetBulletCamRequestedSkipPrompt(bool bRequested) { s_bBulletCamRequestedSkipPrompt = bRequested; }
    static float GetTimeInLockedAirlock() { return s_fTimeInLockedAirlock; }
    static bool IsBlockedByAirlock() { return s_bBlockedByAirlock; }
    static Tolva_Vector_3 const& GetBlockedByAirlockDir() { return s_xBlockedByAirlockDir; }
    static unsigned int GetPlatformControllerType() { return s_uPlatformControllerType; }
    static void SetPlatformControllerType(unsigned int uType) { s_uPlatformControllerType = uType; }
    static bool IsRunAtWallEnabled() { return s_bRunAtWallEnabled; }
    static void SetRunAtWallEnabled(bool bEnabled) { s_bRunAtWallEnabled = bEnabled; }
    static void Test_Reset();

private:
    // The named steps of the look and movement input.
    void ReadLookRates(ZT_ClientEntity_Actor* pxActor, unsigned int uCamera, bool bEmptyLung, float& rfPitch, float& rfYaw);
    Tolva_Vector_3 ApplyTargetLock(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 xNew) const;
    Tolva_Vector_3 HoldInputDirection(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 xInput, float fCameraYaw);
    bool ApplyAirlocks(ZT_ClientEntity_Actor* pxActor, float fCameraYaw, Tolva_Vector_3& xInput, unsigned int& uCap, float& fSprint);
    // The cap at an open cover end and along walls for the stick's world
    // direction and the speed it asks for; sets or clears input-flag bit 4
    // and gives the direction to slide along a wall.
    unsigned int CapAtCoverEndAndWalls(ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 const& rxWorld, unsigned int uAsked, unsigned int uCap,
                                       Tolva_Vector_3& rxSlide);
    void CreateMaps();
    void DestroyMaps();
    void ActivateCurrentMap();
    // Takes away the mappings the set-up added to the top-down map's own map.
    static void Platform_ReleaseTopDownMapMappings();
    void UpdateSkipPromptPage();
    bool UpdateDispatch(ZT_ClientEntity_Actor* pxActor);
    void UpdateSkipPromptDisplay();
    void UpdateMenus(bool bGameInput);
    static void ClearSkipRequests();
    Tolva_Message* CreatePlayerCommandMessageToServer(ZT_ClientEntity_Actor* pxActor) const;

    unsigned int m_uOwnerGuid;
    unsigned int m_uActorGuid = kuNoGuid;
    Tolva_Vector_3 m_xMovementInput;
    Tolva_Vector_3 m_xRawMovementInput;
    Tolva_Vector_3 m_xLookDelta;
    Tolva_Vector_3 m_xHeldWorldDirection;
    Tolva_Vector_3 m_xHeldInputDirection;
    Tolva_ControlMap* m_apxMaps[kNumMaps] = {};
    Tolva_ControlMap* m_pxCurrentMap = nullptr;
    bool m_abDisabled[INPUT_MAPPINGS_COUNT] = {};
    float m_fControlSafetyLockTimer = kfSafetyLockTime;
    float m_fTurnSize = 0.0f;
    float m_fLookIdleTime = 0.0f;
    bool m_bCameraLock = false;
    bool m_bZoomLock = false;
    unsigned int m_uLockTarget = kuNoGuid;
    float m_fLockConeAngle = 0.0f;
    bool m_bScopeToggle = false;
    float m_fSprintLookScale = 0.05f;
    bool m_bSprintLocked = false;
    bool m_bSprintToggled = false;
    bool m_bSprintRequested = false;
    bool m_bSprintReadyLatch = true;
    unsigned char m_ucInputFlags = 0;
    float m_fSkipPromptTimer = 0.0f;
    unsigned int m_uControllerTypeLastSeen = 0;
    unsigned int m_uMappingResets = 0;

    static inline float s_fBaseTurnSpeed = 1.5f;
    static inline float s_fWeaponTurnInputThreshold = 1.0f;
    static inline float s_fRunInputThreshold = 0.6f;
    static inline bool s_bRunAtWallEnabled = true;
    static inline float s_fLookAssistFarRange = 30.0f;
    static inline float s_fLookAssistNearRange = 2.0f;
    static inline float s_fLookAssistOuterMultiplier = 2.0f;
    static inline float s_fLookAssistInnerMultiplier = 1.0f;
    static inline float s_fAimLimitUp = 85.0f * 0.017453292f;
    static inline float s_fAimLimitDown = 75.0f * 0.017453292f;
    static SensitityCurve s_xSensitivity;
    static SensitityCurve s_xSensitivityMouse;
    static inline float s_fAnimatorTurnSpeedScaleX = 0.0f;
    static inline float s_fAnimatorTurnSpeedScaleY = 0.0f;
    static inline bool s_bUsingTeamChat = false;
    static inline bool s_bUsingRemotePlay = false;
    static inline unsigned int s_uPlatformControllerType = 0;
    static inline bool s_bShouldDisplaySkipPrompt = false;
    static inline bool s_bBulletCamRequestedSkipPrompt = false;
    static inline bool s_bCutsceneRequestedSkipPrompt = false;
    static inline bool s_bFMVRequestedSkipPrompt = false;
    static inline bool s_bMeleeCamRequestedSkipPrompt = false;
    static inline bool s_bCheckedForIGDControlsDisabled = false;
    static inline float s_fTimeInLockedAirlock = 0.0f;
    static inline bool s_bBlockedByAirlock = false;
    static inline Tolva_Vector_3 s_xBlockedByAirlockDir;
    // The cancel button's icon of the last off-hand use.
    static inline unsigned short s_usCancelIcon = 73;
};
