#pragma once
// ZT_Actor_RadialMenu_Neighbours: what the radial item menu asks of other
// systems. Installable; the default answers from the built systems (timers,
// the game settings, the profile's radial slots, the item type store and
// blueprints, the input handler's controls, the HUD handler's overlays, the
// in-game front end, the local player's client actor, its inventory and its
// hands (equipment copy 0: the facts, swaps, usage modes and the use cancel,
// ZT_Actor_RadialMenu_EquipmentAnswers.cpp), the sound events, the
// multiplayer scoreboard page) and neutrally where a system is not built yet
// (no statistics or level triggers). Tests install a recording fake.
//
//   ZT_Actor_RadialMenu_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread.

class Tolva_Blueprint;
class ZT_ActiveType;
class ZT_Actor_InputHandler;
class ZT_ClientEntity_Actor;

class ZT_Actor_RadialMenu_Neighbours
{
public:
    virtual ~ZT_Actor_RadialMenu_Neighbours() = default;
    static ZT_Actor_RadialMenu_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_Actor_RadialMenu_Neighbours* pxNeighbours);

    // ---- time and game ---------------------------------------------------
    virtual float GetFrameTime();
    virtual float GetServerAbsoluteTime();
    // 3: overwatch.
    virtual unsigned int GetGameMode();
    // The local player's player-information slot (0 without one).
    virtual unsigned int GetLocalPlayerSlot();
    // The current game's item switch of a category (ZT_Settings).
    virtual bool IsItemCategoryAllowed(unsigned int uCategory);

    // ---- the profile's D-pad slots (Up, Right, Down, Left) ---------------
    virtual unsigned int GetProfileRadialSlot(unsigned int uDirection);
    virtual void SetProfileRadialSlot(unsigned int uDirection, unsigned int uSlot);

    // ---- items -------------------------------------------------------------
    virtual ZT_ActiveType const* GetActiveType(unsigned int uTypeID);
    virtual Tolva_Blueprint const* FindItemBlueprint(unsigned int uBlueprintHash);

    // ---- the local player's actor, inventory and equipment ---------------
    virtual ZT_ClientEntity_Actor* GetPlayerActor();
    virtual float GetHealth(ZT_ClientEntity_Actor const& rxActor);
    // The inventory slot in hand (7: none).
    virtual unsigned int GetOnHandInventorySlot();
    virtual unsigned int GetUniqueItemHash(unsigned int uInventorySlot);
    virtual unsigned int GetInventoryCount(unsigned int uTypeID);
    virtual unsigned int GetAmmoQuantityForItem(unsigned int uTypeID);
    // uUsage -1: the whole magazine.
    virtual unsigned int GetItemMagazineQuantity(unsigned int uInventorySlot, int iUsage);
    virtual unsigned int GetSlotAmmoHash(unsigned int uInventorySlot);
    virtual unsigned int GetEffectiveType(unsigned int uTypeID);
    virtual unsigned int NumUsageModes(unsigned int uTypeID);
    // Advances the inventory's usage mode of the type.
    virtual void NextUsageMode(unsigned int uTypeID);
    // The loaded ammunition's type and count.
    virtual unsigned int GetOnHandAmmoType();
    virtual unsigned int GetOnHandAmmoQuantity();
    virtual unsigned int GetCurrentAmmoTypeID();

    struct EquipmentFacts
    {
        bool bHeldForThrow = false;  // the current item is held for a throw
        bool bThrowing = false;      // in any phase of being thrown
        bool bPlacing = false;       // being placed
        bool bTripMineHeld = false;
        bool bEmptyHands = true;     // the current item is the empty-hands type
        float fTimeInState = 10.0f;  // of the current item
        unsigned int uOnHandVisibleState = 2;
        unsigned int uOffHandState = 0; // 0: no off-hand item in use
        unsigned int uOffHandItem = 0;
    };
    // Without the player actor's hands: the neutral facts above, no
    // changes, type 0.
    virtual EquipmentFacts GetEquipmentFacts();
    virtual void CancelEquipmentUse();
    virtual void SwapOnHandToSlot(unsigned int uInventorySlot);
    // The on-hand slot's usage mode.
    virtual void NextOnHandSlotUsageMode();
    virtual void SwapOffHandToTypeID(unsigned int uTypeID);
    virtual void NextOffHandUsageMode();
    virtual unsigned int GetOffHandEffectiveType();

    // What CanOpen tests, in its order.
    struct CanOpenFacts
    {
        bool bBusyUninterruptible = false;
        bool bAimingThroughOptic = false;
        bool bDownOrMoving = false; // dead, incapacitated, reviving, falling, ragdoll-bound, fall move
        bool bInteracting = false;  // pick-up, interaction state 2, carrying a body
        bool bPlayingBlockingSequence = false;
        bool bMelee = false;
        bool bSequenceFlags = false;
        bool bBulletCam = false;
        bool bWarmUp = false;
    };
    // By default the actor's own state: its hands' uninterruptible action and
    // optic; its health, incapacitation, revive, fall and fall move; its
    // corpse search and carried body; its layer handler's object-interaction
    // sequence 0x0D9946E4 (queued or playing); its melee request or target;
    // its defusing byte as the sequence flag; and the game's bullet camera
    // and warm-up.
    virtual CanOpenFacts GetCanOpenFacts(ZT_ClientEntity_Actor const& rxActor);

    // ---- input ---------------------------------------------------------------
    virtual float GetControl(ZT_Actor_InputHandler const& rxInput, unsigned int uControl);
    virtual bool IsTouchDevice();
    virtual bool IsGamePad();

    // ---- the menu page, the HUD and the rest -----------------------------
    virtual bool IsRadialMenuPageOpen();
    // Selects the stored widget on the in-game radial page (15) when the
    // page is loaded and that widget is not already the selected one.
    virtual void SelectMenuWidget(unsigned int uWidget);
    virtual void OpenOverlay();
    virtual void CloseOverlay();
    virtual void DisplayInventoryInfo();
    // The multiplayer scoreboard page is open (ZT_HUD_ScoreboardAnswers.cpp).
    virtual bool IsScoreboardOpen();
    virtual void SetWeaponUpgradeSlot(unsigned int uSlot);
    // The level's action triggers of that key.
    virtual void FireActionTrigger(unsigned int uTrigger);
    // Unpositioned.
    virtual void PlaySound(unsigned int uEvent);
    // Statistics event 114 with the chosen off-hand item's category
    // (attribute 3), and the shooting range's HUD told of the weapon swapped
    // to (its swap trigger) (ZT_HUD_ShootingRangeCallers.cpp).
    virtual void ReportItemStatistic(unsigned int uCategory);
    virtual void TriggerItemSwap(unsigned int uTypeID);
    // Gives the image element running the command a tile or texture; false without one.
    virtual bool PopulateTile(unsigned int uTileHash);
    virtual bool PopulateTexture(unsigned int uTextureHash);
};
