#pragma once
// ZT_Actor_RadialMenuHandler: the radial item menu: a ring of twelve slots
// (0 to 11 clockwise from the top; 0 the rifle, 3 the secondary weapon, 9 the
// pistol, the others off-hand items placed by their blueprints) and the four
// D-pad quick-select assignments, mirrored to the player profile. The HUD
// handler owns one, updates it every frame and hands it the item input; the
// menu page reads the class statics through "ZT.HUD.RadialMenu." variables
// and fills its widgets through the Populate calls. While it is open in a
// single-player game the game clock slows to 5 % (s_fTimescaleMultiplier).
//
//   xMenu.Initialise();                 // the off-hand slots from data
//   xMenu.HandleInput(rxActor, rxInput); // once per frame of item input
//   xMenu.Update();                     // once per frame
//
// A stored slot index of 12 means no slot.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Actor_InputHandler;
class ZT_ClientEntity_Actor;

class ZT_Actor_RadialMenuHandler
{
public:
    static constexpr unsigned int kuNumSlots = 12;
    static constexpr unsigned int kuNoSlot = 12;
    static constexpr unsigned int kuNumDirections = 4;
    enum Direction : unsigned int { DPAD_UP, DPAD_RIGHT, DPAD_DOWN, DPAD_LEFT };
    enum SlotKind : unsigned int { KIND_RIFLE = 1, KIND_PISTOL = 2, KIND_SECONDARY = 3, KIND_OFFHAND = 4 };
    static constexpr unsigned int kauItemBlueprints[9] = {0x067A6DAEu, 0x5A18FDF8u, 0x0687B346u, 0x9FA4C8BEu, 0xC7E71F2Bu,
                                                          0x60D4E6B2u, 0x5606AA15u, 0xEBE5CAAAu, 0xBFBE958Au};
    static constexpr unsigned int kuSlotParameter = 0x8B39D95Cu;

    struct Slot
    {
        unsigned int uItemID = 0;
        unsigned int uItemKind = 0;
        unsigned int uSecondaryItemID = 0;
        unsigned int uTextPage = 0;
        unsigned int uNameText = 0;
        unsigned int uDescriptionText = 0;
        unsigned int uPrimaryAmmoID = 0;
        unsigned int uSecondaryAmmoID = 0;
        unsigned int uQuantity = 0;
        unsigned int uKind = 0;
        unsigned int uCategory = 0;
    };

    // Game-time multiplier while the menu is open (the game core reads it).
    static inline float s_fTimescaleMultiplier = 1.0f;

    ZT_Actor_RadialMenuHandler();
    ~ZT_Actor_RadialMenuHandler();
    ZT_Actor_RadialMenuHandler(ZT_Actor_RadialMenuHandler const&) = delete;
    ZT_Actor_RadialMenuHandler& operator=(ZT_Actor_RadialMenuHandler const&) = delete;

    void Initialise();
    void Update();
    // The "ZT.HUD.RadialMenu." variables (restriction 4).
    static void AddCmdsAndVars();

    // ---- input and state -----------------------------------------------------
    void HandleInput(ZT_ClientEntity_Actor& rxActor, ZT_Actor_InputHandler const& rxInput);
    void HandleInputFromMouse(Tolva_Vector_2 const& rxDelta);
    void Open(bool bToggled);
    void Close();
    static bool CanOpen(ZT_ClientEntity_Actor const& rxActor);
    bool IsBlockingInput() const;
    void SelectSlot(unsigned int uSlot) const;
    void EquipItemInSlot(unsigned int uSlot, ZT_ClientEntity_Actor& rxActor, bool bCycleIfEquipped);
    void UpdateItems();
    void UpdateWeapon(unsigned int uSlot, unsigned int uInventorySlot);
    void SetDPadDefaults();
    void SetAmmoDefaults();
    void InitialiseSelectedSlot(unsigned int uInventorySlot);
    void UpdateAmmoDepletion(bool bDepleted, unsigned int uInventorySlot, unsigned int uIndex);
    void UnassignDuplicates(unsigned int uDirection, unsigned int uReplacement);
    void ResetUsageSwapRequests();
    void ApplyUsageSwapRequests();

    // ---- queries ---------------------------------------------------------------
    unsigned int FindSlotFromParametricAngle(float fParametric) const;
    float FindParametricAngleFromSlot(unsigned int uSlot) const { return static_cast<float>(uSlot) / 12.0f; }
    unsigned int GetWidgetIDForMenuSlot(unsigned int uSlot) const { return uSlot >= kuNoSlot ? 278u : 264u + uSlot; }
    bool IsInSecondaryUse(unsigned int uSlot) const;
    unsigned int GetItemQuantity(unsigned int uSlot, bool bPrimary) const;
    bool IsItemSelectable(unsigned int uSlot) const;
    // Prints the icon type of a direction's slot; false above 3.
    bool FindDPadIconType(unsigned int uDirection) const;
    void CycleUsageType(unsigned int uSlot) const;
    unsigned int FindOffHandItemIDFromCategory(unsigned int uCategory) const;

