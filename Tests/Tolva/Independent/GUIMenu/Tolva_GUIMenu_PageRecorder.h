#pragma once
// A recording stand-in for the menu pages' open, close and focus handling:
// pages exist when listed, open and close in a set, one page has the focus,
// and every action is written to a log ("open <hash>", "close <hash>",
// "focus <hash>", "backout <hash>", "select <hash>", "guided <op> <group>").
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"

#include <set>
#include <string>
#include <vector>

class Tolva_GUIMenu_PageRecorder : public Tolva_GUIMenu_Page_Neighbours
{
public:
    Tolva_GUIMenu_PageRecorder() { Install(this); }
    ~Tolva_GUIMenu_PageRecorder() override { Install(nullptr); }

    bool DoesPageExist(unsigned int uPageHash) const override { return m_xExisting.count(uPageHash) != 0; }
    bool IsPageOpen(unsigned int uPageHash) const override { return m_xOpen.count(uPageHash) != 0; }
    bool IsPageClosing(unsigned int uPageHash) const override { return m_xClosing.count(uPageHash) != 0; }
    void OpenPageOnWidget(unsigned int uPageHash, unsigned int uWidgetId, bool bAllowFocus, bool bRecordBackLink) override
    {
        Log("open " + std::to_string(uPageHash) + " " + std::to_string(uWidgetId) + (bAllowFocus ? " focus" : "") +
            (bRecordBackLink ? " link" : ""));
        if (DoesPageExist(uPageHash))
            m_xOpen.insert(uPageHash);
    }
    void ClosePage(unsigned int uPageHash, bool) override
    {
        Log("close " + std::to_string(uPageHash));
        m_xOpen.erase(uPageHash);
    }
    unsigned int GetFocusedPage() const override { return m_uFocused; }
    void SetFocusedPage(unsigned int uPageHash) override
    {
        Log("focus " + std::to_string(uPageHash));
        m_uFocused = uPageHash;
    }
    void BackOut(unsigned int uPageHash, bool bImmediately, bool bPlaySound) override
    {
        Log("backout " + std::to_string(uPageHash) + (bImmediately ? " now" : "") + (bPlaySound ? " sound" : ""));
    }
    void SelectBestWidget(unsigned int uPageHash) override { Log("select " + std::to_string(uPageHash)); }
    void GuidedInputGroup(GUIDED_INPUT eOperation, int iGroup) override
    {
        Log("guided " + std::to_string(eOperation) + " " + std::to_string(iGroup));
    }
    bool IsWidgetActiveOnAnyPage(unsigned int uWidgetId) const override { return m_xActiveWidgets.count(uWidgetId) != 0; }

    void Log(std::string const& rxLine) { m_xLog.push_back(rxLine); }
    // The log since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> xLog;
        xLog.swap(m_xLog);
        return xLog;
    }

    std::set<unsigned int> m_xExisting;
    std::set<unsigned int> m_xOpen;
    std::set<unsigned int> m_xClosing;
    std::set<unsigned int> m_xActiveWidgets;
    unsigned int m_uFocused = 0;
    std::vector<std::string> m_xLog;
};
