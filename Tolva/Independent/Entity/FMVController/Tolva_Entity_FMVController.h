#pragma once
// Movie controllers and movie speakers: a designer's movie played into the
// managed texture "/FMV_Output.bmp" (class 86), heard from placed speakers
// (class 88). The server halves keep the authored data and the save record
// and forward messages; the client half of a controller owns the
// Tolva_VideoToTexture and its speaker voices. Both halves are built from
// the same level record (no client-create messages).
//
//   5 or 111 (start): the client makes a video if it has none and plays it;
//   10 or 112 (stop): the client reports 223 to the server and drops it;
//   the movie's end or failure: the same report; the server then sends the
//   static messages of its completion event (13).
//
// Records (after the activatable record; a negative version stops there):
// controller: version i32 (3 written), video flags u32, movie name; from 1
// a speaker count u32 and the speakers' guids (999 skipped); from 2 the
// start position f32 (the played time when saved, -1 without a video);
// from 3 mixer channel and preset u32. Speaker (after the placement): version
// i32 (1 written), inner and outer radius f32; from 1 a controller count and
// guids. Counts are checked against the bytes left.
//
// Create record (message 169, 56 bytes): name (48 bytes, terminated within
// them), video flags u32, start position f32. A name of 48 characters or
// more is refused when written (console line) and a record without the
// terminator is refused when read.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Activatable.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActivatableWithPosition.h"

#include <set>
#include <vector>

class Tolva_VideoToTexture;

struct Tolva_Message_FMVController_ClientCreate
{
    static constexpr unsigned int kuNameBytes = 48;
    char acName[kuNameBytes] = {};
    unsigned int uVideoFlags = 0;
    float fStartPosition = -1.0f;
};
static_assert(sizeof(Tolva_Message_FMVController_ClientCreate) == 56, "the create record is 56 bytes");

class Tolva_ServerEntity_FMVController : public Tolva_ServerEntity_Activatable
{
public:
    static constexpr unsigned short kusClassID = 86;
    static constexpr char const* kszClassName = "TolvaEntityClass_FMVController";
    static constexpr int kiRecordVersion = 3;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned short kusMsgStartMovie = 111;
    static constexpr unsigned short kusMsgStopMovie = 112;
    static constexpr unsigned short kusMsgMovieComplete = 223;
    static constexpr int kiEventMovieComplete = 13;

    Tolva_ServerEntity_FMVController(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_FMVController() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    static void RegisterClass();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void AddLinkedSpeaker(unsigned int uGuid);
    void RemoveLinkedSpeaker(unsigned int uGuid) { m_xLinkedSpeakers.erase(uGuid); }
    // False (a console line) when the name does not fit the record.
    bool FillFMVController(Tolva_Message_FMVController_ClientCreate& rxOut) const;

    Tolva_String const& GetMovieName() const { return m_xMovieName; }
    std::set<unsigned int> const& GetLinkedSpeakers() const { return m_xLinkedSpeakers; }
    float GetStartPosition() const { return m_fStartPosition; }
    unsigned int GetVideoFlags() const { return m_uVideoFlags; }
    unsigned int GetMixerChannel() const { return m_uMixerChannel; }
    unsigned int GetMixerPreset() const { return m_uMixerPreset; }

    // Null for guids none has (a destroyed one counts as absent unless asked).
    static Tolva_ServerEntity_FMVController* Find(unsigned int uGuid, bool bSkipDestroyed = true) { return s_xList.FindEntity(uGuid, bSkipDestroyed); }

private:
    static Tolva_EntityHashTable<Tolva_ServerEntity_FMVController> s_xList;
    Tolva_String m_xMovieName;
    unsigned int m_uVideoFlags = 0;
    std::set<unsigned int> m_xLinkedSpeakers;
    float m_fStartPosition = -1.0f;
    unsigned int m_uMixerChannel = 0;
    unsigned int m_uMixerPreset = 0;
};

class Tolva_ServerEntity_FMVSpeaker : public Tolva_ServerEntity_ActivatableWithPosition
{
public:
    static constexpr unsigned short kusClassID = 88;
    static constexpr char const* kszClassName = "TolvaEntityClass_FMVSpeaker";
    static constexpr int kiRecordVersion = 1;

