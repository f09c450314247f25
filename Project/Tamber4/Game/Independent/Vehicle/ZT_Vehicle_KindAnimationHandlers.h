#pragma once
// The nine vehicle kinds' animation handlers. Each adds to the base handler
// what only its kind has: turret turn, main-gun elevation, machine-gun yaw
// and pitch, the crew hatch, the main gunner's view slot, doors, and for the
// anti-grav kind wings, landing wheels, bomb-bay doors, a rocket and a
// boat's bow wave and wake. The kinds read their inputs from the vehicle's
// ZT_Vehicle_AnimationKindState and its hatch and view-slot flags.
//
//   ZT_Vehicle_AnimationHandler* pxHandler = ZT_CreateKindAnimationHandler(rxVehicle, usClassID);
//
// The turreted kinds share ZT_Vehicle_KindAnimationHandler: each chooses
// the parts it has and their steps. A turret or machine-gun half range of 0
// aims at the middle (0.5) instead of dividing by it.
//
// Threads: as ZT_Vehicle_AnimationHandler.
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_AnimationHandler.h"

// The handler of the entity class (the base handler for a class that is no
// vehicle kind); null when memory runs out.
ZT_Vehicle_AnimationHandler* ZT_CreateKindAnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle, unsigned short usClassID);

class ZT_Vehicle_KindAnimationHandler : public ZT_Vehicle_AnimationHandler
{
public:
    static constexpr unsigned short kusMsgDoor = 0x80CE;
    static constexpr unsigned short kusMsgAction = 0x8021;
    static constexpr unsigned short kusMsgActionEnd = 0x8022;
    static constexpr unsigned int kauParamHatchClips[3] = {0xDEC99B07u, 0xA90AD0B5u, 0xA837AAB5u};
    static constexpr unsigned int kauParamViewSlotClips[4] = {0xE377BB7Eu, 0xC741629Eu, 0x394D991Eu, 0xFE9508FEu};
    static constexpr unsigned int kuParamTurretSpeed = 0xFE6FE2FAu;
    static constexpr unsigned int kuParamMGPitchOffset = 0xDB8255EBu;
    static constexpr unsigned int kuParamMGPitchHalfRange = 0xF759507Bu;
    static constexpr unsigned int kuParamMGYawHalfRange = 0xCCBC47E9u;
    static constexpr unsigned int kuParamMGYawClip = 0xB2C8CA51u;
    static constexpr unsigned int kuParamMGPitchClip = 0x4F07FEA5u;
    static constexpr unsigned int kuParamTurretClip = 0xAD563CFEu;
    static constexpr unsigned int kuParamGunClip = 0x994D0EFEu;
    static constexpr unsigned int kuParamSecondGunClip = 0x0E33AE84u;
    static constexpr unsigned int kuParamSecondGunHalfRange = 0xA430AB49u;
    static constexpr unsigned int kuParamMGPitchLimit = 0x9A0C484Au;
    static constexpr unsigned int kuParamMGFromRear = 0xA8155D7Bu;
    static constexpr unsigned int kuFlagTurretSide = 0x40000u;
    static constexpr float kfMinHalfRange = 1e-5f;

    // The parts a kind has and how they move.
    struct Parts
    {
        bool bTurret = false;
        bool bPartsBeforeBase = false;
        float fTurretSpeedDefault = 0.0f;
        bool bTurretSpeedTenths = false;
        float fGunStep = 0.001f;
        bool bGunLowerLimit = true;
        bool bMachineGun = false;
        bool bHatch = false;
        bool bViewSlot = false;
        bool bViewSlotClosedIdle = false;
        bool bSecondGun = false;
        bool bAttachmentClips = false;
    };

