#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

Tolva_Physics_Environment* Tolva_Environment_System::s_pxCurrentEnvironment = nullptr;

void Tolva_Environment_System::Initialise()
{
    if (!s_pxCurrentEnvironment)
        s_pxCurrentEnvironment = new Tolva_Physics_Environment;
}

void Tolva_Environment_System::Reset()
{
    Tolva_Physics_Environment::Reset();
    if (s_pxCurrentEnvironment)
        s_pxCurrentEnvironment->m_xStartPositions.clear();
}

void Tolva_Environment_System::Shutdown()
{
    Tolva_Physics_Environment::Shutdown();
    delete s_pxCurrentEnvironment;
    s_pxCurrentEnvironment = nullptr;
}
