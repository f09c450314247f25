#pragma once
// ZT_ActiveItem_Firearm: the firearm part of an item in hand. It holds the
// item's two magazines, the chamber and the per-state shot counters, decides
// when the item may enter and leave fire and reload, how many shots a frame
// fires and when the next burst may start, and loads rounds.
//
//   ZT_ActiveItem_Firearm& rxGun = *xRifle.GetFirearm();
//   unsigned uDue = rxGun.ShotsDue(fTimeInState, bFireStillRequested);
//
// The firearm values are read through the item's current active type (usage
// mode). Magazine indices above 1 read as empty and are never written. Rounds
// leave the magazine through UseUpAmmo.
//
// Chunk record (inside the item's): u32 version 5, u32 ammunition-type
// index, u8 chamber state, u32 magazine 0, u32 magazine 1, u32 burst limit,
// u32 shots this state, u32 animation shots. Versions 1-4 read too (their
// chamber state is a bool: chambered reads 2). Version 1 stops after the
// chamber, version 2 after magazine 0, version 3 has no magazine 1. A record
// cut short is refused whole and changes nothing; other versions read
// nothing more. Client-create data: ammunition index 4 bits, chambered 1 bit,
// then magazine 0, magazine 1, burst limit, shots and animation shots 8 bits
// each.
//
// Spread (ZT_ActiveItem_Firearm_Spread.cpp): the cone of the next shot. A
// non-player owner's stays within its AI bounds (narrowed by its accuracy
// boost); a player's moves
// each update toward base spread x aim multiplier x stance and speed
// multipliers (growth and recovery rates per second, held for the recovery
// delay after a shot, never below the heart rate's floor) and grows with
// every shot; a scoped rifle counts as
// unaimed for 0.1 s after the scope comes up, after which its shots take the
// scope's range angle instead of spread.
//
// Random draws (burst sizes, pauses, spread) use the part's own generator, seeded
// from the shared one when the part is made (main thread), so a run gives
// the same draws on any worker count.
//
// Threads: the item's (main thread); ThreadedHoldWork and UpdateSpread on an
// entity worker (they touch only this part's spread and the item's requests).
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Part.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <memory>

class Tolva_Euler_3;
class Tolva_Vector_3;
class ZT_ActiveType_Firearm;
class ZT_AmmoType;
class ZT_Ballistics_Model;
class ZT_Ballistics_NodeHandler;
class ZT_ItemInstance;

class ZT_ActiveItem_Firearm : public ZT_ActiveItem_Part
{
public:
    static constexpr unsigned int kuMagazines = 2;
    static constexpr unsigned int kuWriteVersion = 5;
    static constexpr unsigned int kuChambered = 2;
    static constexpr unsigned int kuAutomaticBurst = 255;
    static constexpr float kfReloadCut = 5.0f;
    static constexpr float kfLayerDoneProgress = 0.99f;
    // Firearm switches (bits of the type's firearm flags).
    enum Switch : unsigned int
    {
        SW_FIRE_ENTER = 1u << 0,
        SW_LAST_ROUND = 1u << 1,
        SW_FIRE_EXIT = 1u << 2,
        SW_RELOAD_ENTER = 1u << 3,
        SW_EMPTY_RELOAD = 1u << 4,
        SW_RELOAD_EXIT = 1u << 5,
        SW_PELLETS = 1u << 7,
        SW_BURST = 1u << 8,
        SW_SHOTS_FOLLOW_ANIMATION = 1u << 9,
        SW_RELOAD_FOLLOWS_ANIMATION = 1u << 10,
        SW_ROUND_BY_ROUND = 1u << 11,
        SW_SPREAD_MODIFIERS = 1u << 14,
        SW_INFINITE_MAGAZINE = 1u << 18,
        SW_NEEDS_NO_AMMO = 1u << 19,
        SW_DISCARD_WHEN_EMPTY = 1u << 20,
        SW_FIRE_ONLY_WHILE_HELD = 1u << 21,
        SW_KEEP_CLIP = 1u << 25,
        SW_NEXT_USAGE_MODE_PER_SHOT = 1u << 28,
    };
    // Animation flags the part reacts to.
    enum AnimFlag : uint64_t
    {
        ANIM_LAYER_DONE = 1ull << 6,
        ANIM_OPEN_CHAMBER = 1ull << 17,
        ANIM_LOAD = 1ull << 21,
        ANIM_FIRE = 1ull << 22,
        ANIM_CHAMBER = 1ull << 26,
    };

