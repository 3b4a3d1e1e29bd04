/*
 * Builds the main window around one document and turns menu, toolbar, key and drop commands into
 * calls on it. The document updates its attached views, while this code reports each outcome in a
 * message box, the status bar or the title. Opening a source sets the title and the remembered
 * open file, which later picks the folder that saving and exporting start in. An output run has
 * three stages: the document prepares, a worker thread generates while the controls that could
 * change the document are disabled, and the document finishes. Export instead writes from its own
 * dialog's settings. Layout and choices are restored by one call and stored when the window
 * closes.
 */
#include "shell/MainFrame.h"

#include "dialogs/BmpDialog.h"
#include "dialogs/SaveAsDialog.h"
#include "document/GbkCode.h"
#include "document/PictureLevels.h"
#include "document/SourceStrings.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "settings/FontCombo.h"
#include "settings/ZellView.h"
#include "shell/CommandKeys.h"
#include "shell/ExportDialog.h"
#include "shell/FallbackDialog.h"
#include "shell/HZTreeView.h"
#include "shell/NoteTexts.h"
#include "shell/OutputFormView.h"
#include "shell/OutputRun.h"
#include "shell/PhrasePane.h"
#include "shell/RecentFiles.h"
#include "widgets/AboutDialog.h"
#include "widgets/AppIcon.h"
#include "widgets/AppSettings.h"
#include "widgets/ImageToolBar.h"
#include "widgets/LockIndicators.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>

#include <algorithm>

namespace {

// Both rows of the main splitter are given this height, so it acts as an even split that the
// splitter fits to the real height.
constexpr int kTopRowHeight = 300;
constexpr int kTopRowMinimum = 200;
// The two widths add up to 720, more than the 700 the window allows for them, so the splitter
// treats them as proportions rather than exact pixels.
constexpr int kTreeWidth = 120;
constexpr int kFormWidth = 600;
// Room for the tree and the whole settings form above a few output lines.
constexpr int kWindowWidth = 700;
constexpr int kWindowHeight = 660;

const QString kAppTitle = QStringLiteral("Zell 测试版");

// Two keys, so the folder last opened from and the folder last saved to are remembered
// independently.
const QString kOpenFolderKey = QStringLiteral("folders/open");
const QString kSaveFolderKey = QStringLiteral("folders/saveAs");

bool IsFontFile(const QString& strPath)
{
    // The suffixes are compared with the end of the whole path because one of them has two parts:
    // for "a.pcf.gz" QFileInfo::suffix() would give only "gz". Case is ignored, so "A.TTF" matches
    // too.
    static const QStringList suffixes = {QStringLiteral(".ttf"),   QStringLiteral(".otf"), QStringLiteral(".ttc"),
                                         QStringLiteral(".otc"),   QStringLiteral(".bdf"), QStringLiteral(".pcf"),
                                         QStringLiteral(".pcf.gz")};
    return std::any_of(suffixes.begin(), suffixes.end(),
                       [&](const QString& s) { return strPath.endsWith(s, Qt::CaseInsensitive); });
}

// A text or a picture by its name; the document tells a picture by its bytes.
bool IsSourceFile(const QString& strPath)
{
    // This list decides only whether a drag is accepted. Once a path reaches OpenPath, the
    // document judges it.
    static const QStringList suffixes = {QStringLiteral(".txt"), QStringLiteral(".bmp"),  QStringLiteral(".png"),
                                         QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".gif")};
    return std::any_of(suffixes.begin(), suffixes.end(),
                       [&](const QString& s) { return strPath.endsWith(s, Qt::CaseInsensitive); });
}

// A folder, or a file whose strings become the source as 源代码中的字符 takes.
bool IsStringsSource(const QString& strPath)
{
    // The folder test comes first, so a folder counts whatever its name is. The document side
    // takes paths as byte strings, hence encodeName here and wherever else a path is handed over.
    return QFileInfo(strPath).isDir() || IsStringsFileName(QFile::encodeName(strPath).toStdString());
}

// The one local file a drag carries; empty for anything else.
QString DraggedFile(const QMimeData* pData)
{
    // The count is checked before constFirst(), which must not be called on an empty list. Two
    // files dragged together give an empty string, as does a web link.
    if (!pData || pData->urls().size() != 1 || !pData->urls().constFirst().isLocalFile())
        return QString();
    return pData->urls().constFirst().toLocalFile();
}

// The folder of a file chosen, kept for the next dialog of its kind.
void RememberFolder(const QString& strKey, const QString& strFile)
{
    // Stores the containing folder, not the file: "/a/b/c.txt" is kept as "/a/b".
    CAppSettings().setValue(strKey, QFileInfo(strFile).absolutePath());
}

}  // namespace

CMainFrame::CMainFrame(CZellDoc& doc, QWidget* pParent) : QMainWindow(pParent), m_doc(doc)
{
    setWindowTitle(kAppTitle);
    setWindowIcon(AppIcon());

    // The order of these calls matters. CreateClient makes the phrase pane whose width is used in
    // resize() below, CreateCommandKeys collects the actions CreateMenus has made, and COutputRun
    // is handed the status bar, which has to exist by then.
    CreateClient();
    CreateToolBar();
    CreateMenus();
    CreateStatusBar();
    CreatePaneKeys();
    CreateCommandKeys();
    setAcceptDrops(true);
    // The phrase dock comes beside the room the panes need.
    resize(kWindowWidth + m_pPhrase->sizeHint().width(), kWindowHeight);

    m_pRun = std::make_unique<COutputRun>(m_doc, m_pStatusBar);
    // Esc stops a running Output and is left to the controls otherwise.
    m_pCancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_pCancelKey->setObjectName(QStringLiteral("cancelOutputKey"));
    // Off until SetRunning turns it on, since an enabled window shortcut would take Esc away from
    // the focused control.
    m_pCancelKey->setEnabled(false);
    connect(m_pCancelKey, &QShortcut::activated, m_pRun.get(), &COutputRun::Cancel);
}

