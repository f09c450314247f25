#pragma once
// The effect system with the game's handler and a stored (empty) template
// for each effect a test raises: only stored templates can be raised.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"

#include <initializer_list>

class ZT_Core_FSFXTestScope
{
public:
    explicit ZT_Core_FSFXTestScope(std::initializer_list<unsigned int> auTemplates)
    {
        Tolva_FSFX_System::Initialise();
        ZT_Core::CreateFSFXHandler();
        for (unsigned int uHash : auTemplates)
        {
            auto* pxTemplate = new Tolva_FSFX_Template;
            pxTemplate->m_uNameHash = uHash;
            Tolva_FSFX_System::AddTemplate(pxTemplate);
        }
    }
    ~ZT_Core_FSFXTestScope()
    {
        ZT_Core::DestroyFSFXHandler();
        Tolva_FSFX_System::Shutdown();
    }
    ZT_Core_FSFXTestScope(ZT_Core_FSFXTestScope const&) = delete;
    ZT_Core_FSFXTestScope& operator=(ZT_Core_FSFXTestScope const&) = delete;
};
