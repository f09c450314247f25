/*
 * Keeps three pools of affectors, reached by integer handles, and derives per-frame totals from
 * them. Initialise makes the pools, the create and destroy calls hand out and take back entries,
 * and Update recounts the active ones and advances a clock. The union box is not part of Update;
 * SetConstraints rebuilds it. Before Initialise and after Shutdown the pool pointers are null, so
 * creation returns -1, lookups return null and Update clears the counts and stops. The record
 * readers parse into locals and store the fields once the whole record has arrived.
 */
#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <memory>

float Tolva_Affector_System::s_fGlobalAffectorStrength = 0.0f;
float Tolva_Affector_System::s_fGlobalAffectorTime = 0.0f;
unsigned int Tolva_Affector_System::s_uNumActiveAffectors = 0;
unsigned int Tolva_Affector_System::s_uNumActiveLocalAffectors = 0;
unsigned int Tolva_Affector_System::s_uNumActiveGlobalAffectors = 0;
unsigned int Tolva_Affector_System::s_uNumActiveGlobalDirectionalAffectors = 0;
Tolva_Bounding_Box Tolva_Affector_Global_Directional::s_xBBGlobalConstraints(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);

namespace Tolva_Affector_System_Local
{
namespace
{
// The three pools are made and dropped together, which is why Reset and Update test just the first
// before using all of them.
std::unique_ptr<Tolva_TrackingHandlePool<Tolva_Affector>> s_pxDynamicAffectorList;
std::unique_ptr<Tolva_TrackingHandlePool<Tolva_Affector_Global>> s_pxDynamicGlobalAffectorList;
std::unique_ptr<Tolva_TrackingHandlePool<Tolva_Affector_Global_Directional>> s_pxDynamicGlobalDirectionalAffectorList;

constexpr Tolva_Bounding_Box kxOriginBox(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);

void MakePools()
{
    s_pxDynamicAffectorList = std::make_unique<Tolva_TrackingHandlePool<Tolva_Affector>>(16);
    s_pxDynamicGlobalAffectorList = std::make_unique<Tolva_TrackingHandlePool<Tolva_Affector_Global>>(16);
    s_pxDynamicGlobalDirectionalAffectorList = std::make_unique<Tolva_TrackingHandlePool<Tolva_Affector_Global_Directional>>(4);
}

// A record's version: false for one of a later layout (nothing more read).
bool ReadVersion(Tolva_RecordReader& rxIn, unsigned int uLatest, char const* szKind)
{
    // A stream that ends before the version fails silently; the console line is for a version that
    // is too new.
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion > uLatest)
    {
        Tolva_CommandConsole::Printf("%s record of version %u is newer than this reader; left unread", szKind, uVersion);
        return false;
    }
    return true;
}

// Covers both a missing pool and the -1 handle, so callers get null in either case without the
// pool being asked.
template <class T>
T* Lookup(std::unique_ptr<Tolva_TrackingHandlePool<T>> const& rxPool, int iHandle)
{
    return rxPool && iHandle != -1 ? rxPool->GetPointer(iHandle) : nullptr;
}
} // namespace
} // namespace Tolva_Affector_System_Local

// ---- records ----

bool Tolva_Affector::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    if (!Tolva_Affector_System_Local::ReadVersion(xIn, kuVersion, "Point affector"))
        return false;
    Tolva_Vector_3 xPosition;
    float fRadius = 0.0f, fSecond = 0.0f;
    unsigned int uFlags = 0;
    // Short-circuit evaluation stops at the first failed read and fixes the field order, which
    // must match WriteToChunkStream.
    if (!xIn.Read(xPosition) || !xIn.Read(fRadius) || !xIn.Read(fSecond) || !xIn.Read(uFlags))
        return false;
    m_xPosition = Tolva_AVector3(xPosition);
    m_fRadius = fRadius;
    m_fSecondScalar = fSecond;
    m_uFlags = uFlags;
    return true;
}

void Tolva_Affector::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The position goes out component by component, so the record carries x, y and z alone.
    rxStream << kuVersion << m_xPosition.x << m_xPosition.y << m_xPosition.z << m_fRadius << m_fSecondScalar << m_uFlags;
}

