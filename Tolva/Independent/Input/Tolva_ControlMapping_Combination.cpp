/*
 * Merges two child mappings into one value: UpdateValue runs both parts, applies their scales and
 * joins the results, while owner changes and resets are passed down to whichever parts exist.
 */
#include "Tolva/Independent/Input/Tolva_ControlMapping_Combination.h"

Tolva_ControlMapping_Combination::~Tolva_ControlMapping_Combination()
{
    delete m_pxFirst;
    delete m_pxSecond;
}

void Tolva_ControlMapping_Combination::UpdateValue(bool bActive, float& rfValue)
{
    SetArmed(bActive);
    if (!bActive && (m_uFlags & kuFlagKeepValue))
    {
        // The parts are not updated on this path; the value of the last full update, or 0 after a
        // reset, is repeated.
        rfValue = m_fLastValue;
        return;
    }
    float fValue = 0.0f;
    if (m_pxFirst && m_pxSecond)
    {
        float fFirst = 0.0f;
        float fSecond = 0.0f;
        m_pxFirst->UpdateValue(bActive, fFirst);
        m_pxSecond->UpdateValue(bActive, fSecond);
        fFirst *= m_pxFirst->GetScale();
        fSecond *= m_pxSecond->GetScale();
        if (m_uCombinationType == kuCombineSum)
        {
            fValue = fFirst + fSecond;
            // 0.8 + 0.7 gives 1.5 and leaves as 1; the product below is not clamped.
            fValue = fValue < -1.0f ? -1.0f : (fValue > 1.0f ? 1.0f : fValue);
        }
        else
        {
            fValue = fFirst * fSecond;
        }
    }
    rfValue = fValue;
    m_fLastValue = fValue;
}

void Tolva_ControlMapping_Combination::SetOwner(Tolva_ControlMap* pxOwner)
{
    Tolva_ControlMapping::SetOwner(pxOwner);
    if (m_pxFirst)
        m_pxFirst->SetOwner(pxOwner);
    if (m_pxSecond)
        m_pxSecond->SetOwner(pxOwner);
}

void Tolva_ControlMapping_Combination::ResetValue_Internal(bool bClearArmed)
{
    // The parts are told to disarm whatever bClearArmed says for this mapping.
    if (m_pxFirst)
        m_pxFirst->ResetValue_Internal(true);
    if (m_pxSecond)
        m_pxSecond->ResetValue_Internal(true);
    if (bClearArmed)
        SetArmed(false);
    m_fLastValue = 0.0f;
}