    explicit ZT_ActiveItem_Firearm(ZT_ActiveItem& rxItem);
    ~ZT_ActiveItem_Firearm() override;
    bool Initialise(ZT_ActiveType const& rxType) override;

    ZT_ActiveType_Firearm const* GetFirearmType() const;

    // Magazines. Magazine -1: the current one; indices above 1 read 0.
    // The firing path asks these many times a shot, so they are final: its
    // own calls need no dispatch.
    virtual unsigned int GetMagazineRounds(int iMagazine) const final;
    virtual void SetMagazineRounds(int iMagazine, unsigned int uRounds);
    virtual unsigned int GetMagazineCapacity(int iMagazine) const;
    // The type's magazine index (above 1: none).
    virtual unsigned int GetCurrentMagazine() const final;
    virtual bool IsRoundChambered() const { return m_ucChamberState >= kuChambered; }
    // The type's action kind (1 bolt, 2 semi-automatic, 3 automatic, 4 revolver).
    virtual unsigned int GetFireMode() const final;
    virtual bool NeedsNoAmmo() const final { return HasSwitch(SW_NEEDS_NO_AMMO); }
    // The dry-fire sound's item instance, queued for the other side.
    virtual void ProduceDryFireInstance();
    // Fills the current magazine to its capacity (rounds from the reserve
    // for a player-owned item, as far as it holds them).
    virtual void FillCurrentMagazine();
    // Hold work of a player's weapon (entity worker): an empty magazine asks
    // for a reload when reserve remains and automatic reload is on; a
    // drilling type turns to its other barrel first.
    virtual void ThreadedHoldWork();
    // The spread's update (entity worker, master only).
    virtual void UpdateSpread();

    unsigned int AmmoInCurrentMagazine() const { return GetMagazineRounds(-1); }
    void EmptyMagazine() { SetMagazineRounds(-1, 0); }
    // The owner's reserve of the current ammunition (unlimited, 0xFFFFFFFF,
    // for an item that is not player-owned).
    unsigned int AmmoInInventory() const;
    // Spends rounds; an emptied discard-when-empty or off-hand weapon is
    // removed from the inventory whole (kuDiscardQuantity, not dropped).
    static constexpr unsigned int kuDiscardQuantity = 0x10000u;
    void UseUpAmmo(unsigned int uRounds);
    void BinkReload() { FillCurrentMagazine(); }
    unsigned int CurrentAmmoTypeIndex() const { return m_uAmmoIndex; }
    // How hard gravity pulls this type's bullets of that ammunition down
    // (the type's gravity factor times the ammunition's): the drop the shot
    // model applies and the scope's range angle makes up for.
    static float BulletFall(ZT_ActiveType_Firearm const& rxType, ZT_AmmoType const& rxAmmo);
    // Ammunition types: how many the type loads (its ammunition group, or
    // its magazine count when larger), the neighbours of the current one,
    // and whether one may be loaded (a drilling type also when the magazine
    // of that index holds rounds).
    static constexpr unsigned int kuDrillingEmptyWarning = 0x270D970u;
    unsigned int NumAmmoTypes() const;
    unsigned int NextAmmoTypeIndex() const;
    unsigned int PrevAmmoTypeIndex() const;
    bool AmmoTypeAvailable(unsigned int uIndex) const;
    void ChangeAmmoType(unsigned int uIndex);
    // An ammunition change asked for by the owner (types with more than one
    // ammunition type only).
    void ProcessAmmoChange(unsigned int uIndex, bool bFlag);
    unsigned int GetPendingAmmoIndex() const { return m_uPendingAmmoIndex; }

    // Timing (pure rules; see the .cpp).
    float ShotInterval() const;
    // The shots allowed in a fire state: a burst draw, 255 for automatic
    // types without bursts, else 1.
    unsigned int DrawBurstLimit();
    static unsigned int DrawInRange(Tolva_RandomGenerator& rxGenerator, unsigned int uMin, unsigned int uMax);
    // Shots due this frame of the fire state.
    unsigned int ShotsDue(float fTimeInState, bool bFireRequested) const;
    // The timed hold to request after the shots of a frame (0: none).
    float DelayAfterShots(float fTimeInState);
    // Ends a running automatic burst: no more shots are due in this fire
    // state, which then ends as a finished burst does (fire exit or hold,
    // with the pause between bursts). Entering fire clears it; single-shot
    // types are not affected.
    void CancelBurst() { m_bBurstCancel = true; }
    bool IsBurstCancelled() const { return m_bBurstCancel; }
    // Rounds a reload loads for roundsDue (see the .cpp).
    unsigned int CalculateRoundsToReload(unsigned int uRoundsDue) const;
    bool ShouldThrowClip() const;

