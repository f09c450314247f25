#pragma once
// ZT_Vehicle_AnimationHandler: drives the animated model of one client
// vehicle. It makes the vehicle's Tolva_Animation from the blueprint skin,
// builds the standard controllers (idle, move, wheel rotation, steering,
// start and stop clips, track clips), runs wheels, steering and tracks from
// the vehicle's speed, turn rate and movement state, tilts and sinks the
// model as wheels are lost, runs the exhaust and wheel/track effects, and
// keeps wheels on the ground through track bone modifiers. Each vehicle kind
// derives its own handler (ZT_Vehicle_KindAnimationHandlers.h).
//
//   pxHandler->Initialise();        // PostCreateInitialise
//   pxHandler->UpdateSkin();        // once the standard attachments exist
//   pxHandler->Update();            // the vehicle's threaded update
//   pxHandler->FlushEffects();      // the vehicle's main-thread update
//   pxHandler->Shutdown();          // destruction
//
// Effects: the threaded update only records what its effects should do;
// FlushEffects carries it out on the main thread (the effect system is not
// safe from workers). A wheel animation whose duration would divide by a
// maximum velocity of 0 is paused instead. Track wheel bones named by the
// blueprint are checked against the skin; a bone past it is refused with a
// console line.
//
// Controller states used here: 1 paused, 2 playing, 3 stopped (held at a
// parametric time).
//
// Threads: Update and the bone modifiers run on workers and touch only this
// vehicle's animation, controllers and effect records; everything else runs
// on the main thread.
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_GroundFrame.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <memory>
#include <vector>

class Tolva_Animation;
class Tolva_AnimationBlend;
class Tolva_AnimationController_Animation;
class Tolva_Blueprint;
class ZT_ClientEntity_Vehicle;
class ZT_Vehicle_BoneDataModifier_Tracks;
class ZT_Vehicle_BoneDataModifier_TracksGroup;
class Tolva_Message;

