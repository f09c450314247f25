#pragma once
// ZT_Actor_Pickups: the local player's look around itself each frame for
// things it can use: pickups (automatic ones are collected at once), traps,
// snuff boxes, ammunition crates and dead bodies. The best manual candidate
// shows its prompt and, with its control pressed, starts its interaction
// move and tells the server. Infinite crates top the inventory up once their
// use time has passed; searchable crates reveal their items over the search.
//
//   ZT_PickupSearch_Settings::InitialiseFromBlueprints();   // once, player tuning
//   ZT_Actor_Pickups xPickups(xNeighbours);
//   xPickups.UpdatePickups(fFrameTime);                     // first in the local player's update
//   xPickups.UpdateCrateUse(fFrameTime);                    // interact state 9 or 10
//   xPickups.UpdateSnuffboxUse();                           // while a snuff box is in use
//
// Search boxes stand on the actor's feet plane: a box of height h and offset
// o has its centre at p + R.o - (0, h/2, 0) (world +Y is down). Every search
// keeps the candidate nearest to the pickup box's centre, replacing it only
// when strictly nearer; a trap wins over a pickup only when strictly nearer.
//
// The world objects (pickups, traps, snuff boxes, crates, bodies), the
// actor's facts, the inventory, controls, HUD, moves and messages go through
// ZT_Actor_Pickups_Neighbours (tests record).
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_CorpseSearch.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

struct ZT_PickupSearch_Box
{
    float fWidth = 0.0f, fHeight = 0.0f, fDepth = 0.0f;
    float fOffsetX = 0.0f, fOffsetY = 0.0f, fOffsetZ = 0.0f;