    ZT_Vehicle_KindAnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle, Parts const& rxParts);

    void UpdateSkin() override;
    void Update() override;
    void HandleMessage(Tolva_Message const& rxMessage) override;
    void DestroyAndClearAllAnimationControllers() override;
    void GetTurretParametricTimes(float& rfA, float& rfB, float& rfC, float& rfD) const override;
    void GetMGParametricTimes(float& rfA, float& rfB) const override;
    void ForceTurret(float fCurrent, float fTarget, float fGunElevation) override;
    void TeleportHatchOpen() override;

    // min(c + s·ts, x) towards x from the turret controller's time c (which
    // becomes the current turret time), clamped to [0, 1].
    float GetAnimationTime(float fTarget);
    // Towards 1 when c + T·ts reaches 1, else towards 0.
    float GetSecondaryAnimationTime();

    float GetTurretStep() const { return m_fTurretStep; }
    float GetCurrentTurretTime() const { return m_fCurrentTurretTime; }
    float GetGunElevationTarget() const { return m_fGunTarget; }
    float GetMGYawTarget() const { return m_fMGYawTarget; }
    float GetMGPitchTarget() const { return m_fMGPitchTarget; }
    float GetSecondGunTarget() const { return m_fSecondGunTarget; }
    unsigned int GetTurnDirection() const { return m_uPreviousDirection; }
    Tolva_AnimationController_Animation* GetTurretController() const { return m_pxTurret; }
    Tolva_AnimationController_Animation* GetGunController() const { return m_pxGun; }
    Tolva_AnimationController_Animation* GetSecondGunController() const { return m_pxSecondGun; }
    Tolva_AnimationController_Animation* GetMGYawController() const { return m_pxMGYaw; }
    Tolva_AnimationController_Animation* GetMGPitchController() const { return m_pxMGPitch; }
    Tolva_AnimationController_Animation* GetHatchController() const { return m_pxHatch; }
    Tolva_AnimationController_Animation* GetViewSlotController() const { return m_pxViewSlot; }

protected:
    // The kind's own parts, run before or after the base update.
    virtual void UpdateParts();
    void UpdateTurretTurn();
    void UpdateGunElevation();
    void UpdateSecondGun();
    void UpdateMachineGun();
    void UpdateHatch();
    void UpdateViewSlot();
    // One step of at most fStep from the controller's time towards the target.
    static float StepTowards(float fFrom, float fTarget, float fStep);
    // The aim's pitch above the vehicle's local y axis (unnormalised when of
    // length 0), less the kind's correction.
    float AimPitch(Tolva_Vector_3 const& xAim) const;
    virtual float GunPitchCorrection() const { return 0.0f; }
    // A one-shot clip played at once (flags 0x80005, layer 0).
    Tolva_AnimationController_Animation* PlayOnce(unsigned int uClip, Tolva_Animation* pxOn = nullptr);
    Tolva_AnimationController_Animation* PlayLooping(unsigned int uClip, Tolva_Animation* pxOn = nullptr);
    // A held clip (state 3) at the parametric time.
    Tolva_AnimationController_Animation* Hold(unsigned int uClip, float fTime, Tolva_Animation* pxOn = nullptr);
    Tolva_Animation* GetPartsAnimation() const { return m_pxPartsAnimation ? m_pxPartsAnimation : GetAnimation(); }

    Parts m_xParts;
    Tolva_Animation* m_pxPartsAnimation = nullptr;
    float m_fT = 0.0f;
    float m_fCurrentTurretTime = 0.0f;
    float m_fTurretStep = 0.0001f;
    float m_fGunTarget = 0.5f;
    Tolva_AnimationController_Animation* m_pxTurret = nullptr;
    Tolva_AnimationController_Animation* m_pxGun = nullptr;
    Tolva_AnimationController_Animation* m_pxSecondGun = nullptr;
    Tolva_AnimationController_Animation* m_pxMGYaw = nullptr;
    Tolva_AnimationController_Animation* m_pxMGPitch = nullptr;
    Tolva_AnimationController_Animation* m_pxHatch = nullptr;
    Tolva_AnimationController_Animation* m_pxViewSlot = nullptr;
    Tolva_AnimationController_Animation* m_pxDoor = nullptr;
    unsigned int m_auHatchClips[3] = {};
    unsigned int m_auViewSlotClips[4] = {};
    unsigned int m_uPreviousDirection = 0;
    float m_fMGPitchOffset = 0.0f;
    float m_fMGPitchHalfRange = 0.0f;
    float m_fMGYawHalfRange = 0.0f;
    float m_fMGYawTarget = 0.5f;
    float m_fMGPitchTarget = 0.5f;
    float m_fMGPitchLimit = 0.0f;
    bool m_bMGFromRear = false;
    float m_fSecondGunOffset = 0.0f;
    float m_fSecondGunHalfRange = 0.0f;
    float m_fSecondGunTarget = 0.5f;
    // The turret time's interpolator (duration 0: the current value is the
    // target at once).
    struct Lerp
    {
        float fStart = 0.0f, fTarget = 0.0f, fCurrent = 0.0f, fTimer = 0.0f, fDuration = 0.0f;
        void Update() { fCurrent = fDuration > 0.0f ? fStart + (fTarget - fStart) * (fTimer / fDuration) : fTarget; }
    } m_xTurretLerp;

