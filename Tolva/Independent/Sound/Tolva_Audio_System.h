#pragma once
// Tolva_Audio_System: the audio output. So far only its listeners, each a
// world position that positioned sounds are heard from.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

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

private:
    static Tolva_Audio_Listener s_axListeners[kiMaxListeners];
};
