#pragma once
// ZT_BulletCam2_Guaranteed_Hit: the base of every section that shows the
// bullet striking a victim. It works out which body parts the bullet
// passes through (at most three, in path order; "BulletCamVictim"
// blueprints under the victim's group 0x432D1349, each a box on a marker),
// when each part's effect starts, plays the impact, entry and exit sounds,
// changes the time scale after the impact, drives the victim's animation
// and turns a dead victim into a ragdoll after the last part (or the exit),
// and releases the shot's held messages as the bullet passes through.
//
// Section-local time: section time - stretch duration. Times that divide
// by a span (exit - impact, the through distance, impact + stretch) are
// taken as instant when the span is 0.
//
// A copy (Duplicate) owns none of the original's organ containers: each is
// detached once, by the section that attached it.
//
// Threads: main thread.
#include <vector>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"

// One body part the bullet damages: its "BulletCamVictim" blueprint, where
// it is (its box centre), the camera's preferred direction for it, and the
// organ container attached for it (its attachment identifier, 0 none).
struct ZT_BulletCam2_DamagedBodyPart
{
    unsigned int m_uBodyPartHash = 0;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xPreferredCameraDirection;
    unsigned int m_uContainer = 0;
};

// A point on the victim's surface where a wound shows.
struct ZT_BulletCam2_WoundPoint
{
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xNormal;
    int m_iBone = -1;
    int m_iAttachment = -1;
    bool m_bExit = false;
};

// A body part's box in the world (half extents along its orientation's rows).
struct ZT_BulletCam2_BodyPartBox
{
    Tolva_Vector_3 m_xCentre;
    Tolva_Matrix_3x3 m_xOrientation;
    Tolva_Vector_3 m_xHalfExtents;
};

class Tolva_Audio_PSA_Instance;

class ZT_BulletCam2_Guaranteed_Hit : public ZT_BulletCam2_Guaranteed_Section
{
public:
    static constexpr unsigned int kuBodyPartType = 0xF6388455u; // "BulletCamVictim"
    static constexpr unsigned int kuBodyPartGroupParameter = 0x432D1349u;
    static constexpr unsigned int kuContainerIdentifierBase = 0xC01A3A6Au;
    // The container an explosive attachment leaves on the victim.
    static constexpr unsigned int kuBodyPartContainerIdentifier = 0x509FF4BBu;
    static constexpr unsigned int kuMaxInternalParts = 3;
    static constexpr unsigned int kuMaxRadialParts = 10;
    // Radial parts' organ containers follow the internal parts' identifiers.
    static constexpr unsigned int kuRadialContainerIdentifierBase = kuContainerIdentifierBase + 10;
    static constexpr unsigned int kuMaxPartTimes = 10;
    static constexpr unsigned int kuMaxWoundPoints = 8;
    static constexpr unsigned int kuMaxSynchronisedParts = 10;
    static constexpr unsigned int kuMaxBone = 134;
    static constexpr unsigned int kuNoVictim = 999;

    ZT_BulletCam2_Guaranteed_Hit();
    ZT_BulletCam2_Guaranteed_Hit(ZT_BulletCam2_Guaranteed_Hit const& rxOther) = default;
    ~ZT_BulletCam2_Guaranteed_Hit() override;

    bool Initialise(ZT_BulletCam2* pxCamera, Tolva_Blueprint const& rxBlueprint, unsigned int uNodeIndex,
                    bool bSynchronised) override;
    void ResetOnCopy() override;
    void Begin() override;
    void End() override;
    bool IsGuaranteedHit() const override { return true; }
    unsigned int GetRadiusGraphHash() const override { return m_uRadiusGraph; }
    // Always true.
    bool Update(float fTime, float fStep) override;
    // The curve when it has points; else the post-impact scale once the
    // impact is processed, the section's before.
    float GetGameTimeScale(float fTime) const override;
    float GetRagdollImpulseScale() const override { return m_fSectionImpulseScale * m_fBodyPartImpulseScale; }
    Tolva_Blueprint const* GetExplosiveAttachmentBP() const override { return m_pxExplosiveAttachmentBP; }
    ZT_ClientEntity_PhysicalObject* GetXRayVictim() const override;
    bool HasAttachImmediatePart() const override { return m_bAttachImmediatePart; }
    float GetImpactTime() const override { return m_fImpactTime; }
    void SetupExternalDamageEffects(bool bFromNodesOnly) override;

