#pragma once
// ZT_Gamescene_AnimTemplate: the game's plain gamescene template. It adds
// one switch to the framework's template: whether starting it asks its
// owner to stow the weapon (ZT_GS2_AnimTemplateData_Handler sends the
// request).
//
// Its record is the framework's, optionally wrapped: when the first word is
// a framework version (kuMaxFrameworkVersion or less) the record is the
// framework's alone and the switch stays on; a first word of kuGameVersion
// is followed by the framework's record and then the switch (one byte). Any
// other first word is refused (console line) and nothing more is read.
//
// ZT_Gamescene_AnimTemplate_System: the game's template factory, made by the
// framework's Project_CreateAnimTemplateSystem hook: type 1 makes the
// framework's fidget template, every other type a ZT_Gamescene_AnimTemplate.
//
// Threads: as the framework's templates (read on the loading thread, then
// only read).
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"

class ZT_Gamescene_AnimTemplate : public Kovo_Gamescene_AnimTemplate
{
public:
    static constexpr unsigned int kuMaxFrameworkVersion = 999;
    static constexpr unsigned int kuGameVersion = 1000;

    ZT_Gamescene_AnimTemplate() : Kovo_Gamescene_AnimTemplate(kuTypePlain) {}
    ~ZT_Gamescene_AnimTemplate() override = default;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uOldEntryType) override;

    bool GetStowWeapon() const { return m_bStowWeapon; }
    void Test_SetStowWeapon(bool bStow) { m_bStowWeapon = bStow; }

private:
    bool m_bStowWeapon = true;
};

class ZT_Gamescene_AnimTemplate_System : public Kovo_Gamescene_AnimTemplate_System
{
public:
    Kovo_Gamescene_AnimTemplate* CreateAnimTemplate(unsigned int uType) override;
};