    // Shots. InitShotModel prepares a model of the next shot from the item's
    // type, ammunition and holder (false without them); ModelShot models
    // one through pxHandler without firing or consuming anything.
    bool InitShotModel(ZT_Ballistics_Model& rxModel, ZT_Ballistics_NodeHandler* pxHandler, bool bIsPlayer, bool bIsActor,
                       float fRangeOverride);
    bool ModelShot(ZT_Ballistics_NodeHandler* pxHandler, float fRangeOverride);
    // The current ammunition is of the explosive kind (the bullet handler's
    // ammunition-kind switch).
    bool FiresExplosiveAmmo() const;
    // Whether the current ammunition is launched as projectiles (not
    // modelled as bullets).
    bool FiresProjectiles() const;
    // The direction turned by a point drawn uniformly in the cone of the
    // effective spread (the part's own generator).
    Tolva_Vector_3 OffsetBySpread(Tolva_Vector_3 const& rxDirection);
    static constexpr unsigned char kucAINodeLimit = 4;
    static constexpr unsigned char kucPlayerNodeLimit = 32;
    static constexpr float kfNoAimWindow = 0.1f;
    static constexpr unsigned int kuNoStance = 4;
    float GetEffectiveSpread() const { return m_fEffectiveSpread; }
    void SetEffectiveSpread(float fSpread) { m_fEffectiveSpread = fSpread; }
    float GetCurrentSpread() const { return m_fCurrentSpread; }
    float GetNoAimTime() const { return m_fNoAimTime; }
    float GetHeartRateSpread() const { return m_fHeartRateSpread; }
    // (rate - resting) / (largest - resting) within 0-1; 0 when the two
    // rates are equal.
    static float HeartRateFraction(float fRate, float fResting, float fLargest);
    // Bullets a shot fires: with the pellet switch the rounded product of the
    // type's pellet multiplier and the ammunition's shots per round, else 1.
    unsigned int PelletCount() const;
    // The aim's share of the spread target (see the .cpp).
    float GetCurrentSpreadMultiplier() const;
    // The unaimed shot multiplier while the unaimed window runs, else 0.
    float CurrentNoAimMultiplier() const;
    // A shot widens the spread (master) and restarts the recovery delay.
    void IncreaseSpreadFromShot();
    // Forgets the stance and speed the spread saw (no change being absorbed).
    void ResetSpreadStanceSpeedModifiers();
    // A non-player owner's accuracy boost (clamped to 0-1; players keep 0).
    // The AI's spread bounds move linearly from the type's spread bounds
    // (no boost) to its two AI spread values (full boost).
    void SetAISpreadAccuracyBoost(float fBoost);
    float GetAISpreadAccuracyBoost() const { return m_fAIAccuracyBoost; }
    // The spread switch (on at creation): switched off, each spread update
    // starts from no spread before the bounds apply.
    void SetSpreadEnabled(bool bEnabled) { m_bSpreadEnabled = bEnabled; }
    bool IsSpreadEnabled() const { return m_bSpreadEnabled; }
    float EffectiveAISpreadMin() const;
    float EffectiveAISpreadMax() const;

    // Recoil and scope sway of the local player's weapon
    // (ZT_ActiveItem_Firearm_Recoil.cpp). The view is the camera owner's
    // (pitch, heading, roll) in radians, turned in place; up is +pitch.
    // A shot's kick: the type's recoil time (0: the whole kick at once),
    // yaw limits (the first recoil pair), pitch limits (the second pair),
    // turn limit, bounce time, return time (recoil rest time); the return
    // factors and bounce factors are the group's two unordered pairs of
    // floats. A zoomed optical weapon's shot adds a draw between the scope
    // kick limits to the scoped recoil instead.
    void ProcessRecoilShot();
    void UpdateRecoil(Tolva_Euler_3& rxView);
    void ResetRecoilRest() { m_fRecoilReturn = 0.0f; }
    void UpdateTurnSize(float fTurn);
    float CurrentRecoilBounce() const;
    // The zoomed sway and the scoped recoil's spring; nothing without the
    // owner's sway facts or the type's sway tuning.
    void UpdateWobble(Tolva_Euler_3& rxView);
    // Not zoomed: the sway leaves the view and the scoped recoil settles 1 s
    // after the last zoomed update.
    void ResetScopeRecoil(Tolva_Euler_3& rxView, bool bResetPhases);
    bool IsRecoiling() const { return m_bRecoilActive; }
    bool IsRecoilBounced() const { return m_bRecoilBounced; }
    float GetRecoilReturn() const { return m_fRecoilReturn; }
    float GetScopeKick() const { return m_fScopeKick; }
    float GetSwayWeight() const { return m_fSwayWeight; }
    float GetBreathTime() const { return m_fBreathTime; }
    float GetSwayPhase(unsigned int uAxis) const { return m_afSwayPhase[uAxis & 1u]; }
    float GetScopeRecoilOffset(unsigned int uAxis) const { return m_afScopeRecoilOffset[uAxis & 1u]; }
    float GetScopeRecoilVelocity(unsigned int uAxis) const { return m_afScopeRecoilVelocity[uAxis & 1u]; }

