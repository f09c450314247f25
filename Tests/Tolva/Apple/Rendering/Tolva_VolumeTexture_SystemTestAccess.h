#pragma once
// Test-only view of the volume-texture store.
#include "Tolva/Independent/RUVO/Tolva_VolumeTexture_System.h"

class Tolva_VolumeTexture_SystemTestAccess
{
public:
    static unsigned int StoredCount() { return Tolva_VolumeTexture_System::Test_StoredCount(); }
    // The sizes stored under uHash; false when nothing is.
    static bool StoredSize(unsigned int uHash, unsigned int& ruWidth, unsigned int& ruHeight, unsigned int& ruDepth)
    {
        return Tolva_VolumeTexture_System::Test_StoredSize(uHash, ruWidth, ruHeight, ruDepth);
    }
};