class ZT_Vehicle_AnimationHandler
{
public:
    // Blueprint parameters.
    static constexpr unsigned int kuParamSkin = 0x0035E57Du;
    static constexpr unsigned int kuParamTotalPitch = 0x7A88406Du;
    static constexpr unsigned int kuParamTotalRoll = 0xA91E29B0u;
    static constexpr unsigned int kuParamTotalSink = 0x1DC061A7u;
    static constexpr unsigned int kuParamTurretAngleOffset = 0xFDA6F8E0u;
    static constexpr unsigned int kuParamTurretHalfRange = 0xC6554E3Eu;
    static constexpr unsigned int kuParamTurretLimit = 0xBC30EB3Fu;
    static constexpr unsigned int kuParamIdle = 0x0352F7E5u;
    static constexpr unsigned int kuParamMove = 0x3CF47A0Eu;
    static constexpr unsigned int kuParamWheelsFrontRotate = 0x911AC95Du;
    static constexpr unsigned int kuParamWheelsBackRotate = 0x284A488Bu;
    static constexpr unsigned int kuParamWheelSpeedScale = 0x9BC3872Bu;
    static constexpr unsigned int kuParamWheelsFrontTurn = 0xD94B33BFu;
    static constexpr unsigned int kuParamMaxSteeringAngle = 0x5151227Bu;
    static constexpr unsigned int kuParamWheelDownLimit = 0x64B00875u;
    static constexpr unsigned int kuParamWheelUpLimit = 0xCB41430Eu;
    static constexpr unsigned int kuParamWheelOffset = 0xF62FDEA3u;
    static constexpr unsigned int kauParamSingleWheelBones[4] = {0x492C715Bu, 0xDCB81B48u, 0x4FF0F61Fu, 0xAE842F04u};
    static constexpr unsigned int kuTracksLeft = 0x4639548Fu;
    static constexpr unsigned int kuTracksRight = 0x81479E94u;
    static constexpr unsigned int kuParamTracksLeftWheel = 0x2139803Cu;
    static constexpr unsigned int kuParamTracksRightWheel = 0x66EAC801u;
    static constexpr unsigned int kuParamTrackTextureSpeedScale = 0x299690A4u;
    static constexpr unsigned int kuParamTrackTextureTurnScale = 0x1EF35899u;
    static constexpr unsigned int kuParamTrackWheelDriveScale = 0xC26A8B69u;
    static constexpr unsigned int kuParamTrackWheelTurnScale = 0x87D41008u;
    static constexpr unsigned int kuParamLeftTrackBones = 0x863EEE2Eu;
    static constexpr unsigned int kuParamRightTrackBones = 0xF6B69F09u;
    static constexpr unsigned int kauParamTrackLimits[2][3] = {{0x3A333E5Au, 0xDF1060C1u, 0x6521D9EFu},
                                                               {0x6B822475u, 0xF83E2C1Cu, 0x9670C00Au}};
    static constexpr unsigned int kuParamExhaustLeftMarker = 0x408F4D85u;
    static constexpr unsigned int kuParamExhaustLeftEffect = 0xCA63A771u;
    static constexpr unsigned int kuParamExhaustRightMarker = 0xCFBE3EC6u;
    static constexpr unsigned int kuParamExhaustRightEffect = 0xC5FEF4D0u;
    static constexpr unsigned int kuParamExhaustStartup = 0xE97C8FAFu;
    static constexpr unsigned int kuParamAttachmentEffect = 0xA62FA13Fu;
    static constexpr unsigned int kuParamMarkerPoint = 0x0E875596u;
    static constexpr unsigned int kauParamStartClip[2][3] = {{0x9F80A41Du, 0xAB67E74Cu, 0x0AF14481u},
                                                             {0x5E6EA47Du, 0xE67857ACu, 0x31EEE021u}};
    // Wheel weak spots.
    static constexpr unsigned int kuFrontLeftWheel = 0xE9D961A8u;
    static constexpr unsigned int kuFrontRightWheel = 0x51A9349Bu;
    static constexpr unsigned int kuBackLeftWheel = 0x8EEE4832u;
    static constexpr unsigned int kuBackRightWheel = 0x4F311F51u;
    static constexpr unsigned int kuSecondLeftWheel = 0x0324253Du;
    static constexpr unsigned int kuSecondRightWheel = 0xA56C05BEu;
    // Messages.
    static constexpr unsigned short kusMsgDestroyed = 0x80D3;
    static constexpr unsigned short kusMsgStart = 0x80D4;
    static constexpr unsigned short kusMsgStop = 0x80D5;
    static constexpr unsigned short kusMsgKindAttachmentDestroyed = 0x80D6;
    // Controller set-up.
    static constexpr unsigned int kuFlagsLooping = 0x90005u;
    static constexpr unsigned int kuFlagsOneShot = 0x80005u;
    static constexpr unsigned int kuFlagsTweened = 0x80007u;
    static constexpr unsigned int kuFlagReversePlay = 0x20000u;
    static constexpr int kiPaused = 1;
    static constexpr int kiPlaying = 2;
    static constexpr int kiStopped = 3;
    static constexpr unsigned int kuEffectFlagsRunning = 143;
    static constexpr unsigned int kuEffectFlagsStartup = 15;

    // Effect slots: the two exhausts, the four wheels, the two tracks, the
    // exhaust start-up pair, and two the kinds use.
    enum EffectSlot : unsigned int
    {
        EFFECT_EXHAUST_LEFT,
        EFFECT_EXHAUST_RIGHT,
        EFFECT_FRONT_LEFT,
        EFFECT_BACK_LEFT,
        EFFECT_FRONT_RIGHT,
        EFFECT_BACK_RIGHT,
        EFFECT_TRACK_LEFT,
        EFFECT_TRACK_RIGHT,
        EFFECT_STARTUP_LEFT,
        EFFECT_STARTUP_RIGHT,
        EFFECT_KIND_0,
        EFFECT_KIND_1,
        kuNumEffectSlots
    };
    static constexpr unsigned int kuNumStandardEffects = EFFECT_TRACK_RIGHT + 1;

    explicit ZT_Vehicle_AnimationHandler(ZT_ClientEntity_Vehicle& rxVehicle);
    virtual ~ZT_Vehicle_AnimationHandler();
    ZT_Vehicle_AnimationHandler(ZT_Vehicle_AnimationHandler const&) = delete;
    ZT_Vehicle_AnimationHandler& operator=(ZT_Vehicle_AnimationHandler const&) = delete;