    // The part's state work.
    void EnterState(int iState) override;
    void ExitState(int iState) override;
    void ExecuteState(int iState) override;
    int GetNextState(int iState, int iRequested, int& riExit) const override;
    void HandleAnimFlags(uint64_t uFlags) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void PackToClientCreateStream(Tolva_BitPacker& rxPacker) const override;
    bool UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker) override;

    unsigned int GetChamberState() const { return m_ucChamberState; }
    unsigned int GetBurstLimit() const { return m_uBurstLimit; }
    unsigned int GetShotsThisState() const { return m_uShotsThisState; }
    unsigned int GetAnimationShots() const { return m_uAnimationShots; }
    bool GetThrowClip() const { return m_bThrowClip; }
    bool IsLastRound() const { return m_bLastRound; }
    bool ReloadFromEmpty() const { return m_bReloadFromEmpty; }
    Tolva_RandomGenerator& GetGenerator() { return m_xGenerator; }

    // Item instances (ZT_ActiveItem_Firearm_Instances.cpp). The master makes
    // a reload instance for each batch it loads (carrying throw-clip) and an
    // ammunition-change instance for each change, each processed, handed to
    // the holder's completion callbacks and queued (destroyed when refused).
    // The slave replays the bullet, projectile and reload instances that
    // arrive for its item: bullets' callbacks run once per shot ticket and
    // up to 31 hit positions go to the percept; without a percept bullets
    // and projectiles are forwarded (or destroyed when refused).
    static constexpr unsigned int kuMaxReplayedHits = 31;
    void GenerateReloadInstance();
    void GenerateAmmoChangeInstance();
    // A client's reload as the server applies it (the reload instance's
    // processing): nothing for a full magazine; empty first when asked;
    // one round when reloading round by round, else the room left, at most
    // what the owner carries (unlimited for a non-player). The rounds leave
    // a player's inventory. The drilling types load as their own reload
    // does. Answers the rounds added.
    unsigned int ApplyReloadInstance(bool bEmptyFirst, bool bReloadingCategory);
    // An ammunition change as every side applies it: the magazine is
    // emptied, on the server its rounds (this copy's own count, never a
    // claimed one) go back to the inventory as the previous ammunition;
    // the new type is loaded and, with bKeep, the magazine holds
    // uKeptRounds again (at most its capacity). A drilling type only
    // changes type. False (nothing changed) for an index past the types.
    bool ApplyAmmoChangeInstance(unsigned int uIndex, unsigned int uKeptRounds, bool bKeep);
    void ExecuteShotSlave();
    void ExecuteReloadSlave();
    unsigned int GetLastShotTicket() const { return m_uLastShotTicket; }

