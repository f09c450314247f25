#pragma once
// ZT_Vehicle_BoneDataModifier and the track modifiers: animation bone-data
// modifiers that move single wheel bones up and down so that the wheels
// follow the ground under them.
//
//   auto pxTracks = std::make_unique<ZT_Vehicle_BoneDataModifier_Tracks>(rxVehicle, pxAnimation);
//   pxTracks->SetLimits(0.5f, 0.1f, -0.08f);
//   pxTracks->AddSingleWheel(iBone);     // each wheel bone, front to back
//
// Each frame half of the wheels (alternating) cast a ground ray along the
// vehicle's local y axis, none when the vehicle is farther from the camera
// than 1590 / field of view; the offsets are smoothed with the neighbouring
// wheels and added to the bones' positions.
//
// A vehicle's single-wheel modifiers on one animation run as one group
// (ZT_Vehicle_BoneDataModifier_TracksGroup): made unlisted, they are called
// by the group, which stands in the animation's lists where the first of
// them would have and reads the pose once for all of them.
//
// Threads: UpdateBoneData runs on the worker that poses the animation and
// touches only that animation's bone data.
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_GroundFrame.h"
#include "Tolva/Independent/Animation/Tolva_Animation_BoneDataModifier.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <climits>
#include <memory>
#include <vector>

class Tolva_Hierarchy_Skin;
struct Tolva_Hierarchy_TweenStore_BoneData;
class ZT_ClientEntity_Vehicle;

class ZT_Vehicle_BoneDataModifier : public Tolva_Animation_BoneDataModifier
{
public:
    static constexpr unsigned int kuRegistrationValue = 4096;
    static constexpr float kfDistanceFovScale = 1590.0f;
    static constexpr unsigned int kuRayExcludeMask = 0x20;
    static constexpr unsigned int kuRayFlags = 0x8001;

    // Unlisted: the modifier joins neither of the animation's lists (a group
    // calls it).
    ZT_Vehicle_BoneDataModifier(ZT_ClientEntity_Vehicle const& rxVehicle, Tolva_Animation* pxAnimation, bool bListed = true);

    // The ground offset under the point, bone or marker into rfOut (0 when
    // too far from the camera); false when the bone or marker is not found.
    bool DoLOSTest(Tolva_Vector_3 const& xPoint, float& rfOut) const;
    bool DoBoneLOSTest(int iBone, float& rfOut) const;
    bool DoMarkerLOSTest(unsigned int uMarker, float& rfOut) const;

    void SetLimits(float fDown, float fUp, float fOffset)
    {
        m_fDownLimit = fDown;
        m_fUpLimit = fUp;
        m_fExtraOffset = fOffset;
    }
    float GetDownLimit() const { return m_fDownLimit; }
    float GetUpLimit() const { return m_fUpLimit; }
    float GetExtraOffset() const { return m_fExtraOffset; }
    void SetOverrideIKSmoothing(bool bOn) { m_bOverrideIKSmoothing = bOn; }
    bool GetOverrideIKSmoothing() const { return m_bOverrideIKSmoothing; }
    ZT_ClientEntity_Vehicle const& GetVehicle() const { return m_rxVehicle; }

    // The vehicle's place, its local y axis and the camera's ray distance
    // as of now: the ground tests use them until the next call (the
    // handler's threaded update makes it each frame, while the vehicle is
    // in its caches).
    static ZT_Vehicle_GroundFrame MakeGroundFrame(ZT_ClientEntity_Vehicle const& rxVehicle);
    void SetGroundFrame(ZT_Vehicle_GroundFrame const& rxFrame)
    {
        m_xFrame = rxFrame;
        m_pxFrame = &m_xFrame;
    }
    void TakeVehicleFrame() { SetGroundFrame(MakeGroundFrame(m_rxVehicle)); }
    // Reads the frame from its owner's copy from now on (the handler makes
    // one a vehicle and frame for all its modifiers); null for its own again.
    // The owner's copy outlives the modifier.
    void FollowGroundFrame(ZT_Vehicle_GroundFrame const* pxFrame) { m_pxFrame = pxFrame ? pxFrame : &m_xFrame; }
    Tolva_Vector_3 const& GetVehicleUp() const { return m_pxFrame->xVehicleUp; }

