#pragma once

#include <concepts>

// Visiting a report object with one handler per kind:
//
//     std::visit(overloaded{[](const TextBox &t) { ... },
//                           [](const OneOf<Line, Rectangle> auto &shape) { ... }},
//                object);
//
// Every kind is named somewhere in the set, so a new kind of object is a
// compile error at each visit until it is handled there. A plain
// `const auto &` handler would take a new kind silently; it is only for
// visits where every kind really is handled alike.
namespace printing {

template <typename... Handlers>
struct overloaded : Handlers... {
    using Handlers::operator()...;
};

// Clang before 17 does not deduce an aggregate's arguments by itself.
template <typename... Handlers>
overloaded(Handlers...) -> overloaded<Handlers...>;

// A handler parameter that takes any of the kinds listed, and no other.
template <typename T, typename... Kinds>
concept OneOf = (std::same_as<T, Kinds> || ...);

} // namespace printing