protected:
    bool HasSwitch(unsigned int uSwitch) const;
    // Processes, hands to the callbacks and queues (or destroys) an instance.
    void HandOver(ZT_ItemInstance* pxInstance);
    // The next incoming instance when it is one of this item's of the kind.
    ZT_ItemInstance* NextIncomingOfKind(unsigned int uKind) const;
    bool IsAutomatic() const;
    void ExecuteShotMaster();
    void ExecuteReloadMaster();
    // One bullet or projectile leaves the item.
    void FireShot();
    // One projectile launch: its instance read, processed, reported and
    // queued; the percept's muzzle flash and fire sound.
    void SetupAndLaunchProjectile();
    // Moves uRounds from the reserve into the current magazine.
    void LoadRounds(unsigned int uRounds);
    void EndReload();
    // The two-magazine (drilling) types: magazine n loads the type's
    // ammunition n. Their reload ends with both magazines full; each new
    // load event sets the cyclic alternative by the events still to load,
    // catches up and makes a reload instance (false: not a drilling type).
    bool IsDrilling() const;
    bool ExecuteDrillingReloadMaster(ZT_ActiveType_Firearm const& rxType);
    // Until the reload instance's processing moves them: round by round one
    // round into the current mode's magazine (else the other's), otherwise
    // each magazine with room filled, a player's from what it carries.
    void LoadDrillingRounds(ZT_ActiveType_Firearm const& rxType);
    // A magazine below its capacity with its ammunition in reserve.
    bool DrillingMagazineCanLoad(ZT_ActiveType_Firearm const& rxType) const;
    // Rounds of magazine n's ammunition the owner can load (unlimited for
    // a non-player owner, 0 without an ammunition type).
    unsigned int DrillingReserve(ZT_ActiveType_Firearm const& rxType, unsigned int uMagazine) const;
    // Aiming other than 0 with the unaimed window over.
    bool IsAimed() const;
    // A non-player owner's spread on entering fire.
    void StartAISpread();
    void UpdatePlayerSpread(ZT_ActiveType_Firearm const& rxType, float fTime);
    // The player's floor: the minimum spread blended toward the heart-rate
    // spread as the heart rate keeps rising.
    void UpdateHeartrateSpread(ZT_ActiveType_Firearm const& rxType, float fTime);
    // The scoped rifle's shot: no spread, the scope's range angle instead.
    bool TakesRangeAngle(bool bIsPlayer) const;

private:
    unsigned int m_auRounds[kuMagazines] = {};
    unsigned int m_uAmmoIndex = 0;
    unsigned int m_uBurstLimit = kuAutomaticBurst;
    unsigned int m_uShotsThisState = 0;
    unsigned int m_uAnimationShots = 0;
    unsigned char m_ucChamberState = kuChambered;
    bool m_bLastRound = false;
    bool m_bReloadFromEmpty = false;
    bool m_bThrowClip = false;
    bool m_bLoadedBatch = false;
    bool m_bBurstCancel = false;
    bool m_bPendingAmmoFlag = false;
    unsigned int m_uPendingAmmoIndex = 0;
    float m_fEffectiveSpread = 0.0f;
    float m_fCurrentSpread = 0.0f;
    float m_fSpreadRecoveryDelay = 0.0f;
    float m_fNoAimTime = 0.0f;
    float m_fHeartRateSpread = 0.0f;
    float m_fAIAccuracyBoost = 0.0f;
    bool m_bSpreadEnabled = true;
    unsigned int m_uLastShotTicket = 0;
    float m_fHeartRateBlend = 0.0f;
    float m_fLastHeartRateFraction = 0.0f;
    unsigned int m_uLastStance = kuNoStance;
    unsigned int m_uLastSpeed = kuNoStance;
    unsigned int m_uLastAimingState = 0;
    bool m_bStanceChanged = false;
    bool m_bSpeedChanged = false;
    // Recoil (yaw, pitch pairs) and scope sway.
    float m_afRecoilDirection[2] = {};
    float m_fRecoilDuration = 0.0f;
    float m_fRecoilTimeLeft = 0.0f;
    float m_fRecoilAmount = 0.0f;
    float m_fRecoilReturn = 0.0f;
    float m_fRecoilTurnLimit = 0.0f;
    bool m_bRecoilActive = false;
    bool m_bRecoilBounced = false;
    float m_fLastHealth = 0.0f;
    float m_afSwayPhase[2] = {};
    float m_fSwayWeight = 0.0f;
    float m_fScopeKick = 0.0f;
    float m_fBumpTime = 0.0f;
    float m_fBumpDelay = 0.0f;
    float m_fBumpScale = 1.0f;
    bool m_bBreathLatch = false;
    float m_fBreathTime = 0.0f;
    float m_fSwayResetTime = 0.0f;
    float m_afSwayOffset[2] = {};
    float m_afScopeRecoilVelocity[2] = {};
    float m_afScopeRecoilOffset[2] = {};
    Tolva_RandomGenerator m_xGenerator;
    // The model each bullet fired is prepared in, made at the first shot
    // and kept (InitShot prepares every field a shot reads); busy while a
    // shot is modelled, when a nested shot takes a model of its own.
    std::unique_ptr<ZT_Ballistics_Model> m_pxShotModel;
    bool m_bShotModelBusy = false;
};