CMainFrame::~CMainFrame()
{
    // The view widgets are children and are deleted only later, by the base class destructor.
    // Detaching them here keeps the document from holding pointers to deleted views, and it means
    // the document has to outlive this window.
    m_doc.RemoveView(m_pOutput);
    m_doc.RemoveView(m_pTree);
    m_doc.RemoveView(m_pForm);
}

void CMainFrame::CreateClient()
{
    // The vertical splitter holds the top row and the output pane, and the top row is a horizontal
    // splitter holding the tree and the form.
    m_pMainSplitter = new QSplitter(Qt::Vertical, this);
    m_pMainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    m_pTopSplitter = new QSplitter(Qt::Horizontal, m_pMainSplitter);
    m_pTopSplitter->setObjectName(QStringLiteral("topSplitter"));

    // Attach order decides the order of updates: output, tree, form.
    m_pOutput = new COutputFormView(m_doc);
    // The views are created without a parent. They get one, and with it an owner, when they are
    // put into the splitters and the scroll area below.
    m_pTree = new CHZTreeView(m_doc);
    m_pForm = new CZellView(m_doc);
    m_doc.AddView(m_pOutput);
    m_doc.AddView(m_pTree);
    m_doc.AddView(m_pForm);
    // The status bar does not exist yet. The lambda reads the member when the signal arrives, so
    // the form must not send a status message before CreateStatusBar has run.
    connect(m_pForm, &CZellView::statusMessage, this,
            [this](const QString& strText) { m_pStatusBar->SetPaneText(0, strText); });
    connect(m_pForm, &CZellView::settingsApplied, this, &CMainFrame::OnSettingsApplied);

    // The form keeps its layout and scrolls when its pane is smaller.
    auto* pFormPane = new QScrollArea;
    pFormPane->setObjectName(QStringLiteral("settingsPane"));
    pFormPane->setFrameShape(QFrame::NoFrame);
    pFormPane->setFocusPolicy(Qt::NoFocus);
    // The form grows with its pane, and scroll bars appear only when the pane falls below the
    // form's minimum size.
    pFormPane->setWidgetResizable(true);
    pFormPane->setWidget(m_pForm);

    m_pTopSplitter->addWidget(m_pTree);
    m_pTopSplitter->addWidget(pFormPane);
    m_pTree->setMinimumWidth(80);
    pFormPane->setMinimumWidth(100);
    // Index 1 is the form pane: when the window is widened the form takes the extra room and the
    // tree keeps its width.
    m_pTopSplitter->setStretchFactor(1, 1);
    m_pTopSplitter->setSizes({kTreeWidth, kFormWidth});

    m_pMainSplitter->addWidget(m_pTopSplitter);
    m_pMainSplitter->addWidget(m_pOutput);
    m_pTopSplitter->setMinimumHeight(kTopRowMinimum);
    // Index 1 is the output pane, which gets the extra height when the window grows.
    m_pMainSplitter->setStretchFactor(1, 1);
    m_pMainSplitter->setSizes({kTopRowHeight, kTopRowHeight});
    setCentralWidget(m_pMainSplitter);

    // The phrase on a display docks at the right, beside the panes.
    m_pPhrase = new CPhrasePane(m_doc, *m_pForm);
    auto* pDock = new QDockWidget(QStringLiteral("短语预览"), this);
    // saveState() and restoreState() identify docks by object name, so changing this name would
    // lose the stored dock position.
    pDock->setObjectName(QStringLiteral("phraseDock"));
    // The closable feature is left out because no menu entry here could bring a closed dock back.
    pDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    pDock->setWidget(m_pPhrase);
    addDockWidget(Qt::RightDockWidgetArea, pDock);
}

QMenu* CMainFrame::AddMenu(const QString& strTitle, const char* pszName)
{
    QMenu* pMenu = menuBar()->addMenu(strTitle);
    // SetRunning tells the menus apart by these names, so a renamed menu must be renamed there as
    // well.
    pMenu->setObjectName(QString::fromLatin1(pszName));
    return pMenu;
}

QAction* CMainFrame::AddCommand(QMenu* pMenu, const QString& strText, const QString& strPrompt, const QString& strTip,
                                const char* pszName)
{
    QAction* pAction = pMenu->addAction(strText);
    pAction->setObjectName(QString::fromLatin1(pszName));
    // Qt shows this text in the window's status bar while the pointer is over the menu item.
    pAction->setStatusTip(strPrompt);
    pAction->setToolTip(strTip);
    return pAction;
}

