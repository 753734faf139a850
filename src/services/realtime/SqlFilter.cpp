/*
 * Turns a filter text into a small tree of conditions and tests room properties against it. Parse
 * splits the text into tokens and builds the nodes in one vector, where parents refer to children
 * by index. The first error ends the parse and leaves a filter with a message and no nodes.
 * Matches then walks the tree from the root, and each comparison looks up its properties and
 * compares them by type.
 */
#include "services/realtime/SqlFilter.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

namespace services::realtime {

namespace {

// Positions are zero-based byte offsets inside the parser but are shown counting from 1.
std::string At(std::size_t position) { return " at position " + std::to_string(position + 1); }

// The cast matters because the character functions are undefined for negative values, which a
// signed char holds for bytes above 0x7f.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only `word` is raised to upper case, so `keyword` must already be in it: "and" and "And" both
// match "AND".
bool SameWord(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
    return true;
}

std::string DescribeCharacter(char c) {
    auto byte = static_cast<unsigned char>(c);
    // Bytes outside printable ASCII are shown in hex, so the message itself stays printable.
    if (byte >= 0x20 && byte < 0x7f) return std::string("character '") + c + "'";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", byte);
    return std::string("byte ") + hex;
}

} // namespace

// Turns filter text into tokens, then tokens into the filter's nodes by
// recursive descent; nesting is bounded, so hostile text cannot exhaust the stack.
class SqlFilterParser {
public:
    explicit SqlFilterParser(std::string_view text) : text(text) {}

    // Good for one call per parser: the tokens, the position, the depth and the error are not
    // reset.
    SqlFilter Run() {
        SqlFilter filter;
        // Checked before any other work, so the length also bounds the number of tokens and nodes.
        if (text.size() > SqlFilter::kMaxLength) {
            filter.error = "the filter is longer than " + std::to_string(SqlFilter::kMaxLength) + " characters";
            return filter;
        }
        if (!Tokenize()) {
            filter.error = std::move(error);
            return filter;
        }
        // Tokenize appends an End token even to blank text, so front() exists.
        if (tokens.front().kind == Token::Kind::End) {
            filter.error = "the filter is empty";
            return filter;
        }
        out = &filter;
        std::optional<int> root = ParseOr();
        // ParseOr stops at the first token it cannot use. In "a = 1 b" it returns after the 1, and
        // the leftover 'b' is reported at position 7.
        if (root && Peek().kind != Token::Kind::End) {
            Fail("unexpected " + Describe(Peek()) + At(Peek().position) + " after a complete condition");
            root.reset();
        }
        if (!root) {
            // Nodes built before the failure are dropped, so a failed filter carries only its
            // message.
            filter.nodes.clear();
            filter.error = std::move(error);
            return filter;
        }
        filter.root = *root;
        return filter;
    }

private:
    using Node = SqlFilter::Node;
    using Operand = SqlFilter::Operand;
    using Comparison = SqlFilter::Comparison;

    // `text` holds a name, the content of a quoted text or the spelling of an operator; `number`
    // matters only for Number, and `comparison` only for Compare.
    struct Token {
        enum class Kind { Name, Number, Text, Compare, Open, Close, And, Or, Not, End } kind = Kind::End;
        std::size_t position = 0;
        std::string text;
        std::int64_t number = 0;
        Comparison comparison = Comparison::Equal;
    };

    static std::string Describe(const Token& token) {
        switch (token.kind) {
        case Token::Kind::Name: return "'" + token.text + "'";
        case Token::Kind::Number: return std::to_string(token.number);
        case Token::Kind::Text: return "text '" + token.text + "'";
        case Token::Kind::Compare: return "'" + token.text + "'";
        case Token::Kind::Open: return "'('";
        case Token::Kind::Close: return "')'";
        case Token::Kind::And: return "AND";
        case Token::Kind::Or: return "OR";
        case Token::Kind::Not: return "NOT";
        case Token::Kind::End: return "the end of the filter";
        }
        return "?";
    }

