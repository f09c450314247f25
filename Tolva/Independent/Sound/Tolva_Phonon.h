#pragma once
// Phonons: positional ambient sound emitters placed in level data, a sound
// event at a position with an audible range (a sphere, or an oriented box
// with flag 0x1), optionally clipped by a volume group and sliding along a
// spline. Tolva_Phonon_System owns them through its handler, by guid
// (mission guids from 200,000, common ones from 100,000; 999 asks for a new
// common guid). Each audio update (phonon bit 0x4) the handler plays a
// phonon's event while the listener is in range (endless events restart,
// one-shots fire once per pending trigger), stops it on leaving, and slides
// a phonon on a spline towards the listener. Message 234 from the server
// switches off the phonons it lists.
//
//   Tolva_Phonon* pxPhonon = Tolva_Phonon_System::s_xHandler.AllocatePhonon(200004u);
//   if (Tolva_Phonon* pxFound = Tolva_Phonon_System::s_xHandler.FindPhonon(200004u)) pxFound->Activate();
//
// Threads: filled by the thread that loads archives; switched by entity code
// on the main thread.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Spline.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <memory>

class Tolva_Sound_Event;

class Tolva_Phonon
{
public:
    enum FLAGS : unsigned int
    {
        FLAG_BOX = 0x1,
        FLAG_ACTIVE_AT_LOAD = 0x2,
        FLAG_CLIP = 0x4,
        FLAG_INVERT_CLIP = 0x8,
        FLAG_ORIENTED = 0x10,
        FLAG_RETRIGGER = 0x20,
        FLAG_HOLD_PENDING = 0x40,
        FLAG_KEEP_ALIVE = 0x80,
        FLAG_TRIGGER_SPHERE = 0x100,
        FLAG_TRIGGER_BOX = 0x200,
    };

    explicit Tolva_Phonon(unsigned int uGuid = 0) : m_uGuid(uGuid) {}
    Tolva_Phonon(Tolva_Phonon const& xOther) { *this = xOther; }
    // Copies every field, the spline and the clip volumes deeply.
    Tolva_Phonon& operator=(Tolva_Phonon const& xOther);

    // An empty clip volume group.
    void Initialise();
    // Drops the spline and the clip volume group.
    void Shutdown();
    void Activate() { m_bActive = true; }
    void Deactivate() { m_bActive = false; }
    // Switches the phonon on and, past the retrigger interval, asks for its
    // event to be fired; the sound update carries it out.
    void Trigger();
    // A new trigger; the sound fades out by its event.
    void Restart();
    // Moves the phonon and its sound.
    void SetPosition(Tolva_Vector_3 const& xPosition);
    // Takes the phonon's sound-event instance (last trigger time now); the
    // update starts it.
    void CreateSound();
    void DestroySound(bool bPlayOutro, bool bImmediate);
    bool IsPlaying() const;
    bool CurrentlyPlaying() const { return IsPlaying(); }
    bool HasValidSoundHandle() const { return m_iSoundHandle != -1; }
    // The outer radius, or for a box the length of its outer half extents.
    void CalculateLargestRadius();
    // Takes the other's description (not its guid, sound or state) and
    // triggers anew.
    void Set(Tolva_Phonon const& xOther);
    // Whether the listener is inside the audible range.
    bool IsInRange(Tolva_Vector_3 const& xListener) const;

