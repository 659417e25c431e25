// The program's own icons: every compiled-in drawing renders, and the toolbar takes the icon
// theme's icon first and our drawing only where the theme has none.

#include "platform/AppIcons.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPixmap>

#include <vector>

namespace {

// Pixels that are mostly opaque: a drawing that failed to load renders fully transparent.
int OpaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    return count;
}

TEST(AppIcons, EveryDrawingRendersAtMenuAndToolbarSizes)
{
    InitIconResources();
    std::vector<const char*> resources{kAppIconResource};
    for (const ToolbarIconSource& icon : kToolbarIcons)
        resources.push_back(icon.fallbackResource);
    for (const char* resource : resources) {
        SCOPED_TRACE(resource);
        const QIcon icon(QString::fromLatin1(resource));
        for (const int size : {16, 48}) {
            const QImage image = icon.pixmap(size, size).toImage();
            ASSERT_EQ(image.size(), QSize(size, size));
            // Each drawing fills a good part of its square.
            EXPECT_GT(OpaquePixels(image), size * size / 5) << size << " px";
        }
    }
}

TEST(AppIcons, AppIconIsThereWithoutAnInstallation)
{
    const QIcon icon = AppIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_GT(OpaquePixels(icon.pixmap(256, 256).toImage()), 256 * 256 / 2);
}

TEST(AppIcons, ToolbarTakesTheThemeIconAndFallsBackToOurDrawing)
{
    if (!QIcon::hasThemeIcon(QStringLiteral("document-open")))
        GTEST_SKIP() << "no icon theme with document-open (scripts/setup.sh installs breeze)";
    EXPECT_EQ(ToolbarIcon(kAddFilesIcon).name(), QStringLiteral("document-open"));

    const QIcon fallback = ToolbarIcon("quillvane-test-no-such-icon", kAddFilesIcon.fallbackResource);
    EXPECT_TRUE(fallback.name().isEmpty());
    const QImage drawn = QIcon(QString::fromLatin1(kAddFilesIcon.fallbackResource)).pixmap(48, 48).toImage();
    EXPECT_EQ(fallback.pixmap(48, 48).toImage(), drawn);
}

} // namespace