    // Ground rays cast since start-up (statistics and tests).
    static unsigned long long GetNumGroundRays();

private:
    ZT_ClientEntity_Vehicle const& m_rxVehicle;
    float m_fDownLimit = 0.5f;
    float m_fUpLimit = 0.5f;
    float m_fExtraOffset = 0.0f;
    bool m_bOverrideIKSmoothing = false;
    ZT_Vehicle_GroundFrame m_xFrame;
    ZT_Vehicle_GroundFrame const* m_pxFrame = &m_xFrame;
};

class ZT_Vehicle_BoneDataModifier_Tracks;
struct ZT_Vehicle_TracksPass;

class ZT_Vehicle_BoneDataModifier_TracksElement
{
public:
    ZT_Vehicle_BoneDataModifier_TracksElement(ZT_Vehicle_BoneDataModifier_Tracks& rxTracks) : m_rxTracks(rxTracks) {}
    virtual ~ZT_Vehicle_BoneDataModifier_TracksElement() = default;
    virtual void UpdateGroundPosition(bool bDoGroundTest) = 0;
    virtual void UpdateWheelPositions(ZT_Vehicle_BoneDataModifier_TracksElement const* pxPrevious,
                                      ZT_Vehicle_BoneDataModifier_TracksElement const* pxNext, bool bSnap) = 0;
    virtual float GetFrontRawTargetYOffset() const = 0;
    virtual float GetBackRawTargetYOffset() const = 0;
    virtual void ModifyBones(int iFirst, int iLast) = 0;

protected:
    ZT_Vehicle_BoneDataModifier_Tracks& m_rxTracks;
};

class ZT_Vehicle_BoneDataModifier_TracksSingleWheel final : public ZT_Vehicle_BoneDataModifier_TracksElement
{
public:
    ZT_Vehicle_BoneDataModifier_TracksSingleWheel(ZT_Vehicle_BoneDataModifier_Tracks& rxTracks, int iBone)
        : ZT_Vehicle_BoneDataModifier_TracksElement(rxTracks), m_iBone(iBone)
    {
    }
    void UpdateGroundPosition(bool bDoGroundTest) override;
    void UpdateWheelPositions(ZT_Vehicle_BoneDataModifier_TracksElement const* pxPrevious,
                              ZT_Vehicle_BoneDataModifier_TracksElement const* pxNext, bool bSnap) override;
    float GetFrontRawTargetYOffset() const override { return m_fRawTarget; }
    float GetBackRawTargetYOffset() const override { return m_fRawTarget; }
    void ModifyBones(int iFirst, int iLast) override;

    int GetBone() const { return m_iBone; }
    float GetRawTarget() const { return m_fRawTarget; }
    float GetCurrentOffset() const { return m_fCurrent; }

private:
    friend class ZT_Vehicle_BoneDataModifier_Tracks;
    // The three steps of the modifier's pass, inlined into it, over what
    // the pass read of the pose.
    [[gnu::always_inline]] inline void GroundStep(ZT_Vehicle_TracksPass const& rxPass, bool bDoGroundTest);
    // The neighbours' raw targets, null for a missing neighbour.
    [[gnu::always_inline]] inline void SmoothStep(float fDt, float const* pfPrevious, float const* pfNext, bool bSnap);
    [[gnu::always_inline]] inline void BoneStep(ZT_Vehicle_TracksPass const& rxPass, int iFirst, int iLast);

    int m_iBone;
    float m_fRawTarget = 0.0f;
    float m_fCurrent = 0.0f;
    Tolva_Vector_3 m_xPrevious;
    bool m_bHasPrevious = false;
    // The bone's model-space place found by this pass's ground step.
    Tolva_Vector_3 m_xModel;
    bool m_bLocated = false;
    // The bone's ancestors, nearest first, in the modifier's chain table
    // (made from the skin when it is set, not walked each pass).
    unsigned int m_uChainStart = 0;
    unsigned int m_uChainLength = 0;
};

// What one bone pass reads of the animation, taken once at its start.
struct ZT_Vehicle_TracksPass
{
    // Parent-relative bone data of a valid pose (null otherwise: no
    // bone is located or written).
    Tolva_Hierarchy_TweenStore_BoneData* pxBones = nullptr;
    unsigned int uStored = 0;
    // A pose of world transforms: bones are located through the animation.
    bool bWorldSpace = false;
    Tolva_Vector_3 xAt;
    Tolva_Quat xTurn;
    float fDt = 0.0f;
    // The skin of a valid pose; the frame number's parity.
    Tolva_Hierarchy_Skin const* pxSkin = nullptr;
    unsigned int uParity = 0;
};