    bool Tokenize() {
        std::size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
                continue;
            }
            Token token;
            token.position = i;
            if (IsNameStart(c)) {
                std::size_t end = i;
                while (end < text.size() && IsNameChar(text[end])) ++end;
                std::string_view word = text.substr(i, end - i);
                // The three keywords are recognised in any case, so a property with such a name
                // cannot be used in a filter.
                if (SameWord(word, "AND")) token.kind = Token::Kind::And;
                else if (SameWord(word, "OR")) token.kind = Token::Kind::Or;
                else if (SameWord(word, "NOT")) token.kind = Token::Kind::Not;
                else {
                    token.kind = Token::Kind::Name;
                    token.text = std::string(word);
                }
                i = end;
            } else if (IsDigit(c) || (c == '-' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
                // A minus sign belongs to a number only when a digit follows directly, so "a = -
                // 5" is refused. There are no fractions: "1.5" reads as 1 and then fails at the
                // dot.
                if (!ReadNumber(i, token)) return false;
            } else if (c == '\'') {
                if (!ReadText(i, token)) return false;
            } else if (c == '(' || c == ')') {
                token.kind = c == '(' ? Token::Kind::Open : Token::Kind::Close;
                ++i;
            } else if (!ReadComparison(i, token)) {
                error = "unexpected " + DescribeCharacter(c) + At(i);
                return false;
            }
            tokens.push_back(std::move(token));
        }
        Token end;
        // The End token sits just past the text, which gives errors about a missing part a
        // position, and lets the parser look ahead without a bounds check.
        end.position = text.size();
        tokens.push_back(end);
        return true;
    }

