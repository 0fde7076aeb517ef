#pragma once

// The status messages of the language files, "msg0" .. "msg25", by what they say.
enum class StatusMessage : int {
    NothingToSend = 0,
    SettingClock = 1,
    Sending = 2,
    ClockSet = 3,
    ProgramSent = 4,
    LinkFailed = 5,
    NoReply = 6,
    ProgramCreated = 7,
    ProgramOpened = 8,
    ProgramSaved = 9,
    ProgramSavedAs = 10,
    HelpMissing = 11,
    NoSoftwareUpdate = 12,
    NoFirmwareUpdate = 13,
    ReadingParameters = 14,
    SendingParameters = 15,
    ParametersRead = 16,
    ParametersSent = 17,
    NeedsCardAddress = 18, // parameters cannot be read with host address 255
    ScreenParameters = 19,
    Initialising = 20,
    Initialised = 21,
    ProgramTooLarge = 22,
    Searching = 23,
    ScreenFound = 24,
    ProgramUnconfirmed = 25, // sent, but the card may not hold all of it
};
