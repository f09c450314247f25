#pragma once
// CoreHaptics stand-in: haptic engines (for the device or for a controller
// locality) and pattern players that record every intensity sent to them.
// The framework calls an engine's reset handler and players-finished handler
// on its own queue: tests fire them with StandIn_Reset / StandIn_PlayersFinished.
//
// Threads: any thread (engines lock their state).
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace CH
{
// One continuous event with an intensity parameter.
struct HapticPattern
{
    double dDuration = 0.0;
    float fIntensity = 1.0f;
};

class HapticPatternPlayer
{
public:
    bool start(double dAtTime);
    // The dynamic intensity control, at a time.
    bool sendIntensity(float fIntensity, double dAtTime);
    bool isMuted() const { return false; }

    // Every intensity sent, in order (tests).
    std::vector<float> StandIn_Intensities() const;
    bool StandIn_IsStarted() const;

private:
    mutable std::mutex m_xMutex;
    std::vector<float> m_afIntensities;
    bool m_bStarted = false;
};

class HapticEngine
{
public:
    // An engine for the device itself.
    static HapticEngine* createForDevice();
    explicit HapticEngine(std::string locality) : m_szLocality(std::move(locality)) {}

    bool start();
    bool isStarted() const;
    std::string const& locality() const { return m_szLocality; }
    // A player of a pattern (shared with the caller; the engine keeps one too).
    std::shared_ptr<HapticPatternPlayer> createPlayer(HapticPattern const& xPattern);

    void setResetHandler(std::function<void()> handler);
    void setPlayersFinishedHandler(std::function<void()> handler);

    // The framework's queue: call the handlers.
    void StandIn_Reset();
    void StandIn_PlayersFinished();
    // Engines and players made so far in this process (tests).
    static unsigned int StandIn_EnginesCreated();

private:
    mutable std::mutex m_xMutex;
    std::string m_szLocality;
    bool m_bStarted = false;
    std::function<void()> m_xResetHandler;
    std::function<void()> m_xPlayersFinishedHandler;
};
}  // namespace CH
