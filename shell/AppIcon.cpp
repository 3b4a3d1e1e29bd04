#include "shell/AppIcon.h"

static void RegisterAppResources()
{
    // The resources live in a static library, whose registration the
    // linker would otherwise drop.
    static const bool s_bRegistered = [] {
        Q_INIT_RESOURCE(app);
        return true;
    }();
    (void)s_bRegistered;
}

QIcon AppIcon()
{
    RegisterAppResources();
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/zell-16.png"));
    icon.addFile(QStringLiteral(":/icons/zell-32.png"));
    return icon;
}
