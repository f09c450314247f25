#pragma once
// Shared by the container harnesses: definitions added to the container set
// as the chunk reader adds them (refused ones freed).
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

namespace Tolva_FuzzContainerSupport
{
template <class T>
T* Add(unsigned int uClassification, unsigned int uHash)
{
    T* const pxDefinition = new T;
    pxDefinition->SetClassification(uClassification);
    pxDefinition->SetContainerHash(uHash);
    if (!Tolva_Container_System::AddContainer(pxDefinition))
    {
        delete pxDefinition;
        return nullptr;
    }
    return pxDefinition;
}
} // namespace Tolva_FuzzContainerSupport
