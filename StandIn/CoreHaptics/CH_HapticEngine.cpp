/*
 * Records what callers send to haptic players and lets a test play the framework's part by firing
 * the stored handlers. Every engine and every player guards its own state with its own mutex. A
 * player holds no link back to its engine, so StandIn_Reset leaves the player's started flag and
 * recorded intensities as they were.
 */
#include "StandIn/CoreHaptics/CH_HapticEngine.h"

#include <atomic>

namespace
{
std::atomic<unsigned int> s_uEnginesCreated{0};
}  // namespace

bool CH::HapticPatternPlayer::start(double)
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    m_bStarted = true;
    return true;
}

bool CH::HapticPatternPlayer::sendIntensity(float fIntensity, double)
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    m_afIntensities.push_back(fIntensity);
    return true;
}

std::vector<float> CH::HapticPatternPlayer::StandIn_Intensities() const
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    return m_afIntensities;
}

bool CH::HapticPatternPlayer::StandIn_IsStarted() const
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    return m_bStarted;
}

CH::HapticEngine* CH::HapticEngine::createForDevice()
{
    // Counts engines made here; one built directly through the public constructor is not counted.
    ++s_uEnginesCreated;
    return new HapticEngine("");
}

bool CH::HapticEngine::start()
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    m_bStarted = true;
    return true;
}

bool CH::HapticEngine::isStarted() const
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    return m_bStarted;
}

std::shared_ptr<CH::HapticPatternPlayer> CH::HapticEngine::createPlayer(HapticPattern const&)
{
    return std::make_shared<HapticPatternPlayer>();
}

void CH::HapticEngine::setResetHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    m_xResetHandler = std::move(handler);
}

void CH::HapticEngine::setPlayersFinishedHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> xLock(m_xMutex);
    m_xPlayersFinishedHandler = std::move(handler);
}

void CH::HapticEngine::StandIn_Reset()
{
    std::function<void()> xHandler;
    {
        // Copied under the lock but called after it: m_xMutex is not recursive, so a handler that
        // calls start() would deadlock inside.
        std::lock_guard<std::mutex> xLock(m_xMutex);
        // Cleared before the handler runs, so a start() made by the handler stays in effect.
        m_bStarted = false;
        xHandler = m_xResetHandler;
    }
    if (xHandler)
        xHandler();
}

void CH::HapticEngine::StandIn_PlayersFinished()
{
    std::function<void()> xHandler;
    {
        std::lock_guard<std::mutex> xLock(m_xMutex);
        xHandler = m_xPlayersFinishedHandler;
    }
    if (xHandler)
        xHandler();
}

unsigned int CH::HapticEngine::StandIn_EnginesCreated()
{
    return s_uEnginesCreated.load();
}
