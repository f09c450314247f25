#include "Tolva/Apple/Input/Tolva_Apple_Controller.h"

#include "StandIn/CoreHaptics/CH_HapticEngine.h"
#include "StandIn/GameController/GC_Controller.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <string>

namespace
{
constexpr unsigned int kuNumZones = 5;
constexpr unsigned int kuDeviceZone = 4;

struct HapticZone
{
    std::mutex xMutex;   // the framework's handlers touch engine and player from its queue
    std::shared_ptr<CH::HapticEngine> pxEngine;
    std::shared_ptr<CH::HapticPatternPlayer> pxPlayer;
    float fLastIntensity = 0.0f;
    unsigned int uZone = 0;
    char const* szLocality = nullptr;
    bool bSupported = false;
};

HapticZone g_axZones[kuNumZones];
GC::Controller* g_pxCurrentController = nullptr;
GC::DeviceHaptics* g_pxHaptics = nullptr;
int g_nActiveControllerButtonType = 0;
std::unique_ptr<CH::HapticPattern> g_pxControllerHapticPattern;
std::unique_ptr<CH::HapticPattern> g_pxDeviceHapticPattern;

struct ZoneInitialiser
{
    ZoneInitialiser()
    {
        char const* const aszLocalities[kuNumZones] = {GC::kHapticsLocalityLeftHandle, GC::kHapticsLocalityRightHandle,
                                                      GC::kHapticsLocalityLeftTrigger,
                                                      GC::kHapticsLocalityRightTrigger, nullptr};
        for (unsigned int i = 0; i < kuNumZones; ++i)
        {
            g_axZones[i].uZone = i;
            g_axZones[i].szLocality = aszLocalities[i];
        }
    }
};
ZoneInitialiser s_xZoneInitialiser;

void ReleaseZone(HapticZone& rxZone)
{
    std::lock_guard<std::mutex> xLock(rxZone.xMutex);
    rxZone.pxPlayer.reset();
    rxZone.pxEngine.reset();
    rxZone.fLastIntensity = 0.0f;
}

void CreateHapticPatterns()
{
    if (!g_pxControllerHapticPattern)
        g_pxControllerHapticPattern = std::make_unique<CH::HapticPattern>(CH::HapticPattern{GC::kHapticDurationInfinite, 1.0f});
    if (!g_pxDeviceHapticPattern)
        g_pxDeviceHapticPattern = std::make_unique<CH::HapticPattern>(CH::HapticPattern{GC::kHapticDurationInfinite, 1.0f});
}

// Called with the zone locked.
void CreateHapticPlayer(HapticZone& rxZone)
{
    if (!rxZone.pxEngine || rxZone.pxPlayer)
        return;
    CH::HapticPattern const& xPattern =
        rxZone.uZone == kuDeviceZone ? *g_pxDeviceHapticPattern : *g_pxControllerHapticPattern;
    rxZone.pxPlayer = rxZone.pxEngine->createPlayer(xPattern);
    if (!rxZone.pxPlayer)
        return;
    rxZone.pxPlayer->start(0.0);
    rxZone.pxPlayer->sendIntensity(0.0f, 0.0);
    rxZone.fLastIntensity = 0.0f;
}

// Answers whether the player is muted.
bool CreateHapticEngineAndPlayer(HapticZone& rxZone)
{
    std::lock_guard<std::mutex> xLock(rxZone.xMutex);
    if (!rxZone.pxEngine)
    {
        CH::HapticEngine* pxEngine = nullptr;
        if (rxZone.uZone == kuDeviceZone)
            pxEngine = CH::HapticEngine::createForDevice();
        else if (g_pxHaptics && rxZone.szLocality)
            pxEngine = g_pxHaptics->createEngineWithLocality(rxZone.szLocality);
        if (!pxEngine)
            return false;
        rxZone.pxEngine.reset(pxEngine);
        rxZone.pxEngine->start();
        HapticZone* const pxZone = &rxZone;
        rxZone.pxEngine->setResetHandler([pxZone] {
            std::lock_guard<std::mutex> xInner(pxZone->xMutex);
            pxZone->pxPlayer.reset();
            if (pxZone->pxEngine)
                pxZone->pxEngine->start();
        });
    }
    if (!rxZone.pxPlayer)
    {
        CreateHapticPlayer(rxZone);
        HapticZone* const pxZone = &rxZone;
        rxZone.pxEngine->setPlayersFinishedHandler([pxZone] {
            std::lock_guard<std::mutex> xInner(pxZone->xMutex);
            pxZone->pxPlayer.reset();
        });
    }
    return rxZone.pxPlayer && rxZone.pxPlayer->isMuted();
}

void SendIntensity(HapticZone& rxZone, float fIntensity)
{
    std::lock_guard<std::mutex> xLock(rxZone.xMutex);
    if (rxZone.pxEngine && rxZone.pxPlayer && fIntensity != rxZone.fLastIntensity)
        rxZone.pxPlayer->sendIntensity(fIntensity, 0.0);
    rxZone.fLastIntensity = fIntensity;
}
} // namespace

