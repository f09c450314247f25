/*
 * Stores recent sounds for AI hearing in a vector, newest first, with a mutex around each change.
 * Registering puts a sound in this vector and in the base class's list; Update ages both by the
 * same step, while Clear empties this one alone.
 */
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Sound_Registry.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"

namespace
{
// One page of entries at start: a busy frame grows the store past it.
constexpr unsigned int kuInitialEntries = 64;
} // namespace

Kovo_Project_Sound_Registry::~Kovo_Project_Sound_Registry()
{
    m_axProjectEntries.clear();
    m_axEntries.clear();
}

void Kovo_Project_Sound_Registry::Initialise()
{
    std::lock_guard<std::mutex> xLock(m_xLock);
    m_axProjectEntries.reserve(kuInitialEntries);
}

void Kovo_Project_Sound_Registry::Update(float fTimeStep)
{
    Kovo_Sound_Registry::Update(fTimeStep);
    std::lock_guard<std::mutex> xLock(m_xLock);
    unsigned int uKept = 0;
    for (Entry& rxEntry : m_axProjectEntries)
    {
        // Survivors slide down in place, so their order holds. With 0.5 left and steps of 0.3, an
        // entry stays at 0.2 and goes at -0.1.
        rxEntry.fTimeLeft -= fTimeStep;
        if (rxEntry.fTimeLeft >= 0.0f)
            m_axProjectEntries[uKept++] = rxEntry;
    }
    m_axProjectEntries.resize(uKept);
}

void Kovo_Project_Sound_Registry::Shutdown()
{
    // Clear takes the lock itself, and std::mutex is not recursive, so it has to run before the
    // lock below.
    Clear();
    Kovo_Sound_Registry::Clear();
    {
        std::lock_guard<std::mutex> xLock(m_xLock);
        // Swapping with an empty vector releases the storage, which clear() would keep.
        std::vector<Entry>().swap(m_axProjectEntries);
    }
    ZT_LockSpace::Shutdown();
}

void Kovo_Project_Sound_Registry::Clear()
{
    std::lock_guard<std::mutex> xLock(m_xLock);
    m_axProjectEntries.clear();
}

void Kovo_Project_Sound_Registry::RegisterProjectSound(unsigned int uOwnerGuid, unsigned int uClassID,
                                                       Tolva_Vector_3 const& rxPosition, float fRadius, float fStrength,
                                                       unsigned int uType, unsigned int uUniqueID, unsigned int uSourceGuid)
{
    Entry xEntry;
    xEntry.uOwnerGuid = uOwnerGuid;
    xEntry.uClassID = uClassID;
    xEntry.xPosition = rxPosition;
    xEntry.fRadius = fRadius;
    xEntry.fStrength = fStrength;
    xEntry.uType = uType;
    xEntry.fTimeLeft = s_fSoundDuration;
    xEntry.uUniqueID = uUniqueID;
    xEntry.uSourceGuid = uSourceGuid;
    std::lock_guard<std::mutex> xLock(m_xLock);
    // Inserting at the front keeps newest first.
    m_axProjectEntries.insert(m_axProjectEntries.begin(), xEntry);
    Kovo_Sound_Registry::RegisterSound(uOwnerGuid, rxPosition, uType, fRadius);
}
