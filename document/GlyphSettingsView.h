#pragma once

#include "document/DocView.h"
#include "document/GlyphSettings.h"
#include "document/Outcome.h"

class CZellDoc;

// A view without controls that does what the settings form does in its
// update: copies fixed settings into the document and runs a requested
// generation. The command line drives the document through it.
class GlyphSettingsView : public IDocView {
public:
    GlyphSettingsView(CZellDoc& doc, const GlyphSettings& settings) : m_doc(doc), m_settings(settings) {}

    void OnUpdate(IDocView* pSender) override;

    // The outcome of the last generation run this view started.
    const Outcome& LastRun() const { return m_lastRun; }
    int RunCount() const { return m_nRuns; }

private:
    CZellDoc& m_doc;
    GlyphSettings m_settings;
    Outcome m_lastRun{Outcome::NothingDone, {}, {}};
    int m_nRuns = 0;
};
