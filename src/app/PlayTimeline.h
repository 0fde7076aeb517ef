#pragma once

#include "app/ItemPages.h"

#include <QImage>
#include <QSize>

#include <map>
#include <utility>
#include <vector>

// A program as the preview plays it: the items in the order given, each page in its record's
// order, coming in with the item's entry effect and staying for its stay time (PlayTiming). A
// continuous scroll moves the whole item through as one strip; an animation runs its frames at
// its speed until its stay time is over; a clock shows its blank page for its date and time.
// Items without pages are left out, as the sign shows nothing for them. The program repeats.
class PlayTimeline {
public:
    struct Step {
        int item = 0;        // position in the items given
        int page = 0;        // the page on the screen once the step is in
        int effect = 0;      // how it comes in (a random effect already picked)
        long long start = 0; // ms from the start of a round
        long long enterMs = 0;
        long long holdMs = 0;
        bool strip = false; // the whole item moves through as one strip

        long long end() const { return start + enterMs + holdMs; }
    };

    struct Frame {
        QImage image;      // one pixel per LED
        int step = -1;     // -1 when nothing plays
        bool still = true; // the step is in and stays: the image does not change until the next
    };

    // `items` in program order; `screen` is their screen's size.
    PlayTimeline(std::vector<ItemPages> items, QSize screen);

    const std::vector<Step>& steps() const { return steps_; }
    const std::vector<ItemPages>& items() const { return items_; }
    // One round of the program, in ms; 0 when nothing plays.
    long long duration() const { return duration_; }
    // The step on the screen `ms` after the start (the rounds repeat); -1 when nothing plays.
    int stepAt(long long ms) const;
    Frame frameAt(long long ms);

private:
    void addItem(int index);
    void addStep(Step step);
    const QImage& pageImage(int item, int page);
    QImage stripFrame(const Step& step, double progress, const QImage& before);

    std::vector<ItemPages> items_;
    QSize screen_;
    QImage black_;
    std::vector<Step> steps_;
    long long duration_ = 0;
    std::map<std::pair<int, int>, QImage> pages_; // drawn pages, a few at a time
};
