#pragma once
// ZT_ClientEntity_SearchLight (class 0x8029): the presenting half of a
// search light. It turns the point-at direction it is given into two
// parametric positions of the lamp model, yaw and pitch (0.5 straight
// ahead), replaying each change over the time between the two newest
// direction samples, and shows the lamp broken once the light is shot out
// (0x8102, or destroyed in the create data of a late-joining client).
// After creation the lamp model (the light blueprint's "Skin") is shown at
// the light's pose with its base pose playing, a yaw and a pitch group
// under its root take the two parametric animations (made on the first
// update), and the lamp attachment hangs at its marker, working or broken.
//
//   xLight.SetPointAtDirection(xDirection, fServerTime);  // older samples dropped
//   xLight.Update();            // the parametrics follow the interpolated direction
//   float fYaw = xLight.GetYawParametric();
//
// A direction that is not a number is ignored. Create data and client
// updates (ZT_Message_SearchLight_ClientUpdate) cut short are refused with a
// console line and change nothing.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Interpolator.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"

class ZT_ClientEntity_SearchLight : public ZT_ClientEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x8029;
    static constexpr unsigned short kusMsgShotOut = 0x8102;
    // Blueprint parameters (degrees).
    static constexpr unsigned int kuParamYawRange = 0xE502B214u;
    static constexpr unsigned int kuParamPitchRange = 0x8D92F542u;
    static constexpr unsigned int kuParamYawTravelLimit = 0x1A652BC0u;
    static constexpr unsigned int kuParamPitchTravelLimit = 0xC25FE9EEu;
    static constexpr unsigned int kuParamConeAngle = 0x07792CA5u;
    static constexpr float kfDefaultYawRangeDegrees = 140.0f;
    static constexpr float kfDefaultPitchRangeDegrees = 80.0f;
    static constexpr float kfDefaultConeDegrees = 17.0f;
    static constexpr unsigned int kuPitchAnimation = 0xBC776135u;
    static constexpr unsigned int kuYawAnimation = 0xC7C79DC1u;
    static constexpr unsigned int kuBaseAnimation = 0x3FD75991u;
    // The lamp attachment and its states.
    static constexpr unsigned int kuLampAttachment = 0x8AF75923u;
    static constexpr unsigned int kuStateBroken = 0x9972ECD9u;
    static constexpr unsigned int kuStateWorking = 0xACA6EACEu;
    static constexpr unsigned int kuParamSkin = 0x0035E57Du;        // "Skin"
    static constexpr unsigned int kuParamLampMarker = 0x0E875596u;  // on the attachment's blueprint
    // The movement groups under the lamp's root: identifier and order key.
    static constexpr unsigned int kuYawGroup = 0xE777294Cu;
    static constexpr unsigned int kuYawGroupOrder = 0x2800u;
    static constexpr unsigned int kuPitchGroup = 0x8F745F1Eu;
    static constexpr unsigned int kuPitchGroupOrder = 0x3800u;
    static constexpr float kfLampTween = 0.2f;
    // Damage that shoots the light out.
    static constexpr unsigned char kucShootingAttack = 2;

    explicit ZT_ClientEntity_SearchLight(unsigned int uGuid);
    ~ZT_ClientEntity_SearchLight() override;
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    static ZT_ClientEntity_SearchLight* Find(unsigned int uGuid);

    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void PostCreateInitialise() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    // Refused once destroyed, while every entity goes, or for an attacker
    // of the light's own side; accepted for a shot (attack type 2) or the
    // lamp's own item, with damage above 0.
    bool ShouldHandleDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bUnused) const override;

    void GetPointAtDirection(Tolva_Vector_3& rxOut);
    // Ignored for a direction that is not a number, or older than the newest.
    void SetPointAtDirection(Tolva_Vector_3 const& xDirection, float fTime);
    void ResetPointAtDirection(Tolva_Vector_3 const& xDirection);

    // 0.5 - clamp(angle, -limit/2, limit/2) / range; 0.5 for a range that
    // is not above 0 (no travel).
    static float ParametricPosition(float fAngle, float fTravelLimit, float fRange);
    // Sets the ranges and limits (radians); each limit is held to [0, range].
    void SetTravel(float fYawRange, float fYawLimit, float fPitchRange, float fPitchLimit);

    float GetYawParametric() const { return m_fYawParametric; }
    float GetPitchParametric() const { return m_fPitchParametric; }
    float GetYawRange() const { return m_fYawRange; }
    float GetYawTravelLimit() const { return m_fYawTravelLimit; }
    float GetPitchTravelLimit() const { return m_fPitchTravelLimit; }
    float GetConeAngle() const { return m_fConeAngle; }
    bool IsShotOut() const { return m_bDestroyed; }
    Tolva_Vector_3 const& GetTargetDirection() const { return m_xTargetDirection; }
    unsigned int GetLampState() const { return m_bDestroyed ? kuStateBroken : kuStateWorking; }

    // The light blueprint's hash parameter uAttachment names a blueprint of
    // the light's type whose hash parameter uStateParameter is the state;
    // a state other than 0 goes to that attachment. False when nothing was
    // applied.
    bool SetContainerAttachmentState(unsigned int uAttachment, unsigned int uStateParameter);
    // The lamp's controllers (0 until made).
    unsigned int GetYawControllerID() const { return m_uYawController; }
    unsigned int GetPitchControllerID() const { return m_uPitchController; }
    unsigned int GetBaseControllerID() const { return m_uBaseController; }

private:
    void UpdateLampMovement();
    void CreateLampModel();
    void AddLampAttachment();
    void SetUpMovementGroups();
    // The parametric controller of the clip in the group, made on first use
    // (0.2 s tween, state 3); then only its parametric timer is set.
    void DriveParametric(unsigned int& ruController, unsigned int uGroup, unsigned int uClip, float fPosition);
    // Message 168: the physical object's part and the direction sample.
    void ProcessSearchLightUpdate(Tolva_Message const& rxMessage);

    ZT_Direction_Interpolator_Aligned m_xInterpolator;
    Tolva_Vector_3 m_xTargetDirection{0.0f, 0.0f, 1.0f};
    float m_fPitchRange = 1.5707964f;
    float m_fYawRange = 1.5707964f;
    float m_fPitchTravelLimit = 1.5707964f;
    float m_fYawTravelLimit = 1.5707964f;
    float m_fYawParametric = 0.5f;
    float m_fPitchParametric = 0.5f;
    float m_fConeAngle = 0.3f;
    bool m_bDestroyed = false;
    unsigned int m_uYawController = 0;
    unsigned int m_uPitchController = 0;
    unsigned int m_uBaseController = 0;
};
