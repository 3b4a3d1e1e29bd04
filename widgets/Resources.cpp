/*
 * Gives each resource set a global-scope helper holding the Qt macro, run from a public function
 * through a local static.
 */
#include "widgets/Resources.h"

#include <QtGlobal>

// Outside any namespace, as the macro's extern declaration requires.
static void RegisterApp()
{
    Q_INIT_RESOURCE(app);
}

static void RegisterSettings()
{
    Q_INIT_RESOURCE(settings);
}

static void RegisterShell()
{
    Q_INIT_RESOURCE(shell);
}

void InitAppResources()
{
    // The comma turns the void call into a value, so the static's one-time initialization runs it
    // on the first call only.
    static const bool s_bDone = (RegisterApp(), true);
    (void)s_bDone;
}

void InitSettingsResources()
{
    static const bool s_bDone = (RegisterSettings(), true);
    (void)s_bDone;
}

void InitShellResources()
{
    static const bool s_bDone = (RegisterShell(), true);
    (void)s_bDone;
}
