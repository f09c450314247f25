#pragma once
// ZT_HUD_GaugeNeighbours: what the HUD's gauges, indicators, health bar,
// damage indication and event displays ask of other systems. Installable;
// the default answers from the built systems (blueprints, timers, client
// actors and physical objects, tiles, full-screen effects, the game
// settings, the in-game front end's stored widgets) and neutrally where a
// system is not built yet: no notification or sound goes out.
//
//   ZT_HUD_GaugeNeighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Blueprint;

class ZT_HUD_GaugeNeighbours
{
public:
    virtual ~ZT_HUD_GaugeNeighbours() = default;
    static ZT_HUD_GaugeNeighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_GaugeNeighbours* pxNeighbours);

    // What the HUD reads of a client actor.
    struct ActorFacts
    {
        float fHealth = 0.0f;
        bool bRagdoll = false;
        float fMaximumHealthParameter = 100.0f; // the blueprint's MaximumHealth
        Tolva_Vector_3 xCameraPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        // The camera orientation's first and third axes.
        Tolva_Vector_3 xCameraAxisX = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        Tolva_Vector_3 xCameraAxisZ = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        // The equipment's aiming state (3: through an optic).
        unsigned int uAimingState = 0;
    };

    // ---- time ----------------------------------------------------------
    virtual float GetGameTimeStep();
    virtual float GetFrameTime();
    virtual float GetLocalScaledTime();

    // ---- blueprints, tiles, effects ------------------------------------
    // A blueprint of type "HUD" (null when missing).
    virtual Tolva_Blueprint const* FindHUDBlueprint(unsigned int uBlueprintHash);
    // Fills the image being populated with the tile; false when no tile has the hash.
    virtual bool PopulateTileIcon(unsigned int uTileHash);
    virtual void SetFSFXValue(unsigned int uEffect, float fValue, float fFadeTime);
    // A blueprint's effect parameter set (no fade when 0) or reset, an
    // effect's current value (false when it has none).
    virtual void SetBlueprintFSFXValue(Tolva_Blueprint const& rxBlueprint, unsigned int uParameter, float fValue, float fFadeTime);
    virtual void ResetBlueprintFSFXValue(Tolva_Blueprint const& rxBlueprint, unsigned int uParameter);
    virtual bool GetFSFXValue(unsigned int uEffect, float& rfValue);
    // The base mission's blueprint (type 0x85253153), null without one.
    virtual Tolva_Blueprint const* FindBaseMissionBlueprint();
    // The competitive servers' rule for a player's health.
    virtual void ApplyPlayerHealthServerSettings(float& rfHealth);

    // ---- entities ------------------------------------------------------
    // False when no client actor has the guid.
    virtual bool GetActorFacts(unsigned int uGuid, ActorFacts& rxFacts);
    // The position of a client physical object; false when none has the guid.
    virtual bool GetPhysicalObjectPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition);
    // The local player's actor guid (999 without one).
    virtual unsigned int GetLocalActorGuid();

    // ---- the gauges' facts ----------------------------------------------
    // The actor's heart-rate handler (false without one).
    struct HeartFacts
    {
        bool bBeat = false;
        bool bPulse = false;
        float fRate = 60.0f;
        float fMaximumRate = 180.0f;
        bool bCanEmptyLung = false;
        bool bCanTargetAssist = false;
        bool bCanFocusTime = false;
        bool bEmptyLungActive = false;
        bool bFocusModeActive = false;
        float fEmptyLungDuration = 0.0f;
    };
    virtual bool GetHeartFacts(unsigned int uActorGuid, HeartFacts& rxFacts);
    // The equipment's optics (the spectated actor's while spectating).
    struct AimingFacts
    {
        bool bSpectating = false;
        bool bHasSpectatorTarget = false;
        bool bBinocularsShown = false; // binoculars in hand with their page open
        bool bScopedRifle = false;     // a rifle aimed through its scope
        float fZoomScale = 0.3f;
        float fZoomParametric = 0.0f;
        float fRangeParametric = 0.0f;
        unsigned int uScopeTypeIndex = 0;
    };
    // By default the actor's hands, the binoculars page the HUD handler's
    // (ZT_HUD_GaugeEquipmentAnswers.cpp); never spectating.
    virtual AimingFacts GetAimingFacts(unsigned int uActorGuid);
    // The weapon the readouts show (its ammunition), false without one.
    struct WeaponFacts
    {
        bool bInHand = true;
        bool bHasAmmoType = false;
        unsigned int uClip = 0;
        unsigned int uStore = 0;
        float fAdjustedMaximum = 0.0f; // the inventory's adjusted maximum of the ammunition type
        float fLowAmmoPercent = 0.0f;  // the ammunition type's low-ammunition percentage
        unsigned int uMaxClip = 0;     // the weapon data's clip size
        unsigned int uWeaponType = 0;  // the weapon's type hash
        bool bDefaultAmmoType = false; // the ammunition type is the weapon's default
        // The item in hand only: reload mode 1 with the chamber flag, the
        // equipment's hand state, scope index and reloading, the actor's
        // state flag 18, the unlimited clip (weapon data) and store (type).
        bool bReloadsIntoChamber = false;
        unsigned int uHandState = 0;
        int iScopeIndex = 0;
        bool bReloading = false;
        bool bStateFlag18 = false;
        bool bUnlimitedClip = false;
        bool bUnlimitedStore = false;
        // A rifle (category 2) aiming through its scope, its range
        // adjustment and firing.
        unsigned int uItemCategory = 0;
        bool bAimsThroughScope = false;
        unsigned int uScopeRangeAdjustment = 0;
        bool bFiring = false;
        // The off-hand item (its ammunition for a weapon, else its items)
        // and what the equipment does with it.
        bool bHasOffhand = false;
        bool bOffhandIsWeapon = false;
        unsigned int uOffhandAmmo = 0;
        unsigned int uOffhandItems = 0;
        bool bThrowingOffhand = false;
        bool bHeldForThrow = false;
        bool bLaunchCancellable = false;
        bool bPlacementCancellable = false;
        bool bHoldingTripmine = false;
        bool bPlantingTripmine = false;
        bool bHoldingFlareGun = false;
        // The equipment's current type (its unlimited flag and localised
        // name) and the type of the inventory's unique item of slot 1.
        bool bHasCurrentType = false;
        bool bCurrentTypeUnlimited = false;
        wchar_t const* wszCurrentTypeName = nullptr;
        unsigned int uSlot1Type = 0;
    };
    // By default the actor's hands and inventory.
    virtual bool GetWeaponFacts(unsigned int uActorGuid, WeaponFacts& rxFacts);
    // The live actor's hearing value: by default the hearing level the
    // global properties read of the client actor (0 without one).
    virtual float GetHearingValue(unsigned int uActorGuid);
    // The wind as the wind meter sees it; false when the game settings switch
    // it off. By default the level's client wind and the actor's aim.
    struct WindFacts
    {
        bool bHasWind = false;
        Tolva_Vector_3 xVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        Tolva_Vector_3 xAimDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        Tolva_Vector_3 xActorPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    };
    virtual bool GetWindFacts(unsigned int uActorGuid, WindFacts& rxFacts);
    // The mode's remaining enemies (survival or score mode 1).
    struct ModeFacts
    {
        bool bSurvival = false;
        unsigned int uScoreMode = 0;
        int iRemainingEnemies = 0;
        int iWaveEnemyTotal = 0;
        bool bWarmUp = false;
    };
    // By default the current game mode's (ZT_HUD_ModeAnswers.cpp).
    virtual ModeFacts GetModeFacts();
    // The aim reticule's facts of the actor and its current item.
    struct ReticuleFacts
    {
        bool bHoldsItem = false;
        bool bAimsDownSights = false;
        bool bIncapacitated = false;
        bool bOnTurret = false;
        float fHealth = 0.0f;
        bool bItemSupportsReticle = false;
        float fSpread = 0.0f;
        // The current item type's firearm range; -1 without the firearm
        // component or its range.
        float fFirearmRange = -1.0f;
        Tolva_Vector_3 xCameraPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        Tolva_Vector_3 xAimDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        // The current difficulty's HUD option is authentic or authentic plus.
        bool bAuthenticHUD = false;
    };
    // By default the client actor and its hands (false without them).
    virtual bool GetReticuleFacts(unsigned int uActorGuid, ReticuleFacts& rxFacts);
    // The reticule's line-of-sight probe against everything (exclude-mask
    // bit 0x8000 added), ignoring the actor, whose allegiance decides between
    // a damageable and a protected actor. By default the line-of-sight
    // service and the client actors (ZT_HUD_GaugeNeighbours.cpp).
    enum class ProbeHit : unsigned char
    {
        Nothing,
        StaticEnvironment,
        DamageableActor, // a live client actor whose allegiance allows the player's damage
        ProtectedActor,  // a live client actor that does not
        Other
    };
    static constexpr unsigned int kuReticuleExcludeBit = 0x8000u;
    virtual ProbeHit ProbeReticule(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                                   unsigned int uIgnoreGuid);
    // What the screen effects read.
    struct ScreenFacts
    {
        bool bBulletOrCutawayCamera = false;
        bool bCutsceneCamera = false;
        bool bAimingThroughScope = false;
        bool bScopePageOpen = false;
        bool bAimingThroughBinoculars = false;
        bool bBinocularsPageOpen = false;
        bool bSpectating = false;
        float fLightValue = 1.0f;
    };
    virtual ScreenFacts GetScreenFacts(unsigned int uActorGuid);
    // The live AI actors (health above 0, active), in the actor table's
    // order; the visitor returns false to stop the walk. By default the
    // client actors in guid order, in combat by their last client update;
    // the awareness bits (attacking, investigating, hiding) reach no client
    // actor, so they stay clear (ZT_HUD_GaugeNeighbours.cpp).
    struct AIActorFacts
    {
        bool bAttacking = false; // awareness bit 9
        bool bInCombat = false;
        bool bInvestigating = false; // bit 6
        bool bHiding = false;        // bit 5
    };
    using AIVisitor = bool (*)(void* pContext, AIActorFacts const& rxFacts);
    virtual void ForEachLiveAIActor(AIVisitor pfnVisit, void* pContext);
    // The active client projectiles whose item type has category 26. By
    // default the client projectiles in guid order: attached when linked to
    // a parent, distances to the local player's actor (ZT_HUD_GaugeNeighbours.cpp).
    struct FlareFacts
    {
        bool bAttached = false;
        bool bAttachedToPlayer = false;
        float fDistanceSqd = 0.0f; // to the player's actor
    };
    using FlareVisitor = bool (*)(void* pContext, FlareFacts const& rxFacts);
    virtual void ForEachArtilleryFlare(FlareVisitor pfnVisit, void* pContext);
    // By default counted once by the statistics (ZT_HUD_StatisticsAnswers.cpp).
    virtual void RaiseStatisticsEvent(unsigned int uEvent);
    // The pickup comparison: action prompt 26 shows and the pause menu is closed.
    // By default the action-prompt queue holds prompt 26 (the pause menu is
    // the caller's).
    virtual bool IsPickupPromptActive();
    virtual bool IsWeaponComparisonEnabled() { return true; }
    // The loadout page's bars compare the two (ZT_FrontEnd_Loadout_WeaponTexts.cpp).
    virtual void PrepareWeaponComparison(unsigned int uOldItem, unsigned int uNewItem);
    virtual unsigned int GetFrameNumber();

    // ---- what the gauges tell others -----------------------------------
    virtual void QueueWarning(unsigned int uId, bool bArg);
    virtual void RemoveWarning(unsigned int uId);
    // The tutorial triggers and the action prompts.
    virtual void RequestTutorial(unsigned int uTutorial, bool bSecondShowing, bool bInstant);
    virtual void QueueActionPrompt(unsigned int uPrompt, unsigned int uArgument, bool bValidate);
    // The rifle scope's ammunition display (low: fewer than 3 rounds), the
    // scope page's readout (a low count leaves a showing stance readout's
    // time as it is).
    virtual void DisplayScopeAmmo(bool bLow);
    // A positioned sound for the actor; -1 when none plays.
    virtual int PlayWindSound(unsigned int uEvent, Tolva_Vector_3 const& rxPosition, unsigned int uGuid, float fVolume, float fPitch);
    virtual void UpdateWindSound(int iHandle, Tolva_Vector_3 const& rxPosition, float fVolume, float fPitch);
    // Fades the sound out by its event and lets it go; the handle is -1 after.
    virtual void StopSound(int& riHandle);
    // Unpositioned.
    virtual void PlaySound(unsigned int uEvent);

    // ---- drawing -------------------------------------------------------
    // Updates and draws stored widget 279 of in-game page 21 once; false
    // when the in-game front end has no such widget.
    virtual bool RenderDamageIndicatorWidget(float fFrameTime);
};