class ZT_Vehicle_BoneDataModifier_Tracks final : public ZT_Vehicle_BoneDataModifier
{
public:
    ZT_Vehicle_BoneDataModifier_Tracks(ZT_ClientEntity_Vehicle const& rxVehicle, Tolva_Animation* pxAnimation, bool bListed = true);
    ~ZT_Vehicle_BoneDataModifier_Tracks() override;

    // Appends a wheel and widens the bone range; false (nothing added) for a
    // negative bone or one past the animation's skin.
    bool AddSingleWheel(int iBone);
    void UpdateBoneData(int iFirst, int iLast) override;
    void HandleSkinChange(Tolva_Hierarchy_Skin const* pxSkin) override;

    unsigned int GetNumElements() const { return static_cast<unsigned int>(m_axWheels.size()); }
    ZT_Vehicle_BoneDataModifier_TracksElement const* GetElement(unsigned int u) const
    {
        return u < m_axWheels.size() ? &m_axWheels[u] : nullptr;
    }
    int GetLowestBone() const { return m_iLowestBone; }
    int GetHighestBone() const { return m_iHighestBone; }

    using Pass = ZT_Vehicle_TracksPass;
    // What a pass over the animation's pose reads, as of now.
    static Pass ReadPass(Tolva_Animation const* pxAnimation);
    // A wheel's model-space position in the pose the pass read; false when
    // it cannot be located.
    [[gnu::always_inline]] inline bool LocateWheel(Pass const& rxPass, ZT_Vehicle_BoneDataModifier_TracksSingleWheel const& rxWheel,
                                                   Tolva_Vector_3& rxModel) const;

private:
    friend class ZT_Vehicle_BoneDataModifier_TracksGroup;
    // The pass over the bones in [iFirst, iLast] with what was read (nothing
    // when the range misses every wheel).
    [[gnu::always_inline]] inline void RunPass(Pass const& rxPass, int iFirst, int iLast);
    void BuildChains(Tolva_Hierarchy_Skin const* pxSkin);
    bool Overlaps(int iFirst, int iLast) const { return !m_axWheels.empty() && iLast >= m_iLowestBone && iFirst <= m_iHighestBone; }

    // The elements in order, held in place (every element is a single wheel).
    std::vector<ZT_Vehicle_BoneDataModifier_TracksSingleWheel> m_axWheels;
    int m_iLowestBone = INT_MAX;
    int m_iHighestBone = -1;
    // Every wheel's ancestors, one run a wheel, for the skin they came from.
    std::vector<int> m_aiChains;
    Tolva_Hierarchy_Skin const* m_pxChainSkin = nullptr;
};

class ZT_Vehicle_BoneDataModifier_TracksGroup final : public Tolva_Animation_BoneDataModifier
{
public:
    static constexpr unsigned int kuMaxMembers = 4;

    // Joins the animation's lists now (where its first member would have).
    explicit ZT_Vehicle_BoneDataModifier_TracksGroup(Tolva_Animation* pxAnimation);

    // Appends an unlisted modifier of the same animation; false (not added)
    // when the group is full or the modifier is on another animation. The
    // members outlive their group (the owner destroys the group first).
    bool Add(ZT_Vehicle_BoneDataModifier_Tracks* pxMember);
    bool HasRoom() const { return m_uNumMembers < kuMaxMembers; }
    unsigned int GetNumMembers() const { return m_uNumMembers; }

    // Each member's pass in the order added, over one reading of the pose.
    void UpdateBoneData(int iFirst, int iLast) override;
    // Passed on to the members (they are in no list of the animation).
    void OnAnimationDestruction() override;
    void HandleSkinChange(Tolva_Hierarchy_Skin const* pxSkin) override;

private:
    ZT_Vehicle_BoneDataModifier_Tracks* m_apxMembers[kuMaxMembers] = {};
    unsigned int m_uNumMembers = 0;
};

// Adds each non-negative integer of a numbered blueprint parameter as a
// wheel of the modifier.
class ZT_Blueprint_ParameterEnumerator_TrackWheels final : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    explicit ZT_Blueprint_ParameterEnumerator_TrackWheels(ZT_Vehicle_BoneDataModifier_Tracks& rxTracks) : m_rxTracks(rxTracks) {}
    bool Enumerate(unsigned int uCount, unsigned int uNameHash, Tolva_Value const& xValue) override;

private:
    ZT_Vehicle_BoneDataModifier_Tracks& m_rxTracks;
};
