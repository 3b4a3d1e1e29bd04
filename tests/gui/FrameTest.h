#pragma once

#include "document/ZellDoc.h"
#include "shell/MainFrame.h"
#include "tests/support/TestFiles.h"

#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// A file of the bundled examples.
inline QString Example(const char* pszName)
{
    return QStringLiteral(ZELL_SOURCE_DIR "/examples/") + QLatin1String(pszName);
}

// A shown, active main window on a document of its own, its working file in
// a folder of its own.
class FrameTest : public ::testing::Test {
protected:
    explicit FrameTest(const char* pszDirName) : m_dir(pszDirName) {}

    void SetUp() override
    {
        m_doc.SetWorkingFile((m_dir / "temp.txt").string());
        m_pFrame = std::make_unique<CMainFrame>(m_doc);
        m_pFrame->OnInitialUpdate();
        m_pFrame->show();
        m_pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame.get()));
    }
    void TearDown() override { m_pFrame.reset(); }

    TestDir m_dir;
    CZellDoc m_doc;
    std::unique_ptr<CMainFrame> m_pFrame;
};
