/*
 * Sends the movie message and then runs the base trigger, either on a trigger event or once from
 * Update when play-on-activation is set. Updates are switched off by default and switched on only
 * while an automatic start may be wanted, so SetSettings and ReadFromChunkStream have to keep that
 * switch in step with the settings. Only the automatic path sets the triggered flag.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_FMVTrigger.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <new>

Tolva_ServerEntity_FMVTrigger::Tolva_ServerEntity_FMVTrigger(unsigned short usClassID)
    : Tolva_ServerEntity_Trigger(usClassID, true)
{
    SetNeverUpdates(true);
}

Tolva_ServerEntity_FMVTrigger::Tolva_ServerEntity_FMVTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Trigger(usClassID, uGuid)
{
    SetNeverUpdates(true);
}

Tolva_Entity_Server* Tolva_ServerEntity_FMVTrigger::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_FMVTrigger(kusClassID, uGuid);
}

void Tolva_ServerEntity_FMVTrigger::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

void Tolva_ServerEntity_FMVTrigger::SetSettings(Settings const& xSettings)
{
    m_xSettings = xSettings;
    // Update is the only place that starts an automatic movie, so play-on-activation would have no
    // effect if updates stayed off as the constructors leave them.
    SetNeverUpdates(!m_xSettings.bPlayOnActivation);
}

void Tolva_ServerEntity_FMVTrigger::FillMessage(Settings const& xSettings, unsigned char (&aucOut)[kuMessageBytes])
{
    // Clearing first supplies the terminating NUL of the name and zeroes byte 67, which nothing
    // below writes.
    std::memset(aucOut, 0, sizeof aucOut);
    unsigned int const uLength = xSettings.xFileName.GetLength();
    // At most 63 bytes are copied, so aucOut[63] stays 0. A 10-character name copies 10 bytes and
    // a 70-character name copies 63.
    unsigned int const uCopied = uLength < kuFileNameBytes - 1 ? uLength : kuFileNameBytes - 1;
    if (uCopied)
        std::memcpy(aucOut, xSettings.xFileName.c_str(), uCopied);
    // Only the low byte of the render option is sent: 257 would arrive as 1.
    aucOut[64] = static_cast<unsigned char>(xSettings.iRenderOption);
    aucOut[65] = xSettings.ucSkipDelay;
    aucOut[66] = xSettings.bLoop ? 1 : 0;
    std::memcpy(aucOut + 68, &xSettings.uSoundChannel, 4);
    std::memcpy(aucOut + 72, &xSettings.uMixerPreset, 4);
}

void Tolva_ServerEntity_FMVTrigger::OnTrigger()
{
    if (m_xSettings.xFileName.GetLength() != 0)
    {
        if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgPlayMovie, kuMessageBytes, 0, nullptr))
        {
            unsigned char aucPayload[kuMessageBytes];
            FillMessage(m_xSettings, aucPayload);
            std::memcpy(pxMessage->pData, aucPayload, kuMessageBytes);
            Send(pxMessage, TOLVA_MSGTARGET_ALL_CLIENTS);
        }
    }
    // Runs even without a file name or a message, so the base trigger's own work does not depend
    // on a movie being sent.
    Tolva_ServerEntity_Trigger::OnTrigger();
}

void Tolva_ServerEntity_FMVTrigger::Update()
{
    if (IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return;
    // An inactive entity keeps its updates, so the movie can still start on the first update after
    // a later activation.
    if (IsEntityActive() && m_xSettings.bPlayOnActivation && !m_xSettings.bTriggered)
    {
        OnTrigger();
        // Set here and not in OnTrigger, so a movie started by a trigger message does not use up
        // the automatic one.
        m_xSettings.bTriggered = true;
        SetNeverUpdates(true);
    }
    Tolva_ServerEntity_Trigger::Update();
}

bool Tolva_ServerEntity_FMVTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerEntity_Trigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    if (!xIn.Read(iVersion))
    {
        Tolva_CommandConsole::Printf("Movie trigger %u: record cut short before its version", GetGuid());
        return false;
    }
    if (iVersion < 0)
        return true;
    // Works on a copy that starts from the current settings: fields an older version lacks keep
    // their present values, and a record cut short changes no setting.
    Settings xRead = m_xSettings;
    bool bOk = true;
    if (iVersion == 0)
    {
        unsigned int uFlags = 0;
        bOk = xIn.Read(uFlags) && xIn.ReadString(xRead.xFileName);
        // Flags of 0x100 give true; 0xFF gives false, because bit 8 is clear.
        xRead.bPlayOnActivation = (uFlags & kuOldFlagPlayOnActivation) != 0;
    }
    else
    {
        // The order of the operands is the byte order of the record. Version 1 skips the triggered
        // byte and goes from play-on-activation straight to loop; version 2 reads it but stops
        // after loop.
        bOk = xIn.ReadString(xRead.xFileName) && xIn.Read(xRead.iRenderOption) && xIn.Read(xRead.ucSkipDelay) &&
              xIn.ReadBool(xRead.bPlayOnActivation) && (iVersion < 2 || xIn.ReadBool(xRead.bTriggered)) &&
              xIn.ReadBool(xRead.bLoop) && (iVersion < 3 || (xIn.Read(xRead.uSoundChannel) && xIn.Read(xRead.uMixerPreset)));
    }
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Movie trigger %u: record (version %d) cut short", GetGuid(), iVersion);
        return false;
    }
    m_xSettings = xRead;
    if (m_xSettings.bPlayOnActivation)
        SetNeverUpdates(false);
    return true;
}

void Tolva_ServerEntity_FMVTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
    rxStream << kiRecordVersion;
    rxStream.WriteString(m_xSettings.xFileName);
    rxStream << m_xSettings.iRenderOption << m_xSettings.ucSkipDelay << m_xSettings.bPlayOnActivation << m_xSettings.bTriggered
             << m_xSettings.bLoop << m_xSettings.uSoundChannel << m_xSettings.uMixerPreset;
}
