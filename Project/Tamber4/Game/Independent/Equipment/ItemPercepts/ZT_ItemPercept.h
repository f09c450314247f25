#pragma once
// ZT_ItemPercept: how one item in hand looks and sounds on a client. It
// hangs the item's models on the owner (main model, the visible models 1-4,
// magazine, suppressor) and moves them between hand, off-hand and stow
// markers as the item's states and animation flags say; it throws out
// casings and magazines, plays the fire sound, muzzle flash and camera
// shake of a shot, hands the shot's trail to ZT_BulletTrail_Manager (and,
// on the master client, to the other machines), and plays the whizz of
// bullets passing the local player. It never changes game state.
//
// Made by the item (ZT_ActiveItem_Neighbours::CreatePercept) only where its
// inventory is not the server's:
//
//   ZT_ItemPercept xPercept(rxItem);
//   xPercept.Initialise(*pxType);
//   xPercept.PostCreateInitialise();           // the models
//   xPercept.DisplayShot(xModel, pxAmmo, false);
//
// Fire sounds: the firearm type's eight, index master x 4 + silenced x 2 +
// alternative (the alternative ones are the dry-fire sounds); an automatic
// weapon's sound is cut after 10 s. A muzzle flash rides on the muzzle
// marker of the model that has it while it lasts. Casings: one a shot, due while fewer
// casings than shots were thrown; a type that throws its casings at the
// reload throws the rounds missing from a full magazine (1 when full or one
// short). Whizz-by: 8 slots; a ninth replaces the one furthest on.
//
// What it asks of the world (attachments, sounds, effects, shakes,
// ephemerons, the bullet camera, the local player) goes through
// ZT_ItemPercept_Neighbours (installable).
//
// An item type naming an animation layer gives its main model a layer
// handler of its own, on while the item is out of its stowed state; the
// model's animation is then the item's and its event flags the item's
// animation flags.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_AmmoType;
class ZT_Ghost_Item;
class ZT_Ghost_Item_Tripmine;
class ZT_Projectile_Arc;
class Tolva_Animation;
class Tolva_Blueprint;
class Tolva_RGBA;
class ZT_ActiveType_Firearm;
class ZT_Ballistics_Model;
class ZT_BulletTrail_Data;
class ZT_EntityDamage_ApplyToEnvironment;
class ZT_ItemPercept;
struct ZT_Ballistics_PathNode;

// What the percept asks of systems beside it. The default hands trails to
// the trail manager and the trail message, plays sounds through the sound
// event system, makes particle effects through the effect host and reads
// the bullet camera from the game core, and hangs the models on the owner's
// attachment manager (its markers on the models and the owner's model),
// starts shakes through the shake system, makes casings and magazines the
// client ephemerons of their item types and reads the local player's eyes
// from its client actor.
class ZT_ItemPercept_Neighbours
{
public:
    virtual ~ZT_ItemPercept_Neighbours() = default;

