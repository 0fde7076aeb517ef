#pragma once

#include "app/AppSettings.h"
#include "app/UiText.h"

#include <QString>

#include <memory>

// The folders dravikctl works in: "app.ini", "screenPara.xml" and "data/" in the user's folder of
// the program's layout, or all of them and "language/" in --home.
class CliHome {
public:
    // Reads the settings and the texts of `folder` (the program's layout when empty). False,
    // with the reason, when the folder does not exist or its app.ini cannot be trusted.
    bool load(const QString& folder, QString* error);
    // Whether load() failed on app.ini rather than on the folder.
    bool settingsFailed() const { return settingsFailed_; }

    AppSettings& settings() { return settings_; }
    const AppSettings& settings() const { return settings_; }
    const UiText& texts() const { return *texts_; }

    // Status message n as one line: the configured language's text without its leading tab.
    QString message(StatusMessage m) const;

private:
    AppSettings settings_;
    std::unique_ptr<UiText> texts_;
    bool settingsFailed_ = false;
};