    unsigned int m_uGuid = 0;
    Tolva_Sound_Event const* m_pxEvent = nullptr;
    Tolva_Vector_3 m_xPosition;
    float m_fInnerRadius = 0.0f;
    float m_fOuterRadius = 0.0f;
    float m_fKeepAliveRadius = 0.0f;
    Tolva_Vector_3 m_xInnerHalfExtents;
    Tolva_Vector_3 m_xOuterHalfExtents;
    float m_fLargestRadius = 0.0f;
    std::unique_ptr<Tolva_VolumeGroup> m_pxClipVolume;
    Tolva_Quat m_xOrientation;
    float m_fClipFadeRange = 0.0f;
    float m_fRetriggerInterval = 0.0f;
    unsigned int m_uFlags = 0;
    float m_fTriggerRadius = 0.0f;
    Tolva_Bounding_Box m_xTriggerBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    int m_iSoundHandle = -1;
    float m_fLastTriggerTime = 0.0f;
    float m_fVolumeScale = 1.0f;
    std::unique_ptr<Tolva_Spline<Tolva_Vector_3>> m_pxSpline;
    bool m_bTriggerPending = true;
    bool m_bRearmed = false;
    bool m_bParametersChanged = false;
    bool m_bActive = false;
    bool m_bSnapToSpline = true;
};

class Tolva_Phonon_Handler
{
public:
    Tolva_Phonon_Handler();
    ~Tolva_Phonon_Handler();
    Tolva_Phonon_Handler(Tolva_Phonon_Handler const&) = delete;
    Tolva_Phonon_Handler& operator=(Tolva_Phonon_Handler const&) = delete;

    // A new phonon under the guid (999: a new common guid), the guid
    // counters raised past it; null when the guid is taken.
    Tolva_Phonon* AllocatePhonon(unsigned int uGuid);
    // A new phonon under the next free mission or common guid.
    Tolva_Phonon* AllocatePhonon(bool bMission);
    unsigned int AllocatePhononGuid(bool bMission);
    void DeallocatePhonon(Tolva_Phonon* pxPhonon);
    Tolva_Phonon* FindPhonon(unsigned int uGuid) const;
    unsigned int GetNumPhonons() const;
    // Every phonon, in guid order.
    void Update();
    void UpdatePhonon(unsigned int uGuid, Tolva_Phonon& rxPhonon);
    // The nearest point of the spline to listener 0, by halving the span
    // between its ends (at most 32 halvings); a phonon jumps there first,
    // then glides at 8 per second of actual frame time.
    void MoveToNearestPointOnSpline(unsigned int uGuid, Tolva_Phonon& rxPhonon);
    // Every phonon's sound fades out by its event.
    void Silence();
    void DestroyPhononSound(Tolva_Phonon& rxPhonon);
    // Destroys every phonon and restarts the guid counters.
    void Reset();

private:
    struct Table;
    std::unique_ptr<Table> m_pxTable;
};

class Tolva_Message;

class Tolva_Phonon_System
{
public:
    static constexpr unsigned short kusMsgInactivePhonons = 234;
    // Message 234 from the server (u32 count n, n u32 guids): those phonons
    // are switched off. A count the payload cannot hold, or a message from
    // another machine, is refused (console line); unknown guids are passed over.
    static void HandleMessage(Tolva_Message const* pxMessage);
    // Message 234 to that player's machine with the phonons of every
    // inactive server sound controller; nothing when all are active.
    static void SendInactivePhononsMessage(unsigned int uPlayer);
    static void Update() { s_xHandler.Update(); }
    static void Silence() { s_xHandler.Silence(); }
    static constexpr unsigned int kuFirstCommonGuid = 100000;
    static constexpr unsigned int kuFirstMissionGuid = 200000;
    static constexpr unsigned int kuNewGuid = 999;

    // Takes message 234 from the network.
    static void Initialise() { Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 234, &Tolva_Network_MessageTable::Serve<&HandleMessage>); }
    static void Reset()
    {
        s_xHandler.Silence();
        s_xHandler.Reset();
    }
    static void Shutdown() { Reset(); }
    static unsigned int AllocatePhononGuid(bool bMission) { return s_xHandler.AllocatePhononGuid(bMission); }

    static Tolva_Phonon_Handler s_xHandler;
    static inline unsigned int s_uNextCommonGuid = kuFirstCommonGuid;
    static inline unsigned int s_uNextMissionGuid = kuFirstMissionGuid;
};