    // Since the start: hit sections set up on a victim, the body parts they
    // found in the bullet's path, and x-rays begun (the per-second line).
    static unsigned int GetNumHitsSetUp();
    static unsigned int GetNumBodyPartsFound();
    static unsigned int GetNumXRaysBegun();
    static void Test_Reset();

    // The receiver's parts (at most 10 kept).
    void SetSynchronisedDamagedBodyParts(unsigned int uCount, unsigned int const* puHashes);
    // The first internal part's organ container when an exclusive part was
    // hit; 0 otherwise.
    unsigned int GetVictimOrganHit() const;
    // The camera's direction for the whole section (cutaway victims face
    // their preferred angle; else the first part's, else the section's).
    Tolva_Vector_3 GetOverallPreferredCamDirection() const;
    // The PSA's parameter at section time t: t / (impact time + stretch),
    // clamped to [0, 1]; 0 when that sum is not positive.
    float GetPSAParameter(float fTime) const;
    // The impact PSA playing from the section's start to the impact (null
    // when none plays).
    Tolva_Audio_PSA_Instance const* GetPSAInstance() const { return m_pxPSA; }

    // -- Body parts --------------------------------------------------------------
    // The part's box from its "Location" marker on the entity (+ offset);
    // false without marker or when the entity cannot place it.
    static bool FillDamagedBodyPartOBB(ZT_BulletCam2_BodyPartBox& rxBox, Tolva_Blueprint const& rxPart,
                                       unsigned int uEntityGuid, Tolva_Vector_3 const& rxOffset);
    // The organ container a part shows on this victim: one entry of its
    // "ContainerSet" drawn after seeding the shared generator from the
    // victim's guid (so every machine draws the same), else its "Container".
    static unsigned int ChooseBodyPartContainer(Tolva_Blueprint const& rxPart, unsigned int uVictimGuid);
    // The parts the ray from rxEntry along rxDirection (unit, fLength long)
    // crosses, at most three in path order.
    void FindBodyPartsToDamage(Tolva_Vector_3 const& rxEntry, Tolva_Vector_3 const& rxDirection, float fLength,
                               Tolva_Vector_3 const& rxOffset);
    // Part i's centre (NaN outside the list).
    Tolva_Vector_3 GetDamagedBodyPartCentre(unsigned int uIndex) const;
    std::vector<ZT_BulletCam2_DamagedBodyPart> const& GetInternalParts() const { return m_xInternalParts; }
    // The parts around the impact an explosive or a wide x-ray also shows
    // (nearest first, at most 10), and when each one's effect starts.
    std::vector<ZT_BulletCam2_DamagedBodyPart> const& GetRadialParts() const { return m_xRadialParts; }
    float GetRadialPartTime(unsigned int uIndex) const { return uIndex < kuMaxRadialParts ? m_afRadialPartTimes[uIndex] : 0.0f; }
    // The radial parts (with x-ray and an x-ray radius): a count drawn
    // between the blueprint's minimum and maximum (without one, the node's
    // damaged parts' largest minimum and its maximum), then the victim's
    // parts in a random order, those within the x-ray radius of the node
    // taken.
    void FindRadialBodyPartsToDamage(ZT_Ballistics_PathNodeExtended const* pxNode, Tolva_Blueprint const* pxBlueprint);
    float GetInternalPartTime(unsigned int uIndex) const { return uIndex < kuMaxPartTimes ? m_afInternalPartTimes[uIndex] : 0.0f; }
    bool IsExclusivePartFound() const { return m_bExclusivePartFound; }
    unsigned int GetNumWoundPoints() const { return m_uNumWoundPoints; }
    ZT_BulletCam2_WoundPoint const& GetWoundPoint(unsigned int uIndex) const { return m_axWoundPoints[uIndex]; }
    float GetWoundPointTime(unsigned int uIndex) const { return uIndex < kuMaxWoundPoints ? m_afWoundPointTimes[uIndex] : 0.0f; }

    float GetExitTime() const { return m_fExitTime; }
    float GetThroughDistance() const { return m_fThroughDistance; }
    float GetVictimAnimationRate() const { return m_fVictimAnimationRate; }
    Tolva_Vector_3 const& GetSectionPreferredCameraDirection() const { return m_xPreferredCameraDirection; }
    bool IsImpactProcessed() const { return m_bImpactProcessed; }
    bool IsRagdolled() const { return m_bRagdolled; }
    bool IsXRay() const { return m_bXRay; }

