#pragma once
// Control mapping tests: a pad on controller 4 and a one-action map reading
// it, stepped a frame at a time.
//
// Threads: main thread only.

#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMappingSetup.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tolva_ControlMapping_TestSupport
{
constexpr unsigned int kuKey = 3;
constexpr unsigned int kuRight = 19;
constexpr unsigned int kuLeft = 18;
constexpr unsigned int kuUp = 16;
constexpr double kdEighth = 0.125;  // a frame time that sums exactly

class MappingFixture : public Tolva_Input_TestSupport::ClockFixture
{
protected:
    // One frame: the input step, then the map's update; answers the value.
    float Frame(double dSeconds = 1.0 / 60.0)
    {
        Step(dSeconds);
        m_xMap.Update();
        return m_xMap.GetValue(0);
    }
    // Runs one frame per key value and collects the map's values.
    std::vector<float> Run(std::vector<float> const& xKeyValues, double dSeconds = kdEighth,
                           unsigned int uKey = kuKey)
    {
        std::vector<float> xOut;
        for (float fValue : xKeyValues)
        {
            m_xPad.Set(uKey, fValue);
            xOut.push_back(Frame(dSeconds));
        }
        return xOut;
    }
    static Tolva_ControlMappingSetup Setup(unsigned int uType, unsigned int uKey = kuKey)
    {
        Tolva_ControlMappingSetup xSetup;
        xSetup.m_uType = uType;
        xSetup.m_auKeys[0] = uKey;
        return xSetup;
    }

    Tolva_Input_TestSupport::TestController m_xPad{4, 24, 2};
    Tolva_ControlMap m_xMap{1, 4};
};
}  // namespace Tolva_ControlMapping_TestSupport
