/*
 * Fixes the format, scope and names that locate the settings file.
 */
#include "widgets/AppSettings.h"

CAppSettings::CAppSettings()
    : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zell"), QStringLiteral("zell"))
{
}
