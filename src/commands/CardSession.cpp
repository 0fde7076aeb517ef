/*
 * Builds a session's two command machines, the editor's and the parameter exchange, on one link
 * and two timer services, and makes each machine the client of the timer service it runs on. The
 * first constructor takes the process's shared HID link and creates and owns both Qt timer
 * services. The second runs on the parts it is given and owns none of them.
 */
#include "commands/CardSession.h"

#include "commands/QtTimerService.h"
#include "link/HidLink.h"

CardSession::CardSession(CardSessionListener& listener, const ScreenPara& screen) {
    hidLink_ = HidLink::shared();
    editorTimers_ = std::make_unique<QtTimerService>();
    exchangeTimers_ = std::make_unique<QtTimerService>();
    build(listener, screen, {hidLink_.get(), editorTimers_.get(), exchangeTimers_.get()});
}

CardSession::CardSession(CardSessionListener& listener, const ScreenPara& screen, const Parts& parts) {
    build(listener, screen, parts);
}

void CardSession::build(CardSessionListener& listener, const ScreenPara& screen, const Parts& parts) {
    editor_ = std::make_unique<EditorCommandMachine>(listener, *parts.link, *parts.editorTimers, screen);
    exchange_ = std::make_unique<ParameterExchange>(listener, *parts.link, *parts.exchangeTimers, screen);
    // Each machine can only become a timer client once it has been built, so this comes after both
    // are made.
    parts.editorTimers->setClient(editor_.get());
    parts.exchangeTimers->setClient(exchange_.get());
}

CardSession::~CardSession() {
    // The listener may already be gone here, so neither stop reports an end.
    editor_->stop(EditorCommandMachine::Telling::Nobody);
    exchange_->stop(ParameterExchange::Telling::Nobody);
}

void CardSession::chooseCard(const QString& key) {
    // With the test constructor hidLink_ stays null, so nothing happens then.
    if (hidLink_)
        hidLink_->chooseCard(key);
}

void CardSession::stop() {
    editor_->stop();
    exchange_->stop();
}
