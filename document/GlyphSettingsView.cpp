/*
 * Applies the settings before it checks for and runs a pending generation.
 */
#include "document/GlyphSettingsView.h"

#include "document/ZellDoc.h"

void GlyphSettingsView::OnUpdate(IDocView*)
{
    m_doc.ApplyGlyphSettings(m_settings);
    if (!m_doc.m_bGeneratePending)
        return;
    ++m_nRuns;
    m_lastRun = m_doc.RunPendingGeneration();
}
