#include "shell/ZellApp.h"

#include "document/ZellDoc.h"
#include "shell/MainFrame.h"
#include "version/ZellVersion.h"

#include <QCoreApplication>

CZellApp::CZellApp() = default;

CZellApp::~CZellApp()
{
    // The window's views refer to the document, so the window goes first.
    m_pFrame.reset();
    m_pDoc.reset();
}

void CZellApp::InitInstance(const QStringList& arguments)
{
    QCoreApplication::setApplicationName(QStringLiteral("Zell"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELL_VERSION));
    m_pDoc = std::make_unique<CZellDoc>();
    m_pFrame = std::make_unique<CMainFrame>(*m_pDoc);
    m_pFrame->OnInitialUpdate();
    if (arguments.size() > 1)
        m_pFrame->OpenPath(arguments.at(1));
    m_pFrame->show();
}