    Slot const& GetSlot(unsigned int uSlot) const { return m_axSlots[uSlot < kuNumSlots ? uSlot : 0]; }
    unsigned int GetDPadAssignment(unsigned int uDirection) const { return uDirection < kuNumDirections ? m_auDPad[uDirection] : kuNoSlot; }
    bool HasUsageSwapRequest(unsigned int uSlot) const { return uSlot < kuNumSlots && m_abUsageSwap[uSlot]; }
    bool IsInitialised() const { return m_bInitialised; }
    Tolva_Vector_2 GetMouseStick() const { return Tolva_Vector_2(m_fMouseX, m_fMouseY); }

    // ---- menu population (prints to the running command's output) ------------
    bool PopulateItemSelectable(unsigned int uSlot) const;
    bool PopulateItemQuantity(unsigned int uSlot, bool bPrimary) const;
    bool PopulateLargestItemIcon(unsigned int uSlot) const;
    bool PopulateMediumItemIcon(unsigned int uSlot) const;
    bool PopulateIcon(unsigned int, unsigned int, unsigned int, unsigned int uTileHash) const;
    bool PopulateItemName() const;
    bool PopulateItemDescription(unsigned int uSlot) const;
    bool PopulateAmmoIconByHashID(unsigned int uHash) const;
    bool PopulateUsageName(bool bPrimary) const;
    bool PopulateSelectedIcon(bool bPrimary) const;
    bool PopulateIsInPrimaryUse(unsigned int uSlot) const;
    bool PopulateIsInSecondaryUse(unsigned int uSlot) const;
    bool PopulateIsItemHighlightedForTouch(unsigned int uSlot) const;
    bool PopulateHasSecondaryUse(unsigned int uSlot) const;

    // ---- the published state ---------------------------------------------------
    static bool IsOpen() { return s_bRadialMenuIsOpen; }
    static bool WasToggled() { return s_bRadialMenuWasToggled; }
    static unsigned int GetSelectedSlot() { return s_uCurrentlySelectedSlot; }
    static float GetArrowPosition() { return s_fSelectionArrowPosition; }
    static bool IsArrowVisible() { return s_bSelectionArrowVisible; }
    static bool IsRifleSelected() { return s_bIsRifleSelected; }
    // How often the menu has opened, and the slot its last closing took
    // (kuNoSlot: none yet, or it closed on nothing).
    static unsigned int GetNumOpenings() { return s_uNumOpenings; }
    static unsigned int GetLastSlotTaken() { return s_uLastSlotTaken; }
    // Direction 1 Right, 2 Down, 3 Left: a slot was just assigned to it.
    static bool WasAssigned(unsigned int uDirection);
    // [0] primary, [1] secondary ammunition used up, for inventory slot 0, 1 or 2.
    static bool IsAmmoDepleted(unsigned int uInventorySlot, unsigned int uIndex);
    static void Test_Reset();

private:
    void Assign(unsigned int uDirection, unsigned int uSlot);
    void HandleAssignment(ZT_ClientEntity_Actor& rxActor, ZT_Actor_InputHandler const& rxInput);
    bool HandleUsageSwap(ZT_Actor_InputHandler const& rxInput);
    void HandleClose(ZT_ClientEntity_Actor& rxActor);
    void HandleQuickSelect(ZT_ClientEntity_Actor& rxActor, ZT_Actor_InputHandler const& rxInput);
    void SetArrowFromStick(float fX, float fY);
    bool SlotHasItems(unsigned int uSlot) const;
    static bool* DepletionPair(unsigned int uInventorySlot);

    Slot m_axSlots[kuNumSlots];
    unsigned int m_auDPad[kuNumDirections];
    unsigned int m_uCurrentAmmoType = 0;
    float m_fTimeSinceClosed = 0.0f;
    float m_fTimeOfLastOpening = 0.0f;
    bool m_bInitialised = false;
    float m_fMouseX = 0.0f;
    float m_fMouseY = 0.0f;
    bool m_abUsageSwap[kuNumSlots] = {};
    bool m_bSlotShown = false;
    // Whether an opening was ever recorded (the first opening is never held back).
    bool m_bOpenedOnce = false;

    static inline bool s_bRadialMenuIsOpen = false;
    static inline float s_fSelectionArrowPosition = 0.0f;
    static inline bool s_bSelectionArrowVisible = false;
    static inline bool s_bAssignedFavouriteDPadDown = false;
    static inline bool s_bAssignedFavouriteDPadLeft = false;
    static inline bool s_bAssignedFavouriteDPadRight = false;
    static inline bool s_abRifleAmmoDepleted[2] = {};
    static inline bool s_abSecondaryAmmoDepleted[2] = {};
    static inline bool s_abPistolAmmoDepleted[2] = {};
    static inline bool s_bIsRifleSelected = false;
    static inline bool s_bRadialMenuWasToggled = false;
    static inline unsigned int s_uCurrentlySelectedSlot = kuNoSlot;
    static inline unsigned int s_uNumOpenings = 0;
    static inline unsigned int s_uLastSlotTaken = kuNoSlot;
};
