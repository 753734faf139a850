#pragma once

#include "services/console/ConsoleCommand.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace services::console {

// What Execute prints; success is false for input the console or the handler refused.
struct ConsoleResult {
    bool success = true;
    std::string output;
};

// One line of a help listing.
struct CommandInfo {
    std::string name;
    std::string usage;
    std::string description;
};

namespace detail {

// Parameter and return types of a handler, read from its call operator.
template <typename F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};

template <typename R, typename... A>
struct CallableTraits<R (*)(A...)> {
    using Return = R;
    using Args = std::tuple<A...>;
};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...) noexcept> : CallableTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...)> : CallableTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) const> : CallableTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) noexcept> : CallableTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) const noexcept> : CallableTraits<R (*)(A...)> {};

template <typename T>
inline constexpr bool isConsoleType = std::is_same_v<T, int> || std::is_same_v<T, float> ||
                                      std::is_same_v<T, bool> || std::is_same_v<T, std::string>;

template <typename T>
constexpr ArgType ArgTypeOf() {
    static_assert(isConsoleType<T>, "console values are int, float, bool or std::string");
    if constexpr (std::is_same_v<T, int>) {
        return ArgType::Int;
    } else if constexpr (std::is_same_v<T, float>) {
        return ArgType::Float;
    } else if constexpr (std::is_same_v<T, bool>) {
        return ArgType::Bool;
    } else {
        return ArgType::Text;
    }
}

// A handler's result as printable text: void and "" print nothing.
template <typename Call>
std::optional<std::string> CallForOutput(Call&& call) {
    using R = std::invoke_result_t<Call&>;
    if constexpr (std::is_void_v<R>) {
        call();
        return std::nullopt;
    } else if constexpr (std::is_convertible_v<R, std::optional<std::string>> &&
                         !std::is_convertible_v<R, std::string>) {
        return call();
    } else {
        static_assert(std::is_convertible_v<R, std::string>,
                      "a console handler returns void, std::string or std::optional<std::string>");
        std::string text = call();
        if (text.empty()) {
            return std::nullopt;
        }
        return text;
    }
}

} // namespace detail

/*
  The developer console of one client. Game components declare commands and
  fields by name; the console parses a typed line ("map 3", "say hello there",
  "extra-logs true") and calls the handler with typed values.
  Rule: Execute never throws. Bad input, and a handler that throws, come back as
  a failed result whose text names the command; a handler refuses a call by
  throwing a std::exception with the message to show.
  Names are case-sensitive; adding a name that exists replaces the old entry.
  "help" lists every entry and "help NAME" shows one, unless a component
  registers its own "help".
*/
class Console {
public:
    Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The parameter types come from the handler: int, float, bool or std::string
    // (by value or const reference), at most two.
    template <typename Handler>
    void AddCommand(const std::string& name, const std::string& description, Handler handler);

    // "name" prints the getter's value; "name value" sets it, then prints the getter's value.
    template <typename Getter, typename Setter>
    void AddField(const std::string& name, const std::string& description, Getter getter, Setter setter);

    // The console keeps the reference: the field must outlive the entry.
    template <typename T>
    void AddField(const std::string& name, const std::string& description, T& field);

    bool Has(const std::string& name) const { return commands.contains(name); }
    // False when no such name was registered.
    bool Remove(const std::string& name) { return commands.erase(name) > 0; }
    // Sorted by name.
    std::vector<CommandInfo> List() const;

    ConsoleResult Execute(const std::string& line);

private:
    template <typename Handler, typename... A>
    void AddTyped(const std::string& name, const std::string& description, Handler handler, std::tuple<A...>*);

    void Add(const std::string& name, ConsoleCommand command);
    ConsoleResult Help(std::string_view arguments) const;

    // Shared so a running handler that removes or replaces its own entry is not freed mid-call.
    std::map<std::string, std::shared_ptr<const ConsoleCommand>, std::less<>> commands;
};

template <typename Handler>
void Console::AddCommand(const std::string& name, const std::string& description, Handler handler) {
    using Args = typename detail::CallableTraits<std::decay_t<Handler>>::Args;
    AddTyped(name, description, std::move(handler), static_cast<Args*>(nullptr));
}

template <typename Handler, typename... A>
void Console::AddTyped(const std::string& name, const std::string& description, Handler handler,
                       std::tuple<A...>*) {
    static_assert(sizeof...(A) <= 2, "a console command takes at most two arguments");
    static_assert(((std::is_same_v<A, std::decay_t<A>> || std::is_same_v<A, const std::decay_t<A>&>) && ...),
                  "console handler parameters are taken by value or const reference");
    ConsoleCommand::Invoker invoker = [handler = std::move(handler)](const std::vector<ArgValue>& args) mutable {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return detail::CallForOutput([&] { return handler(std::get<std::decay_t<A>>(args[I])...); });
        }(std::index_sequence_for<A...>{});
    };
    Add(name, ConsoleCommand(description, {detail::ArgTypeOf<std::decay_t<A>>()...}, sizeof...(A),
                             std::move(invoker)));
}

template <typename Getter, typename Setter>
void Console::AddField(const std::string& name, const std::string& description, Getter getter, Setter setter) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    static_assert(std::is_invocable_v<Setter&, T>, "a field's setter takes the getter's type");
    ConsoleCommand::Invoker invoker = [getter = std::move(getter), setter = std::move(setter)](
                                          const std::vector<ArgValue>& args) mutable -> std::optional<std::string> {
        if (!args.empty()) {
            setter(std::get<T>(args[0]));
        }
        return ConsoleCommand::Format(ArgValue(std::in_place_type<T>, getter()));
    };
    Add(name, ConsoleCommand(description, {detail::ArgTypeOf<T>()}, 0, std::move(invoker)));
}

template <typename T>
void Console::AddField(const std::string& name, const std::string& description, T& field) {
    AddField(name, description, [&field] { return field; }, [&field](const T& value) { field = value; });
}

} // namespace services::console
