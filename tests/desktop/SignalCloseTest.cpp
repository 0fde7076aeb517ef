// The end of a desktop session (SIGTERM, SIGHUP) and a Ctrl+C in a terminal (SIGINT) close the
// editor as its window does: the program and the settings are saved and it ends normally.
#include "DesktopFixture.h"

#include "base/IniFile.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QFileInfo>

#include <csignal>

using namespace std::chrono_literals;

namespace {

class SignalClose : public DesktopFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SignalClose, SavesTheProgramAndTheSettingsAndEndsNormally) {
    ASSERT_NO_FATAL_FAILURE(startEditor());
    ASSERT_TRUE(editor().signal(GetParam()));
    ASSERT_TRUE(editor().waitForExit(60s)) << "dravik still runs after signal " << GetParam() << '\n'
                                           << seen();
    EXPECT_EQ(editor().exitCode(), 0) << seen();

    ProgramList saved;
    ASSERT_TRUE(loadProgram(programFile(), saved)) << programFile().toStdString();
    EXPECT_EQ(saved.items().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("screenPara.xml"))))
        << "the screen set-ups were not written";
    // The fixture's settings name no program file: the close steps wrote this one.
    IniFile settings;
    ASSERT_TRUE(settings.load(path(QStringLiteral("app.ini"))));
    EXPECT_EQ(settings.value(QStringLiteral("App"), QStringLiteral("xmlFileName")), programFile());
}

INSTANTIATE_TEST_SUITE_P(Every, SignalClose, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) {
                             switch (info.param) {
                             case SIGTERM:
                                 return std::string("Terminate");
                             case SIGINT:
                                 return std::string("Interrupt");
                             default:
                                 return std::string("HangUp");
                             }
                         });

} // namespace
