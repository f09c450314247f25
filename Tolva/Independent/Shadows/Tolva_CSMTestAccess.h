#pragma once
// Test-only settings of Tolva_CSM (what the platform half decides).
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

struct Tolva_CSMTestAccess
{
    // The sun the cascades follow (Update picks it from the sky).
    static void SetActiveSun(Tolva_Photon* pxSun) { Tolva_CSM::s_pxActiveSunPhoton = pxSun; }
    static void SetLevelSizedLastMap(bool bUse, unsigned int uFrames)
    {
        Tolva_CSM::s_bUseLevelSizedLastMap = bUse;
        Tolva_CSM::s_uNumberOfFramesToGenerateLevelSizedLastMap = uFrames;
        Tolva_CSM::s_uGenerateLevelSizedLastMapCounter = uFrames;
        Tolva_CSM::s_bLevelSizedLastMapAvailable = false;
    }
    // The cascades an animated caster of the frame is drawn into (bit i: cascade i).
    static void SetObjectCascades(Tolva_CSM::ObjectShadow const* pxCaster, unsigned int uMask)
    {
        auto* const pxEntry = const_cast<Tolva_CSM::ObjectShadow*>(pxCaster);
        for (unsigned int i = 0; i < Tolva_CSM::s_uNumMaps; ++i)
            pxEntry->aucCascades[i] = (uMask >> i) & 1u;
    }
};