private:
    // One of the hatch and the view slot: clips (open, open idle, close,
    // closed idle) over the vehicle's three flags.
    struct Flags
    {
        bool bOpen, bOpenRequested, bCloseRequested;
    };
    Flags RunOpening(Tolva_AnimationController_Animation*& rpxController, unsigned int const* puClips, bool bClosedIdle, Flags xFlags);
};

class ZT_Tank_AnimationHandler final : public ZT_Vehicle_KindAnimationHandler
{
public:
    explicit ZT_Tank_AnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle);
};

class ZT_HalfTrack_AnimationHandler final : public ZT_Vehicle_KindAnimationHandler
{
public:
    explicit ZT_HalfTrack_AnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle);
    void HandleMessage(Tolva_Message const& rxMessage) override;
};

class ZT_ArmouredCar_AnimationHandler final : public ZT_Vehicle_KindAnimationHandler
{
public:
    static constexpr unsigned int kuTypeWithMachineGun = 11;
    explicit ZT_ArmouredCar_AnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle);
    void UpdateSkin() override;
};

class ZT_GunEmplacement_AnimationHandler final : public ZT_Vehicle_KindAnimationHandler
{
public:
    explicit ZT_GunEmplacement_AnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle);
};

class ZT_Goliath_AnimationHandler final : public ZT_Vehicle_AnimationHandler
{
public:
    using ZT_Vehicle_AnimationHandler::ZT_Vehicle_AnimationHandler;
};

class ZT_Truck_AnimationHandler final : public ZT_Vehicle_AnimationHandler
{
public:
    using ZT_Vehicle_AnimationHandler::ZT_Vehicle_AnimationHandler;
    void HandleMessage(Tolva_Message const& rxMessage) override;
    bool HasOpened() const { return m_bOpened; }

private:
    bool m_bOpened = false;
};

class ZT_PassengerCar_AnimationHandler final : public ZT_Vehicle_AnimationHandler
{
public:
    static constexpr unsigned int kuParamAction = 0x6E673547u;
    static constexpr unsigned int kauDoors[4] = {0xDD873937u, 0x6E5E9143u, 0xD3B64EECu, 0x5DC9F860u};
    using ZT_Vehicle_AnimationHandler::ZT_Vehicle_AnimationHandler;
    void HandleMessage(Tolva_Message const& rxMessage) override;
    // The action idle of 0x8021 stays until 0x8022 brings the standard one back.
    unsigned int GetIdleAnimToUseHashID() const override;

private:
    unsigned int m_uIdleInUse = 0;
};

class ZT_Motorbike_AnimationHandler final : public ZT_Vehicle_AnimationHandler
{
public:
    static constexpr unsigned int kuParamWheelMove = 0xA4F2DDBDu;
    static constexpr unsigned int kuParamWheelTurn = 0xB32BEC69u;
    static constexpr unsigned int kauWheelAttachments[2] = {0x907866E3u, 0x7ED4BBADu};
    static constexpr unsigned int kauParamWheelBones[2] = {0x1E0D681Au, 0xF071F8D6u};
    using ZT_Vehicle_AnimationHandler::ZT_Vehicle_AnimationHandler;
    void UpdateSkin() override;
    void UpdateWheelRotateAnims() override;
    void PauseWheelAnims() override;
    void PlayWheelAnims() override;
    void SetWheelAnimDuration(float fSeconds) override;
    void UpdateWheelTurnAnims() override;
    void StopWheelTurnAnims() override;
    void DestroyAndClearAllAnimationControllers() override;
    void DestroyBoneDataModifiers() override;
    void SetOverrideIKSmoothing(bool bOn) override;
    Tolva_AnimationController_Animation* GetWheelController(unsigned int u) const { return m_apxWheels[u & 1u]; }
    float GetSteeringTime() const;

private:
    Tolva_AnimationController_Animation* m_apxWheels[2] = {};
    Tolva_Animation* m_apxWheelAnimations[2] = {};
    Tolva_AnimationController_Animation* m_pxBikeSteering = nullptr;
    std::unique_ptr<ZT_Vehicle_BoneDataModifier_Tracks> m_apxModifiers[2];
    float m_fBikeWheelLength = 1.0f;
};

