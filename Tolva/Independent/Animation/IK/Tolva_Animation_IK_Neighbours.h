#pragma once
// Tolva_Animation_IK_Neighbours: what inverse kinematics asks of the animated
// instance that the instance does not answer yet: its projected screen size,
// its current animation flags, its attachment update and its marker points.
// Installable; the defaults give every animation a large screen size, no
// flags and no markers.
//
// Threads: installed while nothing solves (start-up, tests).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Animation;

struct Tolva_Animation_IK_Neighbours
{
    float (*pfnGetProjectedScreenSize)(Tolva_Animation const& rxAnimation);
    unsigned long long (*pfnGetAnimationFlags)(Tolva_Animation const& rxAnimation);
    void (*pfnUpdateAttachmentLocationsForIK)(Tolva_Animation const& rxAnimation);
    // -1 when the marker sits on no attachment.
    int (*pfnFindMarkerRootAttachmentID)(Tolva_Animation const& rxAnimation, unsigned int uMarkerHash);
    // The marker's world position and orientation (column convention);
    // false when the animation has no such marker. iAttachment is -1 for the
    // animation's own markers.
    bool (*pfnGetMarkerLocationInWorldSpace)(Tolva_Animation const& rxAnimation, unsigned int uMarkerHash,
                                             int iAttachment, Tolva_Vector_3& rxPosition,
                                             Tolva_Matrix_3x3& rxOrientation);

    static Tolva_Animation_IK_Neighbours const kxDefaults;
    static Tolva_Animation_IK_Neighbours s_xInstalled;
};
