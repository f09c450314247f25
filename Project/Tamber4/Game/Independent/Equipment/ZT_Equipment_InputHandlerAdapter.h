#pragma once
// ZT_Equipment_InputHandlerAdapter: turns the local player's controls into
// requests on the equipment (aim and scope, weapon slots, zoom and scope
// range, fire and reload, the off-hand item's choice and use). It works only
// for a client actor's master copy: the facade of equipment index 0 makes it
// and the actor's input step calls the facade's ProcessInput once a frame.
//
//   ZT_Equipment_InputHandlerAdapter xAdapter(&rxOwner, rxEquipment, rxInventory);
//   xAdapter.ProcessInput();               // once a frame
//
// Actions are indices of ZT_Actor_InputHandler::INPUT_MAPPINGS; a value
// above 0 counts as pressed. Reload is refused for 0.1 s after a cancelled
// off-hand use and for 0.3 s while the HUD shows a prompt on the reload
// button. A single-shot weapon fires once a press (the fire latch).
//
// What it reads of the actor, the controls and the HUD, and the triggers it
// fires, go through ZT_Equipment_InputNeighbours (installable).
//
// Threads: main thread.

class ZT_ClientEntity_PhysicalObject;
class ZT_Equipment_Interface;
class ZT_Inventory_Interface;

// What the adapter asks of the actor and the systems around it. The default
// reads the client actor of the owner's guid (class 0x8001), its input
// handler's controls, health, incapacitation and traversal state, the melee
// kill camera's filmed kill, its layer handler's sequence and property
// lock, its input handler's fire block, the game core's warm-up and bullet
// camera, fires the level's action triggers and reports the statistics
// event; the rest answers neutrally (see the placeholder table).
class ZT_Equipment_InputNeighbours
{
public:
    virtual ~ZT_Equipment_InputNeighbours() = default;
    // The owner is a client actor with an input handler.
    virtual bool HasActor(ZT_ClientEntity_PhysicalObject const* pxOwner) const;
    virtual float ControlValue(unsigned int uOwner, unsigned int uAction) const;
    virtual float ActionValue(unsigned int uOwner, unsigned int uAction) const;
    // Dead, input-blocking states, melee moves and kills, warm-up.
    virtual bool IsInputBlocked(unsigned int uOwner) const;
    virtual unsigned int TraversalState(unsigned int uOwner) const;
    virtual bool IsIncapacitated(unsigned int uOwner) const;
    virtual bool IsDownedAimBlocked(unsigned int) const { return false; }
    // The owner actor's own cover state (a cover move's override counts).
    virtual bool IsInCover(unsigned int uOwner) const;
    // A melee move of the owner actor requested or under way (its request
    // pending or its target taken).
    virtual bool IsMeleeRequested(unsigned int uOwner) const;
    // The owner actor's layer handler is in a sequence (queued or playing).
    virtual bool IsPlayingSequence(unsigned int uOwner) const;
    virtual bool IsInProtectedZone(unsigned int) const { return false; }
    // The owner actor's stance is prone (1).
    virtual bool IsProne(unsigned int uOwner) const;
    // The owner actor's move tests allow prone to crouch (without an actor:
    // yes).
    virtual bool CanGetUpFromProne(unsigned int uOwner) const;
    // The HUD shows that the stance cannot change.
    virtual void ShowCannotChangeStance(unsigned int uOwner) const;
    // The owner actor's layer handler locks its properties.
    virtual bool LayersLockProperties(unsigned int uOwner) const;
    // The owner actor's input handler has its fire-block bit set.
    virtual bool IsFireBlocked(unsigned int uOwner) const;
    // The input handler's scope-switch flag (keyboard and mouse): its scope
    // toggle state (false and nothing kept without a handler).
    virtual bool GetScopeSwitchFlag(unsigned int uOwner) const;
    virtual void SetScopeSwitchFlag(unsigned int uOwner, bool bOn) const;
    // The kind of the input device used last (the engine's last device type).
    virtual bool IsTouchDevice() const;
    virtual bool IsKeyboardAndMouse() const;
    // Slot 1 is passed over by next and previous (game mode 3 in player
    // slot 0; elsewhere the server setting without sub-machine guns). By
    // default the local player's client player info and the current game's
    // settings (ZT_Equipment_InputSettingsAnswers.cpp).
    virtual bool SkipsSlotOne() const;
    // The current game's bullet-drop setting.
    virtual bool BulletDropOn() const;
    virtual bool IsBulletCamActive() const;
    // The radial menu: blocks input; its item of a category (0: none).
    // By default the live HUD handler's radial menu (ZT_Actor_RadialMenu_InputAnswers.cpp).
    virtual bool RadialMenuBlocksInput(unsigned int uOwner) const;
    virtual unsigned int RadialMenuItem(unsigned int uOwner, unsigned int uCategory) const;
    // The HUD shows an action prompt on the reload button (the action
    // prompts' displayed buttons).
    virtual bool ReloadPromptShown() const;
    // The level's action triggers (tutorials, objectives).
    virtual void TriggerAction(unsigned int uHash) const;
    // Statistics event 114, attribute 3 the chosen item's category.
    virtual void ReportItemChoice(unsigned int uCategory) const;
    // The shooting range's HUD told of the item swapped to (by default its
    // swap trigger, ZT_HUD_ShootingRangeCallers.cpp).
    virtual void NotifyShootingRangeSwap(unsigned int uItem) const;

