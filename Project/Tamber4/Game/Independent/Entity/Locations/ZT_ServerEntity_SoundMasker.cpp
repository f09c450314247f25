/*
 * Answers whether a sound at a position is masked, either by placed masker entities or by
 * short-lived transient masks. Each masker sits in a guid table and in an ordered list with a
 * packed copy of its shape beside it; ShouldMaskSoundType walks those copies and then the
 * transient masks under one spin lock. Setters, record reads and Update refresh the copy, since a
 * change does not reach that walk otherwise. Two atomic flags let frequent questions skip the lock
 * when a list is empty. The closing functions hand these answers to the actor frame and the
 * statistics.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SoundMasker.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <mutex>
#include <vector>

Tolva_EntityHashTable<ZT_ServerEntity_SoundMasker> ZT_ServerEntity_SoundMasker::s_xList(16);

namespace ZT_ServerEntity_SoundMasker_Local
{
namespace
{
// The maskers in the order they were made (the order the volume search
// answers in), and the transient masks, oldest first, under one lock: the
// masking question takes it once for both walks.
// A short spin lock: every hold is a walk of at most a few hundred entries
// with no call that could block, and the masking question takes it once per
// heard sound, so it is kept as cheap as an uncontended lock gets.
class SpinLock
{
public:
    // Not recursive: a thread that locks twice spins forever, so code running under the lock must
    // not call RefreshShape or anything else that takes it. The inner loop only reads, so waiting
    // threads do not keep fighting over the cache line with writes. The acquire pairs with the
    // release in unlock, making the previous holder's changes visible.
    void lock()
    {
        while (m_bHeld.exchange(true, std::memory_order_acquire))
            while (m_bHeld.load(std::memory_order_relaxed))
                Tolva_CpuPause();
    }
    void unlock() { m_bHeld.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_bHeld{false};
};

// What the masking question reads of one masker, packed.
struct Shape
{
    Tolva_Vector_3 xCentre;
    // Squared once in RefreshShape, so the walk over all maskers needs only a squared distance per
    // entry.
    float fRadiusSqd = 0.0f;
    unsigned int uFlags = 0;
    bool bUseVolume = false;
};

// The three vectors may be touched only under xLock; the two flags may be read without it.
struct Lists
{
    SpinLock xLock;
    std::vector<ZT_ServerEntity_SoundMasker*> apxInOrder;
    std::vector<Shape> axShapes;  // beside apxInOrder, index for index
    std::vector<ZT_ServerEntity_SoundMasker::TransientMask> axTransient;
    // Whether each list holds anything, set under the lock as it changes:
    // the questions every actor asks each frame skip the lock when a list
    // is empty (most of the time there are no transient masks).
    std::atomic<bool> bAnyMaskers{false};
    std::atomic<bool> bAnyTransient{false};
};

// Built at the first call, so the lists exist by the time the first masker's constructor needs
// them, whatever the order of static initialisation.
Lists& GetLists()
{
    static Lists s_xLists;
    return s_xLists;
}

// Under the lists' lock, after a list changed.
void NoteWhatTheListsHold(Lists& rxLists)
{
    // Stored with release to pair with the acquire loads of the readers that take no lock.
    rxLists.bAnyMaskers.store(!rxLists.apxInOrder.empty(), std::memory_order_release);
    rxLists.bAnyTransient.store(!rxLists.axTransient.empty(), std::memory_order_release);
}

constexpr unsigned int Bit(unsigned int u) { return 1u << u; }

// The type's own flag bit (0 for a type only bit 0 masks).
unsigned int OwnBit(unsigned int uType)
{
    // Types that share a case are masked together: 3, 0x10007 and 0x10008 all give Bit(3), which
    // is 8, so a masker cannot tell them apart.
    switch (uType)
    {
    case 1: case 0x10000: case 0x10014: case 0x10015: case 0x10016: return Bit(1);
    case 2: return Bit(2);
    case 3: case 0x10007: case 0x10008: return Bit(3);
    case 4: case 0x1001B: case 0x1001F: return Bit(4);
    case 0x1000B: case 0x1000F: return Bit(5);
    case 0x10001: return Bit(6);
    case 0x10002: return Bit(7);
    case 0x10003: return Bit(8);
    case 0x10004: return Bit(9);
    case 0x10005: return Bit(10);
    case 0x1000A: return Bit(13);
    case 0x1000C: return Bit(14);
    case 0x10006: return Bit(15);
    case 0x1000E: return Bit(16);
    case 0x10013: return Bit(17);
    case 0x10018: return Bit(18);
    case 0x10019: return Bit(19);
    case 0x1001D: return Bit(20);
    case 0x1001E: return Bit(21);
    case 0x10021: return Bit(22);
    case 0x10022: return Bit(23);
    default: return 0;
    }
}

bool WithinRadius(Tolva_Vector_3 const& rxCentre, float fRadius, Tolva_Vector_3 const& rxPosition)
{
    // Strictly inside: with radius 5 a squared distance of 24 counts and 25 does not, and a radius
    // of 0 holds nothing.
    return (rxPosition - rxCentre).MagnitudeSqd() < fRadius * fRadius;
}

// The transient walk, under the lists' lock: expired entries met go.
bool InTransientMask(Lists& rxLists, Tolva_Vector_3 const& rxPosition)
{
    // Durations differ, so the list is not sorted by expiry and each entry met has to be checked.
    // A hit ends the walk, leaving expired entries behind it for a later one.
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    std::vector<ZT_ServerEntity_SoundMasker::TransientMask>& raxMasks = rxLists.axTransient;
    for (auto xIt = raxMasks.begin(); xIt != raxMasks.end();)
    {
        // A mask still holds at the exact moment of its expiry and goes once the time has passed
        // it.
        if (xIt->fExpiry < fNow)
        {
            xIt = raxMasks.erase(xIt);
            continue;
        }
        if (WithinRadius(xIt->xCentre, xIt->fRadius, rxPosition))
        {
            NoteWhatTheListsHold(rxLists);
            return true;
        }
        ++xIt;
    }
    // The erasures may have emptied the list; lowering the flag lets later questions skip the
    // lock.
    NoteWhatTheListsHold(rxLists);
    return false;
}
} // namespace
} // namespace ZT_ServerEntity_SoundMasker_Local

ZT_ServerEntity_SoundMasker::ZT_ServerEntity_SoundMasker(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Node(usClassID, uGuid), m_pxVolumeGroup(std::make_unique<Tolva_VolumeGroup>())
{
    using namespace ZT_ServerEntity_SoundMasker_Local;
    SetNeverUpdateClient();
    // Update has work to do here: it follows the attached entity and refreshes the packed shape.
    SetNeverUpdates(false);
    // On the ordered list before Find can name it (and off it only after
    // Find no longer does): a reader that sees no maskers listed finds none
    // by guid either.
    {
        std::lock_guard<SpinLock> xLock(GetLists().xLock);
        // The pointer and its shape are added in the same hold, which keeps the two lists equal in
        // length and matched by index. The fresh shape has no flags and so masks nothing until it
        // is filled in.
        GetLists().apxInOrder.push_back(this);
        GetLists().axShapes.emplace_back();
        NoteWhatTheListsHold(GetLists());
    }
    s_xList.AddEntity(this);
    // Called after the block above has released the lock, because it takes the lock itself.
    RefreshShape();
}

ZT_ServerEntity_SoundMasker::~ZT_ServerEntity_SoundMasker()
{
    using namespace ZT_ServerEntity_SoundMasker_Local;
    s_xList.InternalErase(GetGuid(), this);
    // Waits for any walk in progress, which may be using this masker's pointer and volume group;
    // both are still alive at this point.
    std::lock_guard<SpinLock> xLock(GetLists().xLock);
    std::vector<ZT_ServerEntity_SoundMasker*>& rapxOrder = GetLists().apxInOrder;
    auto const xAt = std::find(rapxOrder.begin(), rapxOrder.end(), this);
    if (xAt == rapxOrder.end())
        return;
    // The shape goes first because its index is worked out from xAt, which the next erase
    // invalidates.
    GetLists().axShapes.erase(GetLists().axShapes.begin() + (xAt - rapxOrder.begin()));
    rapxOrder.erase(xAt);
    NoteWhatTheListsHold(GetLists());
}

// Copies centre, radius, flags and volume use into the packed shape that ShouldMaskSoundType
// reads. Any code that changes one of these must call it afterwards, without holding the lock. The
// volume group and the active and destroyed states are not copied; the walk reads them from the
// masker.
void ZT_ServerEntity_SoundMasker::RefreshShape()
{
    using namespace ZT_ServerEntity_SoundMasker_Local;
    Lists& rxLists = GetLists();
    std::lock_guard<SpinLock> xLock(rxLists.xLock);
    auto const xAt = std::find(rxLists.apxInOrder.begin(), rxLists.apxInOrder.end(), this);
    if (xAt == rxLists.apxInOrder.end())
        return;
    Shape& rxShape = rxLists.axShapes[static_cast<size_t>(xAt - rxLists.apxInOrder.begin())];
    rxShape.xCentre = GetPosition();
    rxShape.fRadiusSqd = m_fRadius * m_fRadius;
    rxShape.uFlags = m_uMaskFlags;
    rxShape.bUseVolume = m_bUseVolume;
}

void ZT_ServerEntity_SoundMasker::SetPosition(Tolva_Vector_3 const& rxPosition)
{
    // The node must move first, since RefreshShape reads the position back through GetPosition.
    Tolva_ServerEntity_Node::SetPosition(rxPosition);
    RefreshShape();
}

void ZT_ServerEntity_SoundMasker::SetUseVolume(bool bUse)
{
    m_bUseVolume = bUse;
    RefreshShape();
}

void ZT_ServerEntity_SoundMasker::SetMaskFlags(unsigned int uFlags)
{
    m_uMaskFlags = uFlags;
    RefreshShape();
}

Tolva_Entity_Server* ZT_ServerEntity_SoundMasker::Create(unsigned int uGuid) { return new ZT_ServerEntity_SoundMasker(kusClassID, uGuid); }

bool ZT_ServerEntity_SoundMasker::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || Tolva_ServerEntity_Node::IsBaseOrDerivativeOf(usClassID);
}

void ZT_ServerEntity_SoundMasker::SetRadius(float fRadius)
{
    // An infinite or NaN radius is dropped and the old one kept: NaN would fail every distance
    // test and infinity would hold every finite position.
    if (std::isfinite(fRadius))
        m_fRadius = fRadius;
    RefreshShape();
}

bool ZT_ServerEntity_SoundMasker::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The node's part may move the masker even when the rest is refused.
    struct Refresh
    {
        ZT_ServerEntity_SoundMasker* pxMasker;
        ~Refresh() { pxMasker->RefreshShape(); }
    } const xRefresh{this};
    // From here every return, success included, ends in the refresh above, which runs after any
    // fields have been assigned.
    if (!Tolva_ServerEntity_Node::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Sound masker %u record: cut short before its version", GetGuid());
        return false;
    }
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Sound masker %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    // Everything is read into locals first, so a damaged record leaves the masker's own fields
    // untouched, though the node's part has already been applied.
    auto pxGroup = std::make_unique<Tolva_VolumeGroup>();
    int iVolumeCount = 0;
    bool bUseVolume = false;
    float fRadius = 0.0f;
    unsigned int uAttach = kuNoGuid;
    int iFlags = 0;
    if (!pxGroup->ReadFromChunkStream(xIn) || !xIn.Read(iVolumeCount) || !xIn.ReadBool(bUseVolume) || !xIn.Read(fRadius) ||
        !xIn.Read(uAttach) || !xIn.Read(iFlags))
    {
        Tolva_CommandConsole::Printf("Sound masker %u record: cut short or damaged; refused", GetGuid());
        return false;
    }
    // The same rule as in SetRadius, except that here the whole record is refused.
    if (!std::isfinite(fRadius))
    {
        Tolva_CommandConsole::Printf("Sound masker %u record: radius is not a number; refused", GetGuid());
        return false;
    }
    m_pxVolumeGroup = std::move(pxGroup);
    m_iVolumeCount = iVolumeCount;
    m_bUseVolume = bUseVolume;
    m_fRadius = fRadius;
    m_uAttachGuid = uAttach;
    // The record holds the flags as a signed int; the cast keeps the bits, so a stored -1 becomes
    // all 32 bits set.
    m_uMaskFlags = static_cast<unsigned int>(iFlags);
    return true;
}

void ZT_ServerEntity_SoundMasker::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Node::WriteToChunkStream(rxStream);
    rxStream << kuRecordVersion;
    m_pxVolumeGroup->WriteToChunkStream(rxStream);
    // The fields must stay in the order in which ReadFromChunkStream takes them.
    rxStream << m_iVolumeCount << m_bUseVolume << m_fRadius << m_uAttachGuid << static_cast<int>(m_uMaskFlags);
}

void ZT_ServerEntity_SoundMasker::Update()
{
    Tolva_ServerEntity_Node::Update();
    // Refreshed even when there is nothing to follow, so a change that went round the setters
    // reaches the packed shape at the next update.
    if (!IsEntityActive() || m_uAttachGuid == kuNoGuid)
    {
        RefreshShape();
        return;
    }
    // The guid is looked up among physical objects first, then containers. If neither has it, the
    // masker stays where it is and keeps the guid, so a target that turns up later is followed
    // again. SetPosition refreshes the shape itself, which is why only the last branch does so
    // directly.
    if (Tolva_ServerEntity_PhysicalObject const* pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(m_uAttachGuid, true))
        SetPosition(pxObject->GetPosition());
    else if (Tolva_ServerEntity_Container const* pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(m_uAttachGuid, true))
        SetPosition(pxContainer->GetPosition());
    else
        RefreshShape();
}

bool ZT_ServerEntity_SoundMasker::Contains(Tolva_Vector_3 const& rxPosition) const
{
    // Here a volume masker answers by its volume alone. ShouldMaskSoundType also counts the
    // radius: 5 units from the centre of a masker with radius 10, but outside its volume, this is
    // false while that walk still counts the position as held.
    if (m_bUseVolume)
        return m_pxVolumeGroup->Contains(rxPosition);
    return ZT_ServerEntity_SoundMasker_Local::WithinRadius(GetPosition(), m_fRadius, rxPosition);
}

unsigned int ZT_ServerEntity_SoundMasker::MaskFlagsFor(unsigned int uType)
{
    if (uType == kuNeverMaskedType)
        return 0;
    // Type 3, for example, gives the everything bit plus 8, so a masker with either flag masks it;
    // a type with no bit of its own is left with the everything bit.
    return kuMaskEverything | ZT_ServerEntity_SoundMasker_Local::OwnBit(uType);
}

bool ZT_ServerEntity_SoundMasker::IsTransientMaskable(unsigned int uType)
{
    // Concerns transient masks only: a sound of type 4 passes through them, yet a placed masker
    // with Bit(4) still masks it.
    switch (uType)
    {
    case 4: case 0x10004: case 0x1000D: case 0x1001B: case 0x1001F: case 0x10020: return false;
    default: return true;
    }
}

bool ZT_ServerEntity_SoundMasker::ShouldMaskSoundType(Tolva_Vector_3 const& rxPosition, unsigned int uType)
{
    using namespace ZT_ServerEntity_SoundMasker_Local;
    unsigned int const uTypeFlags = MaskFlagsFor(uType);
    Lists& rxLists = GetLists();
    std::lock_guard<SpinLock> xLock(rxLists.xLock);
    // A type without flags skips the placed maskers, but the transient masks are still considered
    // at the end.
    if (uTypeFlags != 0)
    {
        size_t const uCount = rxLists.axShapes.size();
        for (size_t u = 0; u < uCount; ++u)
        {
            Shape const& rxShape = rxLists.axShapes[u];
            // The cheapest test comes first: one AND rules out maskers that do not care about this
            // type before any distance or volume work.
            if (!(rxShape.uFlags & uTypeFlags))
                continue;
            ZT_ServerEntity_SoundMasker const& rxMasker = *rxLists.apxInOrder[u];
            // A volume masker also masks within its radius.
            bool const bHolds = (rxPosition - rxShape.xCentre).MagnitudeSqd() < rxShape.fRadiusSqd ||
                                (rxShape.bUseVolume && rxMasker.m_pxVolumeGroup->Contains(rxPosition));
            // The masker's live state is asked only once it holds the position, so the walk seldom
            // has to leave the packed shapes.
            if (bHolds && !rxMasker.IsDestroyed() && rxMasker.IsEntityActive())
                return true;
        }
    }
    return IsTransientMaskable(uType) && InTransientMask(rxLists, rxPosition);
}

// Prefers the named masker, so a caller passing the one it already has keeps it while it is active
// and still holds the position, even where others overlap. Otherwise the earliest made active
// masker wins. The mask flags play no part here; callers check them if they matter.
ZT_ServerEntity_SoundMasker* ZT_ServerEntity_SoundMasker::GetVolumeThatContainsPosition(Tolva_Vector_3 const& rxPosition, unsigned int uGuid)
{
    using namespace ZT_ServerEntity_SoundMasker_Local;
    ZT_ServerEntity_SoundMasker* const pxNamed = Find(uGuid);
    if (pxNamed && pxNamed->IsEntityActive() && pxNamed->Contains(rxPosition))
        return pxNamed;
    if (!GetLists().bAnyMaskers.load(std::memory_order_acquire))
        return nullptr;
    std::lock_guard<SpinLock> xLock(GetLists().xLock);
    for (ZT_ServerEntity_SoundMasker* pxMasker : GetLists().apxInOrder)
        if (!pxMasker->IsDestroyed() && pxMasker->IsEntityActive() && pxMasker->Contains(rxPosition))
            return pxMasker;
    return nullptr;
}

void ZT_ServerEntity_SoundMasker::AddTransientMask(Tolva_Vector_3 const& rxPosition)
{
    // Radius and duration come from the current difficulty at the moment the mask is added; later
    // changes do not alter masks already listed.
    ZT_Difficulty const& rxDifficulty = ZT_Settings::GetDifficulty();
    AddTransientMask(rxPosition, rxDifficulty.GetTransientMaskRadius(), rxDifficulty.GetTransientMaskDuration());
}

void ZT_ServerEntity_SoundMasker::AddTransientMask(Tolva_Vector_3 const& rxPosition, float fRadius, float fDuration)
{
    using namespace ZT_ServerEntity_SoundMasker_Local;
    // Written as a negated comparison so that a NaN duration is refused along with zero and
    // negative ones.
    if (!(fDuration > 0.0f) || !std::isfinite(fDuration) || !std::isfinite(fRadius) || !Tolva_IsFinite(rxPosition))
        return;
    Lists& rxLists = GetLists();
    std::lock_guard<SpinLock> xLock(rxLists.xLock);
    // Every loud sound adds one: the oldest give way so the list stays small.
    if (rxLists.axTransient.size() >= kuMaxTransientMasks)
        rxLists.axTransient.erase(rxLists.axTransient.begin());
    // Added at the back, which keeps the list oldest first as the eviction above needs. The expiry
    // is absolute: at time 100 a duration of 5 gives 105, on the same scaled clock that
    // InTransientMask compares with.
    rxLists.axTransient.push_back({rxPosition, fRadius, Tolva_Timers::GetLocalScaledTime() + fDuration});
    NoteWhatTheListsHold(rxLists);
}

bool ZT_ServerEntity_SoundMasker::AreThereAnyMasks()
{
    using namespace ZT_ServerEntity_SoundMasker_Local;
    Lists const& rxLists = GetLists();
    // A yes means only that a search is worthwhile: inactive maskers and expired masks not yet
    // removed count as well.
    return rxLists.bAnyMaskers.load(std::memory_order_acquire) || rxLists.bAnyTransient.load(std::memory_order_acquire);
}

bool ZT_ServerEntity_SoundMasker::IsPositionInTransientMask(Tolva_Vector_3 const& rxPosition)
{
    using namespace ZT_ServerEntity_SoundMasker_Local;
    Lists& rxLists = GetLists();
    // Spares the lock when the list is empty; the walk itself needs the lock even for a question,
    // because it erases expired entries.
    if (!rxLists.bAnyTransient.load(std::memory_order_acquire))
        return false;
    std::lock_guard<SpinLock> xLock(rxLists.xLock);
    return InTransientMask(rxLists, rxPosition);
}

unsigned int ZT_ServerEntity_SoundMasker::GetNumTransientMasks()
{
    using namespace ZT_ServerEntity_SoundMasker_Local;
    std::lock_guard<SpinLock> xLock(GetLists().xLock);
    // Includes expired masks that no walk has removed yet.
    return static_cast<unsigned int>(GetLists().axTransient.size());
}

void ZT_ServerEntity_SoundMasker::ClearTransientMasks()
{
    using namespace ZT_ServerEntity_SoundMasker_Local;
    std::lock_guard<SpinLock> xLock(GetLists().xLock);
    GetLists().axTransient.clear();
    NoteWhatTheListsHold(GetLists());
}

// The default answers of the actor's frame and the statistics come from the
// maskers: an actor notes the masker it stands in only when that one masks
// every sound.
unsigned int ZT_ServerActor_FrameNeighbours::FindSoundMask(ZT_ServerEntity_Actor const& rxActor, unsigned int uStartGuid)
{
    using Masker = ZT_ServerEntity_SoundMasker;
    // A masker is on the ordered list for as long as Find can name it: with
    // that list and the transient one empty, neither the start guid nor any
    // place finds a mask.
    if (!Masker::AreThereAnyMasks())
        return ZT_ServerEntity_Actor::kuNoGuid;
    Tolva_Vector_3 const xPosition = rxActor.GetPosition();
    Masker const* const pxMasker = Masker::GetVolumeThatContainsPosition(xPosition, uStartGuid);
    // Only the masker returned by the search is examined; if it lacks the everything bit, the
    // transient masks decide.
    if (pxMasker && (pxMasker->GetMaskFlags() & Masker::kuMaskEverything))
        return pxMasker->GetGuid();
    // A transient mask has no guid of its own, so a special value stands for all of them.
    return Masker::IsPositionInTransientMask(xPosition) ? ZT_ServerEntity_Actor::kuTransientSoundMask : ZT_ServerEntity_Actor::kuNoGuid;
}

bool ZT_StatTracker_Neighbours::IsSoundMasked(float const (&afPosition)[3]) const
{
    Tolva_Vector_3 const xPosition(afPosition[0], afPosition[1], afPosition[2]);
    // Any active masker holding the position counts here, whatever its flags, unlike in
    // FindSoundMask. No start guid is given, so the maskers are tried in the order they were made.
    return ZT_ServerEntity_SoundMasker::GetVolumeThatContainsPosition(xPosition, ZT_ServerEntity_SoundMasker::kuNoGuid) ||
           ZT_ServerEntity_SoundMasker::IsPositionInTransientMask(xPosition);
}
