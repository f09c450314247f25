#pragma once
// Input tests: a controller whose keys a test sets, and a fixture with a
// hand-stepped clock. Values given to a test controller take effect at the
// next Tolva_Input::Update, as a device's reading does.
//
// Threads: main thread only.

#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Input/Tolva_Controller.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tolva_Input_TestSupport
{
    class TestController : public Tolva_Controller
    {
    public:
        TestController(unsigned int uIndex, unsigned int uNumKeys, unsigned int uDeviceType)
            : Tolva_Controller(uIndex, uNumKeys, uDeviceType), m_afNext(uNumKeys, 0.0f)
        {
        }

        void Set(unsigned int uKey, float fValue)
        {
            if (uKey < m_afNext.size())
                m_afNext[uKey] = fValue;
        }
        void Platform_Update() override
        {
            for (unsigned int u = 0; u < m_afNext.size(); ++u)
                SetKeyValue(u, m_afNext[u]);
        }
        float GetDeadZoneForKey(unsigned int) const override { return m_fDeadZone; }
        bool IsAxis(unsigned int uKey) const override { return uKey >= m_uFirstAxisKey; }
        bool GetRelatedAxisPair(unsigned int uKey, unsigned int& ruFirst, unsigned int& ruSecond) const override
        {
            // Keys 19 / 18 (right / left) have 16 - 17 (up - down) as their related axis.
            if (uKey != 18 && uKey != 19)
                return false;
            ruFirst = 16;
            ruSecond = 17;
            return true;
        }

        float m_fDeadZone = 0.0f;
        unsigned int m_uFirstAxisKey = 0xFFFFFFFFu;

    private:
        std::vector<float> m_afNext;
    };

    // The frame clock stepped by hand.
    class ClockFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Tolva_TestTickSource::Install(1000000);
            Tolva_Timers::Initialise();
            Tolva_Timers::HandlePrimaryTimer();
            Tolva_Input::Test_Reset();
        }
        void TearDown() override
        {
            Tolva_Timers::Shutdown();
            Tolva_TestTickSource::Uninstall();
            Tolva_Timers::Test_Reset();
        }

        // Advances the clock, then runs the input step.
        static void Step(double dSeconds = 1.0 / 60.0)
        {
            Tolva_TestTickSource::Advance(dSeconds);
            Tolva_Timers::HandlePrimaryTimer();
            Tolva_Input::Update();
        }
    };
}