    // Models, on the owner's attachment manager (ZT_ItemPercept_Attachments.cpp).
    // An attachment is made from the item blueprint of uTypeID on uMarker of
    // the owner (uParent 0) or of the parent attachment, forms its own group
    // and is switched on; answers the identifier used (uID made unique
    // against the owner's others), 0 when refused.
    virtual bool HasAttachmentManager(ZT_ItemPercept const& rxPercept) const;
    virtual unsigned int AddAttachment(ZT_ItemPercept const& rxPercept, unsigned int uTypeID, unsigned int uID,
                                       unsigned int uMarker, unsigned int uParent);
    virtual void MoveAttachment(ZT_ItemPercept const& rxPercept, unsigned int uID, unsigned int uMarker);
    virtual void ShowAttachment(ZT_ItemPercept const& rxPercept, unsigned int uID, bool bShow);
    virtual void DestroyAttachment(ZT_ItemPercept const& rxPercept, unsigned int uID);
    // The attachment's model takes the skin of the hash (its main skin slot).
    virtual void ReskinAttachment(ZT_ItemPercept const& rxPercept, unsigned int uID, unsigned int uSkin);
    // A marker's world location on an attachment's model (0: the owner's model).
    // The model's own animation layer handler for a full-body layer (false
    // when none is made), switched on or off with a blend time; the model's
    // animation (the owner's for attachment 0) and the event flags of its
    // last frame (0 without an animation).
    virtual bool CreateLayerHandler(ZT_ItemPercept const& rxPercept, unsigned int uID, unsigned int uLayer);
    virtual void SetLayerHandlerActive(ZT_ItemPercept const& rxPercept, unsigned int uID, bool bActive, float fBlend);
    virtual Tolva_Animation* ModelAnimation(ZT_ItemPercept const& rxPercept, unsigned int uAttachment) const;
    virtual uint64_t ModelAnimFlags(ZT_ItemPercept const& rxPercept, unsigned int uAttachment) const;
    virtual bool MarkerLocation(ZT_ItemPercept const& rxPercept, unsigned int uAttachment, unsigned int uMarker,
                                Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    virtual bool OwnerOrientation(ZT_ItemPercept const& rxPercept, Tolva_Matrix_3x3& rxOrientation) const;
    // The owner's health is 0 or less, or it has gone.
    virtual bool IsOwnerDead(ZT_ItemPercept const& rxPercept) const;
    // The owner is a remote actor (its hands are not moved by the flags).
    virtual bool IsOwnerRemote(ZT_ItemPercept const&) const { return false; }

    // Sounds (the sound event system's): a handle, -1 when nothing plays.
    virtual int PlaySound(unsigned int uEvent, Tolva_Vector_3 const& rxPosition, unsigned int uGuid, float fVolume);
    virtual void MoveSound(int iHandle, Tolva_Vector_3 const& rxPosition);
    virtual void StopSound(int iHandle);

    // Effects: a handle, 0 when none was made.
    virtual unsigned int CreateEffect(unsigned int uEffect, Tolva_Vector_3 const& rxPosition,
                                      Tolva_Matrix_3x3 const& rxOrientation, unsigned int uGuid);
    // A made effect follows the marker of an attachment's model (0: the
    // owner's model) until it ends; by default linked to that model's
    // animation at the marker, left where it was made without one.
    virtual void HangEffect(ZT_ItemPercept const& rxPercept, unsigned int uHandle, unsigned int uAttachment, unsigned int uMarker);
    // The scope glint: a glint effect held at fAge (its particles do not
    // age by themselves; a positive fLifeLimit ends it at that age) or a
    // plain effect, both at fScale; 0 when none was made. SetGlint moves a
    // live one to the marker and sets its age (a glint effect's) and scale;
    // GlintAlive answers whether the effect still runs (a null position
    // leaves it where it is).
    virtual unsigned int CreateGlint(unsigned int uEffect, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                     float fAge, float fLifeLimit, float fScale, unsigned int uGuid);
    virtual unsigned int CreateScaledEffect(unsigned int uEffect, Tolva_Vector_3 const& rxPosition,
                                            Tolva_Matrix_3x3 const& rxOrientation, float fScale, unsigned int uGuid);
    virtual void SetGlint(unsigned int uHandle, Tolva_Vector_3 const* pxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                          float fAge, float fScale);
    virtual bool GlintAlive(unsigned int uHandle) const;
    virtual void StopGlint(unsigned int uHandle);
    // The glint's fade and grow steps (the "Base" glint blueprint's; 1 and 1
    // without one).
    virtual void GlintSteps(float& rfFade, float& rfGrow) const;
    virtual bool IsAdversarialMultiplayer() const;
    // Camera shakes (the shake system's): a handle, -1 when none started.
    virtual int StartShake(unsigned int uShake, unsigned int uGuid);
    virtual void StopShake(int iShake);
    // A casing or thrown magazine: the client ephemeron of item type uType
    // (the empty magazine's form when bEmpty), level, attached to nothing.
    virtual void CreateEphemeron(unsigned int uType, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxVelocity,
                                 Tolva_Vector_3 const& rxSpin, bool bEmpty);

    // The world.
    virtual bool IsBulletCamActive() const;
    // The local player's bullet-camera flag (its shot is shown by the
    // bullet camera, not sent as a trail).
    virtual bool LocalPlayerBulletCamFlag() const { return false; }
    virtual bool IsLocalPlayer(unsigned int uGuid) const;
    // The local player actor's guid and eye position; false without one (by
    // default the local player's client actor, its eyes as its marker step
    // last placed them).
    virtual bool LocalPlayerEyes(unsigned int& ruGuid, Tolva_Vector_3& rxEyes) const;
    virtual bool IsSinglePlayer() const;
    virtual bool UseTracerEffects() const;
    virtual void AddTrail(ZT_BulletTrail_Data const& rxTrail);
    virtual void SendTrail(ZT_BulletTrail_Data const& rxTrail, unsigned int uGuid);
    // A ray against the environment only, back faces included: the hit's
    // distance, normal and surface; false when nothing is met within fLength.
    virtual bool CastEnvironment(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                                 float& rfDistance, Tolva_Vector_3& rxNormal, unsigned int& ruMaterial) const;
    // A thin-surface impact: sent to be applied after fDelay (path index:
    // the segment's far node), or applied here at once.
    virtual void SendEnvironmentDamage(ZT_EntityDamage_ApplyToEnvironment const& rxRecord, unsigned int uGuid,
                                       float fDelay, unsigned int uPathIndex);
    // By default the client's own presentation of it (ZT_Client::ApplyDamage).
    virtual void ApplyEnvironmentDamage(ZT_EntityDamage_ApplyToEnvironment const& rxRecord);
    // A random value in [fLow, fHigh).
    virtual float Random(float fLow, float fHigh);

    // A trail effect's path (none for a null path) and alpha, to the effect's
    // trail sources; nothing for an effect that has run out.
    virtual void SetEffectTrail(unsigned int uHandle, Tolva_Vector_3 const* pxPath, unsigned int uCount, float fAlpha);
    // The HUD's indication of an item action: by default the live HUD
    // handler's action indicator (duration, then delay, in seconds).
    virtual void StartHudIndication(unsigned int uCategory, float fDuration, float fDelay);
    virtual void EndHudIndication(unsigned int uCategory);
    virtual bool IsHudIndicating() const;

    static ZT_ItemPercept_Neighbours& Get();
    // Null puts the default back; the object is not owned.
    static void Set(ZT_ItemPercept_Neighbours* pxNeighbours);
};

class ZT_ItemPercept final : public ZT_ActiveItem_Percept
{
public:
    static constexpr unsigned int kuNumVisible = 5;
    static constexpr unsigned int kuNumWhizzSlots = 8;
    // One model per upgrade of the item's type at most.
    static constexpr unsigned int kuMaxUpgradeModels = 6;
    static constexpr unsigned int kuDefaultHandMarker = 0xB7026C9Cu;
    static constexpr unsigned int kuDefaultMuzzleMarker = 0x1A7D2u;
    static constexpr unsigned int kuDrillingType = 0x5534E643u;
    static constexpr float kfFireSoundCut = 10.0f;
    static constexpr float kfWhizzStepScale = 100.0f;
    static constexpr float kfWhizzBackOff = 5.0f;
    static constexpr float kfImpactStep = 0.1f;
    static constexpr unsigned int kuMaxSentImpacts = 32;
    static constexpr float kfImpactDamage = 100.0f;
    enum Flag : unsigned char
    {
        FLAG_MASTER_CLIENT = 0x01,
        FLAG_OFF_HAND = 0x02,
        FLAG_STOWED = 0x04,
        FLAG_SUPPRESSOR = 0x08,
        FLAG_PLACEMENT_VALID = 0x10,
        FLAG_WAS_SPIKE = 0x20,
    };
    static constexpr unsigned int kuPlacementEffectFlags = 0x40F;
    static constexpr unsigned int kuNoGuid = 999;
    // The item model's own layer handler blends in and out over this time.
    static constexpr float kfLayerBlend = 0.05f;
    // Bits of the item's animation event flags.
    static constexpr uint64_t kuAnimCasing = uint64_t(1) << 16;
    static constexpr uint64_t kuAnimMagazine = uint64_t(1) << 17;
    static constexpr uint64_t kuAnimOffHand = uint64_t(1) << 18;
    static constexpr uint64_t kuAnimUnstow = uint64_t(1) << 24;
    static constexpr uint64_t kuAnimStow = uint64_t(1) << 27;
    // Bits of the firearm type's flag word.
    static constexpr unsigned int kuFirearmMagazineFromHand = 1u << 16;
    static constexpr unsigned int kuFirearmMagazineHides = 1u << 17;
    static constexpr unsigned int kuFirearmCasingsAtReload = 1u << 23;
    static constexpr unsigned int kuFirearmTwoMagazines = 1u << 28;
    // Bits of the active type's hand flags.
    static constexpr unsigned int kuHandHideAtStow = 0x08;
    static constexpr unsigned int kuHandReturnsToStowed = 0x20;
    static constexpr unsigned int kuHandHasModel = 0x40;