class ZT_AntiGrav_AnimationHandler final : public ZT_Vehicle_KindAnimationHandler
{
public:
    static constexpr unsigned int kuTurretAttachment = 0xBB8180B9u;
    static constexpr unsigned int kuParamTurretIdle = 0xA8A378D5u;
    static constexpr unsigned int kuGunnerViewport = 0xD97EFE01u;
    static constexpr unsigned int kuParamBowWaveMarker = 0xBBF17197u;
    static constexpr unsigned int kuParamBowWaveEffect = 0x5AAF5A9Fu;
    static constexpr unsigned int kuParamBowWaveSpeed = 0xF8BDBD1Cu;
    static constexpr unsigned int kuParamWakeMarker = 0x2EBF89B8u;
    static constexpr unsigned int kuParamWakeEffect = 0x429F0D1Eu;
    static constexpr unsigned int kuEffectFlagsStopped = 399;
    static constexpr unsigned int kuParamAltIdle = 0xBA6DE8EDu;
    // Plane parts: the clip and its idle.
    static constexpr unsigned int kauParamWingsDown[2] = {0x72F3AA9Fu, 0x58B5E973u};
    static constexpr unsigned int kauParamWingsUp[2] = {0x2DA93B18u, 0xA4CC956Cu};
    static constexpr unsigned int kauParamWheelsUp[2] = {0xFBDCB200u, 0xAD1A5854u};
    static constexpr unsigned int kauParamBombBay[2] = {0x1F391CEAu, 0xA5133E3Eu};
    static constexpr unsigned int kauParamRocket[2] = {0xF2A081E3u, 0xFBDD7EB7u};
    static constexpr unsigned int kuTypeBoat = 7;
    static constexpr unsigned int kuTypePlane = 8;

    explicit ZT_AntiGrav_AnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle);
    void UpdateSkin() override;
    void DestroyAndClearAllAnimationControllers() override;
    unsigned int GetIdleAnimToUseHashID() const override;
    void UpdatePFX() override;
    void DestroyPFX() override;
    virtual void UpdateBoatPFX();
    virtual void UpdatePlanePFX() {}
    void TeleportPlaneWingsDown();
    void TeleportPlaneWheelsUp();
    void TeleportPlaneBombayDoorsOpen();
    void TeleportPlaneRocketDown();
    Tolva_AnimationController_Animation* GetWingsController() const { return m_pxWings; }

protected:
    void UpdateParts() override;

private:
    void UpdateWings();
    void UpdatePlanePart(Tolva_AnimationController_Animation*& rpxController, unsigned int const (&auClips)[2], bool& rbRequested, bool& rbDone);
    void Teleport(Tolva_AnimationController_Animation*& rpxController, unsigned int uIdle);
    float GunPitchCorrection() const override;

    unsigned int m_uAltIdle = 0;
    float m_fBowWaveSpeed = 10.0f;
    bool m_bBowWaveRunning = false;
    bool m_bWakeRunning = true;
    unsigned int m_auPlaneClips[5][2] = {};
    Tolva_AnimationController_Animation* m_pxTurretIdle = nullptr;
    Tolva_AnimationController_Animation* m_pxWings = nullptr;
    Tolva_AnimationController_Animation* m_pxWheelsUp = nullptr;
    Tolva_AnimationController_Animation* m_pxBombBay = nullptr;
    Tolva_AnimationController_Animation* m_pxRocket = nullptr;
};
