#pragma once
// Tolva_TestClip: builds a compressed clip track by track, keys given as
// (key time, rotation) and (key time, position); the clip owns the arrays.
//
//   Tolva_TestClip xClip;
//   xClip.AddTrack({{0, Tolva_TestClip::Turn(1, 0)}, {65535, Tolva_TestClip::Turn(1, 0.25f)}}, {{0, {0, 0, 0}}});
//   Tolva_Hierarchy_Anim const& rxAnim = xClip.Build();
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

class Tolva_TestClip
{
public:
    struct Quat
    {
        Quat() = default;
        explicit Quat(float const* pf) { std::memcpy(af, pf, sizeof af); }
        void CopyTo(float* pf) const { std::memcpy(pf, af, sizeof af); }
        float af[4] = {0, 0, 0, 1};
    };
    struct RotKey
    {
        unsigned int uTime;
        Quat xRotation;
    };
    struct PosKey
    {
        unsigned int uTime;
        float afPosition[3];
    };

    // fTurns whole turns about axis 0, 1 or 2 (x, y, z).
    static Quat Turn(int iAxis, float fTurns)
    {
        float const fHalf = fTurns * 3.14159265f;
        Quat xQ;
        xQ.af[iAxis] = std::sin(fHalf);
        xQ.af[3] = std::cos(fHalf);
        return xQ;
    }

    void AddTrack(std::initializer_list<RotKey> axRot, std::initializer_list<PosKey> axPos)
    {
        m_axTracks.push_back({static_cast<unsigned short>(axRot.size()), static_cast<unsigned short>(axPos.size()),
                              static_cast<unsigned int>(m_axRot.size()), static_cast<unsigned int>(m_axPos.size())});
        m_axRot.insert(m_axRot.end(), axRot);
        m_axPos.insert(m_axPos.end(), axPos);
    }
    void AddEmptyTrack() { m_axTracks.push_back({0, 0, static_cast<unsigned int>(m_axRot.size()), static_cast<unsigned int>(m_axPos.size())}); }

    // The clip of the tracks added, the last one its movement track when asked.
    Tolva_Hierarchy_Anim& Build(bool bMovementTrack = false, float fDuration = 1.0f)
    {
        return BuildInto(m_xAnim, bMovementTrack, fDuration);
    }
    // The same into an empty clip made elsewhere (one the animation system
    // files, say), which then owns the arrays.
    Tolva_Hierarchy_Anim& BuildInto(Tolva_Hierarchy_Anim& a, bool bMovementTrack = false, float fDuration = 1.0f)
    {
        unsigned int const uTracks = static_cast<unsigned int>(m_axTracks.size());
        a.m_uNumTracks = uTracks;
        a.m_iNumBones = static_cast<int>(bMovementTrack ? uTracks - 1 : uTracks);
        a.m_fDuration = fDuration;
        a.m_uFlags = bMovementTrack ? Tolva_Hierarchy_Anim::FLAG_MOVEMENT_TRACK : 0u;
        a.m_pxTracks = new Tolva_Hierarchy_Anim_Track[uTracks ? uTracks : 1];
        std::memcpy(a.m_pxTracks, m_axTracks.data(), sizeof(Tolva_Hierarchy_Anim_Track) * uTracks);
        unsigned int const uRot = static_cast<unsigned int>(m_axRot.size()), uPos = static_cast<unsigned int>(m_axPos.size());
        a.m_uNumRotKeys = uRot;
        a.m_pausRotKeys = new unsigned short[uRot ? uRot : 1][4];
        a.m_pusRotFrames = new unsigned short[uRot ? uRot : 1];
        for (unsigned int u = 0; u < uRot; ++u)
        {
            for (int c = 0; c < 4; ++c)
                a.m_pausRotKeys[u][c] = Tolva_FloatToHalf(m_axRot[u].xRotation.af[c]);
            a.m_pusRotFrames[u] = static_cast<unsigned short>(m_axRot[u].uTime);
        }
        a.m_uNumPosKeys = a.m_uNumPosFrames = uPos;
        a.m_pafPositions = new float[uPos ? uPos : 1][3];
        a.m_pusPosFrames = new unsigned short[uPos ? uPos : 1];
        for (unsigned int u = 0; u < uPos; ++u)
        {
            std::memcpy(a.m_pafPositions[u], m_axPos[u].afPosition, 12);
            a.m_pusPosFrames[u] = static_cast<unsigned short>(m_axPos[u].uTime);
        }
        return a;
    }

private:
    std::vector<Tolva_Hierarchy_Anim_Track> m_axTracks;
    std::vector<RotKey> m_axRot;
    std::vector<PosKey> m_axPos;
    Tolva_Hierarchy_Anim m_xAnim;
};
