#pragma once
// Test-only access to the constraint system's key counter (to reach the end
// of the key space without creating two billion records).
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"

#include <cstdint>

struct Tolva_Physics_Constraint_SystemTestAccess
{
    static void SetNextFreeHandle(uint32_t uHandle) { Tolva_Physics_Constraint_System::m_uNextFreeHandle = uHandle; }
};
