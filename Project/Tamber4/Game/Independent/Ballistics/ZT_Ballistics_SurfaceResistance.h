#pragma once
// ZT_Ballistics_SurfaceResistance: how far shots get through each surface
// type. Placeholder until the shot model is built: the table is not built.
//
// Threads: InitialiseStatic on the common-initialisation thread.
class ZT_Ballistics_SurfaceResistance
{
public:
    static void InitialiseStatic() {}
};
