#pragma once
// AVFoundation stand-in: player items, their video outputs, and players on
// a clock. The clock is stepped: StandIn_AdvancePlayers moves every playing
// player's item forward; an item that reaches its duration stops there and
// posts "AVPlayerItemDidPlayToEndTimeNotification" (its object: the item)
// through NS::NotificationCenter. The video output hands out BGRA pixel
// buffers of the asset's natural size whose pixels tell the frame (30 per
// second) of the item's time: blue the frame's low byte, green its high byte,
// red a shade of the movie's own (from its duration and size) except in the
// column of the frame's number modulo the width, which is full red (a bar
// sweeping across, one column a frame).
//
// Threads: main thread (players and the clock); objects may be built on the
// asset's loading thread before the main thread sees them.
#include "StandIn/AVFoundation/AV_Asset.h"
#include "StandIn/CoreVideo/CV_CoreVideo.h"

namespace NS
{
class Object;
}

namespace AV
{
inline constexpr char const* kPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";
class Player;

class PlayerItemVideoOutput
{
public:
    explicit PlayerItemVideoOutput(uint32_t uPixelFormat) : m_uPixelFormat(uPixelFormat) {}
    // A new buffer for the item's time (the caller releases it), or null.
    CV::PixelBufferRef copyPixelBufferForItemTime(Time const& rxTime) const;

private:
    friend class PlayerItem;
    uint32_t m_uPixelFormat;
    class PlayerItem const* m_pxItem = nullptr;
};

class PlayerItem
{
public:
    explicit PlayerItem(Asset* pxAsset);
    ~PlayerItem();
    void addOutput(PlayerItemVideoOutput* pxOutput);
    Time currentTime() const { return m_xTime; }
    Time duration() const;
    void seekToTime(Time const& rxTime);
    Asset* asset() const { return m_pxAsset; }
    // Stands for the item as a notification's sender.
    NS::Object* notificationObject() const { return m_pxObject; }

private:
    friend class Player;
    friend void StandIn_AdvancePlayers(double);
    friend void StandIn_AdvancePlayer(Player*, double);
    Asset* m_pxAsset;
    Time m_xTime;
    NS::Object* m_pxObject;
};

class Player
{
public:
    explicit Player(PlayerItem* pxItem);
    ~Player();
    void play() { m_fRate = 1.0f; }
    void pause() { m_fRate = 0.0f; }
    float rate() const { return m_fRate; }
    void setVolume(float fVolume) { m_fVolume = fVolume; }
    float volume() const { return m_fVolume; }
    PlayerItem* currentItem() const { return m_pxItem; }

private:
    friend void StandIn_AdvancePlayers(double);
    friend void StandIn_AdvancePlayer(Player*, double);
    PlayerItem* m_pxItem;
    float m_fRate = 0.0f;
    float m_fVolume = 1.0f;
};

void StandIn_AdvancePlayers(double dSeconds);
// Moves one player's item forward as StandIn_AdvancePlayers moves them all.
void StandIn_AdvancePlayer(Player* pxPlayer, double dSeconds);
}  // namespace AV
