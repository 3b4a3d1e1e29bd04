#pragma once

#include <QDialog>

// "关于 Zell": the icon, the version line, a notice and a contact line.
class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDialog(QWidget* pParent = nullptr);
};
