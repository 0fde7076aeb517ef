#include "commands/FailureHints.h"
#include "app/UiText.h"
#include "screen/ScreenPara.h"

#include <gtest/gtest.h>

// The causes both programs give after a failed card command, in the person's language.
TEST(FailureHints, NameTheCauseInTheChosenLanguage) {
    struct Case {
        FailureFacts facts;
        std::uint8_t port;
        int language;
        int lines;
        QString part; // found in the first line
    };
    ParameterReply impossible;
    impossible.height = 13;
    impossible.width = 500;
    const Case cases[] = {
        {{CommandStatus::LinkFailed, false, {}, {}}, 5, UiText::kEnglish, 1, "port=21 in /home/me/app.ini"},
        {{CommandStatus::LinkFailed, false, {}, {}}, 5, 5, 1, "port=21 in /home/me/app.ini"},
        {{CommandStatus::LinkFailed, true, {}, {}}, 21, UiText::kEnglish, 4, "Likely causes:"},
        {{CommandStatus::LinkFailed, true, {}, {}}, 21, 6, 4, "8888:0006"},
        {{CommandStatus::LinkFailed, false, {}, {}}, 21, 5, 1, "Adresse 7"},
        {{CommandStatus::NoReply, false, {}, impossible}, 21, UiText::kEnglish, 1, "13 rows and 500 columns"},
        {{CommandStatus::ProgramSent, false, {}, {}}, 21, UiText::kEnglish, 0, ""},
    };
    for (const Case& c : cases) {
        UiText texts(QStringLiteral(DRAVIK_SOURCE_DIR));
        texts.loadUiTexts(c.language);
        ScreenPara screen;
        screen.port = c.port;
        screen.hostAddr = 7;
        const QStringList hints =
            FailureHints::explain(c.facts, screen, QStringLiteral("/home/me/app.ini"), texts);
        ASSERT_EQ(hints.size(), c.lines) << c.part.toStdString();
        if (c.lines > 0) {
            EXPECT_TRUE(hints.front().contains(c.part)) << hints.front().toStdString();
        }
        for (const QString& line : hints)
            EXPECT_FALSE(line.contains(u'%')) << "every argument placed: " << line.toStdString();
    }
}
