#include "Tolva/Independent/Input/Tolva_Controller.h"

#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Input/Tolva_Standard_Pad.h"

#include <new>

Tolva_Controller::Tolva_Controller(unsigned int uControllerIndex, unsigned int uNumKeys, unsigned int uDeviceType)
    : m_uControllerIndex(uControllerIndex), m_uNumKeys(uNumKeys), m_uDeviceType(uDeviceType),
      m_pfCurrentValues(new (std::nothrow) float[uNumKeys]()),
      m_pfPreviousValues(new (std::nothrow) float[uNumKeys]())
{
    if (!m_pfCurrentValues || !m_pfPreviousValues)
        m_uNumKeys = 0;
    Tolva_Input::RegisterController(uControllerIndex, this);
}

Tolva_Controller::~Tolva_Controller()
{
    delete[] m_pfCurrentValues;
    delete[] m_pfPreviousValues;
    Tolva_Input::UnregisterController(m_uControllerIndex);
}

void Tolva_Controller::Update()
{
    for (unsigned int u = 0; u < m_uNumKeys; ++u)
        m_pfPreviousValues[u] = m_pfCurrentValues[u];
    Internal_Update();
    Platform_Update();
}

bool Tolva_Controller::AnyKeyAboveDeadZone(bool bIncludeAxes, bool bOnlyNew) const
{
    if (!IsActive())
        return false;
    for (unsigned int u = 0; u < m_uNumKeys; ++u)
    {
        if (!bIncludeAxes && IsAxis(u))
            continue;
        float const fDeadZone = GetDeadZoneForKey(u);
        if (m_pfCurrentValues[u] > fDeadZone && (!bOnlyNew || !(m_pfPreviousValues[u] > fDeadZone)))
            return true;
    }
    return false;
}

bool Tolva_Controller::HasAnyKeyBeenPressed(bool bIncludeAxes) const
{
    return AnyKeyAboveDeadZone(bIncludeAxes, false);
}

bool Tolva_Controller::DebouncedHasAnyKeyBeenPressed(bool bIncludeAxes) const
{
    return AnyKeyAboveDeadZone(bIncludeAxes, true);
}

float Tolva_Controller::GetRelatedAxisValue(unsigned int uKey) const
{
    unsigned int uFirst = 0;
    unsigned int uSecond = 0;
    if (!GetRelatedAxisPair(uKey, uFirst, uSecond))
        return 0.0f;
    return GetKeyValue(uFirst) - GetKeyValue(uSecond);
}

void Tolva_Controller::SetDpadValues(float fUp, float fDown, float fLeft, float fRight)
{
    unsigned int const uUp = Tolva_Standard_Pad::eKEY_DPAD_UP;
    unsigned int const uDown = Tolva_Standard_Pad::eKEY_DPAD_DOWN;
    unsigned int const uLeft = Tolva_Standard_Pad::eKEY_DPAD_LEFT;
    unsigned int const uRight = Tolva_Standard_Pad::eKEY_DPAD_RIGHT;
    if (!Tolva_Input::GetRemoveDpadDiagonals())
    {
        SetKeyValue(uUp, fUp);
        SetKeyValue(uDown, fDown);
        SetKeyValue(uLeft, fLeft);
        SetKeyValue(uRight, fRight);
        return;
    }
    SetKeyValue(uUp, 0.0f);
    SetKeyValue(uDown, 0.0f);
    SetKeyValue(uLeft, 0.0f);
    SetKeyValue(uRight, 0.0f);
    // Diagonals are removed in favour of the horizontal direction.
    if (fLeft != 0.0f)
        SetKeyValue(uLeft, fLeft);
    else if (fRight != 0.0f)
        SetKeyValue(uRight, fRight);
    else if (fUp != 0.0f)
        SetKeyValue(uUp, fUp);
    else if (fDown != 0.0f)
        SetKeyValue(uDown, fDown);
}
