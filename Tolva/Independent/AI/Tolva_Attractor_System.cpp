#include "Tolva/Independent/AI/Tolva_Attractor_System.h"

#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_EntityRelative.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <algorithm>

unsigned int Tolva_Attractor_System::s_uNumLinks = 0;
unsigned int* Tolva_Attractor_System::s_puLinks = nullptr;
int Tolva_Attractor_System::s_iNumCompiledAttractors = 0;
Tolva_Attractor_Compiled* Tolva_Attractor_System::s_pxCompiledAttractors = nullptr;
int Tolva_Attractor_System::s_iNumRelativeAttractors = 0;
Tolva_Attractor_EntityRelative* Tolva_Attractor_System::s_pxRelativeAttractors = nullptr;
std::vector<Tolva_Attractor_System::Bounds> Tolva_Attractor_System::s_xCompiledBounds;

Tolva_Vector_3 Tolva_Attractor_EntityRelative::GetNormal(Tolva_Quat const& rxEntityOrientation) const
{
    return rxEntityOrientation.Rotate(m_xLocalNormal);
}

void Tolva_Attractor_System::Reset()
{
    SetAttractors(nullptr, 0, nullptr, 0, nullptr, 0);
}

void Tolva_Attractor_System::SetAttractors(unsigned int* puLinks, unsigned int uNumLinks, Tolva_Attractor_Compiled* pxCompiled,
                                           int iNumCompiled, Tolva_Attractor_EntityRelative* pxRelative, int iNumRelative)
{
    delete[] s_puLinks;
    delete[] s_pxCompiledAttractors;
    delete[] s_pxRelativeAttractors;
    s_puLinks = puLinks;
    s_uNumLinks = puLinks ? uNumLinks : 0;
    s_pxCompiledAttractors = pxCompiled;
    s_iNumCompiledAttractors = pxCompiled ? std::max(iNumCompiled, 0) : 0;
    s_pxRelativeAttractors = pxRelative;
    s_iNumRelativeAttractors = pxRelative ? std::max(iNumRelative, 0) : 0;
    s_xCompiledBounds.clear();
}

void Tolva_Attractor_System::CreateBVHs()
{
    s_xCompiledBounds.clear();
    s_xCompiledBounds.reserve(static_cast<unsigned int>(s_iNumCompiledAttractors));
    for (int i = 0; i < s_iNumCompiledAttractors; ++i)
    {
        Tolva_Attractor_Compiled const& rx = s_pxCompiledAttractors[i];
        float const r = rx.m_fRadius;
        Bounds xBounds;
        xBounds.m_xMin = Tolva_Vector_3(std::min(rx.m_xStart.x, rx.m_xEnd.x) - r, std::min(rx.m_xStart.y, rx.m_xEnd.y) - r,
                                        std::min(rx.m_xStart.z, rx.m_xEnd.z) - r);
        xBounds.m_xMax = Tolva_Vector_3(std::max(rx.m_xStart.x, rx.m_xEnd.x) + r, std::max(rx.m_xStart.y, rx.m_xEnd.y) + r,
                                        std::max(rx.m_xStart.z, rx.m_xEnd.z) + r);
        s_xCompiledBounds.push_back(xBounds);
    }
}