void CMainFrame::CreateMenus()
{
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    QMenu* pFile = AddMenu(QStringLiteral("文件(&F)"), "menuFile");
    QAction* pOpen = AddCommand(pFile, QStringLiteral("打开(&O)..."), QStringLiteral("打开待取模文件"),
                                QStringLiteral("打开"), "actionOpen");
    pOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(pOpen, &QAction::triggered, this, &CMainFrame::OnFileOpen);
    // The two submenus are filled by their own methods and called here so that they stand between
    // Open and Save As.
    CreateCharSetMenu(pFile);
    CreateRecentMenu(pFile);
    QAction* pSaveAs = AddCommand(pFile, QStringLiteral("另存为(&A)..."), QStringLiteral("保存字模数据"),
                                  QStringLiteral("另存为"), "actionSaveAs");
    pSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(pSaveAs, &QAction::triggered, this, &CMainFrame::OnFileSaveAs);
    QAction* pExport = AddCommand(pFile, QStringLiteral("导出(&E)..."), QStringLiteral("按所选格式导出字模数据"),
                                  QStringLiteral("导出"), "actionExport");
    pExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(pExport, &QAction::triggered, this, &CMainFrame::OnFileExport);
    pFile->addSeparator();
    QAction* pExit = AddCommand(pFile, QStringLiteral("退出(&X)"), QStringLiteral("退出Zell"), QStringLiteral("退出"),
                                "actionExit");
    pExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Goes through close() rather than quitting directly, so closeEvent still stops a run and
    // stores the window state.
    connect(pExit, &QAction::triggered, this, &QWidget::close);

    QMenu* pCommand = AddMenu(QStringLiteral("命令(&C)"), "menuCommand");
    QAction* pOutput = AddCommand(pCommand, QStringLiteral("输出"), QStringLiteral("生成字模数据"),
                                  QStringLiteral("输出"), "actionOutput");
    pOutput->setShortcut(QKeySequence(Qt::Key_F5));
    connect(pOutput, &QAction::triggered, this, &CMainFrame::OnGlyphOutput);

    QMenu* pSettings = AddMenu(QStringLiteral("设置(&S)"), "menuSettings");
    QAction* pFallbacks = AddCommand(pSettings, QStringLiteral("后备字体(&B)..."),
                                     QStringLiteral("选择绘出字体所缺字符的后备字体"), QStringLiteral("后备字体"),
                                     "actionFallbacks");
    connect(pFallbacks, &QAction::triggered, this, &CMainFrame::OnFallbackFaces);

    QMenu* pView = AddMenu(QStringLiteral("查看(&V)"), "menuView");
    QAction* pStatus = AddCommand(pView, QStringLiteral("状态栏(&S)"), QStringLiteral("显示或隐藏状态栏"),
                                  QStringLiteral("显隐状态栏"), "actionStatusBar");
    pStatus->setCheckable(true);
    // Checked before the signal is connected, so this call does not run the lambda, which needs
    // the status bar that is created only after the menus.
    pStatus->setChecked(true);
    connect(pStatus, &QAction::toggled, this, [this](bool bOn) { m_pStatusBar->setVisible(bOn); });
    pView->addSeparator();
    QAction* pZoomIn = AddCommand(pView, QStringLiteral("放大预览(&I)"), QStringLiteral("放大字模预览"),
                                  QStringLiteral("放大"), "actionZoomIn");
    pZoomIn->setShortcut(QKeySequence::ZoomIn);
    // The argument is a step: 1 enlarges the preview and -1, below, reduces it.
    connect(pZoomIn, &QAction::triggered, this, [this] { m_pForm->ZoomPreview(1); });
    QAction* pZoomOut = AddCommand(pView, QStringLiteral("缩小预览(&O)"), QStringLiteral("缩小字模预览"),
                                   QStringLiteral("缩小"), "actionZoomOut");
    pZoomOut->setShortcut(QKeySequence::ZoomOut);
    connect(pZoomOut, &QAction::triggered, this, [this] { m_pForm->ZoomPreview(-1); });

    QMenu* pHelp = AddMenu(QStringLiteral("帮助(&H)"), "menuHelp");
    QAction* pAbout = AddCommand(pHelp, QStringLiteral("关于 Zell(&A)..."),
                                 QStringLiteral("显示程序信息，版本号和版权"), QStringLiteral("关于"), "actionAbout");
    connect(pAbout, &QAction::triggered, this, &CMainFrame::OnAppAbout);
}

void CMainFrame::CreateCharSetMenu(QMenu* pFile)
{
    QMenu* pSets = pFile->addMenu(QStringLiteral("字符集(&C)"));
    pSets->setObjectName(QStringLiteral("menuCharSet"));
    // The action carries the same name as its menu because SetRunning walks the actions of the
    // File menu, where the submenu appears as this action.
    pSets->menuAction()->setObjectName(QStringLiteral("menuCharSet"));
    // The table holds plain char strings with Chinese text, so they are converted with fromUtf8
    // and the source has to be compiled with UTF-8 literals.
    const struct {
        const char* pszText;
        const char* pszPrompt;
        const char* pszName;
        CharSet set;
    } sets[] = {
        {"GB2312(&G)", "取GB2312的全部7445个字符", "actionCharSetGb2312", CharSet::Gb2312},
        {"GB2312汉字(&H)", "取GB2312的6763个汉字", "actionCharSetGb2312Hanzi", CharSet::Gb2312Hanzi},
        {"GBK(&K)", "取GBK的全部21886个字符", "actionCharSetGbk", CharSet::Gbk},
    };
    for (const auto& item : sets) {
        const QString strText = QString::fromUtf8(item.pszText);
        QAction* pAction = AddCommand(pSets, strText, QString::fromUtf8(item.pszPrompt), strText, item.pszName);
        // The set is captured by value: the table is local to this method and is gone by the time
        // the action is triggered.
        connect(pAction, &QAction::triggered, this, [this, set = item.set] { OnFileCharSet(set); });
    }
    pSets->addSeparator();
    QAction* pStrings = AddCommand(pSets, QStringLiteral("源代码中的字符(&S)..."),
                                   QStringLiteral("取源代码、翻译文件和JSON文件中字符串里的字符"),
                                   QStringLiteral("源代码中的字符"), "actionCharSetSourceStrings");
    connect(pStrings, &QAction::triggered, this, &CMainFrame::OnFileSourceStrings);
}

