/*
 * Calls InitAppResources before adding two icon sizes from resource paths.
 */
#include "widgets/AppIcon.h"

#include "widgets/Resources.h"

QIcon AppIcon()
{
    InitAppResources();
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/zell-16.png"));
    icon.addFile(QStringLiteral(":/icons/zell-32.png"));
    return icon;
}