    virtual void Initialise();
    virtual void Shutdown();
    virtual void UpdateSkin();
    virtual void Reset() {}
    virtual void Update();
    virtual void Render() {}
    virtual void HandleMessage(Tolva_Message const& rxMessage);
    virtual void DestroyAndClearAllAnimationControllers();
    virtual void UpdateMoveAnim();
    virtual void UpdateWheelRotateAnims();
    virtual void PauseWheelAnims();
    virtual void PlayWheelAnims();
    virtual void SetWheelAnimDuration(float fSeconds);
    virtual void UpdateWheelTurnAnims();
    virtual void StopWheelTurnAnims();
    virtual void UpdateTrackAnims();
    virtual void UpdateTrackWheelAnims();
    virtual unsigned int GetIdleAnimToUseHashID() const { return m_uIdleAnimation; }
    virtual void UpdatePFX();
    virtual void DestroyPFX();
    virtual void DestroyBoneDataModifiers();
    virtual ZT_Vehicle_BoneDataModifier_Tracks* GetFrontLeftWheelModifer() const { return nullptr; }
    virtual ZT_Vehicle_BoneDataModifier_Tracks* GetFrontRightWheelModifer() const { return nullptr; }
    virtual ZT_Vehicle_BoneDataModifier_Tracks* GetBackLeftWheelModifer() const { return nullptr; }
    virtual ZT_Vehicle_BoneDataModifier_Tracks* GetBackRightWheelModifer() const { return nullptr; }
    virtual void GetTurretParametricTimes(float& rfA, float& rfB, float& rfC, float& rfD) const { rfA = rfB = rfC = rfD = 0.0f; }
    virtual void GetMGParametricTimes(float& rfA, float& rfB) const { rfA = rfB = 0.0f; }
    virtual void ForceTurret(float, float, float) {}
    virtual void TeleportHatchOpen() {}
    virtual void SetOverrideIKSmoothing(bool bOn);
    // Takes the vehicle's place and the camera for the bone modifiers' next
    // ground tests (the end of Update): every modifier the handler makes
    // reads this one copy.
    void ShareVehicleFrame();

    // Message 0x80EE's halves.
    void DestroyLeftTrackAnimController() { DestroyTrackAnimController(0); }
    void DestroyRightTrackAnimController() { DestroyTrackAnimController(1); }

    // Wheel counts: by the vehicle's destroyed-on-creation flags, and now.
    unsigned int GetNumAlreadyDestroyedFrontWheels() const;
    unsigned int GetNumAlreadyDestroyedBackWheels() const;
    unsigned int GetNumAlreadyDestroyedLeftWheels() const;
    unsigned int GetNumAlreadyDestroyedRightWheels() const;
    unsigned int GetNumAlreadyDestroyedWheels() const { return GetNumAlreadyDestroyedFrontWheels() + GetNumAlreadyDestroyedBackWheels(); }
    unsigned int GetNumDestroyedFrontWheels() const;
    unsigned int GetNumDestroyedBackWheels() const;
    unsigned int GetNumDestroyedLeftWheels() const;
    unsigned int GetNumDestroyedRightWheels() const;
    unsigned int GetNumDestroyedWheels() const { return GetNumDestroyedFrontWheels() + GetNumDestroyedBackWheels(); }
    bool LeftTracksAreDestroyed() const;
    bool RightTracksAreDestroyed() const;
    bool TrackContainerAndAnimsValidateCheckFailed() const;
    void PlayExhaustStartupPFX();
    void UpdateIdleAnim();
    void UpdateVehicleTiltForDestroyedWheels();

    // Carries out the effect requests recorded since the last call (main
    // thread).
    void FlushEffects();

