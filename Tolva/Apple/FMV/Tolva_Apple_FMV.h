#pragma once
// The platform movie player. Entry points only; the player is still to be
// built here.

// Rebuilds the platform movie player before a paused movie resumes on the
// return to the foreground.
inline void FMVReset_Objc() {}
