#include "shell/ZellApp.h"

#include "document/ZellDoc.h"
#include "shell/MainFrame.h"
#include "version/ZellVersion.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

CZellApp::CZellApp() = default;

CZellApp::~CZellApp()
{
    // The window's views refer to the document, so the window goes first.
    m_pFrame.reset();
    m_pDoc.reset();
    m_pQtTexts.reset();
}

void CZellApp::InitInstance(const QStringList& arguments)
{
    QCoreApplication::setApplicationName(QStringLiteral("Zell"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELL_VERSION));
    m_pQtTexts = std::make_unique<QTranslator>();
    if (m_pQtTexts->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_pQtTexts.get());
    // Dates and numbers in the file dialogs read as the texts do.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    CZellDoc::SweepWorkingFolders();
    m_pDoc = std::make_unique<CZellDoc>();
    m_pFrame = std::make_unique<CMainFrame>(*m_pDoc);
    m_pFrame->OnInitialUpdate();
    // Within the screen at any scale, until the size it had last time.
    m_pFrame->resize(m_pFrame->size().boundedTo(m_pFrame->screen()->availableGeometry().size()));
    m_pFrame->RestoreState();
    // Shown first, so a message about the file stands over a whole window.
    m_pFrame->show();
    if (arguments.size() > 1)
        m_pFrame->OpenPath(arguments.at(1));
}