    // The straight path through the body (derived sections that fly the
    // bullet through it): from the entry towards the exit wound (or along
    // the shot), its ends at the start and end offsets, each pulled in
    // before an obstacle (false when one lies within half of it), the parts
    // timed along it, shifted onto the parts' line with x-ray. False also
    // with x-ray and no part unless flown along the nodes.
    bool GenerateBulletPathThroughDamage(bool bAlongNodes);
    Tolva_Vector_3 const& GetPathStart() const { return m_xPathStart; }
    Tolva_Vector_3 const& GetPathEnd() const { return m_xPathEnd; }
    Tolva_Vector_3 const& GetXRayEntry() const { return m_xXRayEntry; }
    Tolva_Vector_3 const& GetXRayExit() const { return m_xXRayExit; }
    // The x-ray entry and exit points as the victim's body carries them: each
    // re-placed from where it sat against its bone (the victim actor's bone
    // nearest it when the path was made, 0 to 134) by that bone's place and
    // turn now. A point without such a bone, or a victim that is no live
    // actor with an animation, stays where it was made.
    void GetBoneCarriedXRayPoints(Tolva_Vector_3& rxEntry, Tolva_Vector_3& rxExit) const;
    int GetXRayPointBone(unsigned int uPoint) const { return uPoint < 2 ? m_axXRayBones[uPoint].iBone : -1; }
    float GetXRayRadius() const { return m_fXRayRadius; }

    // -- The x-ray view -------------------------------------------------------
    // The victim (guid 0: the impact node's entity) drawn in x-ray: an
    // earlier x-ray is shut down first; the view begins with the section's
    // x-ray values, centred on the bullet's start, the bullet model drawn
    // with it; parts that attach at once get their containers. Nothing when
    // the victim takes no x-ray (the x-ray victim stays none).
    void InitialiseXRay(unsigned int uGuid);
    // Both part lists' containers detached and the lists emptied; the
    // victim's x-ray view ended; the x-ray victim none.
    void ShutdownXRay();
    bool IsXRayOn() const { return m_bXRayOn; }
    // The values of a part's data, taken only when its x-ray radius is
    // larger than the current one.
    void SetXRayParametersFromBlueprint(Tolva_Blueprint const& rxBP);
    ZT_BulletCam2_Neighbours::XRayValues const& GetXRayValues() const { return m_xXRayValues; }
    // The section-local time of the stretch and the section's x-ray
    // positions with the stretch taken off (none while a stretch plays for
    // the inner view).
    void GetXRayPositions(float fTime, Tolva_Vector_3& rxPos, Tolva_Vector_3& rxPos2, Tolva_Matrix_3x3& rxOrientation,
                          float& rfRadius, float& rfRadius2) const override;
    void GetInnerXRayPosition(float fTime, Tolva_Vector_3& rxPos, Tolva_Matrix_3x3& rxOrientation,
                              float& rfRadius) const override;

    // The victim actor's bone nearest the exit wound (-1 none) and where it
    // stood when the section was set up.
    int GetExitBone() const { return m_iExitBone; }
    Tolva_Vector_3 const& GetExitBonePosition() const { return m_xExitBonePosition; }
    // How far the exit bone has moved since the set-up, on a live victim
    // actor with an animation; -1 without one.
    float GetExitBoneDisplacement() const;

protected:
    void ReadHitParameters(Tolva_Blueprint const& rxBlueprint);
    // Takes the victim actor's bone nearest rxExit as the exit bone.
    void FindExitBone(Tolva_Vector_3 const& rxExit);
    // The x-ray entry and exit points tied to the victim actor's nearest bones.
    void AnchorXRayPointsToBones();
    bool CheckHitAttachment(ZT_Ballistics_PathNodeExtended const& rxNode);
    void SetupBodyPartDamage();
    // The x-ray values from the hit attachment's part data, else from the parts'.
    void SetupXRayParameters();
    // Part i's organ container (its skin elements hidden and shown as its
    // data says) under identifier base + i; false when none was made.
    bool AttachPartContainer(unsigned int uIndex, unsigned int uState, bool bRadial = false);
    // Internal part times along the line from rxEntry along rxDirection.
    void TimeInternalParts(Tolva_Vector_3 const& rxEntry, Tolva_Vector_3 const& rxDirection);
    // Part i of the internal list (or the radial one, from the exit side).
    void TriggerInternalDamageEffect(float fTime, unsigned int uIndex, bool bRadial = false);
    void TriggerExternalDamageEffects(unsigned int uUpTo);
    void ProcessImpact(Tolva_Vector_3 const& rxBulletPosition);
    void ProcessExit(Tolva_Vector_3 const& rxBulletPosition);
    // The held messages up to the node's hit sequence (node -1: the impact node).
    void ReleaseMessagesForNode(ZT_Ballistics_PathNodeExtended const* pxNode) const;
    void DropVictimIntoRagdoll();
    void DetachContainers();
    // A struck attachment of an explosive item type becomes the section's
    // explosive attachment: its part data give the x-ray values and radial
    // parts, its "Container" rides the victim at its point, the path moves
    // onto the victim's explosive marker, and the attachment is destroyed.
    void TakeExplosiveAttachment(ZT_Ballistics_PathNodeExtended const& rxNode, Tolva_Vector_3 const& rxEntry,
                                 Tolva_Vector_3 const& rxDirection);
    void DetachRadialContainers();

