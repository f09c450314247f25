#pragma once
// Tolva_Message_PhysicalObject_ClientUpdate: the client update of a physical
// object (engine message 168), 92 bytes, as the server half fills it and the
// client half applies it. Every field is one registered field of the
// replicated message:
//
//   off size  field                                        counts as changed
//     0  16   orientation quaternion x, y, z, w (as is)    |q_last . q| < |q|^2 - threshold
//    16  12   position                                     squared move >= threshold
//    28   4   health (quantised over min..max)             beyond threshold, or at an end
//    32  24   skin identifiers 0-5                         any change
//    56   4   animation hash                               any change
//    60   4   animation flags (0 without animation)        any change
//    64   4   animation time                               never by itself
//    68   4   animation end time                           any change
//    72   4   physical flags                               any change
//    76   4   parent guid                                  any change
//    80   4   parent marker hash                           any change
//    84   4   blueprint hash                               any change
//    88   2   texture-animation speed x 100                any change
//    90   1   texture-animation sequence                   any change
//    91   1   skybox order                                 any change
//
// The accuracy settings take effect for descriptions registered after a
// change.
//
// Threads: FillPhysical on the entity system's client-update workers (it
// only reads the object); everything else on the main thread.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstddef>

class Tolva_NetMsg;
class Tolva_ServerEntity_PhysicalObject;

class Tolva_Message_PhysicalObject_ClientUpdate
{
public:
    static constexpr unsigned short kusMsgID = 168;
    static constexpr unsigned int kuFieldCount = 20;

    Tolva_Quat xOrientation;
    Tolva_Vector_3 xPosition;
    float fHealth = 0.0f;
    unsigned int auSkinIDs[6] = {};
    unsigned int uAnimHash = 0;
    int iAnimFlags = 0;
    float fAnimTime = 0.0f;
    float fAnimEndTime = 0.0f;
    unsigned int uPhysicalFlags = 0;
    unsigned int uParentGuid = 999;
    unsigned int uParentMarkerHash = 0;
    unsigned int uBlueprintHash = 0;
    short sTextureAnimSpeed = 0;
    unsigned char ucTextureAnimSequence = 0;
    unsigned char ucSkyboxOrder = 0;

    void FillPhysical(Tolva_ServerEntity_PhysicalObject const* pxObject);

    // For message 168: the replicated description of (168, class) with the
    // fields above, true; any other identifier registers nothing, false.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
    static void RegisterFields(Tolva_NetMsg* pxType);

    static void SetHealthFieldAccuracy(unsigned int uBits, float fMin, float fMax, float fThreshold);
    static void GetHealthFieldAccuracy(unsigned int& ruBits, float& rfMin, float& rfMax, float& rfThreshold);
    static void SetPositionAndOrientationChangeThresholds(float fPosition, float fOrientation);
    static void GetPositionAndOrientationChangeThresholds(float& rfPosition, float& rfOrientation);
    static void Test_ResetAccuracy();

private:
    static inline unsigned int s_uHealthBits = 8;
    static inline float s_fHealthMin = 0.0f;
    static inline float s_fHealthMax = 255.0f;
    static inline float s_fHealthChangeThreshold = 1.0f;
    static inline float s_fPositionChangeThreshold = 0.01f;
    static inline float s_fOrientationChangeThreshold = 0.01f;
};
static_assert(sizeof(Tolva_Message_PhysicalObject_ClientUpdate) == 92, "the payload is 92 bytes");
static_assert(offsetof(Tolva_Message_PhysicalObject_ClientUpdate, fHealth) == 28);
static_assert(offsetof(Tolva_Message_PhysicalObject_ClientUpdate, uAnimHash) == 56);
static_assert(offsetof(Tolva_Message_PhysicalObject_ClientUpdate, uBlueprintHash) == 84);
static_assert(offsetof(Tolva_Message_PhysicalObject_ClientUpdate, ucSkyboxOrder) == 91);