    // State read by the vehicle, the kinds and tests.
    ZT_ClientEntity_Vehicle& GetVehicle() const { return m_rxVehicle; }
    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }
    unsigned int GetModelHash() const { return m_uModelHash; }
    Tolva_AnimationController_Animation* GetIdleController() const { return m_pxIdle; }
    Tolva_AnimationController_Animation* GetMoveController() const { return m_pxMove; }
    Tolva_AnimationController_Animation* GetFrontWheelController() const { return m_pxFrontWheels; }
    Tolva_AnimationController_Animation* GetBackWheelController() const { return m_pxBackWheels; }
    Tolva_AnimationController_Animation* GetSteeringController() const { return m_pxSteering; }
    Tolva_AnimationController_Animation* GetTrackWheelController(unsigned int uSide) const { return m_apxTrackWheels[uSide & 1u]; }
    Tolva_Animation* GetTrackAnimation(unsigned int uSide) const { return m_apxTrackAnimations[uSide & 1u]; }
    ZT_Vehicle_BoneDataModifier_Tracks* GetSingleWheelModifier(unsigned int u) const { return u < 4 ? m_apxSingleWheels[u].get() : nullptr; }
    ZT_Vehicle_BoneDataModifier_Tracks* GetTrackModifier(unsigned int uSide) const { return m_apxTrackModifiers[uSide & 1u].get(); }
    float GetWheelAnimationLength() const { return m_fWheelAnimationLength; }
    float GetMaxSteeringAngle() const { return m_fMaxSteeringAngle; }
    float GetFrontPitch() const { return m_fFrontPitch; }
    float GetBackPitch() const { return m_fBackPitch; }
    float GetLeftRoll() const { return m_fLeftRoll; }
    float GetRightRoll() const { return m_fRightRoll; }
    float GetSink() const { return m_fSink; }
    float GetTurretAngleOffset() const { return m_fTurretAngleOffset; }
    float GetTurretHalfRange() const { return m_fTurretHalfRange; }
    float GetTurretLimitRatio() const { return m_fTurretLimitRatio; }
    bool AreEffectsRunning() const { return m_bEffectsRunning; }
    bool IsEffectMade(unsigned int uSlot) const { return uSlot < kuNumEffectSlots && m_axEffects[uSlot].bMade; }
    int GetEffectHandle(unsigned int uSlot) const { return uSlot < kuNumEffectSlots ? m_axEffects[uSlot].iHandle : -1; }
    bool GetOverrideIKSmoothing() const { return m_bOverrideIKSmoothing; }
    unsigned int GetNumPendingEffectRequests() const { return static_cast<unsigned int>(m_axEffectRequests.size()); }

protected:
    // A controller on the animation (the vehicle's when null) in the parent
    // group (the root when null), with the blend; the blend is freed when
    // none is made. Null without an animation or a clip hash.
    Tolva_AnimationController_Animation* CreateController(unsigned int uFlags, unsigned int uLayer, unsigned int uClip,
                                                          Tolva_AnimationBlend* pxBlend, Tolva_Animation* pxOn = nullptr);
    // A plain blend (weight 1) controller put in the state.
    Tolva_AnimationController_Animation* CreatePlainController(unsigned int uFlags, unsigned int uLayer, unsigned int uClip, int iState,
                                                               Tolva_Animation* pxOn = nullptr);
    // Destroys the controller (through the animation it lives on) and clears
    // the pointer; nothing for null.
    void DestroyController(Tolva_AnimationController_Animation*& rpxController, Tolva_Animation* pxOn = nullptr);
    // The idle controller destroyed and a looping one (layer 2) made for the clip.
    void ReplaceIdleController(unsigned int uClip);
    // The vehicle's blueprint; null without one.
    Tolva_Blueprint const* GetBlueprint() const;
    // Whether the vehicle is alive and the entity system is not going.
    bool IsLive() const;
    // Effect requests (recorded now, carried out by FlushEffects).
    void RequestEffect(unsigned int uSlot, unsigned int uEffect, unsigned int uMarker, unsigned int uFlags, Tolva_Animation const* pxOn = nullptr);
    void RequestEffectFollow(unsigned int uSlot, Tolva_Animation const* pxOn = nullptr);
    void RequestEffectRunning(unsigned int uSlot, bool bRunning);
    void RequestEffectDestroy(unsigned int uSlot);
    // A single-wheel tracks modifier for the bone with the limits and offset;
    // null for a bone outside the skin (told on the console) or without an
    // animation. With a group that has room on the same animation, the
    // modifier is made unlisted and the group runs it.
    std::unique_ptr<ZT_Vehicle_BoneDataModifier_Tracks> MakeSingleWheelModifier(Tolva_Animation* pxOn, int iBone, float fDown, float fUp,
                                                                                float fOffset,
                                                                                ZT_Vehicle_BoneDataModifier_TracksGroup* pxGroup = nullptr);
    // A tracks modifier on the animation reading the handler's ground frame.
    std::unique_ptr<ZT_Vehicle_BoneDataModifier_Tracks> MakeTracksModifier(Tolva_Animation* pxOn, bool bListed = true);

    // The scaled game-time step of this frame.
    static float FrameStep();