    // The box with that centre, its axes those of the orientation.
    Tolva_OBB At(Tolva_Vector_3 const& rxCentre, Tolva_Matrix_3x3 const& rxOrientation) const;
    // Standing on the position's feet plane (the actor's search boxes).
    Tolva_OBB Place(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const;
    // Centred at the position plus the turned offsets (a lying body's box).
    Tolva_OBB PlaceCentred(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const;
    // Standing on an object in its own frame: local Y from -h to 0 (a crate's).
    Tolva_OBB PlaceOnObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const;
    // Reads the six parameters of a tuning blueprint (missing ones keep theirs).
    void Read(unsigned int uBlueprintHash, bool bOffsets);
};

struct ZT_PickupSearch_Settings
{
    static constexpr unsigned int kuPlayerTuningType = 0xC53E9AE1u;
    static constexpr unsigned int kuWidthParam = 0x07174B3Bu, kuHeightParam = 0xC2032252u, kuDepthParam = 0x0609E838u;
    static constexpr unsigned int kuOffsetXParam = 0xF23CC27Au, kuOffsetYParam = 0xF23CC27Bu, kuOffsetZParam = 0xF23CC27Cu;
    static constexpr unsigned int kuLOSHeightParam = 0xF6E20706u;

    ZT_PickupSearch_Box xPickup{1.2f, 1.4f, 1.2f, 0.1f, -0.5f, 0.0f};
    ZT_PickupSearch_Box xPickupSmall{0.8f, 1.4f, 0.7f, 0.1f, -0.5f, 0.0f};
    ZT_PickupSearch_Box xCorpse{1.6f, 1.5f, 1.6f, 0.0f, 0.0f, 0.0f};
    ZT_PickupSearch_Box xCorpseSmall{0.8f, 1.5f, 0.8f, 0.0f, 0.0f, 0.0f};
    ZT_PickupSearch_Box xBody{0.3f, 0.5f, 0.4f, 0.0f, 0.0f, 0.0f};
    ZT_PickupSearch_Box xHighPriorityBody{0.3f, 0.5f, 0.4f, 0.0f, 0.0f, 0.0f};
    ZT_PickupSearch_Box xAmmoCrate{0.3f, 0.5f, 0.4f, 0.0f, 0.0f, 0.0f};
    ZT_PickupSearch_Box xStatic{1.2f, 1.8f, 1.2f, 0.1f, 0.0f, 0.15f};
    ZT_PickupSearch_Box xStaticSmall{0.8f, 1.8f, 0.7f, 0.1f, 0.0f, 0.15f};
    float fLOSTestHeightOffset = 0.5f;

    // Reads every box from the player-tuning blueprints; a missing blueprint
    // or parameter keeps the default.
    void ReadFromBlueprints();
    // The settings the local player's actor uses (read once at start-up).
    static ZT_PickupSearch_Settings const& Get();
    static void InitialiseFromBlueprints();
    static void ResetForTests();
};

// What the search reads of one client pickup.
struct ZT_PickupCandidate
{
    enum Kind : unsigned int
    {
        kAmmo = 1, kWeapon = 2, kItem = 3, kCrate = 4, kCollectible = 5, kFlag = 6, kDogTag = 7, kSupplyPouch = 8, kLevelItem = 9,
    };
    static constexpr unsigned short kusFlagDropped = 1u << 0, kusFlagExcluded = 1u << 1, kusFlagSmall = 1u << 2;
    static constexpr unsigned short kusFlagManual = 1u << 3, kusFlagAtBase = 1u << 4, kusFlagTaken = 1u << 5;
    static constexpr unsigned int kuMaxPouchItems = 8;
    unsigned int FlagTeam() const { return (usFlags >> 6) & 7u; }

    unsigned int uGuid = 0;
    unsigned int uKind = 0;
    unsigned int uAmmoHash = 0;
    unsigned int uItemHash = 0;       // the weapon or item
    unsigned int uItemCategory = 0;   // of the item's type (0 without one)
    bool bHasActiveType = false;      // the weapon's active type exists
    unsigned int uQuantity = 0;
    unsigned int uSoundHash = 0;
    unsigned short usFlags = 0;
    unsigned int uOwnerGuid = 999;
    bool bHasAnimation = true, bHidden = false, bVisible = true, bCollected = false;
    Tolva_Vector_3 xPosition;
    Tolva_OBB xBox;                   // the animation's coarse box, placed
    unsigned int auPouchItems[kuMaxPouchItems] = {};
    unsigned int auPouchQuantities[kuMaxPouchItems] = {};
    unsigned int uPouchItemCount = 0;
    bool bPouchDetermined = false;
    unsigned int uPouchBlueprint = 0;
    unsigned int uSlot = 0;               // the weapon's inventory slot
    bool bCollectibleValid = false;       // a collectible's id and type
    int iCollectibleId = -1;
    unsigned int uCollectibleType = 0;
};

struct ZT_PickupTrap
{
    unsigned int uGuid = 999;
    Tolva_Vector_3 xPosition;
    bool bHasAnimation = true;
    bool bCanDefuse = true;   // for this actor
};

struct ZT_PickupSnuffBox
{
    unsigned int uGuid = 999;
    Tolva_Vector_3 xPosition;
    Tolva_OBB xBox;           // its local box, placed
};

// An ammunition crate: infinite (type 0) or searchable (type 2). The
// searchable crate keeps its items, progress and reveal rule like a body.
struct ZT_PickupCrate
{
    static constexpr unsigned int kuInfinite = 0, kuSearchable = 2;
    unsigned int uGuid = 999;
    unsigned int uType = kuInfinite;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    unsigned int uUserGuid = 999;
    unsigned int uItemCategory = 0;   // of the crate's item blueprint
    unsigned int auExcludedAmmo[4] = {};
    float fUseTime = 0.0f, fUseDuration = 1.0f;
    float fStartDelay = 0.0f, fSearchDuration = 5.0f, fLastGivenTime = 0.0f;
    unsigned int uRestockedSound = 0, uNothingGivenSound = 0;
    // Where it may be used from: two lateral extents and a depth.
    float afUseBounds[3] = {0.575f, 0.415f, 0.0f};
    ZT_CorpseSearch_Corpse xSearch;   // items, progress, reveal threshold, searched, collectible

    bool IsExcludedAmmoType(unsigned int uAmmo) const;
};

// What the corpse offer reads of a body.
struct ZT_PickupCorpse
{
    unsigned int uGuid = 999;
    Tolva_Vector_3 xPosition;
    bool bSearched = false;
    unsigned int uSearcherGuid = 999;
    bool bSpecialSearch = false;
    bool bBoobyTrapped = false;
    float fProgress = 0.0f;
    float fSearchModifier = 1.0f;
};

// A ragdolled actor the body search may offer.
struct ZT_PickupBody
{
    unsigned int uGuid = 999;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xLyingOrientation;   // GetBodyLyingDirection's
    bool bCarriesBody = false;
    bool bHighPriority = false;
};

class ZT_Actor_Pickups_Neighbours
{
public:
    virtual ~ZT_Actor_Pickups_Neighbours() = default;

    // The actor.
    struct Facts
    {
        unsigned int uGuid = 999;
        unsigned int uPlayerInfoGuid = 999;   // 999: no player-info entity
        unsigned int uTeam = 0;
        unsigned int uPlayerSlot = 0;
        unsigned int uGameMode = 0;
        bool bFlagBasedMode = false;
        bool bSwappingTeam = false;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        float fHealth = 100.0f;
        bool bOnTurret = false, bMounting = false, bDismounting = false, bIncapacitated = false;
        bool bLocalPlayerObject = true, bInputHandler = true;
        bool bCarryingBody = false, bReloading = false, bHanging = false, bCarryingFlag = false;
        unsigned int uAimingState = 0;
        bool bScopeOrBinoculars = false, bThrowing = false, bFiring = false, bContextMovesAllowed = true;
        bool bMeleeActive = false, bRadialMenuBlocks = false, bCancellationRequested = false, bPauseMenuOpen = false;
        bool bProne = false, bSprinting = false, bUsingMedkit = false, bInSurvival = false;
        bool bInventoryMaster = true, bHasDefuseSystem = true, bMeleeAttacker = false;
        unsigned int uOffHandState = 0;
        unsigned int uSurvivalCrateSound = 0;
    };
    virtual Facts GetFacts() const = 0;
    // The can-pick-up bit, rewritten every frame.
    virtual void SetCanPickUp(bool) {}
    virtual unsigned int GetInteractState() const { return 0; }
    virtual void SetInteractState(unsigned int) {}
    virtual unsigned int GetSnuffBoxGuid() const { return 999; }
    virtual void SetSnuffBoxGuid(unsigned int) {}

    // Controls: the value of a control (45, 50, 62, 78) and of an action (88).
    virtual float GetControlValue(unsigned int) const { return 0.0f; }
    virtual float GetActionValue(unsigned int) const { return 0.0f; }
    virtual bool CanPromptRender(unsigned int) const { return true; }

    // The trees: every object whose box touches the axis-aligned box.
    struct PickupVisitor { virtual ~PickupVisitor() = default; virtual void Visit(ZT_PickupCandidate&) = 0; };
    struct TrapVisitor { virtual ~TrapVisitor() = default; virtual void Visit(ZT_PickupTrap const&) = 0; };
    struct SnuffBoxVisitor { virtual ~SnuffBoxVisitor() = default; virtual void Visit(ZT_PickupSnuffBox const&) = 0; };
    virtual void QueryPickups(Tolva_Bounding_Box const&, PickupVisitor&) {}
    virtual void QueryTraps(Tolva_Bounding_Box const&, TrapVisitor&) {}
    virtual void QuerySnuffBoxes(Tolva_Bounding_Box const&, SnuffBoxVisitor&) {}
    // The crate list (in order) and one crate; the ragdolled actors.
    virtual unsigned int GetCrateCount() const { return 0; }
    virtual ZT_PickupCrate* GetCrate(unsigned int /*uIndex*/) { return nullptr; }
    virtual ZT_PickupCrate* FindCrate(unsigned int uGuid);
    virtual unsigned int GetRagdolledCount() const { return 0; }
    virtual ZT_PickupBody const* GetRagdolled(unsigned int) const { return nullptr; }
    // The first thing a ray from the start to the end (mask 0x8008, ignoring
    // the guid, no ragdolls) hits: its guid, 999 for nothing.
    virtual unsigned int FirstHit(Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int /*uIgnore*/) const { return 999; }

    // The inventory.
    virtual bool CanCollect(unsigned int /*uItem*/) const { return true; }
    virtual void RefreshMaximumOffsets() {}
    virtual unsigned int GetAddableQuantity(unsigned int /*uItem*/) const { return 0; }
    virtual unsigned int GetQuantity(unsigned int /*uItem*/) const { return 0; }
    virtual unsigned int GetMaximumQuantity(unsigned int /*uItem*/) const { return 0; }
    // Gives up to the quantity; answers how many were taken.
    virtual unsigned int GiveItem(unsigned int /*uItem*/, unsigned int /*uQuantity*/) { return 0; }
    virtual unsigned int GetSlotAmmo(unsigned int /*uSlot*/, bool /*bAlternate*/) const { return 0; }
    virtual unsigned int GetItemOfCategory(unsigned int /*uCategory*/) const { return 0; }
    virtual bool IsUniqueSlotItem(unsigned int /*uWeapon*/) const { return false; }
    // Whether the held weapon of the pickup's slot makes a swap pointless
    // (the same weapon, or the same base with every upgrade already applied).
    virtual bool HoldsEquivalentWeapon(ZT_PickupCandidate const&) const { return false; }
    virtual unsigned int GetItemSlot(unsigned int /*uWeapon*/) const { return 0; }

    // The HUD, the player feed, sounds and dialogue.
    virtual void ActionPrompt(unsigned int /*uPrompt*/, unsigned int /*uValue*/) {}
    virtual void InfoPrompt(unsigned int /*uPrompt*/, unsigned int /*uItem*/, int /*iValue*/) {}
    virtual void PlayerFeedNotice(unsigned int /*uNotice*/, unsigned int /*uItem*/, int /*iValue*/) {}
    virtual void UpdatePickupComparison(ZT_PickupCandidate const&) {}
    virtual void DisplayInventoryInfo() {}
    virtual void StartIndicatingMove(unsigned int /*uIndicator*/, unsigned int /*uName*/, float /*fSeconds*/) {}
    virtual void EndIndicatingMove(unsigned int /*uIndicator*/) {}
    virtual void PlaySound(unsigned int /*uSound*/) {}
    virtual void PlayPickupSound(unsigned int /*uItem*/) {}
    virtual void PlayCharacterDialogue(unsigned int /*uLine*/) {}
    virtual void RecordCollected(ZT_PickupCandidate const&) {}
    virtual void FlagStatistics(bool /*bAtBase*/) {}

    // Moves (true when started) and the end of an interaction.
    virtual bool StartMove(unsigned int /*uMove*/, Tolva_Vector_3 const&, Tolva_Vector_3 const&) { return false; }
    virtual void AbortCurrentMove() {}
    virtual void EndInteraction() {}
    virtual void TriggerAction(unsigned int /*uAction*/) {}
    virtual bool CheckCrateUse(ZT_PickupCrate const&) { return true; }
    // Snuff boxes: the use check (position and direction), start, prompt, abort.
    virtual bool CheckSnuffBoxUse(ZT_PickupSnuffBox const&, Tolva_Vector_3&, Tolva_Vector_3&) { return false; }
    virtual bool StartSnuffBoxInteraction(unsigned int /*uBox*/) { return false; }
    virtual void UpdateSnuffBoxPrompt(unsigned int /*uBox*/) {}
    virtual bool SnuffBoxExists(unsigned int /*uBox*/) const { return false; }
    virtual void AbortSnuffBoxInteraction(unsigned int /*uBox*/) {}

    // The pickup's own state and the pouch's draw.
    virtual void SetCollected(ZT_PickupCandidate&) {}
    virtual void MarkTaken(ZT_PickupCandidate&, unsigned int /*uOwner*/) {}
    virtual void DeterminePouchItems(ZT_PickupCandidate&) {}
    // Starts the crate's item draw (the perk values clamped by the draw).
    virtual void GenerateCrateItems(ZT_PickupCrate&) {}
    // Messages: created with flag bit 0 and sent through the actor's entity;
    // false when none could be made.
    virtual bool Send(unsigned int /*uTarget*/, unsigned short /*usID*/, unsigned char const* /*pucPayload*/, unsigned int /*uBytes*/)
    {
        return false;
    }

    // The other interactions this search starts or watches (bodies, traps).
    // A corpse search or booby trap under way (true: it was looked after);
    // a trap being defused (HandleDefusingTrap, true while defusing).
    virtual bool OngoingBodyInteraction() { return false; }
    virtual bool HandleDefusingTrap() { return false; }
    virtual void CheckBody(unsigned int /*uBody*/) {}
    virtual unsigned int GetAccessibleBody() const { return 999; }
    virtual void ClearAccessibleBody() {}
    // The corpse candidate and what its offer asks: the search's tuning,
    // whether the body is worth searching, the move tests' approach check,
    // the off-hand item's type when it sets booby traps (0 otherwise), the
    // actor's interaction flags, and the start of the search or trap.
    virtual ZT_PickupCorpse const* GetCorpse(unsigned int /*uBody*/) const { return nullptr; }
    virtual ZT_CorpseSearch_Settings const& GetCorpseSearchSettings() const;
    virtual bool CanSearchCorpse(unsigned int /*uBody*/) { return true; }
    virtual bool CheckSearchCorpse(Tolva_Vector_3 const& /*rxDirection*/) { return false; }
    virtual unsigned int GetOffHandBoobyTrapType() const { return 0; }
    virtual void SetInteractionFlag(unsigned int /*uFlag*/) {}
    virtual void ClearInteractionFlag(unsigned int /*uFlag*/) {}
    // The item of the trap of that guid (its blueprint hash); false without the trap.
    virtual bool FindTrapItem(unsigned int /*uTrap*/, unsigned int& /*ruItem*/) const { return false; }
    virtual void StartCorpseSearch(unsigned int /*uBody*/) {}
    virtual void StartBoobyTrap(unsigned int /*uBody*/, unsigned int /*uOffHandType*/) {}
    // A body's booby-trap marker (0x888689A4) in the world; false without one.
    virtual bool GetBoobyTrapMarker(unsigned int /*uBody*/, Tolva_Vector_3& /*rxOut*/) const { return false; }
    // The defuse system's offer of the nearest trap (the body it lies on, or
    // 999, and whether it is a body's booby trap).
    virtual void HandleNearTrap(unsigned int /*uTrap*/, unsigned int /*uBody*/, bool /*bBoobyTrappedBody*/) {}
    virtual void ClearBoobyTrapRequest() {}
    virtual void SendCrateSearchedMsg(ZT_PickupCrate&) {}
};

class ZT_Actor_Pickups
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned short kusMsgPickup = 0x80CB, kusMsgQuantityChange = 0x8146, kusMsgPickUpCollectible = 0x8038;
    static constexpr unsigned short kusMsgSearchedAmmoCrate = 0x80FE, kusMsgCrateDiscover = 0x8143, kusMsgCrateSearchStart = 0x8140;
    static constexpr unsigned short kusMsgCorpseSearchStart = 0x80D9, kusMsgBoobyTrapStart = 0x8139;
    static constexpr unsigned int kuInteractSearchingCorpse = 1u << 21, kuInteractSettingBoobyTrap = 1u << 26;
    static constexpr unsigned int kuInteractBoobyTrapRequest = 1u << 27;
    static constexpr unsigned int kuMoveSearchCorpse = 25, kuMoveSetBoobyTrap = 45;
    static constexpr unsigned int kuPromptSearchCorpse = 1, kuPromptBoobyTrap = 51, kuSpecialSearchValue = 64;
    static constexpr unsigned int kuCorpseIndicator = 9, kuCorpseIndicatorName = 0x22330324u;
    static constexpr unsigned int kuBoobyTrapIndicator = 14, kuBoobyTrapIndicatorName = 0x4F123224u;
    static constexpr unsigned int kuControlPickup = 45, kuControlPickupSwap = 50, kuControlInteract = 62, kuControlItemHold = 78;
    static constexpr unsigned int kuActionSearch = 88;
    static constexpr unsigned int kuMoveUseCrate = 26, kuMoveUseSnuffbox = 38, kuMoveSearchCrate = 44;
    static constexpr unsigned int kuPromptWeapon = 26, kuPromptAmmo = 27, kuPromptCollectible = 49, kuPromptSearchCrate = 58;
    static constexpr unsigned int kuPromptAmmoFull = 130, kuPromptItemFull = 132, kuNoticeWeapon = 140, kuNoticeGiven = 141;
    static constexpr unsigned int kuCrateIndicator = 11, kuCrateIndicatorName = 0xE013471Bu, kuCrateSearchAction = 0x1B2E2BACu;
    static constexpr unsigned int kuCrateFoundDialogue = 0x7AFF456Du;
    static constexpr float kfPickupDelay = 0.1f;
    static constexpr unsigned int kuInteractTrapPickUp = 1u << 11, kuPromptTrapNotTaken = 137;
    static constexpr unsigned short kusMsgDestroy = 2;
    static constexpr float kfTrapOnBodySqd = 0.001f;

    explicit ZT_Actor_Pickups(ZT_Actor_Pickups_Neighbours& rxNeighbours,
                              ZT_PickupSearch_Settings const& rxSettings = ZT_PickupSearch_Settings::Get())
        : m_rxNeighbours(rxNeighbours), m_rxSettings(rxSettings)
    {
    }

    void UpdatePickups(float fFrameTime);
    // True when the pickup was dealt with (collected, or refused with a
    // notice); false when it is a candidate whose prompt may show.
    bool Pickup(ZT_PickupCandidate& rxPickup, bool bAutomatic);
    bool AmmoTypeValidForRole(unsigned int uAmmo) const;
    bool ItemCategoryValidForRole(unsigned int uCategory) const;

    bool CanUseInfiniteAmmoCrate(ZT_PickupCrate const* pxCrate) const;
    // The same for the crate of that guid (false without one).
    bool CanUseInfiniteAmmoCrate(unsigned int uCrateGuid) const { return CanUseInfiniteAmmoCrate(m_rxNeighbours.FindCrate(uCrateGuid)); }
    void UpdateCrateUse(float fFrameTime);
    bool GiveAmmoFromInfiniteCrate(unsigned int uAmmo);
    void DiscoverCrateItems(ZT_PickupCrate& rxCrate, float fProgress);
    void OnCrateSearched();
    void UpdateSnuffboxUse();
    // The trap of that guid picked up (the trap pick-up move's moment): the
    // trap pick-up interaction bit cleared, one item of the trap's kind
    // given to a master inventory; when not exactly one was given, info
    // prompt 137 and nothing more; otherwise the inventory shown, the
    // feed's line (141, one item), the pickup delay restarted and the
    // trap's server half told to destroy it (message 2). Nothing without
    // the trap. True when the item was given.
    bool OnTrapPickedUp(unsigned int uTrap);

    bool SendPickupMessage(unsigned int uPickup);
    bool SendPickupQuantityChangeMessage(unsigned int uPickup, unsigned int uQuantity);
    bool SendPickUpCollectibleMessage(int iId, unsigned int uType);
    bool SendSearchedAmmoCrateMessage(unsigned int uCrate);
    bool SendCrateDiscoverMessage(unsigned int uCrate, unsigned int uItem, bool bCollectible);

    // The last frame's choices (999 / none when nothing was found).
    unsigned int GetBestPickup() const { return m_uBestPickup; }
    unsigned int GetBestTrap() const { return m_uBestTrap; }
    unsigned int GetBestSnuffBox() const { return m_uBestSnuffBox; }
    unsigned int GetChosenCrate() const { return m_uChosenCrate; }
    unsigned int GetCrateGuid() const { return m_uCrateGuid; }
    void SetCrateGuid(unsigned int uGuid) { m_uCrateGuid = uGuid; }
    bool CanPickUp() const { return m_bCanPickUp; }
    bool IsRequestPending() const { return m_bRequestPending; }
    void ClearRequestPending() { m_bRequestPending = false; }
    float GetPickupDelayTimer() const { return m_fPickupDelay; }
    float GetFullNotificationTimer() const { return m_fFullNotification; }
    float GetCrateSearchTimer() const { return m_fCrateSearchTimer; }

    // One frame's search: its boxes and the best candidate of each kind.
    struct Search;

private:
    bool OngoingInteraction(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts);
    void SearchTrees(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, Search& rxSearch);
    bool CanStartInteractions(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts) const;
    unsigned int SearchBodies(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, Tolva_OBB const& rxCorpseBox);
    ZT_PickupCrate* ChooseCrate(Tolva_OBB const& rxPickupBox);
    void OfferBody(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, unsigned int uCorpse);
    void OfferSnuffBox(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, ZT_PickupSnuffBox const& rxBox);
    void OfferCrate(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, ZT_PickupCrate& rxCrate);
    void OfferPickupOrTrap(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, Search& rxSearch);
    bool HasLineOfSight(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, ZT_PickupCandidate const& rxPickup) const;
    bool PickupAmmo(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, ZT_PickupCandidate& rxPickup, bool& rbCollect);
    bool PickupWeapon(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, ZT_PickupCandidate& rxPickup, bool bAutomatic, bool& rbCollect);
    bool PickupItem(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, ZT_PickupCandidate& rxPickup, bool& rbCollect);
    bool PickupFlag(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, ZT_PickupCandidate& rxPickup, bool& rbCollect, bool& rbReturn);
    bool PickupPouch(ZT_PickupCandidate& rxPickup, bool& rbCollect);
    bool SwapPressed(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, unsigned int uControl) const;
    bool Refuse();
    bool Collect(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, ZT_PickupCandidate& rxPickup, bool bReturnFlag);
    void InfoPromptWhenDue(unsigned int uPrompt, unsigned int uItem);
    void UseInfiniteCrate(ZT_PickupCrate& rxCrate, float fFrameTime);
    void SearchCrate(ZT_PickupCrate& rxCrate, float fFrameTime);
    void ReleaseCrate(ZT_PickupCrate& rxCrate);
    bool SendU32(unsigned int uTarget, unsigned short usID, unsigned int uValue);

    ZT_Actor_Pickups_Neighbours& m_rxNeighbours;
    ZT_PickupSearch_Settings const& m_rxSettings;
    float m_fPickupDelay = 0.0f;
    float m_fFullNotification = 0.0f;
    float m_fCrateSearchTimer = 0.0f;
    unsigned int m_uCrateGuid = kuNoGuid;
    unsigned int m_uBestPickup = kuNoGuid, m_uBestTrap = kuNoGuid, m_uBestSnuffBox = kuNoGuid, m_uChosenCrate = kuNoGuid;
    bool m_bCanPickUp = false;
    bool m_bRequestPending = false;
};