    bool ReadNumber(std::size_t& i, Token& token) {
        bool negative = text[i] == '-';
        std::size_t start = i;
        if (negative) ++i;
        // Gathered as a negative number, which reaches one further than a positive one.
        std::int64_t value = 0;
        constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            int digit = text[i] - '0';
            // Tests whether the next step would pass the lowest value, without overflowing.
            // Division rounds toward zero: at -922337203685477580 a digit 8 gives that same bound
            // and passes, while a 9 gives a bound ending in 579 and fails.
            if (value < (lowest + digit) / 10) {
                error = "the number" + At(start) + " is out of range";
                return false;
            }
            value = value * 10 - digit;
        }
        // The lowest value has no positive counterpart, so 9223372036854775808 is accepted only
        // with a minus sign. This also keeps the negation below from overflowing.
        if (!negative && value == lowest) {
            error = "the number" + At(start) + " is out of range";
            return false;
        }
        token.kind = Token::Kind::Number;
        token.number = negative ? value : -value;
        return true;
    }

    bool ReadText(std::size_t& i, Token& token) {
        // Remembers the opening quote for the error message and steps past it.
        std::size_t start = i++;
        std::string value;
        while (i < text.size()) {
            if (text[i] == '\'') {
                // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
                if (i + 1 < text.size() && text[i + 1] == '\'') {
                    value += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                token.kind = Token::Kind::Text;
                token.text = std::move(value);
                return true;
            }
            value += text[i++];
        }
        error = "the text starting" + At(start) + " has no closing quote";
        return false;
    }

    bool ReadComparison(std::size_t& i, Token& token) {
        struct Spelling {
            std::string_view text;
            Comparison comparison;
        };
        // Two-character spellings first, so "<=" is not read as "<" then "=".
        static constexpr Spelling spellings[] = {
            {"!=", Comparison::NotEqual},      {"<>", Comparison::NotEqual}, {"<=", Comparison::LessOrEqual},
            {">=", Comparison::GreaterOrEqual}, {"=", Comparison::Equal},    {"<", Comparison::Less},
            {">", Comparison::Greater},
        };
        for (const Spelling& spelling : spellings) {
            if (!text.substr(i).starts_with(spelling.text)) continue;
            token.kind = Token::Kind::Compare;
            token.comparison = spelling.comparison;
            token.text = std::string(spelling.text);
            i += spelling.text.size();
            return true;
        }
        // `i` has not moved, so the caller can report the character found there.
        return false;
    }

    // The token list is complete before parsing starts, so references to tokens stay valid while
    // `next` advances. No rule takes the End token, so `next` stays in range.
    const Token& Peek() const { return tokens[next]; }
    const Token& Take() { return tokens[next++]; }

    std::nullopt_t Fail(std::string message) {
        // Keeps the first message, which is the one nearest the cause. The return value lets a
        // rule fail in a single statement.
        if (error.empty()) error = std::move(message);
        return std::nullopt;
    }

    // Returns an index because growth of the vector moves the nodes, which would break pointers.
    // Children are added before their parent.
    int Add(Node node) {
        out->nodes.push_back(std::move(node));
        return static_cast<int>(out->nodes.size()) - 1;
    }

    // A run of `Part` joined by `joiner`, as one node with every part as a child.
    template <class Part>
    std::optional<int> ParseList(Token::Kind joiner, Node::Kind kind, Part part) {
        std::optional<int> first = part();
        if (!first) return std::nullopt;
        // A single part is passed up unchanged, so a lone comparison gets no list node around it.
        if (Peek().kind != joiner) return first;
        Node list;
        list.kind = kind;
        list.children.push_back(*first);
        // "a = 1 OR b = 2 OR c = 3" becomes one node with three children. The run is read in a
        // loop, so a long chain adds no depth to the parser or to Evaluate.
        while (Peek().kind == joiner) {
            Take();
            std::optional<int> more = part();
            if (!more) return std::nullopt;
            list.children.push_back(*more);
        }
        return Add(std::move(list));
    }

    // OR binds loosest: "a = 1 OR b = 2 AND c = 3" means a = 1 OR (b = 2 AND c = 3).
    std::optional<int> ParseOr() {
        return ParseList(Token::Kind::Or, Node::Kind::Or, [this] { return ParseAnd(); });
    }

    std::optional<int> ParseAnd() {
        return ParseList(Token::Kind::And, Node::Kind::And, [this] { return ParseNot(); });
    }

    // NOT takes the whole comparison after it and binds tighter than AND, so "NOT a = 1 AND b = 2"
    // negates only the first part. It calls itself, which allows NOT NOT.
    std::optional<int> ParseNot() {
        if (Peek().kind != Token::Kind::Not) return ParsePrimary();
        const Token& word = Take();
        if (!Enter(word)) return std::nullopt;
        std::optional<int> operand = ParseNot();
        // Lowered again once the operand is read, so the limit applies to nesting and not to the
        // total number of NOTs and parentheses.
        --depth;
        if (!operand) return std::nullopt;
        Node node;
        node.kind = Node::Kind::Not;
        node.children.push_back(*operand);
        return Add(std::move(node));
    }

    std::optional<int> ParsePrimary() {
        if (Peek().kind != Token::Kind::Open) return ParseComparison();
        const Token& open = Take();
        if (!Enter(open)) return std::nullopt;
        std::optional<int> inner = ParseOr();
        --depth;
        if (!inner) return std::nullopt;
        if (Peek().kind != Token::Kind::Close)
            return Fail("expected ')' to close the '('" + At(open.position) + ", found " + Describe(Peek()) +
                        At(Peek().position));
        Take();
        // Parentheses leave no node of their own; they only shape the tree.
        return inner;
    }

    // A condition needs an operator, so a bare property name is refused. Either side may be a name
    // or a value: "5 < level" is as good as "level > 5".
    std::optional<int> ParseComparison() {
        Node node;
        node.kind = Node::Kind::Compare;
        // Still names the left operand after ReadOperand has moved on, which the messages below
        // depend on.
        const Token& left = Peek();
        if (!ReadOperand(node.lhs))
            return Fail("expected a property name or a value" + At(left.position) + ", found " + Describe(left));
        if (Peek().kind != Token::Kind::Compare)
            return Fail("expected a comparison operator after " + Describe(left) + At(Peek().position) + ", found " +
                        Describe(Peek()));
        const Token& op = Take();
        node.comparison = op.comparison;
        const Token& right = Peek();
        if (!ReadOperand(node.rhs))
            return Fail("expected a property name or a value after '" + op.text + "'" + At(right.position) +
                        ", found " + Describe(right));
        return Add(std::move(node));
    }

    bool ReadOperand(Operand& operand) {
        const Token& token = Peek();
        switch (token.kind) {
        case Token::Kind::Name: operand.kind = Operand::Kind::Property; break;
        case Token::Kind::Number: operand.kind = Operand::Kind::Number; break;
        case Token::Kind::Text: operand.kind = Operand::Kind::Text; break;
        // Nothing is consumed on failure, so the caller can describe the token that was found.
        default: return false;
        }
        operand.text = token.text;
        operand.number = token.number;
        Take();
        return true;
    }

    bool Enter(const Token& token) {
        // On failure the depth is not lowered again, which does no harm because the error ends the
        // parse.
        if (++depth <= SqlFilter::kMaxDepth) return true;
        Fail("the filter nests deeper than " + std::to_string(SqlFilter::kMaxDepth) + " levels" +
             At(token.position));
        return false;
    }

    // Only a view, so the caller's text must last until Run returns. Tokens and nodes copy what
    // they need, and the finished filter does not depend on it.
    std::string_view text;
    std::vector<Token> tokens;
    std::size_t next = 0;
    int depth = 0;
    std::string error;
    SqlFilter* out = nullptr;
};

