#pragma once
// Test pieces for attachments: a chain skin with named markers, a posed
// instance around it, and recording effect and corona neighbours.
//
//   Tolva_TestMarkerSkin xSkin(3, {{kuHand, 2, {0, 1, 0}}});   // bone 2, one up
//   Tolva_TestPosedAnimation xActor(xSkin, {10, 0, 0});
//   Tolva_TestAttachmentNeighbours xFX;                         // installed while alive
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_Neighbours.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"

#include <initializer_list>
#include <set>
#include <vector>

// Bone b rests one further along x than its parent (bone 2 at (3, 0, 0) in
// the model), in a unit box; markers sit on a bone (or none: 0xFFFFFFFF)
// at an offset, with the identity orientation.
class Tolva_TestMarkerSkin : public Tolva_TestSkin
{
public:
    struct Marker
    {
        unsigned int uHash;
        unsigned int uBone;
        Tolva_Vector_3 xOffset;
    };

    Tolva_TestMarkerSkin(int iBones, std::initializer_list<Marker> axMarkers) : Tolva_TestSkin(iBones)
    {
        auto* pxMarkers = new Tolva_Hierarchy_Marker[axMarkers.size()];
        int i = 0;
        for (Marker const& rxMarker : axMarkers)
        {
            pxMarkers[i] = Tolva_Hierarchy_Marker{{rxMarker.xOffset.x, rxMarker.xOffset.y, rxMarker.xOffset.z},
                                                  {1, 0, 0, 0, 1, 0, 0, 0, 1}, rxMarker.uBone, rxMarker.uHash};
            ++i;
        }
        SetMarkers(pxMarkers, i);
        m_xBB = Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
    }
};

// An instance on the skin, placed, with its rest pose posed.
class Tolva_TestPosedAnimation : public Tolva_Animation
{
public:
    explicit Tolva_TestPosedAnimation(Tolva_Hierarchy_Skin const& rxSkin, Tolva_Vector_3 const& rxPosition = {},
                                      Tolva_Matrix_3x3 const& rxOrientation = {})
        : Tolva_Animation(&rxSkin)
    {
        SetPositionAndOrientation(rxPosition, rxOrientation);
        Pose();
    }
    // The bones again (a moved instance, a new frame).
    void Pose()
    {
        InvalidateBonesUpdateFrameStamp();
        UpdateTimers(0.0f, true);
        UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    }
};

// Effects live from creation until Finish; every call is recorded.
class Tolva_TestAttachmentNeighbours : public Tolva_AnimationAttachment_Neighbours
{
public:
    Tolva_TestAttachmentNeighbours() { Install(this); }
    ~Tolva_TestAttachmentNeighbours() override { Install(nullptr); }

    unsigned int CreateEffect(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, unsigned int uHash, unsigned int uFlags,
                              unsigned int) override
    {
        m_auCreateFlags.push_back(uFlags);
        if (!uHash)
            return 0;
        m_xLive.insert(m_uNextHandle);
        return m_uNextHandle++;
    }
    bool EffectExists(unsigned int uHandle) const override { return m_xLive.count(uHandle) != 0; }
    void StartEffect(unsigned int uHandle) override { m_auStarted.push_back(uHandle); }
    void StopEffect(unsigned int uHandle, bool) override { m_auStopped.push_back(uHandle); }
    void DestroyEffect(unsigned int& ruHandle) override
    {
        m_auDestroyed.push_back(ruHandle);
        m_xLive.erase(ruHandle);
        ruHandle = 0;
    }
    bool SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&,
                           bool) override
    {
        if (!EffectExists(ruHandle))
        {
            ruHandle = 0;
            return false;
        }
        m_xLastEffectPosition = rxPosition;
        return true;
    }
    void SetEffectInvisibleByAttachment(unsigned int, bool bHidden) override { m_abHidden.push_back(bHidden); }
    int CopyCorona(int iHandle) override { return iHandle < 0 ? -1 : iHandle + 100; }
    void SetCoronaPosition(int iHandle, Tolva_Vector_3 const& rxPosition) override
    {
        m_iLastCorona = iHandle;
        m_xCoronaPosition = rxPosition;
    }
    void SetCoronaDirection(int, Tolva_Vector_3 const& rxDirection) override { m_xCoronaDirection = rxDirection; }
    void DestroyCorona(int iHandle) override { m_aiDestroyedCoronas.push_back(iHandle); }
    void TeleportOwner(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&) override
    {
        m_auTeleported.push_back(uGuid);
        m_xTeleportPosition = rxPosition;
    }

    // The effect finished on its own.
    void Finish(unsigned int uHandle) { m_xLive.erase(uHandle); }

    std::set<unsigned int> m_xLive;
    unsigned int m_uNextHandle = 1;
    std::vector<unsigned int> m_auCreateFlags, m_auStarted, m_auStopped, m_auDestroyed, m_auTeleported;
    std::vector<bool> m_abHidden;
    std::vector<int> m_aiDestroyedCoronas;
    Tolva_Vector_3 m_xLastEffectPosition, m_xCoronaPosition, m_xCoronaDirection, m_xTeleportPosition;
    int m_iLastCorona = -1;
};