    float m_fImpactTime = 0.0f;
    float m_fExitTime = 0.0f;
    float m_fPostImpactTimeScale = 1.0f;
    float m_fPathLead = 0.0f;
    bool m_bXRay = false;
    float m_fVictimAnimationRate = 0.0f;
    float m_fBodyPartImpulseScale = 1.0f;
    bool m_bDirectionFlag = false;
    float m_fDirectionValue = 0.0f;
    unsigned int m_uImpactSound = 0xFFFFFFFFu;
    bool m_bKeepImpactSoundHandle = false;
    unsigned int m_uEntrySound = 0;
    unsigned int m_uExitSound = 0;
    unsigned int m_uPartSound = 0;
    unsigned int m_uEntryWoundContainer = 0; // the section's wound containers
    unsigned int m_uExitWoundContainer = 0;
    Tolva_Vector_3 m_xBulletDirection;       // along the trajectory at the last update
    float m_fThroughDistance = 0.0f;
    Tolva_Vector_3 m_xPreferredCameraDirection;
    ZT_BulletCam2_WoundPoint m_axWoundPoints[kuMaxWoundPoints];
    unsigned int m_uNumWoundPoints = 0;
    float m_afWoundPointTimes[kuMaxWoundPoints] = {};
    std::vector<ZT_BulletCam2_DamagedBodyPart> m_xInternalParts;
    float m_afInternalPartTimes[kuMaxPartTimes] = {};
    std::vector<ZT_BulletCam2_DamagedBodyPart> m_xRadialParts;
    float m_afRadialPartTimes[kuMaxRadialParts] = {};
    unsigned int m_uNextRadial = 0;
    unsigned int m_uNextInternal = 0;
    unsigned int m_uNextExternal = 0;
    bool m_bExclusivePartFound = false;
    bool m_bAttachImmediatePart = false;
    unsigned int m_uXRayVictim = kuNoVictim;
    bool m_bXRayOn = false;
    ZT_BulletCam2_Neighbours::XRayValues m_xXRayValues;
    float m_fXRayRadius = 0.0f;
    bool m_bImpactProcessed = false;
    bool m_bExitProcessed = false;
    bool m_bRagdolled = false;
    unsigned int m_uImpactPSA = 0;
    unsigned int m_uQuietImpactPSA = 0;
    Tolva_Audio_PSA_Instance* m_pxPSA = nullptr; // owned; a copy holds none
    unsigned int m_uRadiusGraph = 0;
    float m_fSectionImpulseScale = 1.0f;
    unsigned int m_uNumSynchronisedParts = 0;
    unsigned int m_auSynchronisedParts[kuMaxSynchronisedParts] = {};
    int m_iExitBone = -1;
    Tolva_Vector_3 m_xExitBonePosition;
    Tolva_Blueprint const* m_pxExplosiveAttachmentBP = nullptr;
    bool m_bBodyPartContainer = false; // the explosive attachment's container is attached
    Tolva_Vector_3 m_xPathStart;
    Tolva_Vector_3 m_xPathEnd;
    Tolva_Vector_3 m_xXRayEntry;
    Tolva_Vector_3 m_xXRayExit;
    // Entry and exit points against their bones (the bone's frame).
    struct XRayBone
    {
        int iBone = -1;
        Tolva_Vector_3 xOffset;
    };
    XRayBone m_axXRayBones[2];
    float m_fXRayRadiusInner = 0.0f;
};