void CMainFrame::CreateRecentMenu(QMenu* pFile)
{
    QMenu* pRecent = pFile->addMenu(QStringLiteral("最近打开的文件(&R)"));
    pRecent->setObjectName(QStringLiteral("menuRecent"));
    pRecent->menuAction()->setObjectName(QStringLiteral("menuRecent"));
    // A chosen entry goes to OpenRecent, not straight to OpenPath, so that a file that no longer
    // exists is also taken off the list.
    m_pRecent = new CRecentFiles(pRecent, [this](const QString& strPath) { OpenRecent(strPath); });
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = new CImageToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    const QString strip = CImageToolBar::DefaultStrip();
    // The style greys the pictures of disabled buttons, as during a run.
    m_pToolBar->SetToolBarImages(CImageToolBar::kButtonWidth, strip, strip, QString());
    connect(m_pToolBar, &CImageToolBar::openRequested, this, &CMainFrame::OnFileOpen);
    connect(m_pToolBar, &CImageToolBar::saveAsRequested, this, &CMainFrame::OnFileSaveAs);
    connect(m_pToolBar, &CImageToolBar::outputRequested, this, &CMainFrame::OnGlyphOutput);
    connect(m_pToolBar, &CImageToolBar::aboutRequested, this, &CMainFrame::OnAppAbout);
    connect(m_pToolBar, &CImageToolBar::exitRequested, this, &QWidget::close);
}

void CMainFrame::CreateStatusBar()
{
    m_pStatusBar = new CStatusBar(this);
    m_pStatusBar->setObjectName(QStringLiteral("statusBar"));
    setStatusBar(m_pStatusBar);
    new LockIndicators(m_pStatusBar);
}

void CMainFrame::CreatePaneKeys()
{
    // F6 and Shift+F6 move between the three panes; the keys that have no
    // command (Ctrl+N, the edit keys) are left to the focused control.
    auto* pNext = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(pNext, &QShortcut::activated, this, [this] { SwitchPane(1); });
    auto* pPrev = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(pPrev, &QShortcut::activated, this, [this] { SwitchPane(-1); });
}

void CMainFrame::CreateCommandKeys()
{
    // The menu's keys work wherever the focus is, a floating dock too.
    QList<QAction*> commands;
    // The search is recursive and so reaches submenu items too. It sees only the shortcuts set so
    // far, so a command given its key after this call keeps the default context and is not handed
    // to CCommandKeys.
    for (QAction* pAction : menuBar()->findChildren<QAction*>()) {
        if (!pAction->shortcut().isEmpty()) {
            pAction->setShortcutContext(Qt::ApplicationShortcut);
            commands.append(pAction);
        }
    }
    new CCommandKeys(this, commands);
}

void CMainFrame::OnSettingsApplied()
{
    m_pPhrase->Refresh();
    // Read before ShowCurrency changes it, so the message appears only when the output turns from
    // current to out of date. Three changes in a row give one message, not three.
    const bool bWasStale = m_pOutput->ShowsOutOfDate();
    m_pOutput->ShowCurrency();
    if (!bWasStale && m_pOutput->ShowsOutOfDate())
        m_pStatusBar->SetPaneText(0, QStringLiteral("输出已过期，按F5重新输出"));
}

void CMainFrame::SwitchPane(int nDelta)
{
    QWidget* const panes[] = {m_pTree, m_pForm, m_pOutput};
    constexpr int nPanes = 3;
    const QWidget* pFocus = focusWidget();
    // With the focus outside all three panes, as in the phrase dock, the tree counts as the
    // current one, so F6 then goes to the form.
    int nCurrent = 0;
    for (int i = 0; i < nPanes; ++i) {
        if (pFocus && (panes[i] == pFocus || panes[i]->isAncestorOf(pFocus)))
            nCurrent = i;
    }
    // Adding nPanes keeps the left side of % from going negative: from the tree (0) with -1 it is
    // (0 - 1 + 3) % 3 = 2, the output pane. From the output pane with 1 it is 6 % 3 = 0, the tree.
    FocusPane(panes[(nCurrent + nDelta + nPanes) % nPanes]);
}

void CMainFrame::FocusPane(QWidget* pPane)
{
    // A form pane takes no focus itself: its first control does, so the
    // keys reach something after the switch.
    QWidget* pTarget = pPane;
    if (!(pPane->focusPolicy() & Qt::TabFocus)) {
        // The focus chain is a ring through the whole window, hence the ancestor test to stay
        // within this pane. The loop ends when it is back at the pane, and if no enabled control
        // was found the pane itself is the target.
        for (QWidget* p = pPane->nextInFocusChain(); p != pPane; p = p->nextInFocusChain()) {
            if (pPane->isAncestorOf(p) && (p->focusPolicy() & Qt::TabFocus) && p->isEnabled()) {
                pTarget = p;
                break;
            }
        }
    }
    pTarget->setFocus(Qt::TabFocusReason);
}

QMenu* CMainFrame::createPopupMenu()
{
    // No menu to hide the toolbar or the status bar with.
    return nullptr;
}

