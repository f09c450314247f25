#pragma once
// ZT_ServerEntity_ProfileTrigger: a server-only trigger without a volume that
// compares one player setting with an expected value: it fires (event 2)
// when they agree and untriggers (event 4) when they stop agreeing, so a
// level can branch on whether tutorials are on.
//
// Control word: bits 0-7 the setting tested (1 the profile's tutorials
// option, "Profile.TutorialsEnabled"; 2 ZT_Player::s_bInitialTutorialSectionActive,
// "Player.InitialTutorialSectionActive"; any other never triggers), bit 12
// triggered, bit 13 deactivate after every trigger test. The expected value
// is off at 0 and on otherwise; the second word is kept in the record only.
//
// Record: i32 version (0 written), the trigger record, control word, second
// word, expected value (u32 each). Another version is refused with a
// console line, and so is a cut record; the fields then stay as they were.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

class ZT_ServerEntity_ProfileTrigger : public Tolva_ServerEntity_Trigger
{
public:
    static constexpr unsigned short kusClassID = 0x8027;
    static constexpr unsigned int kuRecordVersion = 0;
    static constexpr unsigned int kuSettingMask = 0xFFu;
    static constexpr unsigned int kuSettingTutorials = 1;
    static constexpr unsigned int kuSettingInitialTutorialSection = 2;
    static constexpr unsigned int kuFlagTriggered = 1u << 12;
    static constexpr unsigned int kuFlagDeactivateAfterTest = 1u << 13;

    explicit ZT_ServerEntity_ProfileTrigger(unsigned int uGuid);
    ~ZT_ServerEntity_ProfileTrigger() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    // The trigger's untrigger, then the triggered bit cleared.
    void OnUnTrigger() override;
    // False while triggered. Otherwise true (and triggered) when the tested
    // setting agrees with the expected value; with bit 13 the trigger is
    // then deactivated, whatever the answer.
    bool ShouldTrigger() override;
    // False unless triggered; true for a setting other than 1 or 2, else
    // when the setting and the expected value disagree.
    bool ShouldUnTrigger() override;

    unsigned int GetControlWord() const { return m_uControl; }
    unsigned int GetSecondWord() const { return m_uSecond; }
    unsigned int GetExpectedValue() const { return m_uExpected; }
    void Set(unsigned int uControl, unsigned int uSecond, unsigned int uExpected);

    // Whether the setting is on; false for a setting that is not tested.
    static bool IsSettingOn(unsigned int uSetting);

    static Tolva_EntityHashTable<ZT_ServerEntity_ProfileTrigger>& GetList() { return s_xList; }

private:
    bool IsTestedSetting() const;
    bool Agrees() const;

    unsigned int m_uControl = 0;
    unsigned int m_uSecond = 0;
    unsigned int m_uExpected = 0;

    static Tolva_EntityHashTable<ZT_ServerEntity_ProfileTrigger> s_xList;
};
