#pragma once
// The platform movie player. Entry points only; the player is still to be
// built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

// Rebuilds the platform movie player before a paused movie resumes on the
// return to the foreground.
inline void FMVReset_Objc() {}
