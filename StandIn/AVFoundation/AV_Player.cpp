/*
 * Plays movies without a clock or decoder: time moves when StandIn_AdvancePlayers or
 * StandIn_AdvancePlayer is called, and frames are painted from numbers. Each Player enters itself
 * in a shared, locked list for as long as it lives. Advancing moves its item's time by the step
 * times the rate, and at the end stops the player and posts a notification. A
 * PlayerItemVideoOutput attached to an item paints a frame for whatever time it is given, using
 * the asset's size and duration, so the asset should have loaded first.
 */
#include "StandIn/AVFoundation/AV_Player.h"

#include "StandIn/Foundation/NS_NotificationCenter.h"
#include "StandIn/Foundation/NS_Object.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace AV
{
namespace AV_Player_Local
{
namespace
{
// Players are made and destroyed on the movie threads as well as the main
// thread: the list is changed and copied under its lock.
std::vector<Player*>& Players()
{
    // Built on first use, so players made during static initialization find it ready.
    static std::vector<Player*> ls_axPlayers;
    return ls_axPlayers;
}
std::mutex& PlayersMutex()
{
    static std::mutex ls_xMutex;
    return ls_xMutex;
}
}  // namespace
}  // namespace AV_Player_Local

CV::PixelBufferRef PlayerItemVideoOutput::copyPixelBufferForItemTime(Time const& rxTime) const
{
    if (!m_pxItem || !m_pxItem->asset() || !m_pxItem->asset()->hasVideoTrack())
        return nullptr;
    Asset const* pxAsset = m_pxItem->asset();
    float const fWidth = pxAsset->naturalWidth();
    float const fHeight = pxAsset->naturalHeight();
    // Written as a negated "in range" so that NaN fails too. A side below 1 would be cut to 0 and
    // divide by zero in the column sums below.
    if (!(fWidth >= 1.0f && fHeight >= 1.0f && fWidth <= float(CV::kuMaxPixelBufferSide) &&
          fHeight <= float(CV::kuMaxPixelBufferSide)))
        return nullptr;
    CV::PixelBufferRef xBuffer = CV::PixelBufferCreate(uint32_t(fWidth), uint32_t(fHeight), m_uPixelFormat);
    if (!xBuffer)
        return nullptr;
    // Thirty frames a second: 1.5 s is frame 45, and times before the start count as frame 0.
    uint32_t const uFrame = uint32_t(std::max(0.0, rxTime.Seconds()) * 30.0);
    // Red: the movie's own shade (from its header's duration and size), but
    // full in the column the frame has reached, a bar sweeping across.
    Time const xDuration = pxAsset->duration();
    // The result lies between 0x08 and 0xF7, so it never equals the bar's 0xFF. A movie of 1500
    // units at 600, 1280 by 720, sums to 55260; modulo 240 that is 60, giving shade 68.
    uint8_t const ucShade =
        uint8_t((uint64_t(xDuration.iValue) * 31u + uint64_t(xDuration.iTimescale) * 7u + xBuffer->uWidth * 3u +
                 xBuffer->uHeight) %
                    0xF0u +
                0x08u);
    uint32_t const uBarColumn = uFrame % xBuffer->uWidth;
    // Four bytes a pixel, rows without padding. The first two bytes hold the frame number's low 16
    // bits, so a reader can recover it: frame 300 is stored as 0x2C, 0x01.
    for (size_t i = 0; i < xBuffer->aucBytes.size(); i += 4)
    {
        uint32_t const uColumn = uint32_t((i / 4) % xBuffer->uWidth);
        xBuffer->aucBytes[i] = uint8_t(uFrame);
        xBuffer->aucBytes[i + 1] = uint8_t(uFrame >> 8);
        xBuffer->aucBytes[i + 2] = uColumn == uBarColumn ? 0xFF : ucShade;
        xBuffer->aucBytes[i + 3] = 0xFF;
    }
    return xBuffer;
}

// The NS::Object identifies the item as the sender of notifications and is released with it. The
// asset is not released here, so it must outlive the item's use of it.
PlayerItem::PlayerItem(Asset* pxAsset) : m_pxAsset(pxAsset), m_pxObject(new NS::Object("AVPlayerItem"))
{
    m_xTime.iTimescale = 600;
    m_xTime.uFlags = 1;
}

PlayerItem::~PlayerItem()
{
    m_pxObject->release();
}

void PlayerItem::addOutput(PlayerItemVideoOutput* pxOutput)
{
    // An output follows one item at a time; adding it to another moves it.
    if (pxOutput)
        pxOutput->m_pxItem = this;
}

Time PlayerItem::duration() const
{
    return m_pxAsset ? m_pxAsset->duration() : Time();
}

void PlayerItem::seekToTime(Time const& rxTime)
{
    double const dEnd = duration().Seconds();
    // Without an asset the end is 0, so every seek lands at the start. Seeking to 9 s in a 2.5 s
    // movie stores 1500 / 600.
    m_xTime = Time::FromSeconds(std::clamp(rxTime.Seconds(), 0.0, dEnd), 600);
}

Player::Player(PlayerItem* pxItem) : m_pxItem(pxItem)
{
    std::lock_guard<std::mutex> xLock(AV_Player_Local::PlayersMutex());
    AV_Player_Local::Players().push_back(this);
}

Player::~Player()
{
    std::lock_guard<std::mutex> xLock(AV_Player_Local::PlayersMutex());
    auto& raxPlayers = AV_Player_Local::Players();
    raxPlayers.erase(std::remove(raxPlayers.begin(), raxPlayers.end(), this), raxPlayers.end());
}

void StandIn_AdvancePlayers(double dSeconds)
{
    // Copy: an observer may destroy players.
    std::vector<Player*> axPlayers;
    {
        // The lock is dropped before any player advances, because Player's constructor and
        // destructor take the same non-recursive mutex and an observer may run them.
        std::lock_guard<std::mutex> xLock(AV_Player_Local::PlayersMutex());
        axPlayers = AV_Player_Local::Players();
    }
    for (Player* pxPlayer : axPlayers)
        StandIn_AdvancePlayer(pxPlayer, dSeconds);
}

void StandIn_AdvancePlayer(Player* pxPlayer, double dSeconds)
{
    PlayerItem* pxItem = pxPlayer ? pxPlayer->m_pxItem : nullptr;
    if (!pxItem || pxPlayer->m_fRate <= 0.0f)
        return;
    double const dEnd = pxItem->duration().Seconds();
    // A step of 0.1 s at rate 2 moves the item 0.2 s.
    double const dNow = pxItem->m_xTime.Seconds() + dSeconds * double(pxPlayer->m_fRate);
    if (dNow < dEnd)
    {
        pxItem->m_xTime = Time::FromSeconds(dNow, 600);
        return;
    }
    // Time and rate are set before posting, so an observer finds the player stopped at the end and
    // may seek or restart it. The zero rate also keeps the next step from posting again.
    pxItem->m_xTime = Time::FromSeconds(dEnd, 600);
    pxPlayer->m_fRate = 0.0f;
    NS::NotificationCenter::defaultCenter()->postNotificationName(kPlayerItemDidPlayToEndTimeNotification,
                                                                 pxItem->m_pxObject);
}
}  // namespace AV