private:
    struct Effect
    {
        unsigned int uEffect = 0;
        unsigned int uMarker = 0;
        Tolva_Animation const* pxOn = nullptr;
        int iHandle = -1;
        bool bMade = false;
    };
    struct EffectRequest
    {
        enum Kind : unsigned char
        {
            CREATE,
            MOVE,
            RUN,
            STOP,
            DESTROY
        };
        Kind eKind;
        unsigned char ucSlot;
        unsigned int uEffect;
        unsigned int uFlags;
        Tolva_Vector_3 xPosition;
    };
    void DestroyTrackAnimController(unsigned int uSide);
    void BuildTracks(Tolva_Blueprint const& rxBlueprint);
    void BuildEffects(Tolva_Blueprint const& rxBlueprint);
    bool WheelSpotDestroyed(unsigned int uHash) const;

    ZT_ClientEntity_Vehicle& m_rxVehicle;
    Tolva_Animation* m_pxAnimation = nullptr;
    // The animation while the handler owns it (no loaded skin: the vehicle's
    // skin instance does not take it).
    std::unique_ptr<Tolva_Animation> m_pxOwnedAnimation;
    unsigned int m_uVehicleGuid;
    unsigned int m_uModelHash = 0;
    unsigned int m_uIdleAnimation = 0;
    Tolva_AnimationController_Animation* m_pxIdle = nullptr;
    Tolva_AnimationController_Animation* m_pxMove = nullptr;
    Tolva_AnimationController_Animation* m_pxFrontWheels = nullptr;
    Tolva_AnimationController_Animation* m_pxBackWheels = nullptr;
    Tolva_AnimationController_Animation* m_pxSteering = nullptr;
    Tolva_AnimationController_Animation* m_apxTrackWheels[2] = {};
    Tolva_Animation* m_apxTrackAnimations[2] = {};
    std::unique_ptr<ZT_Vehicle_BoneDataModifier_Tracks> m_apxSingleWheels[4];
    // Runs the four single wheels as one modifier (destroyed before them).
    std::unique_ptr<ZT_Vehicle_BoneDataModifier_TracksGroup> m_pxSingleWheelGroup;
    std::unique_ptr<ZT_Vehicle_BoneDataModifier_Tracks> m_apxTrackModifiers[2];
    float m_fWheelAnimationLength = 1.0f;
    float m_fWheelAnimationSpeedScale = 1.0f;
    float m_fTrackTextureSpeedScale = 1.0f;
    float m_fTrackTextureTurnScale = 3.0f;
    float m_fTrackWheelDriveScale = 1.0f;
    float m_fTrackWheelTurnScale = 0.33f;
    unsigned int m_auExhaustMarkers[2] = {};
    bool m_bEffectsRunning = false;
    Effect m_axEffects[kuNumEffectSlots];
    unsigned int m_uEffectsMade = 0;
    std::vector<EffectRequest> m_axEffectRequests;
    float m_fFrontPitch = 0.0f;
    float m_fPitchPerFrontWheel = 0.0f;
    float m_fBackPitch = 0.0f;
    float m_fPitchPerBackWheel = 0.0f;
    float m_fTotalPitch = 0.04f;
    float m_fLeftRoll = 0.0f;
    float m_fRollPerLeftWheel = 0.0f;
    float m_fRightRoll = 0.0f;
    float m_fRollPerRightWheel = 0.0f;
    float m_fTotalRoll = 0.04f;
    float m_fSink = 0.0f;
    float m_fSinkPerWheel = 0.0f;
    float m_fTotalSink = 0.2f;

protected:
    float m_fTurretAngleOffset = 0.0f;
    float m_fTurretHalfRange = 0.0f;
    float m_fTurretLimitRatio = 0.0f;

private:
    bool m_abWheelDestroyed[4] = {}; // back-left, back-right, front-left, front-right
    unsigned int m_auAlreadyDestroyed[4] = {}; // front, back, left, right
    bool m_bAlreadyDestroyedCounted = false;
    // The frame every modifier the handler made reads (they go first: the
    // destructor resets them).
    ZT_Vehicle_GroundFrame m_xGroundFrame;
    float m_fMaxSteeringAngle = 1.0471976f;
    bool m_bOverrideIKSmoothing = false;
};
