#pragma once

#include <QSettings>

// The program's remembered choices: one INI file, zell/zell.ini under the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
class CAppSettings : public QSettings {
public:
    CAppSettings();
};
