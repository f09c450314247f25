#pragma once
// ZT_Audio_Neighbours: what the game's dialogue and subtitle choice ask of
// systems not built yet, installable (Install; null puts the defaults back).
// The defaults answer from the built systems: the HUD's binocular state, the
// client actors as speakers, the dialogue system's subtitle instances, the
// renderer's count of cutscenes holding the camera; the listener is the
// current camera.
//
// Threads: main thread only; install only while nothing asks.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

// One active subtitle instance of the dialogue system.
struct ZT_SubtitleInstance
{
    int iHandle = -1;
    unsigned int uTemplateHash = 0;  // the line's template: its subtitle type
    float fRemaining = 0.0f;         // seconds
    float fDuration = 0.0f;
    Tolva_Vector_3 xSpeakerPosition;
};

class ZT_Audio_Neighbours
{
public:
    virtual ~ZT_Audio_Neighbours() = default;

    // The local player's actor exists and aims through binoculars.
    virtual bool IsLocalPlayerInBinoculars() const;
    // The speaker is a live client actor: the frame its animation was last
    // rendered and its chest position (by default the client actor's own
    // answers; false for any other speaker).
    virtual bool GetSpeakerRenderedFrame(unsigned int uGuid, uint32_t& ruFrame) const;
    virtual bool GetSpeakerChestPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const;
    // The listener's position and 3x3 orientation; the default is the camera's.
    virtual void GetListener(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;

    // The dialogue system's active subtitle instances, in its order.
    virtual unsigned int GetNumSubtitleInstances() const;
    virtual bool GetSubtitleInstance(unsigned int uIndex, ZT_SubtitleInstance& rxOut) const;
    virtual bool IsSubtitleInstanceActive(int iHandle) const;
    // The instance's subtitle text (at most uCapacity - 1 characters and the
    // terminator); false when it yields none.
    virtual bool GenerateSubtitleText(int iHandle, wchar_t* pwszOut, unsigned int uCapacity) const;
    virtual void ClearSubtitleInstances();
    // A running cutscene holds the camera.
    virtual bool IsCutsceneControllingCamera() const;

    static ZT_Audio_Neighbours& Get();
    static void Install(ZT_Audio_Neighbours* pxNeighbours);
};