bool Tolva_Affector_Global::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    // The version is read here and not through the shared helper, because the helper does not hand
    // the number back and the time scale below depends on it.
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Global affector record of version %u is newer than this reader; left unread", uVersion);
        return false;
    }
    float fStrength = 0.0f, fTimeScale = 1.0f;
    unsigned int uFlags = 0;
    // For a version 1 record the last test is false before the stream is touched, so the preset
    // time scale of 1 is stored, replacing whatever the affector had. For version 2 a missing time
    // scale fails the whole read.
    if (!xIn.Read(fStrength) || !xIn.Read(uFlags) || (uVersion >= 2 && !xIn.Read(fTimeScale)))
        return false;
    m_fStrength = fStrength;
    m_uFlags = uFlags;
    m_fTimeScale = fTimeScale;
    return true;
}

void Tolva_Affector_Global::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_fStrength << m_uFlags << m_fTimeScale;
}

bool Tolva_Affector_Global_Directional::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    if (!Tolva_Affector_System_Local::ReadVersion(xIn, kuVersion, "Directional affector"))
        return false;
    unsigned int uFlags = 0;
    Tolva_Vector_3 xForce;
    // Flags come before the force here, whereas the point affector's record ends with its flags.
    // The constraint box is not touched by a read, so the union box needs no rebuild afterwards.
    if (!xIn.Read(uFlags) || !xIn.Read(xForce))
        return false;
    m_uFlags = uFlags;
    m_xForce = xForce;
    return true;
}

void Tolva_Affector_Global_Directional::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_uFlags << m_xForce.x << m_xForce.y << m_xForce.z;
}

void Tolva_Affector_Global_Directional::SetConstraints(Tolva_Bounding_Box const& rxBox)
{
    m_xConstraints = rxBox;
    // The union is rebuilt from nothing instead of being grown, so making one box smaller can
    // shrink the union too.
    ResizeGlobalDirectionalAffectorBoundingBoxConstraints();
}

void Tolva_Affector_Global_Directional::ResizeGlobalDirectionalAffectorBoundingBoxConstraints()
{
    using namespace Tolva_Affector_System_Local;
    Tolva_Bounding_Box xUnion = kxOriginBox;
    if (s_pxDynamicGlobalDirectionalAffectorList)
        s_pxDynamicGlobalDirectionalAffectorList->Traverse([&xUnion](Tolva_Affector_Global_Directional& rxAffector) {
            // The active flag is not tested, so an affector that is switched off still widens the
            // union.
            Tolva_Bounding_Box const& rxBox = rxAffector.m_xConstraints;
            // The constructor takes the minimum and maximum of each axis in turn, not two corners.
            // As the union starts at the origin, a single box spanning x 5 to 9 gives min(0, 5) =
            // 0 and max(0, 9) = 9, that is x 0 to 9.
            xUnion = Tolva_Bounding_Box(std::min(xUnion.minX, rxBox.minX), std::max(xUnion.maxX, rxBox.maxX),
                                        std::min(xUnion.minY, rxBox.minY), std::max(xUnion.maxY, rxBox.maxY),
                                        std::min(xUnion.minZ, rxBox.minZ), std::max(xUnion.maxZ, rxBox.maxZ));
        });
    s_xBBGlobalConstraints = xUnion;
}

// ---- the system ----

void Tolva_Affector_System::ZeroStatistics()
{
    s_fGlobalAffectorStrength = 0.0f;
    // The clock restarts here, whereas Update keeps adding to it and clears just the counts.
    s_fGlobalAffectorTime = 0.0f;
    s_uNumActiveAffectors = 0;
    s_uNumActiveLocalAffectors = 0;
    s_uNumActiveGlobalAffectors = 0;
    s_uNumActiveGlobalDirectionalAffectors = 0;
    Tolva_Affector_Global_Directional::s_xBBGlobalConstraints = Tolva_Affector_System_Local::kxOriginBox;
}

void Tolva_Affector_System::Initialise()
{
    // A second call destroys the earlier pools by assignment, so handles and pointers taken from
    // them must not be used again.
    Tolva_Affector_System_Local::MakePools();
    ZeroStatistics();
}

