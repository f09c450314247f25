#pragma once
// Tolva_Camera: the static front of the current camera. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Camera
{
public:
    static void SetToDefaults() {}
};
