// FolderTreeHistory on its own: Back and Forward retrace the visits, their own steps and quiet
// visits are not recorded, a new visit keeps the Forward list, unreachable entries are dropped,
// the Back list holds the last kMaxHistory + 1 locations, and a rename moves the locations inside
// the folder along.

#include "foldertree/FolderTreeHistory.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Plays a script against a history whose "view" can reach every location that has not vanished.
// Steps, separated by spaces: a name visits it; "<" and ">" step back and forward; "-X" makes X
// unreachable; "~X" is a Refresh onto X (nothing selected, then X selected quietly); "." clears
// the selection. Returns what each visit and step left selected ("!" for a step that failed).
QString Play(const QString& script)
{
    FolderTreeHistory history;
    QSet<QString> vanished;
    const FolderTreeHistory::Go go = [&](const FolderTreeLocation& location) {
        if (vanished.contains(location.first()) || location == history.Current())
            return false;
        history.Visit(location); // what the view's selection handler does
        return true;
    };
    QStringList trace;
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("<") || step == QLatin1String(">")) {
            const bool moved = step == QLatin1String("<") ? history.Back(go) : history.Forward(go);
            trace.append(moved ? history.Current().first() : QStringLiteral("!"));
        } else if (step.startsWith(QLatin1Char('-'))) {
            vanished.insert(step.mid(1));
        } else if (step.startsWith(QLatin1Char('~'))) {
            history.Leave();
            history.Quietly([&] { history.Visit({step.mid(1)}); });
            trace.append(step.mid(1));
        } else if (step == QLatin1String(".")) {
            history.Leave();
            trace.append(step);
        } else {
            history.Visit({step});
            trace.append(step);
        }
    }
    return trace.join(QLatin1Char(' '));
}

TEST(FolderTreeHistoryTest, BackAndForwardRetraceTheVisits)
{
    const struct {
        const char* script;
        const char* trace;
    } cases[] = {
        {"< >", "! !"},
        {"A B C < < < > > >", "A B C B A ! B C !"},
        {"A B C < < D > > >", "A B C B A D B C !"}, // a new visit keeps the Forward list
        {"A B C -B < > <", "A B C A C A"},          // B is dropped from the Back list
        {"A B C < -C > <", "A B C B ! A"},          // and C from the Forward list
        {"A B ~B < >", "A B B A B"},                // a Refresh records nothing
        {"A . B <", "A . B !"},                     // nothing selected: nothing left behind
        {"A B A < <", "A B A B A"},                 // every visit counts, repeats too
    };
    for (const auto& c : cases)
        EXPECT_EQ(Play(QString::fromLatin1(c.script)), QString::fromLatin1(c.trace)) << c.script;
}

TEST(FolderTreeHistoryTest, BackHoldsTheLastLocationsLeftBehind)
{
    QStringList script;
    for (int i = 0; i < 30; ++i)
        script.append(QString::number(i));
    QStringList backs(FolderTreeHistory::kMaxHistory + 1, QStringLiteral("<"));
    const QString trace = Play(script.join(QLatin1Char(' ')) + QStringLiteral(" ") + backs.join(QLatin1Char(' ')) +
                               QStringLiteral(" <"));
    EXPECT_TRUE(trace.endsWith(QStringLiteral(" 9 8 !"))) << qPrintable(trace); // 28 .. 8: 21 entries
}

TEST(FolderTreeHistoryTest, RenameMovesTheLocationsInsideTheFolder)
{
    FolderTreeHistory history;
    const auto at = [](const QString& path) { return FolderTreeLocation{QStringLiteral("/h"), path}; };
    for (const char* path : {"/h/m", "/h/m/x", "/h/mx", "/h/m/y"})
        history.Visit(at(QString::fromLatin1(path)));
    history.MovePaths(QStringLiteral("/h/m"), QStringLiteral("/h/n"));
    EXPECT_EQ(history.Current(), at(QStringLiteral("/h/n/y")));
    const FolderTreeHistory::Go go = [&](const FolderTreeLocation& location) {
        history.Visit(location);
        return true;
    };
    QStringList reached;
    for (int step = 0; step < 5 && history.Back(go); ++step) // bounded: a broken history may never end
        reached.append(history.Current().last());
    EXPECT_EQ(reached, (QStringList{QStringLiteral("/h/mx"), QStringLiteral("/h/n/x"), QStringLiteral("/h/n")}));
}

} // namespace
