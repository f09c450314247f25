#pragma once
// ZT_Turret_AnimationHandler: animates a mounted gun. While nobody uses the
// turret an idle animation plays and the gun drifts back to level and
// straight ahead; two parametric aim animations (down-up and right-left)
// follow the turret's aim; the mount and dismount animations play in the
// idle group when an actor gets on or off.
//
//   ZT_Turret_AnimationHandler xHandler(rxTurret);   // reads the blueprint
//   xHandler.SetupGroupsAndIdle();                   // after the turret is made
//   xHandler.Update();                               // every turret update
//   xHandler.PlayMountAnim();                        // from the actor's mount move
//
// The animation is the gun's (the turret's current item's), never owned.
//
// Threads: main thread only.
class Tolva_Animation;
class Tolva_AnimationBlend;
class Tolva_Skin_Instance;

// What the handler reads of its turret; the turret entity implements it.
class ZT_Turret_AnimationOwner
{
public:
    virtual ~ZT_Turret_AnimationOwner() = default;
    virtual Tolva_Skin_Instance& GetRenderInstance() = 0;
    virtual unsigned int GetBlueprintType() const = 0;
    virtual unsigned int GetBlueprintHash() const = 0;
    virtual unsigned int GetGuid() const = 0;
    // 999 while nobody uses the turret.
    virtual unsigned int GetUserGuid() const = 0;
    // The user is still getting on.
    virtual bool IsUserMounting() const = 0;
    virtual float GetMaxHorizontalAngleAsAnimated() const = 0;
    virtual float GetMaxVerticalAngleAsAnimated() const = 0;
    // The animation of the turret's current item; null when it has none.
    virtual Tolva_Animation* GetCurrentItemAnimation() = 0;
};

class ZT_Turret_AnimationHandler
{
public:
    static constexpr unsigned int kuDownUpParameter = 0x63A89502u;
    static constexpr unsigned int kuRightLeftParameter = 0xFACBAC28u;
    static constexpr unsigned int kuIdleParameter = 0x885D8E54u; // "Unmounted_Idle"
    static constexpr unsigned int kuMountParameter = 0x06343C19u;    // "Mount"
    static constexpr unsigned int kuDismountParameter = 0x10D5604Bu; // "Dismount"
    static constexpr unsigned int kuIdleGroupRequest = 0xC868E669u;
    static constexpr unsigned int kuAimGroupRequest = 0x279948B3u;
    static constexpr unsigned int kuNobody = 999;
    static constexpr float kfLevel = 0.5f;
    // The down-up group fades at this rate a second while a user mounts.
    static constexpr float kfAimFadeRate = 5.0f;

    explicit ZT_Turret_AnimationHandler(ZT_Turret_AnimationOwner& rxTurret);
    virtual ~ZT_Turret_AnimationHandler();
    ZT_Turret_AnimationHandler(ZT_Turret_AnimationHandler const&) = delete;
    ZT_Turret_AnimationHandler& operator=(ZT_Turret_AnimationHandler const&) = delete;

    // A fresh animation for the turret's skin, handed to its render
    // instance; the five animation hashes from the blueprint (0 without one).
    void Initialise();
    // The gun's animation (the current item's when none is set yet) gets the
    // idle group and the two aim groups with their animations.
    void SetupGroupsAndIdle();
    void Update();
    void PlayMountAnim();
    void PlayDismountAnim();
    // The aim's deviation from the rest position, as animated.
    float GetRLEulerDeviation() const;
    float GetDUEulerDeviation() const;
    void Shutdown() { m_pxAnimation = nullptr; }
    static void AddConsoleVariables() {}

    float GetDownUpParametric() const { return m_fDownUpParametric; }
    float GetRightLeftParametric() const { return m_fRightLeftParametric; }
    void SetDownUpParametric(float f) { m_fDownUpParametric = f; }
    void SetRightLeftParametric(float f) { m_fRightLeftParametric = f; }
    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }
    void SetAnimation(Tolva_Animation* pxAnimation) { m_pxAnimation = pxAnimation; }
    unsigned int GetIdleGroupID() const { return m_uIdleGroupID; }
    unsigned int GetDownUpGroupID() const { return m_uDownUpGroupID; }
    unsigned int GetRightLeftGroupID() const { return m_uRightLeftGroupID; }
    unsigned int GetIdleControllerID() const { return m_uIdleControllerID; }
    unsigned int GetDownUpControllerID() const { return m_uDownUpControllerID; }
    unsigned int GetRightLeftControllerID() const { return m_uRightLeftControllerID; }
    unsigned int GetMountControllerID() const { return m_uMountControllerID; }
    unsigned int GetDismountControllerID() const { return m_uDismountControllerID; }
    unsigned int GetSkinHash() const { return m_uSkinHash; }
    unsigned int GetIdleAnimation() const { return m_uIdleAnimation; }
    unsigned int GetMountAnimation() const { return m_uMountAnimation; }
    unsigned int GetDismountAnimation() const { return m_uDismountAnimation; }

private:
    struct GroupRequest
    {
        unsigned int uAnimationHash;
        unsigned int uGroupPriority;
        unsigned int uAnimationPriority;
        unsigned int uAnimationFlags;
        float fParametric;
    };
    void SetupGroupAndAnim(GroupRequest const& rxRequest, unsigned int& ruGroupID, unsigned int& ruControllerID);
    // Plays in the idle group; the controller id, 0 (the blend deleted)
    // when it cannot be made or has no animation data.
    unsigned int PlayUnmountedAnimation(unsigned int uFlags, unsigned int uPriority, unsigned int uHash,
                                        Tolva_AnimationBlend* pxBlend);
    // The idle drift back to rest; false when the turret is idle at rest.
    bool ReturnToRest();
    void FadeDownUpGroup();
    void UpdateMountAndDismount();

    ZT_Turret_AnimationOwner& m_rxTurret;
    float m_fDownUpParametric = kfLevel;
    float m_fRightLeftParametric = kfLevel;
    Tolva_Animation* m_pxAnimation = nullptr;
    unsigned int m_uSkinHash = 0;
    unsigned int m_uDownUpGroupID = 0;
    unsigned int m_uDownUpControllerID = 0;
    unsigned int m_uDownUpAnimation = 0;
    unsigned int m_uRightLeftGroupID = 0;
    unsigned int m_uRightLeftControllerID = 0;
    unsigned int m_uRightLeftAnimation = 0;
    unsigned int m_uIdleGroupID = 0;
    unsigned int m_uIdleControllerID = 0;
    unsigned int m_uIdleAnimation = 0;
    unsigned int m_uMountControllerID = 0;
    unsigned int m_uMountAnimation = 0;
    unsigned int m_uDismountControllerID = 0;
    unsigned int m_uDismountAnimation = 0;
};
