#include "shell/ZellApp.h"

#include "document/ZellDoc.h"
#include "shell/MainFrame.h"
#include "version/ZellVersion.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

#include <algorithm>

namespace {

// The whole window, its title bar and edges too, within the free area of
// its screen at any scale, however large it was when it last closed.
void FitToScreen(QWidget& window)
{
    const QRect room = window.screen()->availableGeometry();
    const QSize edges = window.frameGeometry().size() - window.size();
    window.resize(window.size().boundedTo(room.size() - edges).expandedTo(window.minimumSizeHint()));
    const QRect frame = window.frameGeometry();
    const int nLeft = std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - frame.width()));
    const int nTop = std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height()));
    window.move(nLeft, nTop);
}

}  // namespace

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
    m_pFrame->RestoreState();
    // Shown first, so a message about the file stands over a whole window.
    m_pFrame->show();
    FitToScreen(*m_pFrame);
    if (arguments.size() > 1)
        m_pFrame->OpenPath(arguments.at(1));
}
