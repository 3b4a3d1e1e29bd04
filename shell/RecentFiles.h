#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QMenu;
class QSettings;

// 最近打开的文件: the last files opened, newest first, as a submenu whose
// entries hand their path back; kept in the settings as they change.
class CRecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 6;

    CRecentFiles(QMenu* pMenu, std::function<void(const QString&)> onPicked);

    void Restore(const QSettings& store);
    // Puts the path first (once) and stores the list.
    void Add(const QString& strPath);
    void Remove(const QString& strPath);
    const QStringList& Files() const { return m_files; }

private:
    void Store() const;
    void FillMenu();

    QMenu* m_pMenu;
    std::function<void(const QString&)> m_onPicked;
    QStringList m_files;
};
