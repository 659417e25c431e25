/*
 * Registers the compiled-in icon resources once, then builds icons that prefer the desktop theme's
 * icon of a given name and fall back to the compiled-in drawing when the theme has none.
 */
#include "AppIcons.h"

#include <QString>

// Q_INIT_RESOURCE declares a function of the global namespace, so it is called from here.
static void RegisterIconResources()
{
    Q_INIT_RESOURCE(quillvane);
}

void InitIconResources()
{
    // A function-local static is initialized only on the first call, so the resources are
    // registered once however many icons are built.
    static const bool registered = (RegisterIconResources(), true);
    (void)registered;
}

QIcon AppIcon()
{
    InitIconResources();
    return QIcon::fromTheme(QStringLiteral("quillvane"), QIcon(QString::fromLatin1(kAppIconResource)));
}

QIcon ToolbarIcon(const char* themeName, const char* fallbackResource)
{
    InitIconResources();
    return QIcon::fromTheme(QString::fromLatin1(themeName), QIcon(QString::fromLatin1(fallbackResource)));
}

QIcon ToolbarIcon(const ToolbarIconSource& icon)
{
    return ToolbarIcon(icon.themeName, icon.fallbackResource);
}
