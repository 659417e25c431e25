// WidestTextSearch: the widest text it finds is the widest laid-out text, also where the cheap
// estimate ranks texts otherwise (kerning), for other scripts, control characters and combining
// marks, and, past the bound on layouts, never narrower than the widest.

#include "reportctrl/WidestTextSearch.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

int LaidOut(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

int WidestLaidOut(const QFont& font, const QStringList& texts)
{
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, LaidOut(font, text));
    return widest;
}

WidestTextSearch::Result Search(const QFont& font, const QStringList& texts)
{
    WidestTextSearch search(font);
    return search.Widest(int(texts.size()), [&texts](int i) -> const QString& { return texts.at(i); });
}

// Kerned "AV" pairs, whose sum of single advances overstates their width, and a run of "n" just
// wider than them when laid out. With a font that kerns these pairs by a few pixels or more (the
// test fonts do), the run is narrower than that sum: the estimates put the kerned text first
// while the run is the wider.
QStringList KerningTrap(const QFont& font)
{
    const QString kerned = QStringLiteral("AV").repeated(30);
    QString run;
    for (int n = 1; n < 400; ++n) {
        run = QString(n, QLatin1Char('n'));
        if (LaidOut(font, run) > LaidOut(font, kerned) + 2)
            break;
    }
    return {kerned, QStringLiteral("short"), run};
}

TEST(WidestTextSearch, FindsTheWidestLaidOutText)
{
    const QFont font = QApplication::font();
    const struct {
        const char* what;
        QStringList texts;
    } cases[] = {
        {"kerning", KerningTrap(font)},
        {"other scripts",
         {QStringLiteral("Latin text of some length"), QString::fromUtf8("日本語のタイトルです日本語のタイトル"),
          QString::fromUtf8("Кириллица"), QString::fromUtf8("العربية")}},
        {"a tab", {QStringLiteral("abcdefgh"), QStringLiteral("a\tb")}},
        {"combining marks",
         {QString::fromUtf8("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"), QStringLiteral("eeeeeee")}},
        {"empty texts between", {QString(), QStringLiteral("x"), QString(), QStringLiteral("xx")}},
        {"one text", {QStringLiteral("only")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WidestTextSearch::Result result = Search(font, c.texts);
        const int widest = WidestLaidOut(font, c.texts);
        ASSERT_GE(result.index, 0);
        EXPECT_EQ(result.width, widest);
        EXPECT_EQ(LaidOut(font, c.texts.at(result.index)), widest);
    }

    EXPECT_EQ(Search(font, {}).index, -1);
    EXPECT_EQ(Search(font, {QString(), QString()}).index, -1);
}

TEST(WidestTextSearch, PastTheLayoutBoundNeverNarrower)
{
    // More texts of the same estimate than the search lays out, kerned differently.
    const QFont font = QApplication::font();
    QStringList texts;
    for (int i = 0; i < 3 * WidestTextSearch::kMaxLaidOut; ++i) {
        QString text = QStringLiteral("AVWoTaxy").repeated(4);
        std::rotate(text.begin(), text.begin() + (i % text.size()), text.end());
        texts.append(text + QString::number(i % 10));
    }
    const WidestTextSearch::Result result = Search(font, texts);
    ASSERT_GE(result.index, 0);
    EXPECT_GE(result.width, WidestLaidOut(font, texts));
}

} // namespace