    struct WhizzSlot
    {
        int m_iSound = -1;
        float m_fProgress = 0.0f;
        Tolva_Vector_3 m_xPosition;
        Tolva_Vector_3 m_xDirection;
    };

    explicit ZT_ItemPercept(ZT_ActiveItem& rxItem);
    ~ZT_ItemPercept() override;
    ZT_ItemPercept(ZT_ItemPercept const&) = delete;
    ZT_ItemPercept& operator=(ZT_ItemPercept const&) = delete;

    // ---- the item's calls --------------------------------------------------
    bool Initialise(ZT_ActiveType const& rxType) override;
    void ChangeType(ZT_ActiveType const& rxType) override;
    void PostCreateInitialise() override;
    void EnterState(int iState) override;
    void ExecuteState(int iState) override;
    void ExitState(int iState) override;
    void HandleAnimFlags(uint64_t uFlags, int iState) override;
    // The event flags of the item model's own animation (0 when the model
    // has no layer handler of its own: its animation is then the owner's).
    uint64_t GetItemAnimFlags() const override;
    // The item model's animation when it has its own layer handler, else
    // the owner's.
    Tolva_Animation* AcquireAnimation() const override;
    bool HasLayerHandler() const { return m_bLayerHandler; }
    void PlayDryFireSound() override;
    void HandleInstanceProcessedOnServer(int iInstanceType) override;
    void DisplayShot(ZT_Ballistics_Model const& rxModel, ZT_AmmoType const* pxAmmo, bool bLastRound) override;
    void DisplayReplayedShot(Tolva_Vector_3 const* pxHits, unsigned int uHits, bool bLastRound, float fSpeed) override;
    void PlayLaunchEffects() override;

