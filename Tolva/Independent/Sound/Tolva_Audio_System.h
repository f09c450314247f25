#pragma once
// Tolva_Audio_System: the audio output. So far only its listeners, each a
// world position that positioned sounds are heard from, and the named DSP
// chains the sound data define.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Audio_DSPChain;

class Tolva_Audio_Listener
{
public:
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    void SetPosition(Tolva_Vector_3 const& xPosition) { m_xPosition = xPosition; }

private:
    Tolva_Vector_3 m_xPosition{};
};

class Tolva_Audio_System
{
public:
    static constexpr int kiMaxListeners = 4;

    // Null outside 0 to kiMaxListeners - 1. [Limit: 0 <= iIndex < kiMaxListeners]
    static Tolva_Audio_Listener* GetListener(int iIndex)
    {
        return iIndex >= 0 && iIndex < kiMaxListeners ? &s_axListeners[iIndex] : nullptr;
    }

    // Stores a copy of the chain under the hash (replacing one stored before).
    static void AddDSPChain(unsigned int uHash, Tolva_Audio_DSPChain const* pxChain);
    static Tolva_Audio_DSPChain const* FindDSPChain(unsigned int uHash);
    static void ClearDSPChains();

private:
    static Tolva_Audio_Listener s_axListeners[kiMaxListeners];
};
