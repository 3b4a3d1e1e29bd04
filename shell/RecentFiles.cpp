/*
 * Keeps a list of at most six paths, newest first, in step with the settings and a submenu. Add
 * and Remove change the list, store it and then rebuild the menu; Restore reads it back without
 * storing.
 */
#include "shell/RecentFiles.h"

#include "widgets/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

const QString kKey = QStringLiteral("recent/files");

}  // namespace

CRecentFiles::CRecentFiles(QMenu* pMenu, std::function<void(const QString&)> onPicked)
    : QObject(pMenu), m_pMenu(pMenu), m_onPicked(std::move(onPicked))
{
    FillMenu();
}

void CRecentFiles::Restore(const QSettings& store)
{
    m_files = store.value(kKey).toStringList().mid(0, kMaxFiles);
    FillMenu();
}

void CRecentFiles::Add(const QString& strPath)
{
    const QString strFull = QFileInfo(strPath).absoluteFilePath();
    // Removed before it is prepended, so opening a listed file again moves it up without a
    // duplicate.
    m_files.removeAll(strFull);
    m_files.prepend(strFull);
    m_files = m_files.mid(0, kMaxFiles);
    Store();
    FillMenu();
}

void CRecentFiles::Remove(const QString& strPath)
{
    // Compares the text as given, so the path must be in the absolute form that Files() and the
    // menu entries hand out.
    m_files.removeAll(strPath);
    Store();
    FillMenu();
}

void CRecentFiles::Store() const
{
    CAppSettings store;
    store.setValue(kKey, m_files);
}

void CRecentFiles::FillMenu()
{
    m_pMenu->clear();
    m_pMenu->menuAction()->setEnabled(!m_files.isEmpty());
    for (int i = 0; i < m_files.size(); ++i) {
        const QString strPath = m_files.at(i);
        // &1 to &6 pick an entry from the keyboard.
        QAction* pAction = m_pMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(strPath)));
        pAction->setObjectName(QStringLiteral("actionRecent%1").arg(i + 1));
        pAction->setStatusTip(strPath);
        connect(pAction, &QAction::triggered, this, [this, strPath] { m_onPicked(strPath); });
    }
}