    Tolva_ServerEntity_FMVSpeaker(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_FMVSpeaker() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    static void RegisterClass();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void AddLinkedController(unsigned int uGuid);
    void RemoveLinkedController(unsigned int uGuid) { m_xLinkedControllers.erase(uGuid); }
    float GetInnerRadius() const { return m_fInnerRadius; }
    float GetOuterRadius() const { return m_fOuterRadius; }

    // Null for guids none has (a destroyed one counts as absent unless asked).
    static Tolva_ServerEntity_FMVSpeaker* Find(unsigned int uGuid, bool bSkipDestroyed = true) { return s_xList.FindEntity(uGuid, bSkipDestroyed); }

private:
    static Tolva_EntityHashTable<Tolva_ServerEntity_FMVSpeaker> s_xList;
    float m_fInnerRadius = 0.5f;
    float m_fOuterRadius = 1.5f;
    std::set<unsigned int> m_xLinkedControllers;
};

class Tolva_ClientEntity_FMVController : public Tolva_ClientEntity_Activatable
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_FMVController::kusClassID;
    // The managed texture movies play into.
    static constexpr char const* kszOutputTexture = "/FMV_Output.bmp";

    Tolva_ClientEntity_FMVController(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ClientEntity_FMVController() override;

    // The level-data factory: the half, whose record is read next.
    static Tolva_Entity_Client* Create(unsigned int uGuid);
    static Tolva_Entity_Client* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    static void RegisterClass();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PostCreateInitialise() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void OnDestruction() override { Tolva_ClientEntity_Activatable::OnDestruction(); }
    void Update() override;

    void RecreateFMVPlayer();
    void DestroyFMVPlayer();
    // Forgets the speakers, drops the video, stops playing.
    void Destroy();
    void SendFMVCompleteMessage();
    // False (a console line, nothing changed) for a name without its
    // terminator within the record.
    bool ProcessCreateMessage(Tolva_Message_FMVController_ClientCreate const* pxCreate, float fTime);

    // The video, or null; also null once the video system's reset has
    // destroyed it under the controller.
    Tolva_VideoToTexture* GetVideo() const;
    bool IsPlaying() const { return m_bPlaying; }
    Tolva_String const& GetMovieName() const { return m_xMovieName; }
    float GetStartPosition() const { return m_fStartPosition; }
    std::vector<unsigned int> const& GetSpeakerGuids() const { return m_axSpeakerGuids; }

    // Null for guids none has (a destroyed one counts as absent unless asked).
    static Tolva_ClientEntity_FMVController* Find(unsigned int uGuid, bool bSkipDestroyed = true) { return s_xList.FindEntity(uGuid, bSkipDestroyed); }

private:
    static Tolva_EntityHashTable<Tolva_ClientEntity_FMVController> s_xList;
    void MakeVideo();
    void OpenVideo();

    Tolva_String m_xMovieName;
    unsigned int m_uVideoFlags = 0;
    bool m_bPlaying = false;
    std::vector<unsigned int> m_axSpeakerGuids;
    float m_fStartPosition = -1.0f;
    unsigned int m_uMixerChannel = 0;
    unsigned int m_uMixerPreset = 0;
    Tolva_VideoToTexture* m_pxVideo = nullptr;
};

class Tolva_ClientEntity_FMVSpeaker : public Tolva_ClientEntity_ActivatableWithPosition
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_FMVSpeaker::kusClassID;

    Tolva_ClientEntity_FMVSpeaker(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ClientEntity_FMVSpeaker() override;

    static Tolva_Entity_Client* Create(unsigned int uGuid);
    static Tolva_Entity_Client* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void OnDestruction() override { Tolva_ClientEntity_ActivatableWithPosition::OnDestruction(); }

    float GetInnerRadius() const { return m_fInnerRadius; }
    float GetOuterRadius() const { return m_fOuterRadius; }

    // Null for guids none has (a destroyed one counts as absent unless asked).
    static Tolva_ClientEntity_FMVSpeaker* Find(unsigned int uGuid, bool bSkipDestroyed = true) { return s_xList.FindEntity(uGuid, bSkipDestroyed); }

private:
    static Tolva_EntityHashTable<Tolva_ClientEntity_FMVSpeaker> s_xList;
    float m_fInnerRadius = 0.0f;
    float m_fOuterRadius = 0.0f;
};
