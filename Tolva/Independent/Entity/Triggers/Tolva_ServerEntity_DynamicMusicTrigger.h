#pragma once
// Tolva_ServerEntity_DynamicMusicTrigger: starts a piece of the adaptive
// score when a designer's message triggers it (5): kind 0 sends message 107
// (stop any automation, then activate the music trigger of the hash) to
// every client; kind 1 sends 134 (begin the automation preset of the hash)
// to every client when the preset runs on each of them, else to the server.
// It never triggers by itself and sends no event blocks.
//
// Record (after the trigger record): version i32 (3 written), music hash
// u32, kind i32 (version 3 and above; 0 before).
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

class Tolva_ServerEntity_DynamicMusicTrigger : public Tolva_ServerEntity_Trigger
{
public:
    static constexpr unsigned short kusClassID = 84;
    static constexpr char const* kszClassName = "TolvaEntityClass_DynamicMusicTrigger";
    static constexpr int kiRecordVersion = 3;
    static constexpr unsigned short kusMsgMusicTrigger = 107;
    static constexpr unsigned short kusMsgBeginAutomation = 134;
    enum KIND : int
    {
        KIND_MUSIC_TRIGGER = 0,
        KIND_AUTOMATION_PRESET = 1,
    };

    Tolva_ServerEntity_DynamicMusicTrigger(unsigned short usClassID, unsigned int uGuid);
    Tolva_ServerEntity_DynamicMusicTrigger(unsigned short usClassID, bool bActive);
    ~Tolva_ServerEntity_DynamicMusicTrigger() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    static void RegisterClass();
    // The first listed trigger of that music hash, or null.
    static Tolva_ServerEntity_DynamicMusicTrigger* FindEntityByHash(unsigned int uHash);

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool ShouldTrigger() override { return false; }
    void OnTrigger() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    void SetMusic(unsigned int uHash, int iKind)
    {
        m_uMusicHash = uHash;
        m_iKind = iKind;
    }
    unsigned int GetMusicHash() const { return m_uMusicHash; }
    int GetKind() const { return m_iKind; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_DynamicMusicTrigger> s_xList;

private:
    unsigned int m_uMusicHash = 0;
    int m_iKind = KIND_MUSIC_TRIGGER;
};
