#pragma once
// Tolva_LevelLogicPosition: the position a level-logic entity may carry (the
// counted and logic triggers, the splitter block). Without one the entity
// answers no position property, so that the question falls through to its
// other properties instead of answering the origin.
//
//   if (m_xPosition.GetProperty(uNameHash, rxOut))
//       return true;
//
// Threads: the owner's; GetProperty from expression workers (reads only).
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_LevelLogicPosition
{
public:
    static constexpr unsigned int kuPropPosition = 0x02A6AF24u;

    Tolva_LevelLogicPosition() = default;
    Tolva_LevelLogicPosition(Tolva_Vector_3 const& xPosition, bool bHasPosition) : m_xPosition(xPosition), m_bHasPosition(bHasPosition) {}

    void Set(Tolva_Vector_3 const& xPosition)
    {
        m_xPosition = xPosition;
        m_bHasPosition = true;
    }
    bool Has() const { return m_bHasPosition; }
    Tolva_Vector_3 const& Get() const { return m_xPosition; }

    // The position property, while there is a position.
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut) const
    {
        if (uNameHash != kuPropPosition || !m_bHasPosition)
            return false;
        rxOut = m_xPosition;
        return true;
    }

private:
    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    bool m_bHasPosition = false;
};
