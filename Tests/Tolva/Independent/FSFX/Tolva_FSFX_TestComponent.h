/*
 * Stands in for a real effect: rendering appends the tag, intensity and index to one program-wide
 * list, which a test reads back to learn what was drawn and in which order. The list outlives the
 * components and keeps growing, so a test clears it before the render it checks. Type and tag are
 * set at construction, so several components of one type can be told apart.
 */
#pragma once
// A component that records what it is asked to draw, of any type number, for
// tests of templates, handlers and the system's render order.
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Component.h"

#include <vector>

struct Tolva_FSFX_TestDraw
{
    unsigned int uTag;
    float fIntensity;
    unsigned int uIndex;
};

class Tolva_FSFX_TestComponent : public Tolva_FSFX_Component
{
public:
    Tolva_FSFX_TestComponent(unsigned int uType, unsigned int uTag, float fValue = 0.0f)
        : m_uType(uType), m_uTag(uTag), m_fValue(fValue)
    {
        m_iHeaderValue = -1;
    }
    Tolva_FSFX_Component* CreateCopy() const override { return new Tolva_FSFX_TestComponent(*this); }
    void Platform_Render(float fIntensity, unsigned int uIndex) const override
    {
        Draws().push_back({m_uTag, fIntensity, uIndex});
    }
    unsigned int GetType() const override { return m_uType; }
    // Accepts any version and steps over the body by its size, leaving the reader at the next
    // record.
    bool Deserialize(Tolva_RecordReader& rxReader, unsigned int, unsigned int uSize) override { return rxReader.Skip(uSize); }
    void Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB, float fT) override
    {
        m_fValue = InterpolateValue(static_cast<Tolva_FSFX_TestComponent const&>(rxA).m_fValue,
                                    static_cast<Tolva_FSFX_TestComponent const&>(rxB).m_fValue, fT);
    }
    unsigned int GetCurrentVersion() const override { return 1; }

    static std::vector<Tolva_FSFX_TestDraw>& Draws()
    {
        static std::vector<Tolva_FSFX_TestDraw> s_xDraws;
        return s_xDraws;
    }

    unsigned int m_uType;
    unsigned int m_uTag;
    float m_fValue;
};