    static ZT_Equipment_InputNeighbours& Get();
    // Null puts the default back; the object is not owned.
    static void Set(ZT_Equipment_InputNeighbours* pxNeighbours);
};

// A switch worked by a hold control and a toggle control: pressing or
// releasing the hold control sets it; otherwise the toggle control flips it.
struct ZT_Equipment_HoldAndToggleHelper
{
    bool m_bState = false;
    bool m_bLastHeld = false;
    void Update(bool bHeld, bool bToggle)
    {
        if (bHeld != m_bLastHeld)
            m_bState = bHeld;
        else if (bToggle)
            m_bState = !m_bState;
        m_bLastHeld = bHeld;
    }
};

class ZT_Equipment_InputHandlerAdapter
{
public:
    // Action indices.
    enum Action : unsigned int
    {
        kScopeHold = 13, kAimHold = 14, kSlot0 = 23, kSlot2 = 24, kSlot1 = 25, kItemPrev = 26, kItemNext = 27,
        kReload = 32, kFireB = 33, kFireA = 34, kZoomInTap = 51, kZoomOutTap = 52, kScopeOrSights = 53,
        kWeaponPrev = 54, kWeaponNext = 55, kZoomIn = 56, kZoomOut = 57, kScopeToggle = 59, kAimToggle = 60,
        kBinoculars = 63, kCancelUse = 64, kUseTap = 77, kUseHold = 78, kOffHandMode = 102, kRangeUp = 104,
        kRangeDown = 105, kSlot0Mode = 113, kSlot2Mode = 114, kSlot1Mode = 115, kUseTapAlt = 133, kUseHoldAlt = 134,
    };
    static constexpr unsigned int kuActorClass = 0x8001;
    static constexpr float kfCancelCooldown = 0.1f;
    static constexpr float kfPromptCooldown = 0.3f;
    static constexpr unsigned int kuTriggerZoomIn = 0x2740BEB1u;
    static constexpr unsigned int kuTriggerZoomOut = 0xC0D72F42u;
    static constexpr unsigned int kuTriggerReload = 0xD042B77Du;
    static constexpr unsigned int kuTriggerFire = 0xFF979264u;
    static constexpr unsigned int kuTriggerFireSlot2 = 0x06249A86u;
    static constexpr unsigned int kuEmptyHands = 0xC15510B7u;
    static constexpr unsigned int kuItemChoiceEvent = 114;
    static constexpr unsigned int kuItemChoiceCategory = 3;

    ZT_Equipment_InputHandlerAdapter(ZT_ClientEntity_PhysicalObject* pxOwner, ZT_Equipment_Interface& rxEquipment,
                                     ZT_Inventory_Interface& rxInventory);

    bool CanProcessInput() const;
    void ProcessInput();
    void ProcessAim();
    void ProcessWeaponSwap(bool bNormalMode);
    void ProcessZoom();
    void ProcessScopeAdjustment();
    void ProcessWeaponUse();
    void ProcessItemSelect();
    void ProcessItemSwapAndUse(bool bInTraversal);
    void ProcessDirectItemSelect();
    static void AddConsoleCmdsAndVars() {}

    bool HasActor() const { return m_bActor; }
    bool IsAiming() const { return m_xAim.m_bState; }
    bool IsScoped() const { return m_xScope.m_bState; }
    bool GetFireLatch() const { return m_bFireLatch; }
    bool IsUseHeld() const { return m_bUseHeld; }
    bool IsCancellationRequested() const { return m_bUseCancelled; }
    float GetCooldown() const { return m_fCooldown; }

private:
    bool Pressed(unsigned int uAction) const;
    bool ActionPressed(unsigned int uAction) const;
    bool IsOptical() const;
    bool BinocularsInHand() const;
    bool MayChangeOffHandMode() const;
    unsigned int LastWeaponSlot() const;
    unsigned int ChooseAimingState();
    // Once, before the first aim input: the aim and scope toggles take the
    // aiming state the copy already holds (a player restored aiming through
    // a scope or down the sights goes on aiming until told otherwise).
    void TakeTogglesFromHeldAim();
    unsigned int NextOrPreviousSlot(bool bNext) const;
    bool OffHandUsable(bool bInTraversal) const;
    void Cancel();

    ZT_ClientEntity_PhysicalObject* m_pxOwner;
    ZT_Equipment_Interface& m_rxEquipment;
    ZT_Inventory_Interface& m_rxInventory;
    unsigned int m_uOwner = 999;
    bool m_bActor = false;
    ZT_Equipment_HoldAndToggleHelper m_xAim;
    ZT_Equipment_HoldAndToggleHelper m_xScope;
    bool m_bTogglesTaken = false;
    bool m_bFireLatch = false;
    bool m_bUseHeld = false;
    bool m_bUseCancelled = false;
    unsigned int m_uLastOffHandType = 0;
    bool m_bUseFlag = false;
    float m_fCooldown = 0.0f;
};