void Tolva_Affector_System::Reset()
{
    using namespace Tolva_Affector_System_Local;
    if (s_pxDynamicAffectorList)
    {
        // The pools themselves stay, so affectors can be created straight after a Reset, unlike
        // after Shutdown. Handles given out earlier no longer belong to their holders.
        s_pxDynamicAffectorList->Reset();
        s_pxDynamicGlobalAffectorList->Reset();
        s_pxDynamicGlobalDirectionalAffectorList->Reset();
    }
    ZeroStatistics();
}

void Tolva_Affector_System::Shutdown()
{
    using namespace Tolva_Affector_System_Local;
    s_pxDynamicAffectorList.reset();
    s_pxDynamicGlobalAffectorList.reset();
    s_pxDynamicGlobalDirectionalAffectorList.reset();
    // This sets the union box directly without visiting a pool, so it can run with the pools
    // already gone.
    ZeroStatistics();
}

int Tolva_Affector_System::CreateAffector()
{
    using namespace Tolva_Affector_System_Local;
    // Without a pool the handle is -1, Lookup then gives null, the assignment below is skipped and
    // the caller receives -1.
    int const iHandle = s_pxDynamicAffectorList ? s_pxDynamicAffectorList->Allocate() : -1;
    // A reused entry is left as its last owner had it.
    if (Tolva_Affector* pxAffector = Lookup(s_pxDynamicAffectorList, iHandle))
        *pxAffector = Tolva_Affector();
    return iHandle;
}

void Tolva_Affector_System::DestroyAffector(int iHandle)
{
    // Destroying -1, or destroying after Shutdown, does nothing, so an owner may release its
    // handle on either side of Shutdown.
    if (Tolva_Affector_System_Local::s_pxDynamicAffectorList && iHandle != -1)
        Tolva_Affector_System_Local::s_pxDynamicAffectorList->Deallocate(iHandle);
}

Tolva_Affector* Tolva_Affector_System::GetAffectorPointer(int iHandle)
{
    return Tolva_Affector_System_Local::Lookup(Tolva_Affector_System_Local::s_pxDynamicAffectorList, iHandle);
}

int Tolva_Affector_System::CreateGlobalAffector()
{
    using namespace Tolva_Affector_System_Local;
    int const iHandle = s_pxDynamicGlobalAffectorList ? s_pxDynamicGlobalAffectorList->Allocate() : -1;
    // The defaults make a new global affector active with strength 1 and time scale 1, so it
    // counts in the next Update even if its owner has set nothing yet.
    if (Tolva_Affector_Global* pxAffector = Lookup(s_pxDynamicGlobalAffectorList, iHandle))
        *pxAffector = Tolva_Affector_Global();
    return iHandle;
}

void Tolva_Affector_System::DestroyGlobalAffector(int iHandle)
{
    if (Tolva_Affector_System_Local::s_pxDynamicGlobalAffectorList && iHandle != -1)
        Tolva_Affector_System_Local::s_pxDynamicGlobalAffectorList->Deallocate(iHandle);
}

Tolva_Affector_Global* Tolva_Affector_System::GetGlobalAffectorPointer(int iHandle)
{
    return Tolva_Affector_System_Local::Lookup(Tolva_Affector_System_Local::s_pxDynamicGlobalAffectorList, iHandle);
}

int Tolva_Affector_System::CreateGlobalDirectionalAffector()
{
    using namespace Tolva_Affector_System_Local;
    int const iHandle = s_pxDynamicGlobalDirectionalAffectorList ? s_pxDynamicGlobalDirectionalAffectorList->Allocate() : -1;
    // This replaces the former owner's constraint box with a default one but does not rebuild the
    // union.
    if (Tolva_Affector_Global_Directional* pxAffector = Lookup(s_pxDynamicGlobalDirectionalAffectorList, iHandle))
        *pxAffector = Tolva_Affector_Global_Directional();
    return iHandle;
}

void Tolva_Affector_System::DestroyGlobalDirectionalAffector(int iHandle)
{
    // The union box keeps this one's box until the next SetConstraints.
    if (Tolva_Affector_System_Local::s_pxDynamicGlobalDirectionalAffectorList && iHandle != -1)
        Tolva_Affector_System_Local::s_pxDynamicGlobalDirectionalAffectorList->Deallocate(iHandle);
}

Tolva_Affector_Global_Directional* Tolva_Affector_System::GetGlobalDirectionalAffectorPointer(int iHandle)
{
    return Tolva_Affector_System_Local::Lookup(Tolva_Affector_System_Local::s_pxDynamicGlobalDirectionalAffectorList, iHandle);
}

