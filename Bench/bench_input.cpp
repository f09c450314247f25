// Input runs once a frame on the main thread before everything that reads it.
//   Input update: Tolva_Input::Update over this platform's five devices
//   (272, 9, 5, 5 and 24 keys, nothing held, so every key is walked for the
//   last-device question) vs the same copy and scan over plain float arrays.
//   Control map update: a 32-action map (24 keys, 8 axes) with a child map
//   binding every action again, as a player map with a gamepad and keyboard
//   half does; no baseline.
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_Controller.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kauKeys[Tolva_Input::kuMaxControllers] = {272, 9, 5, 5, 24};

struct Devices
{
    Devices()
    {
        for (unsigned int u = 0; u < Tolva_Input::kuMaxControllers; ++u)
            m_axDevices.push_back(std::make_unique<Tolva_Controller>(u, kauKeys[u], u == 4 ? 2 : (u == 0 ? 0 : 1)));
    }
    std::vector<std::unique_ptr<Tolva_Controller>> m_axDevices;
};

void BM_Input_Update(benchmark::State& state)
{
    Devices xDevices;
    for (auto _ : state)
    {
        Tolva_Input::Update();
        benchmark::DoNotOptimize(Tolva_Input::GetLastInputDeviceType());
    }
}
BENCHMARK(BM_Input_Update);

void BM_Input_Update_PlainArrays(benchmark::State& state)
{
    std::vector<float> axCurrent[Tolva_Input::kuMaxControllers];
    std::vector<float> axPrevious[Tolva_Input::kuMaxControllers];
    for (unsigned int u = 0; u < Tolva_Input::kuMaxControllers; ++u)
    {
        axCurrent[u].assign(kauKeys[u], 0.0f);
        axPrevious[u].assign(kauKeys[u], 0.0f);
    }
    unsigned int uLast = 0;
    for (auto _ : state)
    {
        for (unsigned int u = 0; u < Tolva_Input::kuMaxControllers; ++u)
        {
            std::memcpy(axPrevious[u].data(), axCurrent[u].data(), kauKeys[u] * sizeof(float));
            benchmark::ClobberMemory();
            for (float fValue : axCurrent[u])
                if (fValue > 0.0f)
                {
                    uLast = u;
                    break;
                }
        }
        benchmark::DoNotOptimize(uLast);
    }
}
BENCHMARK(BM_Input_Update_PlainArrays);

void BM_ControlMap_Update(benchmark::State& state)
{
    Devices xDevices;
    Tolva_ControlMap xMap(32, 4);
    Tolva_ControlMap* pxKeyboard = xMap.GetChildMap(true);
    for (unsigned int u = 0; u < 32; ++u)
    {
        if (u < 24)
            xMap.AddKeyMapping(u, u, u % 4);
        else
            xMap.AddAxisMapping(u, 16 + (u - 24), 16 + ((u - 24) ^ 1u));
        pxKeyboard->AddKeyMapping(u, 2 * u);
    }
    for (auto _ : state)
    {
        xMap.Update();
        benchmark::DoNotOptimize(xMap.GetValue(31));
    }
}
BENCHMARK(BM_ControlMap_Update);
}  // namespace

BENCHMARK_MAIN();
