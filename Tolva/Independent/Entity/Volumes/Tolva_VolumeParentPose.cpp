/*
 * Carries a volume group along with its parent by applying the difference between the stored pose
 * and the new one.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeParentPose.h"

#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

void Tolva_VolumeParentPose::Follow(Tolva_VolumeGroup& rxGroup, Tolva_Vector_3 const& xNewPosition, Tolva_Quat const& xNewOrientation,
                                    bool bOrientation)
{
    if (!bOrientation)
    {
        if (xNewPosition == xPosition)
            return;
        rxGroup.DisplaceVolumes(xNewPosition - xPosition);
        xPosition = xNewPosition;
        return;
    }
    if (xNewPosition == xPosition && xNewOrientation == xOrientation)
        return;
    Tolva_Quat const xDelta = xNewOrientation * xOrientation.GetConjugate();
    // MoveVolumes turns about the origin, so delta × old position is subtracted: the old position
    // lands exactly on the new one.
    rxGroup.MoveVolumes(xDelta, xNewPosition - xDelta.Rotate(xPosition));
    xPosition = xNewPosition;
    xOrientation = xNewOrientation;
}
