#pragma once
// Tolva_ControlMapping_Combination: two mappings combined: their scaled
// values summed and clamped to [-1, 1] (type 1) or multiplied (any other
// type; with two keys, held only while both are). Without both parts the
// value is 0. The combination owns its parts.
//
// Record: the base record only.
//
// Threads: main thread only.
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"

class Tolva_ControlMapping_Combination : public Tolva_ControlMapping
{
public:
    static constexpr unsigned int kuCombineSum = 1;

    // Takes ownership of both parts (either may be null).
    Tolva_ControlMapping_Combination(Tolva_ControlMapping* pxFirst, Tolva_ControlMapping* pxSecond,
                                     unsigned int uCombinationType, float fScale = 1.0f)
        : Tolva_ControlMapping(fScale), m_pxFirst(pxFirst), m_pxSecond(pxSecond), m_uCombinationType(uCombinationType)
    {
    }
    ~Tolva_ControlMapping_Combination() override;

    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_COMBINATION; }
    bool IsComboMapping() const override { return true; }
    void SetOwner(Tolva_ControlMap* pxOwner) override;
    void ResetValue_Internal(bool bClearArmed) override;

    Tolva_ControlMapping* GetFirstPart() const { return m_pxFirst; }
    Tolva_ControlMapping* GetSecondPart() const { return m_pxSecond; }
    unsigned int GetCombinationType() const { return m_uCombinationType; }

private:
    Tolva_ControlMapping* m_pxFirst;
    Tolva_ControlMapping* m_pxSecond;
    float m_fLastValue = 0.0f;
    unsigned int m_uCombinationType;
};
