/*
 * Decides when a trigger fires by comparing a live player setting with an expected value, both
 * chosen by the loaded record. ShouldTrigger and ShouldUnTrigger share bit 12 of the control word
 * as their memory: the first sets it on firing, the second answers false without it, and
 * OnUnTrigger clears it so the trigger can fire again. Settings are read afresh at each test, so a
 * change in the options shows at the next one.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_ProfileTrigger.h"

#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"

Tolva_EntityHashTable<ZT_ServerEntity_ProfileTrigger> ZT_ServerEntity_ProfileTrigger::s_xList(16);

ZT_ServerEntity_ProfileTrigger::ZT_ServerEntity_ProfileTrigger(unsigned int uGuid) : Tolva_ServerEntity_Trigger(kusClassID, uGuid)
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_ProfileTrigger>::JoinTable(s_xList, this, "profile trigger");
}

ZT_ServerEntity_ProfileTrigger::~ZT_ServerEntity_ProfileTrigger()
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_ProfileTrigger>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* ZT_ServerEntity_ProfileTrigger::Create(unsigned int uGuid) { return new ZT_ServerEntity_ProfileTrigger(uGuid); }

void ZT_ServerEntity_ProfileTrigger::Set(unsigned int uControl, unsigned int uSecond, unsigned int uExpected)
{
    m_uControl = uControl;
    m_uSecond = uSecond;
    m_uExpected = uExpected;
}

bool ZT_ServerEntity_ProfileTrigger::IsSettingOn(unsigned int uSetting)
{
    switch (uSetting)
    {
    case kuSettingTutorials:
        return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bTutorialsEnabled;
    case kuSettingInitialTutorialSection:
        return ZT_Player::s_bInitialTutorialSectionActive;
    default:
        return false;
    }
}

bool ZT_ServerEntity_ProfileTrigger::IsTestedSetting() const
{
    unsigned int const uSetting = m_uControl & kuSettingMask;
    return uSetting == kuSettingTutorials || uSetting == kuSettingInitialTutorialSection;
}

// Any expected value other than 0 means on: with 5 expected and the setting on, the two agree.
bool ZT_ServerEntity_ProfileTrigger::Agrees() const { return IsSettingOn(m_uControl & kuSettingMask) == (m_uExpected != 0); }

bool ZT_ServerEntity_ProfileTrigger::ShouldTrigger()
{
    // Asking has effects, so this must not be called just to look. With control word 0x2001,
    // expected value 1 and tutorials on, it returns true, leaves 0x3001 and deactivates the
    // trigger; a second call returns false here.
    if (m_uControl & kuFlagTriggered)
        return false;
    bool const bTrigger = IsTestedSetting() && Agrees();
    if (bTrigger)
        m_uControl |= kuFlagTriggered;
    if (m_uControl & kuFlagDeactivateAfterTest)
        SetEntityActive(false);
    return bTrigger;
}

bool ZT_ServerEntity_ProfileTrigger::ShouldUnTrigger()
{
    if (!(m_uControl & kuFlagTriggered))
        return false;
    // A control word loaded with bit 12 set but an untested setting is released here, as Agrees
    // alone could hold it triggered for ever.
    return !IsTestedSetting() || !Agrees();
}

void ZT_ServerEntity_ProfileTrigger::OnUnTrigger()
{
    // The base untrigger runs while bit 12 is still set; clearing it afterwards lets ShouldTrigger
    // test again.
    Tolva_ServerEntity_Trigger::OnUnTrigger();
    m_uControl &= ~kuFlagTriggered;
}

bool ZT_ServerEntity_ProfileTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Profile trigger %u record: cut short before its version", GetGuid());
            return false;
        }
    }
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Profile trigger %u record: unknown version %u", GetGuid(), uVersion);
        return false;
    }
    if (!Tolva_ServerEntity_Trigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uControl = 0, uSecond = 0, uExpected = 0;
    // All three words are read into locals first, so a cut record can't leave a new control word
    // beside an old expected value.
    if (!xIn.Read(uControl) || !xIn.Read(uSecond) || !xIn.Read(uExpected))
    {
        Tolva_CommandConsole::Printf("Profile trigger %u record: cut short in its fields", GetGuid());
        return false;
    }
    Set(uControl, uSecond, uExpected);
    return true;
}

void ZT_ServerEntity_ProfileTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << static_cast<int>(kuRecordVersion);
    Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
    rxStream << m_uControl << m_uSecond << m_uExpected;
}