SqlFilter SqlFilter::Parse(std::string_view text) { return SqlFilterParser(text).Run(); }

bool SqlFilter::Matches(const Hashtable& properties) const {
    // An invalid filter matches no room. The test also comes first because its nodes are gone and
    // Evaluate would index an empty vector.
    return IsValid() && Evaluate(root, properties);
}

// The recursion is bounded by the depth limit the parser enforced. OR stops at the first child
// that holds, AND at the first that fails.
bool SqlFilter::Evaluate(int index, const Hashtable& properties) const {
    const Node& node = nodes[index];
    switch (node.kind) {
    case Node::Kind::Or:
        for (int child : node.children)
            if (Evaluate(child, properties)) return true;
        return false;
    case Node::Kind::And:
        for (int child : node.children)
            if (!Evaluate(child, properties)) return false;
        return true;
    case Node::Kind::Not: return !Evaluate(node.children.front(), properties);
    case Node::Kind::Compare: return Compare(node, properties);
    }
    return false;
}

namespace {

// One side of a comparison once resolved against a room: a number, text, or nothing.
struct Side {
    enum class Kind { Missing, Integer, Real, Text } kind = Kind::Missing;
    std::int64_t integer = 0;
    double real = 0;
    // Refers to text owned by the property or the filter node, both of which outlive the
    // comparison.
    std::string_view text;

    static Side Integer(std::int64_t v) { return {Kind::Integer, v, 0, {}}; }
    static Side Real(double v) { return {Kind::Real, 0, v, {}}; }
    static Side Text(std::string_view v) { return {Kind::Text, 0, 0, v}; }

    bool IsNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
    double AsReal() const { return kind == Kind::Integer ? static_cast<double>(integer) : real; }
};

// Bools, arrays and tables compare with nothing, like a missing property.
Side FromValue(const Value* value) {
    if (!value) return {};
    if (auto i = value->If<int>()) return Side::Integer(*i);
    if (auto b = value->If<std::uint8_t>()) return Side::Integer(*b);
    if (auto f = value->If<float>()) return Side::Real(*f);
    if (auto d = value->If<double>()) return Side::Real(*d);
    if (auto s = value->If<std::string>()) return Side::Text(*s);
    return {};
}

// -1, 0 or 1; nothing when the two sides cannot be compared.
std::optional<int> Order(const Side& a, const Side& b) {
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    // Two integers are compared as integers because a double is exact only up to 2^53:
    // 9007199254740993 and 9007199254740992 would come out equal.
    if (a.kind == Side::Kind::Integer && b.kind == Side::Kind::Integer) return sign(a.integer, b.integer);
    // An integer against a real is compared as doubles, so 3 equals 3.0.
    if (a.IsNumber() && b.IsNumber()) return sign(a.AsReal(), b.AsReal());
    // Text is ordered character by character and case matters: '10' comes before '9'. Text and a
    // number have no order, so '5' does not equal 5.
    if (a.kind == Side::Kind::Text && b.kind == Side::Kind::Text) return sign(a.text, b.text);
    return std::nullopt;
}

} // namespace

bool SqlFilter::Compare(const Node& node, const Hashtable& properties) {
    auto resolve = [&properties](const Operand& operand) {
        switch (operand.kind) {
        // Looks up text keys only, so a filter cannot reach a room's built-in values by their
        // RoomKey.
        case Operand::Kind::Property: return FromValue(properties.Find(Key(operand.text)));
        case Operand::Kind::Number: return Side::Integer(operand.number);
        case Operand::Kind::Text: return Side::Text(operand.text);
        }
        return Side{};
    };
    std::optional<int> order = Order(resolve(node.lhs), resolve(node.rhs));
    // A missing property or mismatched types make every operator false, != included. Without
    // `level`, "level != 3" is therefore false, while "NOT level = 3" is true because the negation
    // is applied outside.
    if (!order) return false;
    switch (node.comparison) {
    case Comparison::Equal: return *order == 0;
    case Comparison::NotEqual: return *order != 0;
    case Comparison::Less: return *order < 0;
    case Comparison::Greater: return *order > 0;
    case Comparison::LessOrEqual: return *order <= 0;
    case Comparison::GreaterOrEqual: return *order >= 0;
    }
    return false;
}

} // namespace services::realtime
