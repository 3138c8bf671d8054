#pragma once

#include "store/prompter.h"
#include "store/storeerror.h"

#include <QObject>
#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace store {

// Runs a user command so that a failure nobody foresaw ends the command with an
// error box instead of leaving through Qt's event dispatch, where an exception
// is undefined behaviour and the other slots on the same signal would not run.
template <typename Command>
void runGuarded(Prompter &prompter, Command &&command)
{
    try {
        std::invoke(std::forward<Command>(command));
    } catch (const StoreError &e) {
        prompter.error(e.message());
    } catch (const std::exception &e) {
        prompter.error(QString::fromLocal8Bit(e.what()));
    }
}

// A slot that runs its handler guarded. It takes as many of the signal's
// arguments as the handler does, so Qt passes it the same ones it would pass
// the handler.
template <typename Handler>
class GuardedHandler {
public:
    GuardedHandler(Prompter &prompter, Handler handler) : m_prompter(&prompter), m_handler(std::move(handler)) {}

    template <typename... Args>
        requires std::invocable<Handler &, Args...>
    void operator()(Args &&...args)
    {
        runGuarded(*m_prompter, [&] { std::invoke(m_handler, std::forward<Args>(args)...); });
    }

private:
    Prompter *m_prompter; // outlives the windows whose commands it guards
    Handler m_handler;
};

template <typename Handler>
GuardedHandler<std::decay_t<Handler>> guarded(Prompter &prompter, Handler &&handler)
{
    return {prompter, std::forward<Handler>(handler)};
}

// Every user command is connected through one of these two: a callable run in
// the context object's thread and dropped with it, or a member function of the
// receiver.
template <typename Sender, typename Signal, typename Handler>
    requires(!std::is_member_function_pointer_v<Handler>)
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, const QObject *context, Handler handler,
                                       Prompter &prompter)
{
    return QObject::connect(sender, signal, context, guarded(prompter, std::move(handler)));
}

template <typename Sender, typename Signal, typename Receiver, typename Result, typename... Params>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, Receiver *receiver,
                                       Result (Receiver::*handler)(Params...), Prompter &prompter)
{
    return QObject::connect(sender, signal, receiver, guarded(prompter, std::bind_front(handler, receiver)));
}

} // namespace store