void CheckCurrentControllerObjC()
{
    GC::Controller* const pxCurrent = GC::Controller::current();
    if (pxCurrent == g_pxCurrentController)
        return;
    for (unsigned int i = 0; i < kuDeviceZone; ++i)
        ReleaseZone(g_axZones[i]);
    g_pxCurrentController = pxCurrent;
    g_pxHaptics = nullptr;
    if (!pxCurrent)
        return;
    g_pxHaptics = pxCurrent->haptics();
    for (unsigned int i = 0; i < kuDeviceZone; ++i)
    {
        g_axZones[i].bSupported = false;
        if (g_pxHaptics)
            for (std::string const& szLocality : g_pxHaptics->supportedLocalities())
                g_axZones[i].bSupported = g_axZones[i].bSupported || szLocality == g_axZones[i].szLocality;
    }
    std::string const& szClass = pxCurrent->extendedGamepad()->className();
    if (szClass == "GCXboxGamepad")
        g_nActiveControllerButtonType = 0;
    else if (szClass == "GCDualShockGamepad" || szClass == "GCDualSenseGamepad")
        g_nActiveControllerButtonType = 2;
    else if (szClass.find("GCNintendoSwitchGamepad") != std::string::npos)
        g_nActiveControllerButtonType = 1;
}

int GetActiveControllerButtonTypeObjC()
{
    return g_nActiveControllerButtonType;
}

void UpdateDeviceHaptics(float fIntensity)
{
    HapticZone& rxZone = g_axZones[kuDeviceZone];
    CreateHapticEngineAndPlayer(rxZone);
    // Device rumble moves in twentieths.
    float const fQuantised = std::trunc(fIntensity * 20.0f) / 20.0f;
    SendIntensity(rxZone, fQuantised);
}

void UpdateControllerHaptics(float fLeftHandle, float fRightHandle, float fLeftTrigger, float fRightTrigger)
{
    if (!g_pxCurrentController || GC::Controller::current() != g_pxCurrentController || !g_pxHaptics)
        return;
    float const afValues[kuDeviceZone] = {fLeftHandle, fRightHandle, fLeftTrigger, fRightTrigger};
    for (unsigned int i = 0; i < kuDeviceZone; ++i)
    {
        if (!g_axZones[i].bSupported)
            continue;
        CreateHapticEngineAndPlayer(g_axZones[i]);
        SendIntensity(g_axZones[i], afValues[i]);
    }
}

void UpdateHaptics_ObjC(bool bOnDevice, float fLeftHandle, float fRightHandle, float fLeftTrigger, float fRightTrigger)
{
    CreateHapticPatterns();
    if (!g_pxControllerHapticPattern || !g_pxDeviceHapticPattern)
        return;
    if (bOnDevice)
    {
        float fLargest = fLeftHandle;
        for (float fValue : {fRightHandle, fLeftTrigger, fRightTrigger})
            fLargest = fValue > fLargest ? fValue : fLargest;
        UpdateDeviceHaptics(fLargest);
        UpdateControllerHaptics(0.0f, 0.0f, 0.0f, 0.0f);
    }
    else
    {
        UpdateControllerHaptics(fLeftHandle, fRightHandle, fLeftTrigger, fRightTrigger);
        UpdateDeviceHaptics(0.0f);
    }
}

float GetHapticZoneLastIntensity(unsigned int uZone)
{
    if (uZone >= kuNumZones)
        return 0.0f;
    std::lock_guard<std::mutex> xLock(g_axZones[uZone].xMutex);
    return g_axZones[uZone].fLastIntensity;
}

void ResetHapticsObjC()
{
    for (HapticZone& rxZone : g_axZones)
        ReleaseZone(rxZone);
    g_pxCurrentController = nullptr;
    g_pxHaptics = nullptr;
    g_nActiveControllerButtonType = 0;
}

std::shared_ptr<CH::HapticEngine> GetHapticZoneEngineObjC(unsigned int uZone)
{
    if (uZone >= kuNumZones)
        return nullptr;
    std::lock_guard<std::mutex> xLock(g_axZones[uZone].xMutex);
    return g_axZones[uZone].pxEngine;
}

std::shared_ptr<CH::HapticPatternPlayer> GetHapticZonePlayerObjC(unsigned int uZone)
{
    if (uZone >= kuNumZones)
        return nullptr;
    std::lock_guard<std::mutex> xLock(g_axZones[uZone].xMutex);
    return g_axZones[uZone].pxPlayer;
}
