#pragma once
// Tolva_ServerEntity_EnvTextureAnimControl: a level entity (class 43) through
// which level scripting changes a texture animation of the environment: the
// sequence and speed of its global controller. It has no client half: every
// change goes to all clients as message 193 (hash, speed x 100 as a 16-bit
// value, sequence as a byte), which the texture-animation system applies. It
// never updates per frame.
//
// Record (32-bit values): version (1 written; 0 has no server record), the
// server entity record, the animation's name hash, sequence, speed.
// Static message 26: mask bit 0 takes the sequence, bit 1 the speed.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_ServerEntity_EnvTextureAnimControl : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 43;
    static constexpr char const* kszClassName = "TolvaEntityClass_EnvTextureAnimControl";
    static constexpr int kiRecordVersion = 1;
    static constexpr unsigned short kusMsgTextureAnimation = 26;
    static constexpr unsigned short kusEntityClassification = 8;

    explicit Tolva_ServerEntity_EnvTextureAnimControl(unsigned int uGuid);

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    void PostLoadInitialise() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }
    // Message 193 to every client; nothing without an animation.
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override { MakeClientUpdateMessage(); }
    void FillThreadedClientUpdateMessage() override {}

    unsigned int GetTextureAnimationHash() const { return m_uTextureAnimationHash; }
    unsigned int GetSequence() const { return m_uSequence; }
    float GetSpeed() const { return m_fSpeed; }

private:
    unsigned int m_uTextureAnimationHash = 0;
    unsigned int m_uSequence = 0;
    float m_fSpeed = 1.0f;
};
