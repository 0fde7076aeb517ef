#pragma once

#include "commands/CardJob.h"

#include <QString>

struct CardOutcome;
struct ParameterReply;

// Why a job was not begun; nothing was opened or sent.
enum class CardRefusal {
    Busy,          // a job of this session runs
    NothingToSend, // Send with no checked item (or, from the menu, no item at all)
    ItemFile,      // a checked item's file cannot be drawn; the detail names item and file
};

// What a card session tells the window or the command line that created it, on the main thread.
// Facts only: the listener puts them into words.
class CardSessionListener {
public:
    virtual ~CardSessionListener() = default;
    // A job has begun (its controls wait now), or was not begun.
    virtual void jobStarted(CardJob job) = 0;
    virtual void jobRefused(CardJob job, CardRefusal why, const QString& detail) = 0;
    // A send has compiled its program into `blocks` blocks and begins to transfer them.
    virtual void transferStarted(int blocks) { (void)blocks; }
    // The blocks the card has taken so far.
    virtual void transferProgress(int blocksDone) { (void)blocksDone; }
    // A search found the card's screen (a meaningful one): take it over.
    virtual void screenFound(const ParameterReply& reply) { (void)reply; }
    // The card's parameters were read (meaningful ones).
    virtual void parametersRead(const ParameterReply& reply) { (void)reply; }
    // The job ended, or was stopped (status Stopped); the link is asked to close.
    virtual void jobEnded(const CardOutcome& outcome) = 0;
};
