#pragma once
// Tolva_Physics_Broadphase_System: the broad phase of the physics world. Only
// its "static bodies changed" mark is here so far: whoever creates, destroys,
// moves, turns, re-shapes or ignores a static body sets it, and the broad
// phase rebuilds its static part when it sees it.
//
// Threads: changed only outside the physics step's parallel phases.

class Tolva_Physics_Broadphase_System
{
public:
    static void SetStaticObjectsChanged(bool bChanged) { s_bStaticObjectsChanged = bChanged; }
    static bool GetStaticObjectsChanged() { return s_bStaticObjectsChanged; }
    static void Test_Reset() { s_bStaticObjectsChanged = false; }

private:
    static inline bool s_bStaticObjectsChanged = false;
};