    // ---- aiming arc (ZT_ItemPercept_Placement.cpp) --------------------------------
    // Only a master client's percept makes an arc; it fades in from 0.01.
    void StartAimingArc(ZT_Projectile_Arc_Data const& rxData, Tolva_Vector_3 const& rxPosition,
                        Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxDirection) override;
    void UpdateAimingArcPosition(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                 Tolva_Vector_3 const& rxDirection) override;
    void SetAimingArc(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                      Tolva_Vector_3 const& rxDirection) override
    {
        UpdateAimingArcPosition(rxPosition, rxOrientation, rxDirection);
    }
    void UpdateAimingArc();
    void FadeAimingArc() override;
    void DestroyAimingArc() override;
    ZT_Projectile_Arc const* GetAimingArc() const { return m_pxArc.get(); }

    // ---- placement ---------------------------------------------------------------
    // Ghosts, the wire and the validity effects exist only on a master
    // client. The newest ghost takes the albedo override, which any ghost's
    // destruction clears.
    bool GetCurrentMarkerLocation(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const override;
    void CreateGhostTrap() override;
    void DestroyGhostTrap(bool bStow) override;
    void CreateGhostTripmine() override;
    bool CreateTripmineSegmentGhost(ZT_Ghost_Item const* pxPrevious);
    void UpdateCurrentTrap(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void GetCurrentWireStartPosition(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const override;
    bool CurrentItemIsSpike() const;
    void RequestTripmineAttachment() override { RequestWiredAttachment(0); }
    void RequestTripmineSpikeAttachment() override { RequestWiredAttachment(1); }
    void CreatePlacementValidityPFX() override;
    void UpdatePlacementValidityPFXPosition(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxTarget, bool bStartSpike,
                                            bool bTargetSpike);
    void StopPlacementValidityPFX() override;
    void DestroyGhostTripmine() override;
    void StopAllVisuals();
    void SetPlacementValid(bool bValid) override { SetFlag(FLAG_PLACEMENT_VALID, bValid); }
    void Render(bool bInHand) override;
    // The material response's albedo hook: the override ghost's colour when
    // the animation drawn is its own.
    static bool SetAlbedoModifier(Tolva_Animation const* pxAnimation, unsigned int uID, Tolva_RGBA& rxColour);
    static ZT_Ghost_Item const* CurrentAlbedoModifierItem();
    ZT_Ghost_Item const* GetGhost() const { return m_pxGhost.get(); }
    ZT_Ghost_Item_Tripmine const* GetTripmineGhost() const { return m_pxTripmineGhost.get(); }
    unsigned int GetValidEffect() const { return m_uValidEffect; }
    unsigned int GetInvalidEffect() const { return m_uInvalidEffect; }
    unsigned int GetCurrentVisibleIndex() const { return m_uCurrentVisible; }
    unsigned int GetRequestedVisibleIndex() const { return m_uRequestedVisible; }
    // The current visible model's blueprint and skin (0 without one).
    Tolva_Blueprint const* CurrentVisibleItemBlueprint() const;
    unsigned int CurrentVisibleItemSkinHash() const;

    // ---- action indication -------------------------------------------------------
    // One indication for the whole game: a new one ends the running one.
    void StartIndicatingAction(unsigned int uCategory, float fFirst, float fSecond) override;
    bool HasActionIndicationFinished() const override;
    void EndIndicatingCurrentAction() override;
    static unsigned int CurrentIndicatedAction();

    // ---- models --------------------------------------------------------------
    void StowAttachment(bool bHide) override;
    void UnstowAttachment(bool bToHand, bool bUnused);
    void ShowAttachment() override;
    void HideAttachment() override;
    void ApplySuppressor();
    void HideMagazine();
    void MoveMagazineToWeapon();
    void MoveMagazineToHand();
    void EjectMagazine();
    void EjectCasing();

    // ---- shots, sounds, effects ---------------------------------------------
    void DisplayShot(float fMuzzleVelocity, Tolva_Vector_3 const& rxDirection, unsigned int uCount,
                     ZT_Ballistics_PathNode const* pxNodes, ZT_AmmoType const* pxAmmo, bool bAllPointsFlagged,
                     bool bLastRound);
    void PlayFireSound(bool bAlternative, bool bSilenced, bool bMaster, bool bRestart, int* piHandle, float fVolume);
    void PlayMuzzleFlashEffect(unsigned int uEffect) override;
    bool IsSuppressorShown() const override { return HasFlag(FLAG_SUPPRESSOR); }
    // The scope glint (ZT_ItemPercept_Glint.cpp) at the firearm's glint
    // marker: a negative strength makes a plain effect at fSpread's scale,
    // otherwise a glint effect whose particles stand at the strength (0 for
    // a glint without a lifetime, which then grows by UpdateGlintEffect).
    // Only a glint without a lifetime (any in adversarial play) is kept,
    // replacing the kept one; a kept glint follows the marker as it is
    // updated.
    bool PlayGlintEffect(float fStrength, float fSpread, float fLifetime, unsigned int uEffect) override;
    void UpdateGlintEffect(float fLimit, float fValue, bool bFading) override;
    bool IsGlintValidForUpdate() const override;
    unsigned int GetGlintMarkerID() const override;
    void StopGlintEffect() override;
    unsigned int GetGlintEffect() const { return m_uGlintEffect; }
    float GetGlintAge() const { return m_fGlintAge; }
    void PlayCameraShake(unsigned int uShake, bool bRestart);
    void StopCameraShake();
    void StopFireSound();
    void StopAllSounds();
    void CheckSoundTimeout();
    // Marks the thin surfaces the path's segments cross (a shot's visible
    // impacts that its modelled nodes do not hold).
    void DisplayNonBallisticEnvironmentPenetration(unsigned int uTicket, ZT_Ballistics_PathNode const* pxNodes,
                                                   unsigned int uCount, ZT_AmmoType const& rxAmmo);
    void HandleWhizzByPlayerSFX(unsigned int uCount, Tolva_Vector_3 const* pxPoints, ZT_AmmoType const& rxAmmo);
    void UpdateWhizzByPlayerSFX();

    // ---- queries ---------------------------------------------------------------
    ZT_ActiveItem& GetItem() const { return m_rxItem; }
    unsigned int GetOwnerGUID() const;
    unsigned int PerceptTypeID() const override;
    ZT_ActiveType const* GetPresentedType() const override { return m_pxActiveType; }
    bool HandsSwapped() const override { return HasFlag(FLAG_OFF_HAND); }
    unsigned int GetAttachmentID() const { return m_uMainAttachment; }
    unsigned int GetCurrentMarker() const { return m_uCurrentMarker; }
    unsigned int GetMagazineAttachment() const { return m_uMagazineAttachment; }
    // The model of the type's upgrade uIndex on the main model; 0 none (an
    // upgrade without a model, or one that reskins the main model).
    unsigned int GetUpgradeAttachment(unsigned int uIndex) const
    {
        return uIndex < kuMaxUpgradeModels ? m_auUpgradeAttachments[uIndex] : 0u;
    }
    unsigned int GetCasingsEjected() const { return m_uCasingsEjected; }
    unsigned int GetShotsDisplayed() const { return m_uShotsDisplayed; }
    int GetFireSound() const { return m_iFireSound; }
    int GetCameraShake() const { return m_iCameraShake; }
    float GetFireSoundTimer() const { return m_fFireSoundTimer; }
    unsigned char GetFlags() const { return m_ucFlags; }
    bool HasFlag(Flag eFlag) const { return (m_ucFlags & eFlag) != 0; }
    WhizzSlot const& GetWhizzSlot(unsigned int uSlot) const { return m_axWhizz[uSlot < kuNumWhizzSlots ? uSlot : 0]; }
    bool GetMarkerLocationFromAttachment(unsigned int uMarker, unsigned int uFallback, Tolva_Vector_3& rxPosition,
                                         Tolva_Matrix_3x3& rxOrientation) const override;

private:
    // The marker (or the fallback) on the main model, else on the owner's:
    // where it is, and which model and marker answered.
    bool FindMarker(unsigned int uMarker, unsigned int uFallback, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation,
                    unsigned int& ruAttachment, unsigned int& ruFound) const;
    ZT_ActiveType_Firearm const* Firearm() const;
    unsigned int CurrentVisibleAttachment() const;
    unsigned int HandMarker() const;
    unsigned int AttachModel(unsigned int uTypeID, unsigned int uID, unsigned int uMarker, unsigned int uParent);
    void AttachUpgrades();
    void SetFlag(Flag eFlag, bool bOn) { m_ucFlags = bOn ? (m_ucFlags | eFlag) : (m_ucFlags & ~eFlag); }
    void MoveToHands(bool bOffHand);
    unsigned int CasingCount(ZT_ActiveType_Firearm const& rxFirearm) const;
    bool OwnerIsMasterShooter() const;
    void RequestWiredAttachment(unsigned int uVisible);
    void DestroyGhost();

    ZT_ActiveItem& m_rxItem;
    unsigned int m_uTypeHash = 0;
    unsigned int m_auVisibleTypeIDs[kuNumVisible] = {};
    ZT_ActiveType const* m_pxActiveType = nullptr;
    unsigned int m_uCurrentVisible = 0;
    unsigned int m_uRequestedVisible = 0;
    unsigned int m_uVisibleCount = 0;
    unsigned int m_auVisibleAttachments[kuNumVisible] = {};
    unsigned int m_uCurrentMarker = 0;
    unsigned int m_uCasingsEjected = 0;
    unsigned int m_uShotsDisplayed = 0;
    unsigned int m_uMagazineAttachment = 0;
    unsigned int m_uMagazineMarker = 0;
    unsigned int m_uSuppressorAttachment = 0;
    unsigned int m_uSuppressorMarker = 0;
    unsigned int m_uMainAttachment = 0;
    unsigned int m_auUpgradeAttachments[kuMaxUpgradeModels] = {};
    bool m_bLayerHandler = false;
    int m_iFireSound = -1;
    int m_iCameraShake = -1;
    unsigned int m_uGlintEffect = 0;
    float m_fGlintAge = 0.0f;
    unsigned char m_ucFlags = 0;
    WhizzSlot m_axWhizz[kuNumWhizzSlots];
    float m_fFireSoundTimer = 0.0f;
    std::unique_ptr<ZT_Projectile_Arc> m_pxArc;
    ZT_Projectile_Arc_Data const* m_pxArcData = nullptr;
    std::unique_ptr<ZT_Ghost_Item> m_pxGhost;
    std::unique_ptr<ZT_Ghost_Item_Tripmine> m_pxTripmineGhost;
    unsigned int m_uValidEffect = 0;
    unsigned int m_uInvalidEffect = 0;
    Tolva_Vector_3 m_xValidityStart;
    Tolva_Vector_3 m_xValidityEnd;
    Tolva_Vector_3 m_axValidityPath[2];
};
