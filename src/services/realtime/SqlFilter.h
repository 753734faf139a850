#pragma once

#include "services/realtime/Value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace services::realtime {

/*
  A room filter of an SQL lobby: a WHERE-style condition over a room's
  lobby-listed properties, e.g. "C0 = 'Desert' AND (C1 >= 2 OR NOT C2 = 1)".
  It is parsed into a small expression tree and evaluated; the text is never
  run anywhere. Comparisons (=, !=, <>, <, >, <=, >=) take property names,
  whole numbers and 'quoted text' ('' is a quote inside text); AND, OR and NOT
  (any letter case) combine them, NOT binding tightest and OR loosest.
  Rule: a comparison that names a property the room does not have, or compares
  a number with text, is false, whatever its operator.
  Bad text never throws: Parse gives a filter that is not valid and says why.
*/
class SqlFilter {
public:
    static constexpr std::size_t kMaxLength = 4096;
    static constexpr int kMaxDepth = 32; // parentheses and NOTs nested in one another

    static SqlFilter Parse(std::string_view text);

    bool IsValid() const { return root >= 0; }
    // Why the text was refused, with the position (from 1) where it went wrong.
    const std::string& Error() const { return error; }
    // False when the filter is not valid.
    bool Matches(const Hashtable& properties) const;

private:
    friend class SqlFilterParser;

    enum class Comparison : std::uint8_t { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };
    struct Operand {
        enum class Kind : std::uint8_t { Property, Number, Text } kind = Kind::Number;
        std::string text; // property name or text literal
        std::int64_t number = 0;
    };
    struct Node {
        enum class Kind : std::uint8_t { Or, And, Not, Compare } kind = Kind::Compare;
        Comparison comparison = Comparison::Equal;
        Operand lhs, rhs;
        std::vector<int> children; // Or and And: any number; Not: one
    };

    bool Evaluate(int node, const Hashtable& properties) const;
    static bool Compare(const Node& node, const Hashtable& properties);

    std::vector<Node> nodes;
    int root = -1;
    std::string error;
};

} // namespace services::realtime
