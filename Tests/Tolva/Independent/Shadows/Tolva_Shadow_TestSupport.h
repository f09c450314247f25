#pragma once
// Shadow tests' shared fixture: the light fixture's camera (origin, looking
// down +z, square 90 degree view), the shadow system up, the cascades reset
// and a sun of range 200 and shadow strength 0.8 shining straight down; no
// worker tasks. Everything put back afterwards.

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Rendering/Tolva_Photon_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

namespace Tolva_Shadow_TestSupport
{
class Fixture : public Tolva_Photon_TestSupport::Fixture
{
protected:
    explicit Fixture(uint32_t uFrame) : Tolva_Photon_TestSupport::Fixture(uFrame) {}

    void SetUp() override
    {
        Tolva_Photon_TestSupport::Fixture::SetUp();
        Tolva_CSM::Test_Reset();
        Tolva_Shadow_System::Initialise();
        m_xSun.m_uFlags = Tolva_Photon::kuActive | Tolva_Photon::kuGlobal | Tolva_Photon::kuParallel;
        m_xSun.m_fRange = 200.0f;
        m_xSun.m_fShadowStrength = 0.8f;
        Tolva_Matrix_3x3 xDown;
        Tolva_Maths::OrientationFromDirection(xDown, Tolva_Vector_3(0.0f, -1.0f, 0.0f));
        m_xSun.m_xOrientation = xDown;
        Tolva_ProceduralSky::Test_SetPhoton(&m_xSun);
    }
    void TearDown() override
    {
        Tolva_ProceduralSky::Test_SetPhoton(nullptr);
        Tolva_Environment_Renderer::s_axStrips.clear();
        Tolva_CSM::s_uTextureSize = 0;
        Tolva_CSM::Test_Reset();
        Tolva_Shadow_System::Shutdown();
        Tolva_Shadow_System::Test_Reset();
        Tolva_Instance_System::Reset();
        Tolva_Photon_TestSupport::Fixture::TearDown();
    }

    Tolva_Photon m_xSun;
};
}  // namespace Tolva_Shadow_TestSupport
