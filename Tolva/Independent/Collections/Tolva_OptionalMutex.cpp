#include "Tolva/Independent/Collections/Tolva_OptionalMutex.h"

#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"

#include <new>

Tolva_OptionalMutex::~Tolva_OptionalMutex()
{
    delete m_pxMutex;
}

void Tolva_OptionalMutex::Enable()
{
    if (!m_pxMutex)
        m_pxMutex = new (std::nothrow) Tolva_Mutex();
    // Without a mutex the flag stays clear rather than promising a lock that
    // cannot be taken.
    m_bEnabled = m_pxMutex != nullptr;
}

void Tolva_OptionalMutex::Disable()
{
    delete m_pxMutex;
    m_pxMutex = nullptr;
    m_bEnabled = false;
}

void Tolva_OptionalMutex::Lock()
{
    m_pxMutex->Lock();
}

void Tolva_OptionalMutex::Unlock()
{
    m_pxMutex->Unlock();
}
