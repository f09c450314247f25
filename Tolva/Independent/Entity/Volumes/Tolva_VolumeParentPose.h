#pragma once
// Tolva_VolumeParentPose: the pose of the object a volume group rides on,
// as last seen, and the move that carries the group from there to the
// object's new pose.
//
//   m_xParentPose.Follow(*m_pxVolumes, xPosition, xOrientation, bWithOrientation);
//   m_xParentPose.FollowFound(*m_pxVolumes, bWithOrientation, fnFindPose);
//
// Threads: the owner's.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_VolumeGroup;

struct Tolva_VolumeParentPose
{
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;

    // By position only (the volumes keep their orientations), or with
    // bOrientation by the whole pose: each volume's reference point c becomes
    // delta (c - old position) + new position and its orientation
    // delta x orientation, delta = new x conjugate(old). Nothing happens when
    // the pose compared is unchanged; the pose seen is stored.
    void Follow(Tolva_VolumeGroup& rxGroup, Tolva_Vector_3 const& xNewPosition, Tolva_Quat const& xNewOrientation, bool bOrientation);

    // Follow to the pose rxFindPose(position, orientation) finds; nothing
    // when it finds none (the parent gone or not yet there).
    template <class TFindPose>
    void FollowFound(Tolva_VolumeGroup& rxGroup, bool bOrientation, TFindPose const& rxFindPose)
    {
        Tolva_Vector_3 xNewPosition;
        Tolva_Quat xNewOrientation;
        if (rxFindPose(xNewPosition, xNewOrientation))
            Follow(rxGroup, xNewPosition, xNewOrientation, bOrientation);
    }

    // The pose found stored whole as the one last seen, the group left
    // where it is; nothing when none is found.
    template <class TFindPose>
    void RememberFound(TFindPose const& rxFindPose)
    {
        Tolva_Vector_3 xNewPosition;
        Tolva_Quat xNewOrientation;
        if (!rxFindPose(xNewPosition, xNewOrientation))
            return;
        xPosition = xNewPosition;
        xOrientation = xNewOrientation;
    }
};
