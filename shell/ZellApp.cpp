#include "shell/ZellApp.h"

#include "document/ZellDoc.h"
#include "shell/MainFrame.h"

CZellApp::CZellApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Zell"));
    setApplicationVersion(QStringLiteral("0.84"));
}

CZellApp::~CZellApp()
{
    m_pFrame.reset();
    m_pDoc.reset();
}

bool CZellApp::InitInstance()
{
    m_pDoc = std::make_unique<CZellDoc>();
    m_pFrame = std::make_unique<CMainFrame>(*m_pDoc);
    m_pFrame->OnInitialUpdate();
    const QStringList args = arguments();
    if (args.size() > 1)
        m_pFrame->OpenPath(args.at(1));
    m_pFrame->show();
    return true;
}
