#pragma once

// The commands of the menus, the toolbar and the tree's popup menus, by their fixed numbers.
enum class CommandId : int {
    LanguageAuto = 2200, // 2200 + language number, up to 2208
    LanguageLast = 2208,
    New = 2209,
    Open = 2210,
    Save = 2211,
    SaveAs = 2212,
    Exit = 2213,
    UpdateFirmware = 2214,
    Initial = 2215,
    CheckTimeMenu = 2216,
    SendMenu = 2217,
    Setting = 2218,
    ImageEditor = 2219,
    ViewHelp = 2220,
    UpdateSoftware = 2221,
    Version = 2222,
    AddText = 2250,
    AddImage = 2251,
    AddAnimation = 2252,
    AddTime = 2253,
    DeleteSelected = 2255,
    CheckTime = 2257,
    SearchScreen = 2258,
    Send = 2259,
    EditTags = 1989,
    MoveUp = 1990,
    MoveDown = 1991,
};

// The Language submenu's entry of language 0 (automatic) .. 8.
constexpr CommandId languageCommand(int language) {
    return static_cast<CommandId>(static_cast<int>(CommandId::LanguageAuto) + language);
}
