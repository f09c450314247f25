#pragma once
// ZT_ShotTicket: the 32-bit identifier of one modelled shot, carried by the
// ballistics, the damage messages and the bullet cameras, and under which
// ZT_MessageBuffer holds a shot's messages back.
//
//   bits  0-7   the owner: the low byte of the local player's guid (0 while
//               there is no local player)
//   bits  8-23  the shot counter, 1..65535 once stepped (65535 steps to 1,
//               never to 0)
//   bits 24-31  the sub-shot counter (wraps within its byte)
//
//   ZT_ShotTicket xTicket;          // the owner byte, both counters 0
//   xTicket.Increment(false);       // shot 1, sub-shot 0
//   xTicket.Increment(true);        // shot 1, sub-shot 1
//
// Threads: main thread only (the owner is read from the game core).
class ZT_ShotTicket
{
public:
    static constexpr unsigned int kuOwnerMask = 0x000000FFu;
    static constexpr unsigned int kuShotShift = 8;
    static constexpr unsigned int kuShotMask = 0xFFFFu;
    static constexpr unsigned int kuSubShotShift = 24;
    static constexpr unsigned int kuSubShotMask = 0xFFu;

    // The owner byte with both counters 0.
    ZT_ShotTicket() { Reset(); }
    explicit ZT_ShotTicket(unsigned int uRaw) : m_uValue(uRaw) {}

    void Reset() { m_uValue = GetLocalOwner(); }
    // A sub-shot steps the sub-shot counter; otherwise the shot counter steps
    // (65535 to 1) and the sub-shot counter is cleared. The owner stays.
    void Increment(bool bSubShot);

    unsigned int GetValue() const { return m_uValue; }
    unsigned int GetOwner() const { return m_uValue & kuOwnerMask; }
    unsigned int GetShot() const { return (m_uValue >> kuShotShift) & kuShotMask; }
    unsigned int GetSubShot() const { return (m_uValue >> kuSubShotShift) & kuSubShotMask; }

    // The low byte of the local player's guid; 0 without a local player.
    static unsigned int GetLocalOwner();

private:
    unsigned int m_uValue = 0;
};