void CMainFrame::OnInitialUpdate()
{
    // The views start in the order they were attached, and the focus is set after all three are
    // ready.
    m_pOutput->OnInitialUpdate();
    m_pTree->OnInitialUpdate();
    m_pForm->OnInitialUpdate();
    m_pTree->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::OnFileOpen()
{
    // The dialog passes the dither as an index into this table, so the order here has to match the
    // dialog's choices: Atkinson is 2. The index that comes back is clamped to 0 to 4 before it is
    // used.
    static constexpr Dither kDithers[] = {Dither::None, Dither::FloydSteinberg, Dither::Atkinson, Dither::Bayer4,
                                          Dither::Bayer8};
    // The dialog starts from the choices the picture panel holds.
    PictureConversion conversion = m_doc.GetPictureConversion();
    g_nPictureDither = static_cast<int>(std::find(std::begin(kDithers), std::end(kDithers), conversion.dither) -
                                        std::begin(kDithers));
    // Both globals are set before the dialog is constructed, so the start values are in place
    // however early it reads them.
    g_nPictureThreshold = conversion.nThreshold;
    CBmpDialog dialog(this);
    const QString strFolder = CAppSettings().value(kOpenFolderKey).toString();
    // The remembered folder may have been removed since. In that case the dialog keeps its own
    // starting folder.
    if (!strFolder.isEmpty() && QFileInfo(strFolder).isDir())
        dialog.setDirectory(strFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Remembered as soon as a file is chosen, so the next dialog starts there even if this file
    // fails to open.
    RememberFolder(kOpenFolderKey, dialog.selectedFiles().constFirst());
    // The dialog's choices shape the picture opened now and later ones, as
    // far as the depth uses them; a threshold changed there is no longer
    // Otsu's.
    if (conversion.colour == PixelColour::None)
        conversion.dither = kDithers[std::clamp(dialog.GetDither(), 0, static_cast<int>(std::size(kDithers)) - 1)];
    // The threshold matters only at one bit per pixel. If the automatic value was 117 and the
    // dialog returns 117, automatic stays on. If it returns 130, automatic goes off and 130 is
    // kept.
    if (conversion.colour == PixelColour::None && conversion.nBpp == 1) {
        conversion.bAutoThreshold = conversion.bAutoThreshold && dialog.GetThreshold() == conversion.nThreshold;
        conversion.nThreshold = dialog.GetThreshold();
    }
    // Set before the file is opened, so that the picture is converted with the new choices from
    // the start.
    m_doc.SetPictureConversion(conversion);
    OpenPath(dialog.selectedFiles().constFirst());
}

void CMainFrame::OpenPath(const QString& strPath)
{
    if (!QFileInfo::exists(strPath)) {
        ShowFailure(QStringLiteral("无法打开"), strPath, QStringLiteral("文件不存在"));
        return;
    }
    const Outcome outcome = m_doc.OnFileOpen(QFile::encodeName(strPath).toStdString());
    // Tested ahead of Ok() so that a file of a kind the document does not take gets a message
    // listing the accepted kinds instead of a general reason.
    if (outcome.kind == Outcome::Ignored) {
        ShowFailure(QStringLiteral("无法打开"), strPath,
                    QStringLiteral("只能打开 .txt 文本文件或图片（PNG、JPEG、GIF、BMP）"));
        return;
    }
    if (!outcome.Ok()) {
        ShowFailure(QStringLiteral("无法打开"), strPath, ReasonText(outcome.strReason));
        return;
    }
    // Reached only on success, so a failed open leaves the title, the remembered file and the
    // recent list as they were. The title shows the character count, so it has to be set after the
    // document has loaded the text.
    SetOpenFile(strPath);
    m_pRecent->Add(strPath);
    if (m_doc.GetSourceKind() == SourceKind::Text && !m_doc.GetNoGbkChars().empty())
        QMessageBox::information(this, kAppTitle, NoGbkMessage(m_doc.GetNoGbkChars()));
    if (m_doc.IsBitmapInkLight())
        QMessageBox::information(this, kAppTitle, InkLightMessage());
}

void CMainFrame::OpenRecent(const QString& strPath)
{
    // OpenPath makes the same test, but only here is the missing entry also dropped from the list,
    // with a message that says so.
    if (!QFileInfo::exists(strPath)) {
        m_pRecent->Remove(strPath);
        ShowFailure(QStringLiteral("无法打开"), strPath, QStringLiteral("文件不存在，已从最近打开的文件中移除"));
        return;
    }
    OpenPath(strPath);
}

void CMainFrame::OpenDropped(const QString& strPath)
{
    // String sources are tested first, so a name that the font test would accept as well goes to
    // OpenSourceStrings. Whatever matches neither test goes to OpenPath, which reports files it
    // cannot open.
    if (!strPath.isEmpty() && IsStringsSource(strPath)) {
        OpenSourceStrings({strPath});
        return;
    }
    if (!IsFontFile(strPath)) {
        OpenPath(strPath);
        return;
    }
    // An empty result means the font was taken. A font changes the form's settings and not the
    // source, so neither the title nor the recent list is touched.
    const QString strProblem = m_pForm->UseFontFile(strPath);
    if (!strProblem.isEmpty())
        ShowFailure(QStringLiteral("无法使用字体文件"), strPath, strProblem);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // Unless the proposed action is accepted here, Qt delivers no drop, so an unsuitable file is
    // turned away while it is still being dragged.
    const QString strPath = DraggedFile(pEvent->mimeData());
    if (!IsRunning() && !strPath.isEmpty() &&
        (IsSourceFile(strPath) || IsFontFile(strPath) || IsStringsSource(strPath)))
        pEvent->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* pEvent)
{
    const QString strPath = DraggedFile(pEvent->mimeData());
    // Asked again, because a run can start while the drag is over the window.
    if (IsRunning() || strPath.isEmpty())
        return;
    pEvent->acceptProposedAction();
    OpenDropped(strPath);
}

void CMainFrame::RestoreState()
{
    const CAppSettings store;
    // On a first start the keys are missing and the byte arrays are empty. Qt's restore calls then
    // return false and leave the layout the constructor made.
    restoreGeometry(store.value(QStringLiteral("window/geometry")).toByteArray());
    // Matches toolbars and docks by object name, so it must run after the constructor has created
    // them.
    restoreState(store.value(QStringLiteral("window/state")).toByteArray());
    m_pTopSplitter->restoreState(store.value(QStringLiteral("window/topSplitter")).toByteArray());
    m_pMainSplitter->restoreState(store.value(QStringLiteral("window/mainSplitter")).toByteArray());
    m_pForm->RestoreChoices(store);
    m_pPhrase->RestoreChoices(store);
    m_pRecent->Restore(store);
}

void CMainFrame::SaveState() const
{
    CAppSettings store;
    // These keys must match those in RestoreState, otherwise the layout falls back to its defaults
    // without any message.
    store.setValue(QStringLiteral("window/geometry"), saveGeometry());
    store.setValue(QStringLiteral("window/state"), saveState());
    store.setValue(QStringLiteral("window/topSplitter"), m_pTopSplitter->saveState());
    store.setValue(QStringLiteral("window/mainSplitter"), m_pMainSplitter->saveState());
    m_pForm->SaveChoices(store);
    m_pPhrase->SaveChoices(store);
}

void CMainFrame::SetOpenFile(const QString& strPath)
{
    // An empty m_strOpenFile means the source is not a single opened file, as after choosing a
    // character set or taking strings from source code.
    m_strOpenFile = strPath;
    SetSourceTitle(QFileInfo(strPath).fileName());
}

void CMainFrame::SetSourceTitle(const QString& strSource)
{
    QString strTitle = strSource;
    // Only text has a count: a file "a.txt" with 120 characters gives "a.txt（120个字符） - Zell 测试版".
    if (!strTitle.isEmpty() && m_doc.GetSourceKind() == SourceKind::Text)
        strTitle += QStringLiteral("（%1个字符）").arg(m_doc.GetCharCount());
    // Both values go into one arg() call, which fills the places in a single pass, so a file name
    // that itself contains "%2" is not expanded.
    setWindowTitle(strTitle.isEmpty() ? kAppTitle : QStringLiteral("%1 - %2").arg(strTitle, kAppTitle));
}

void CMainFrame::OnFileCharSet(CharSet set)
{
    m_doc.OpenCharSet(set);
    // With no file behind the source, Save As starts from the folder last saved to.
    m_strOpenFile.clear();
    // The last branch stands for every other value, so a new character set needs a branch of its
    // own here or it is titled GB2312.
    SetSourceTitle(set == CharSet::Gbk           ? QStringLiteral("GBK")
                   : set == CharSet::Gb2312Hanzi ? QStringLiteral("GB2312汉字")
                                                 : QStringLiteral("GB2312"));
}

void CMainFrame::OnFileSourceStrings()
{
    QMessageBox ask(QMessageBox::Question, kAppTitle, QStringLiteral("从文件还是从整个文件夹取字符？"),
                    QMessageBox::Cancel, this);
    QPushButton* pFiles = ask.addButton(QStringLiteral("文件(&F)..."), QMessageBox::AcceptRole);
    QPushButton* pFolder = ask.addButton(QStringLiteral("文件夹(&D)..."), QMessageBox::AcceptRole);
    // The answer is read from clickedButton(), since exec() gives no standard button value for the
    // two added ones. Cancel matches neither and leaves the list empty.
    ask.exec();
    const QString strTitle = QStringLiteral("源代码中的字符");
    QStringList paths;
    if (ask.clickedButton() == pFiles)
        paths = QFileDialog::getOpenFileNames(
            this, strTitle, {},
            QStringLiteral("源代码、翻译和文本 (%1)").arg(QString::fromStdString(SourceFilePatterns())));
    else if (ask.clickedButton() == pFolder)
        paths = QStringList{QFileDialog::getExistingDirectory(this, strTitle)};
    // A cancelled folder dialog returns an empty string, which would otherwise stay in the list as
    // one path.
    paths.removeAll(QString());
    if (!paths.isEmpty())
        OpenSourceStrings(paths);
}

void CMainFrame::OpenSourceStrings(const QStringList& paths)
{
    // Files and folders go into the same list and are opened together, so there is one outcome for
    // all of them.
    CharSources sources;
    for (const QString& strPath : paths)
        sources.stringsOf.push_back(QFile::encodeName(strPath).toStdString());
    const Outcome outcome = m_doc.OpenCharSources(sources);
    if (!outcome.Ok()) {
        QMessageBox::warning(this, kAppTitle, QStringLiteral("无法取字符：\n%1").arg(ReasonText(outcome.strReason)));
        return;
    }
    // Cleared only after success: a failed attempt keeps the former source's file and title.
    m_strOpenFile.clear();
    // The one file or folder by its name, several as what they gave.
    SetSourceTitle(paths.size() == 1 ? QFileInfo(paths.constFirst()).fileName()
                                     : QStringLiteral("源代码中的字符（%1个文件）").arg(paths.size()));
    if (!m_doc.GetNoGbkChars().empty())
        QMessageBox::information(this, kAppTitle, NoGbkMessage(m_doc.GetNoGbkChars()));
    if (outcome.Ok() && !m_doc.GetUnknownConversions().empty())
        m_pStatusBar->SetPaneText(0, UnknownConversionsText(m_doc.GetUnknownConversions()));
}

void CMainFrame::OnFileSaveAs()
{
    // With nothing output yet there is nothing to name a file for.
    if (!QFileInfo(QFile::decodeName(QByteArray::fromStdString(m_doc.GetWorkingFile()))).isFile()) {
        // isFile() is false for an empty path, a missing file and a folder alike, so each of these
        // ends with this message.
        QMessageBox::information(this, kAppTitle,
                                 QStringLiteral("还没有输出字模数据，没有可以另存的内容。\n请先按F5输出。"));
        return;
    }
    CSaveAsDialog dialog(this);
    // The source's folder, else (for a character set) the one last saved to.
    const QString strFolder = m_strOpenFile.isEmpty() ? CAppSettings().value(kSaveFolderKey).toString()
                                                      : QFileInfo(m_strOpenFile).absolutePath();
    if (!strFolder.isEmpty() && QFileInfo(strFolder).isDir())
        dialog.setDirectory(strFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Stored before the file is written, so a failed save also leaves its folder as the next
    // suggestion.
    RememberFolder(kSaveFolderKey, dialog.selectedFiles().constFirst());
    SaveAsPath(dialog.selectedFiles().constFirst());
}

void CMainFrame::SaveAsPath(const QString& strPath)
{
    const Outcome outcome = m_doc.OnFileSaveAs(QFile::encodeName(strPath).toStdString());
    if (!outcome.Ok())
        ShowFailure(QStringLiteral("字模数据无法保存到"), strPath, WriteFailureReason(outcome));
}

void CMainFrame::OnFileExport()
{
    // As for Output, the form first takes what was typed but not confirmed.
    m_doc.UpdateAllViews(nullptr);
    // The settings are read after the update above, so they include a value the form has only just
    // taken.
    CExportDialog dialog(m_doc, m_pForm->FormSettings(), this);
    if (!m_strOpenFile.isEmpty())
        dialog.SetFolder(QFileInfo(m_strOpenFile).absolutePath());
    // One settings object serves the dialog's choices both before and after it runs.
    CAppSettings store;
    dialog.RestoreChoices(store);
    // A failed write leaves the dialog open with its reason.
    dialog.SetWriter([this](const CExportDialog& d) { return WriteExport(d); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Choices are kept only when the dialog was accepted. They must be stored before the next
    // call, which reads them back from the same store for the phrase pane.
    dialog.SaveChoices(store);
    m_pPhrase->TakeExportChoices(store);
    ShowExported(dialog);
}

QString CMainFrame::WriteExport(const CExportDialog& dialog)
{
    const QString strPath = dialog.FilePath();
    // Export takes the dialog's settings rather than the form's, so differences made in the dialog
    // apply to this file.
    const Outcome outcome = m_doc.Export(dialog.Settings(), dialog.Options(), QFile::encodeName(strPath).toStdString());
    // An empty string reports success. Only then is the scan order passed back to the form, and
    // not for a proportional export, so a failed write leaves the form unchanged.
    if (outcome.Ok()) {
        // The form and Export share one scan order and polarity.
        if (!WritesProportional(dialog.Options()))
            m_pForm->SetScanOrder(dialog.Settings().scanOrder, dialog.Settings().bInvert);
        return QString();
    }
    return FailureText(QStringLiteral("字模数据无法写入"), strPath, WriteFailureReason(outcome));
}

void CMainFrame::ExportWith(const CExportDialog& dialog)
{
    // Does the same as an accepted Export dialog without showing one. No dialog is open to display
    // the reason, so a failure gets a message box.
    const QString strFailure = WriteExport(dialog);
    if (!strFailure.isEmpty()) {
        QMessageBox::warning(this, kAppTitle, strFailure);
        return;
    }
    ShowExported(dialog);
}

// What the export wrote, as zell-cli notes it, then what it left out.
void CMainFrame::ShowExported(const CExportDialog& dialog)
{
    // Everything below reads the document's last report, so this has to follow the export
    // directly, before another run replaces it.
    const ExportOptions& options = dialog.Options();
    // The label is passed with its length and so does not depend on a terminating zero.
    QString strText = QStringLiteral("已导出%1到 %2：%3")
                          .arg(QString::fromUtf8(options.format->label.data(), qsizetype(options.format->label.size())),
                               QFileInfo(dialog.FilePath()).absoluteFilePath(), SizesText(m_doc.GetLastReport().sizes));
    // Each note is appended after "；". The note about left-out ASCII also depends on whether the
    // chosen format has an ASCII option at all.
    for (const RunNote& note : NotesOf(m_doc.GetLastReport().gaps)) {
        strText += QStringLiteral("；") +
                   (note.kind == RunNote::AsciiLeftOut
                        ? AsciiLeftOutText(note.chars, options.format->Takes(FormatOption::Ascii))
                        : NoteStatusText(note));
    }
    // Written before ShowLeftOut, whose message box waits for the user, so the summary can already
    // be read behind it.
    m_pStatusBar->SetPaneText(0, strText);
    ShowLeftOut();
}

void CMainFrame::ShowLeftOut()
{
    if (m_doc.GetLastReport().leftOut.empty())
        return;
    std::vector<std::string> chars;
    // Each code goes from its 16-bit value to its CP936 bytes and then to UTF-8, the form
    // NamedChars takes.
    for (const std::uint16_t nCode : m_doc.GetLastReport().leftOut)
        chars.push_back(Cp936ToUtf8(CharsOfCode(nCode)));
    QMessageBox::information(
        this, kAppTitle,
        QStringLiteral("%1个字符不在字库排列之内，未导出：\n%2").arg(chars.size()).arg(NamedChars(chars)));
}

QString CMainFrame::FailureText(const QString& strWhat, const QString& strPath, const QString& strReason)
{
    // The full path is shown even if a relative one was given, so the message names the exact
    // place.
    const QString strFullPath = QFileInfo(strPath).absoluteFilePath();
    return QStringLiteral("%1 %2：\n%3").arg(strWhat, strFullPath, strReason);
}

void CMainFrame::ShowFailure(const QString& strWhat, const QString& strPath, const QString& strReason)
{
    QMessageBox::warning(this, kAppTitle, FailureText(strWhat, strPath, strReason));
}

void CMainFrame::OnGlyphOutput()
{
    // Output, the whole of it: first every view is updated, as for any
    // change (the form takes a size typed but not yet confirmed, so the run
    // writes the cell the preview shows); then exactly one run with the
    // form's settings, on a thread of its own while the window stays
    // alive, which updates the views again with the new text; a run that
    // cannot write its file is shown with the path and the reason.
    if (m_pRun->IsRunning())
        return;
    // Must come before the settings are read below, or a size still being typed would be missing
    // from the run.
    m_doc.UpdateAllViews(nullptr);
    if (m_doc.GetSourceKind() == SourceKind::Bitmap && AsksForPixels(m_doc.GetPictureConversion())) {
        m_pStatusBar->SetPaneText(0, PictureLevelsOutputText());
        return;
    }
    // The settings are checked and fixed before the thread starts. If this stage fails, the run
    // and FinishGenerate are both skipped and its outcome is reported below.
    Outcome outcome = m_doc.PrepareGenerate(m_pForm->FormSettings());
    if (outcome.Ok()) {
        SetRunning(true);
        // The pane indexes the new file on the run's thread too.
        outcome = m_pRun->Run([this] { m_pOutput->PrepareText(m_doc.GetWorkingFile()); });
        // The controls come back before FinishGenerate, whose outcome replaces that of the run and
        // decides what is reported.
        SetRunning(false);
        outcome = m_doc.FinishGenerate(outcome);
    }
    // Asked before the outcome is looked at, so stopping a run is not reported as a failed write.
    // The text depends on whether earlier output is still there.
    if (m_doc.WasCancelled()) {
        m_pStatusBar->SetPaneText(0, !m_doc.HasOutput() ? QStringLiteral("输出已取消")
                                                        : QStringLiteral("输出已取消，保留上一次的字模数据"));
        return;
    }
    // Having nothing to write is no error, so it gets a line in the status bar instead of a
    // warning box.
    if (outcome.kind == Outcome::NothingToSave) {
        m_pStatusBar->SetPaneText(0, ReasonText(outcome.strReason));
        return;
    }
    if (!outcome.Ok()) {
        ShowFailure(QStringLiteral("字模数据无法写入"), QString::fromStdString(outcome.strPath),
                    ReasonText(outcome.strReason));
        return;
    }
    // What was written, and what the face could not draw whole, where the
    // progress was.
    const QString strGaps = m_doc.GetSourceKind() == SourceKind::Text ? GapsStatusText(m_doc.GetLastReport().gaps)
                                                                      : QString();
    const QString strSizes = QStringLiteral("已输出") + SizesText(m_doc.GetLastReport().sizes);
    // The separator is added only when there are gaps to name. For a bitmap the gap text stays
    // empty and the sizes stand alone.
    m_pStatusBar->SetPaneText(0, strGaps.isEmpty() ? strSizes : strSizes + QStringLiteral("；") + strGaps);
}

bool CMainFrame::IsRunning() const
{
    return m_pRun->IsRunning();
}

COutputRun* CMainFrame::Run() const
{
    // The frame keeps ownership, so the pointer is good only while the frame exists.
    return m_pRun.get();
}

void CMainFrame::SetRunning(bool bRunning)
{
    // While the run owns the document nothing may change what it writes.
    m_pTopSplitter->setEnabled(!bRunning);
    // The toolbar is disabled as a whole, its exit button included. During a run the way out is
    // the File menu or the close button.
    m_pToolBar->setEnabled(!bRunning);
    // Runs opposite to the other controls: Esc belongs to the run while there is one and to the
    // focused control otherwise.
    m_pCancelKey->setEnabled(bRunning);
    // 文件 > 退出 (and Ctrl+Q) stays: it stops the run and quits, as the
    // close button does.
    for (QAction* pAction : menuBar()->actions()) {
        const QMenu* pMenu = pAction->menu();
        // Help and View stay usable because they do not change the document. A menu added later is
        // disabled during a run unless its name is listed here.
        if (!pMenu || pMenu->objectName() == QStringLiteral("menuHelp") ||
            pMenu->objectName() == QStringLiteral("menuView"))
            continue;
        if (pMenu->objectName() != QStringLiteral("menuFile")) {
            pAction->setEnabled(!bRunning);
            continue;
        }
        // The File menu is handled item by item to keep Exit enabled. A submenu such as the recent
        // files is disabled through its own action.
        for (QAction* pItem : pMenu->actions()) {
            if (pItem->objectName() != QStringLiteral("actionExit"))
                pItem->setEnabled(!bRunning);
        }
    }
}

void CMainFrame::closeEvent(QCloseEvent* pEvent)
{
    // A running Output stops first; its loop returns once the thread ended.
    m_pRun->Cancel();
    // The menu's Exit, the toolbar's exit and the close button all come through this event, so it
    // is where the state is stored, while the panes still exist.
    SaveState();
    QMainWindow::closeEvent(pEvent);
}

void CMainFrame::OnFallbackFaces()
{
    // The font box is found by its object name, and if there is none the dialog is given an empty
    // list of faces.
    const auto* pFaces = m_pForm->findChild<CFontCombo*>(QStringLiteral("fontName"));
    const GlyphSettings settings = m_pForm->FormSettings();
    CFallbackDialog dialog(pFaces ? CFallbackDialog::FacesOf(*pFaces) : QStringList(), settings.fallbacks,
                           settings.rangeFaces, this);
    // The plain fallbacks and the faces per range are handed back together. Cancelling leaves the
    // form's settings as they were.
    if (dialog.exec() == QDialog::Accepted)
        m_pForm->SetFallbacks(dialog.Fallbacks(), dialog.RangeFaces());
}

void CMainFrame::OnAppAbout()
{
    CAboutDialog dialog(this);
    dialog.exec();
}
