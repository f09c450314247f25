#pragma once
// Tolva_OrientedVolume: an axis-aligned box turned about its own centre by a
// quaternion (triggers, zones, markup volumes). A quaternion whose w is
// exactly 1 is the identity and every question falls back to the plain box.
//
// Overlaps against an axis-aligned box is a separating-axis test on nine
// axes (the three world axes, the turned box's three axes, and three of the
// edge-pair axes): boxes it calls separate are separate, but a few
// arrangements separable only on one of the six edge-pair axes it skips are
// reported as overlapping, so callers treat a true as "may overlap".
//
// Threads: values only.

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

// The turned box as seen from the axis-aligned one: T the translation
// between their centres, B0-B2 the turned box's unit axes, b its half extents.
struct Tolva_OBB_AdjustedForIntersectionTest
{
    Tolva_Vector_3 T;
    Tolva_Vector_3 B[3];
    Tolva_Vector_3 b;
};
static_assert(sizeof(Tolva_OBB_AdjustedForIntersectionTest) == 15 * sizeof(float));

// a = the axis-aligned box's half extents. True unless one of the nine axes
// separates the boxes.
bool Tolva_OBBIntersectTest(const Tolva_Vector_3& a, const Tolva_OBB_AdjustedForIntersectionTest& test);

class Tolva_OrientedVolume
{
public:
    Tolva_Bounding_Box xBox;
    Tolva_Quat xRotation;

    // Bounds included.
    bool Contains(const Tolva_Vector_3& p) const;
    float GetSqdMinDistFromPoint(const Tolva_Vector_3& p) const;
    // The shortest move taking p into the volume, in world orientation.
    void CalcMinVectorIntoVolume(const Tolva_Vector_3& p, Tolva_Vector_3& out) const;
    // Whether orientedBox turned by q about its centre overlaps box
    // (touching counts).
    static bool Overlaps(const Tolva_Quat& q, Tolva_Bounding_Box orientedBox, const Tolva_Bounding_Box& box);

private:
    bool IsTurned() const { return xRotation.w != 1.0f; }
    // p taken into the unturned box's frame (the inverse turn about the centre).
    Tolva_Vector_3 ToLocal(const Tolva_Vector_3& p) const;
};
