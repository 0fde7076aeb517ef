// The package's own checks: lintian, the validators of the launcher and the metadata, the manual
// pages, and what those tools do not look at: icons of the sizes they claim and names that point
// at each other.
#include "PackageFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

using PackageChecks = PackageFixture;

TEST_F(PackageChecks, LintianFindsNoErrorOrWarning) {
    const Run lintian = run(QStringLiteral("lintian"),
                            {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                             QStringLiteral("--tag-display-limit"), QStringLiteral("0"), packageFile()},
                            QProcessEnvironment::systemEnvironment(), {}, 600000);
    EXPECT_EQ(lintian.exitCode, 0) << lintian.text();
}

struct Validation {
    const char* name;
    const char* program;
    std::vector<const char*> args; // "@" before a path: inside the unpacked package
    std::vector<std::pair<const char*, const char*>> environment;
    friend void PrintTo(const Validation& v, std::ostream* os) { *os << v.name; }
};

// Clean means silent here: a hint or an info line counts as a finding.
const Validation kValidations[] = {
    {"DesktopEntry", "desktop-file-validate", {"@usr/share/applications/org.dravik.Dravik.desktop"}, {}},
    {"AppStream",
     "appstreamcli",
     {"validate", "--no-net", "--strict", "--pedantic", "@usr/share/metainfo/org.dravik.Dravik.metainfo.xml"},
     {}},
    // As lintian renders manual pages: every warning of groff and man is an error.
    {"DravikManualPage",
     "man",
     {"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", "@usr/share/man/man1/dravik.1.gz"},
     {{"LC_ALL", "C.UTF-8"}, {"MANWIDTH", "80"}, {"MANROFFSEQ", ""}}},
    {"DravikctlManualPage",
     "man",
     {"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", "@usr/share/man/man1/dravikctl.1.gz"},
     {{"LC_ALL", "C.UTF-8"}, {"MANWIDTH", "80"}, {"MANROFFSEQ", ""}}},
};

class Validator : public PackageFixture, public ::testing::WithParamInterface<Validation> {};

TEST_P(Validator, IsClean) {
    const Validation& v = GetParam();
    QStringList args;
    for (const char* a : v.args) {
        const QString arg = QString::fromUtf8(a);
        args << (arg.startsWith(u'@') ? unpacked(arg.mid(1)) : arg);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : v.environment)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    const Run result = run(QString::fromLatin1(v.program), args, environment);
    EXPECT_EQ(result.exitCode, 0) << result.text();
    EXPECT_TRUE(result.err.trimmed().isEmpty()) << result.text();
    // desktop-file-validate prints hints on stdout and still succeeds; appstreamcli prints its
    // verdict there and man the page.
    if (std::string_view(v.program) == "desktop-file-validate") {
        EXPECT_TRUE(result.out.trimmed().isEmpty()) << result.text();
    }
}

INSTANTIATE_TEST_SUITE_P(Every, Validator, ::testing::ValuesIn(kValidations),
                         [](const auto& info) { return std::string(info.param.name); });

QString valueOf(const QByteArray& text, const QString& pattern) {
    const QRegularExpressionMatch m =
        QRegularExpression(pattern, QRegularExpression::MultilineOption).match(QString::fromUtf8(text));
    return m.hasMatch() ? m.captured(1) : QString();
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The launcher finds its icon and program, the metadata its launcher, and every theme icon is as
// large as its folder says: desktops pick icons by folder and show a wrong size blurred.
TEST_F(PackageChecks, LauncherIconAndMetadataPointAtEachOther) {
    const QString desktopFile = unpacked(QStringLiteral("usr/share/applications/org.dravik.Dravik.desktop"));
    const QByteArray desktop = contents(desktopFile);
    ASSERT_FALSE(desktop.isEmpty()) << desktopFile.toStdString();
    const QString icon = valueOf(desktop, QStringLiteral("^Icon=(.*)$"));
    const QString exec = valueOf(desktop, QStringLiteral("^Exec=(\\S+)"));
    EXPECT_TRUE(QFileInfo(unpacked(QStringLiteral("usr/bin/") + exec)).isExecutable()) << exec.toStdString();

    const QByteArray metainfo =
        contents(unpacked(QStringLiteral("usr/share/metainfo/org.dravik.Dravik.metainfo.xml")));
    EXPECT_EQ(valueOf(metainfo, QStringLiteral("<launchable type=\"desktop-id\">([^<]*)<")),
              QFileInfo(desktopFile).fileName());
    EXPECT_EQ(valueOf(metainfo, QStringLiteral("<id>([^<]*)<")) + QStringLiteral(".desktop"),
              QFileInfo(desktopFile).fileName());

    EXPECT_TRUE(QFileInfo::exists(
        unpacked(QStringLiteral("usr/share/icons/hicolor/scalable/apps/") + icon + QStringLiteral(".svg"))));
    const QDir hicolor(unpacked(QStringLiteral("usr/share/icons/hicolor")));
    int sizes = 0;
    for (const QString& folder : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(folder);
        if (!m.hasMatch())
            continue;
        const QString png =
            hicolor.filePath(folder + QStringLiteral("/apps/") + icon + QStringLiteral(".png"));
        const QImage image(png);
        ASSERT_FALSE(image.isNull()) << png.toStdString();
        EXPECT_EQ(image.size(), QSize(m.captured(1).toInt(), m.captured(2).toInt())) << png.toStdString();
        // A drawing that failed leaves a clear square; the sign's body is opaque in its middle.
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255) << png.toStdString();
        ++sizes;
    }
    EXPECT_GE(sizes, 1) << "no sized icons in " << hicolor.path().toStdString();
}

} // namespace