void Tolva_Affector_System::MakeAffectorListForBoundingBox(Tolva_Bounding_Box const& rxBox, unsigned int uCapacity,
                                                           Tolva_Affector** ppxOut, unsigned int& ruCount)
{
    // Set before the early return, so the caller can rely on the count even with no pool, no
    // output array or zero capacity.
    ruCount = 0;
    if (!Tolva_Affector_System_Local::s_pxDynamicAffectorList || !ppxOut || !uCapacity)
        return;
    Tolva_Affector_System_Local::s_pxDynamicAffectorList->Traverse([&](Tolva_Affector& rxAffector) {
        // The return ends one visit, not the traversal: once the array is full, the remaining
        // affectors are visited and skipped.
        if (ruCount >= uCapacity || !rxAffector.IsActive())
            return;
        Tolva_AVector3 const& c = rxAffector.m_xPosition;
        float const r = rxAffector.m_fRadius;
        // Each sphere is tested by its enclosing cube, and touching counts as meeting. With the
        // centre at the origin and radius 1, a box whose minimum corner is (0.9, 0.9, 0.9) is
        // listed, although that corner is about 1.56 from the centre.
        if (rxBox.maxX >= c.x - r && rxBox.minX <= c.x + r && rxBox.maxY >= c.y - r && rxBox.minY <= c.y + r &&
            rxBox.maxZ >= c.z - r && rxBox.minZ <= c.z + r)
            ppxOut[ruCount++] = &rxAffector;
    });
}

Tolva_Vector_3 Tolva_Affector_System::CalculateGlobalDirectionalAffectorForce()
{
    // Summed afresh on each call and not cached by Update, so a changed force shows at once.
    Tolva_Vector_3 xForce;
    if (Tolva_Affector_System_Local::s_pxDynamicGlobalDirectionalAffectorList)
        Tolva_Affector_System_Local::s_pxDynamicGlobalDirectionalAffectorList->Traverse(
            [&xForce](Tolva_Affector_Global_Directional& rxAffector) { xForce = xForce + rxAffector.m_xForce; });
    return xForce;
}

void Tolva_Affector_System::Update()
{
    using namespace Tolva_Affector_System_Local;
    // Cleared ahead of the pool check, so the counts read 0 when there are no pools.
    s_uNumActiveAffectors = s_uNumActiveLocalAffectors = s_uNumActiveGlobalAffectors = s_uNumActiveGlobalDirectionalAffectors = 0;
    if (!s_pxDynamicAffectorList)
        return;
    s_pxDynamicAffectorList->Traverse([](Tolva_Affector& rxAffector) {
        if (rxAffector.IsActive())
        {
            // The total takes in all three kinds, so after Update it equals the local, global and
            // directional counts added together; point affectors are the local ones.
            ++s_uNumActiveAffectors;
            ++s_uNumActiveLocalAffectors;
        }
    });
    // Starting from zero each time means the published strength falls to 0 once no global affector
    // is active.
    float fStrength = 0.0f, fTimeScales = 0.0f;
    s_pxDynamicGlobalAffectorList->Traverse([&](Tolva_Affector_Global& rxAffector) {
        if (!rxAffector.IsActive())
            return;
        fStrength += rxAffector.m_fStrength;
        fTimeScales += rxAffector.m_fTimeScale;
        ++s_uNumActiveAffectors;
        ++s_uNumActiveGlobalAffectors;
    });
    s_fGlobalAffectorStrength = fStrength;
    s_pxDynamicGlobalDirectionalAffectorList->Traverse([](Tolva_Affector_Global_Directional& rxAffector) {
        if (rxAffector.IsActive())
        {
            ++s_uNumActiveAffectors;
            ++s_uNumActiveGlobalDirectionalAffectors;
        }
    });
    float fStep = Tolva_Timers::GetGameTime();
    // The step is scaled by the mean of the active time scales, not their sum: scales 1 and 3 give
    // 4 / 2 = 2, so the clock runs at double rate. With none active the division by zero is
    // avoided and the step stays unscaled.
    if (s_uNumActiveGlobalAffectors)
        fStep *= fTimeScales / static_cast<float>(s_uNumActiveGlobalAffectors);
    s_fGlobalAffectorTime += fStep;
}
