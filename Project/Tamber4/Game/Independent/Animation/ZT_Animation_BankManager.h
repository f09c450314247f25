#pragma once
// ZT_Animation_BankManager: the two lean (bank) weights of a moving
// vertebrate, from how fast its heading (body yaw + move heading) turns.
// A turn faster than pi/10 rad/s one way leans that way (towards
// speed factor x |turn rate| / 2pi, at most 1), the other weight fading;
// slower turns, or standing still, let both fade. The speed factor is
// clamp(squared speed - 27, 1, 5).
//
//   ZT_Animation_BankManager xBanks;
//   xBanks.UpdateParametrics(fFrameTime, 0.0f, fMoveHeading, rxOrientation, fSpeedSquared);
//   float const fLean = xBanks.GetLeftBank() - xBanks.GetRightBank();
//
// Threads: its owner's (the actor's animation update).
class Tolva_Matrix_3x3;

class ZT_Animation_BankManager
{
public:
    // The second argument is not used.
    void UpdateParametrics(float fFrameTime, float, float fMoveHeading, Tolva_Matrix_3x3 const& rxOrientation,
                           float fSpeedSquared);
    void SetHeading(float fHeading) { m_fHeading = fHeading; }
    float GetHeading() const { return m_fHeading; }
    float GetLeftBank() const { return m_fLeftBank; }
    float GetRightBank() const { return m_fRightBank; }
    float GetSpeedFactor() const { return m_fSpeedFactor; }

private:
    float m_fHeading = 0.0f;
    float m_fLeftBank = 0.0f;
    float m_fRightBank = 0.0f;
    float m_fSpeedFactor = 1.0f;
};
