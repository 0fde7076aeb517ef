#pragma once

// The images shared by the toolbar and the program tree, by what they show.
enum class ToolImage : int {
    Text = 0,
    Image = 1,
    Animation = 2,
    Time = 3,
    Delete = 4,
    CheckTime = 5,
    SearchScreen = 6,
    Send = 7, // also the tree's root
    Spare = 8,
};
