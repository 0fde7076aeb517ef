#pragma once

// What a card command does. The editor runs the first four, the screen window the last two.
enum class CardJob {
    None,
    CheckTime,    // sets the card's clock
    SearchScreen, // takes the card's screen set-up over into the settings
    Send,         // sends the program
    Initial,      // the card's "Initial" command
    GetPara,      // reads the card's screen parameters
    SendPara,     // writes screen parameters into the card
};
