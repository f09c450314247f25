#pragma once
// Light tests' shared fixture: a camera at the origin looking down +z (a
// square 90 degree view), a given frame number and the photon system up;
// everything put back afterwards.

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"

namespace Tolva_Photon_TestSupport
{
class Fixture : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    explicit Fixture(uint32_t uFrame) : m_uFrame(uFrame) {}

    void SetUp() override
    {
        Tolva_CommandConsole_TestSupport::Fixture::SetUp();
        Tolva_Camera::Test_Reset();
        Tolva_Camera::SetPosition(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
        Tolva_TimersTestAccess::SetFrameNumber(m_uFrame);
        Tolva_Photon_System::Initialise();
    }
    void TearDown() override
    {
        Tolva_Photon_System::Shutdown();
        Tolva_TimersTestAccess::SetFrameNumber(0);
        Tolva_Camera::Test_Reset();
        Tolva_CommandConsole_TestSupport::Fixture::TearDown();
    }

private:
    uint32_t m_uFrame;
};
}  // namespace Tolva_Photon_TestSupport
