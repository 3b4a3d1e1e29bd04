#pragma once

#include "platform/CharSet.h"

#include <QMainWindow>

#include <memory>

class CExportDialog;
struct ExportOptions;
class CHZTreeView;
class CImageToolBar;
class COutputFormView;
class CStatusBar;
class COutputRun;
class CPhrasePane;
class CRecentFiles;
class CZellDoc;
class CZellView;
class QAction;
class QMenu;
class QShortcut;
class QSplitter;

// The main window: menu, toolbar, status bar, and the tree beside the
// settings form above the output text. Its commands hand what the user
// chose to the document and show the outcome.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CZellDoc& doc, QWidget* pParent = nullptr);
    ~CMainFrame() override;

    // Sends each view its initial update and makes the tree the active view.
    void OnInitialUpdate();

    // The document's commands, as the menu, toolbar and keys reach them.
    void OnFileOpen();
    void OnFileSaveAs();
    // 文件 > 字符集: the set becomes the text source.
    void OnFileCharSet(CharSet set);
    // 文件 > 字符集 > 源代码中的字符: the strings of the files or the folder
    // chosen become the text source.
    void OnFileSourceStrings();
    void OnFileExport();
    void OnGlyphOutput();
    // 设置 > 后备字体: the form draws with the fallback faces chosen.
    void OnFallbackFaces();
    void OnAppAbout();
    // The form's settings reached the document: the output view says
    // whether its text is still what they give.
    void OnSettingsApplied();
    // Open and Save As once a name is chosen: a text file that cannot be
    // read beeps, a failed move is shown with the path and the reason.
    void OpenPath(const QString& strPath);
    void SaveAsPath(const QString& strPath);
    // The strings of files and folders once chosen; a file that cannot be
    // read is shown with the reason.
    void OpenSourceStrings(const QStringList& paths);
    // Export once the dialog is accepted: writes its file, shows a failure
    // with the path and the reason, or the sizes written and the characters
    // left out.
    void ExportWith(const CExportDialog& dialog);
    // Writes the dialog's file; the failure, with the path and the reason,
    // or empty once written.
    QString WriteExport(const CExportDialog& dialog);

    CHZTreeView* Tree() const { return m_pTree; }
    CZellView* Form() const { return m_pForm; }
    CPhrasePane* Phrase() const { return m_pPhrase; }
    COutputFormView* Output() const { return m_pOutput; }
    CStatusBar* StatusBar() const { return m_pStatusBar; }
    CImageToolBar* ToolBar() const { return m_pToolBar; }

    // An Output is running; its bar and 取消 button are in the status bar.
    bool IsRunning() const;
    COutputRun* Run() const;

    // What the window remembers between runs: its geometry and splitters,
    // the form's choices, the last folders and files.
    void RestoreState();
    void SaveState() const;
    // A file dropped on the window or picked from 最近打开的文件: a text or
    // bitmap opens, a font file draws, a missing one says so.
    void OpenDropped(const QString& strPath);
    void OpenRecent(const QString& strPath);
    CRecentFiles* Recent() const { return m_pRecent; }

    // The toolbar has no context menu.
    QMenu* createPopupMenu() override;

private:
    void closeEvent(QCloseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    void CreateRecentMenu(QMenu* pFile);
    void SetRunning(bool bRunning);
    void CreateClient();
    void CreateMenus();
    void CreateCharSetMenu(QMenu* pFile);
    void CreateToolBar();
    void CreateStatusBar();
    void CreatePaneKeys();
    void CreateCommandKeys();
    QMenu* AddMenu(const QString& strTitle, const char* pszName);
    QAction* AddCommand(QMenu* pMenu, const QString& strText, const QString& strPrompt, const QString& strTip,
                        const char* pszName);
    // The source is the file; empty for none.
    void SetOpenFile(const QString& strPath);
    // The title names the source and, for a text, its count of characters.
    void SetSourceTitle(const QString& strSource);
    void ShowFailure(const QString& strWhat, const QString& strPath, const QString& strReason);
    static QString FailureText(const QString& strWhat, const QString& strPath, const QString& strReason);
    // The sizes the last export wrote and the text's ASCII it did not
    // write, in the status bar (no message to dismiss after every export),
    // then ShowLeftOut.
    void ShowExported(const CExportDialog& dialog);
    // Names the characters the last export left out of its layout.
    void ShowLeftOut();
    void SwitchPane(int nDelta);
    void FocusPane(QWidget* pPane);

    CZellDoc& m_doc;
    CStatusBar* m_pStatusBar = nullptr;
    QSplitter* m_pTopSplitter = nullptr;
    QSplitter* m_pMainSplitter = nullptr;
    CImageToolBar* m_pToolBar = nullptr;
    COutputFormView* m_pOutput = nullptr;
    CHZTreeView* m_pTree = nullptr;
    CZellView* m_pForm = nullptr;
    CPhrasePane* m_pPhrase = nullptr;
    std::unique_ptr<COutputRun> m_pRun;
    QShortcut* m_pCancelKey = nullptr;
    QString m_strOpenFile;
    CRecentFiles* m_pRecent = nullptr;
};
