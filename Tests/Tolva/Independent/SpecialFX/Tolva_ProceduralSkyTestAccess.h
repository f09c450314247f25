#pragma once
// Test-only reach into Tolva_ProceduralSky: the sky values and the front
// end's values a test draws or loads over. Tolva_ProceduralSky::Test_Reset
// puts them back.
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

class Tolva_ProceduralSkyTestAccess
{
public:
    using PS = Tolva_ProceduralSky;
    static void SetTurbidity(float fTurbidity) { PS::s_fTurbidity = fTurbidity; }
    static void SetSkyLayerCount(int iCount) { PS::s_iSkyLayerCount = iCount; }
    static void SetHorizon(float fHorizon) { PS::s_fHorizon = fHorizon; }
    static void SetSunDir(Tolva_Vector_3 const& rxDirection) { PS::s_xSunDir = rxDirection; }
    static void SetMoonOrient(Tolva_Matrix_3x3 const& rxOrient) { PS::s_xMoonOrient = rxOrient; }
    static void SetSkyLayer(int iLayer, float fOffset, float fHDRBrightness)
    {
        PS::s_afSkyLayerOffset[iLayer] = fOffset;
        PS::s_afSkyHDRBrightness[iLayer] = fHDRBrightness;
    }
    static void SetSkyLayerTextureIndex(int iLayer, int iIndex) { PS::s_aiSkyLayerTextureIndices[iLayer] = iIndex; }
};
