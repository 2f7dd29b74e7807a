/*
 * Finds the function definitions in a text of C++ code by matching brackets and words, without
 * parsing the language, and works out which of them reach a raw write without taking a
 * Write_Target. Definitions walks the text and lets Read_Head judge what stands before each "{": a
 * scope to enter, a function to record, or braces to skip. Functions then assigns the given write
 * offsets to the recorded bodies and spreads the ungated mark from callee to caller. Calls are
 * matched by bare name alone, so functions that share a name also share the mark.
 */
#include "scripts/write_rules/write_functions.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>

#include "scripts/write_rules/code_words.h"

namespace write_rules {
namespace {

// The offset of the bracket that closes the one at `open` ("(", "[" or "{"), or the text's end.
std::size_t Closing(std::string_view bare, std::size_t open) {
  // Only brackets of the opening kind are counted. Callers go on at the result plus one, which for
  // an unclosed bracket lies past the end and stops their loops.
  const char opening = bare[open];
  const char closing = opening == '(' ? ')' : opening == '[' ? ']' : '}';
  int depth = 0;
  for (std::size_t i = open; i < bare.size(); ++i) {
    if (bare[i] == opening) {
      ++depth;
    } else if (bare[i] == closing && --depth == 0) {
      return i;
    }
  }
  return bare.size();
}

// Words that stand before "(" without naming a function.
constexpr std::string_view Not_Functions[] = {"if",     "for",      "while",   "switch",
                                              "return", "sizeof",   "alignof", "decltype",
                                              "catch",  "noexcept", "alignas", "static_assert"};

// What the text between the last statement and a "{" at namespace or class scope says.
struct Head {
  // These views point into the text given to Read_Head and are valid only as long as it is.
  std::vector<std::string_view> words;  // at top level, in order
  std::size_t paren = std::string_view::npos;  // the first top-level "(", from the head's start
  std::size_t name = std::string_view::npos;   // the word before it
  std::string_view name_word;
  bool assigned = false;     // a top-level "=" before that "("
  bool initializers = false;  // a ":" after that "(" group: a constructor's member initializers
};

// Bracket groups are stepped over whole, so only top-level words are kept: "bool Store::Load(int
// n) const" gives bool, Store, Load and const, with Load as the name. It serves parameter lists as
// well as heads.
Head Read_Head(std::string_view head) {
  Head read;
  for (std::size_t i = 0; i < head.size();) {
    const char c = head[i];
    if (Word_Char(c)) {
      std::size_t end = i;
      while (end < head.size() && Word_Char(head[end])) ++end;
      read.words.push_back(head.substr(i, end - i));
      i = end;
    } else if (c == '(' || c == '[') {
      const std::size_t close = Closing(head, i);
      if (c == '(' && read.paren == std::string_view::npos) {
        read.paren = i;
        std::size_t before = i;
        while (before > 0 && std::isspace(static_cast<unsigned char>(head[before - 1]))) --before;
        std::size_t word = before;
        while (word > 0 && Word_Char(head[word - 1])) --word;
        read.name = word;
        read.name_word = head.substr(word, before - word);
        if (read.name_word.empty() && !read.words.empty() && read.words.back() == "operator") {
          // "operator=(", "operator()(": the function is named by its word.
          read.name_word = read.words.back();
          // The word is a view into head itself, so the difference of the two pointers is its
          // offset there.
          read.name = static_cast<std::size_t>(read.name_word.data() - head.data());
        }
      }
      i = close + 1;
    } else if (c == '=' && read.paren == std::string_view::npos) {
      // Neither a comparison nor an operator's name ("operator=", "operator+=").
      const bool compared = (i > 0 && std::string_view("=<>!").find(head[i - 1]) !=
                                          std::string_view::npos) ||
                            (i + 1 < head.size() && head[i + 1] == '=');
      const bool named = !read.words.empty() && read.words.back() == "operator";
      // An "=" after the first "(", as in "= default" or "= 0", never gets here, so it does not
      // count as an assignment.
      if (!compared && !named) read.assigned = true;
      ++i;
    } else if (c == ':' && read.paren != std::string_view::npos) {
      if (i + 1 < head.size() && head[i + 1] == ':') {
        // Both colons are passed at once; otherwise the "::" in a trailing return type such as "->
        // std::string" would look like the start of member initializers.
        i += 2;
        continue;
      }
      read.initializers = true;
      ++i;
    } else {
      ++i;
    }
  }
  return read;
}

template <typename List>
bool Has(const List& list, std::string_view item) {
  return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

bool Line_Start(std::string_view bare, std::size_t at) {
  while (at > 0 && (bare[at - 1] == ' ' || bare[at - 1] == '\t')) --at;
  return at == 0 || bare[at - 1] == '\n';
}

// The names called in a body: each word followed by "(".
std::set<std::string, std::less<>> Calls(std::string_view body) {
  // A keyword such as "if" before a "(" would do no harm here: no definition is recorded under the
  // names in Not_Functions, so it can match no ungated function.
  std::set<std::string, std::less<>> calls;
  for (const auto [begin, end] : Names(body)) {
    std::size_t after = end;
    while (after < body.size() && std::isspace(static_cast<unsigned char>(body[after]))) ++after;
    if (after < body.size() && body[after] == '(') calls.emplace(body.substr(begin, end - begin));
  }
  return calls;
}

struct Definition {
  Function function;
  std::size_t body_begin = 0, body_end = 0;
  std::set<std::string, std::less<>> calls;
  bool writes = false;  // a raw write in its own body
};

struct Scope {
  bool hidden = false;  // in an anonymous namespace
  // Tells a static member, which other files may still call, from a static function at namespace
  // scope, which they cannot.
  bool is_class = false;
};

// `head` marks where the text not yet assigned to a statement begins. Namespace, extern and class
// braces are entered by pushing a scope, while function bodies are jumped over whole, so the "}"
// met by the loop normally closes a scope.
std::vector<Definition> Definitions(const std::string& bare) {
  std::vector<Definition> definitions;
  std::vector<Scope> scopes{Scope{}};
  std::size_t head = 0;
  for (std::size_t i = 0; i < bare.size();) {
    const char c = bare[i];
    if (c == '#' && Line_Start(bare, i)) {
      // A preprocessor line, with its continuations.
      while (i < bare.size() && !(bare[i] == '\n' && bare[i - 1] != '\\')) ++i;
      head = i;
      continue;
    }
    if (c == ';' || c == '}') {
      // The outermost scope is never popped, so scopes.back() stays valid even after a surplus
      // "}".
      if (c == '}' && scopes.size() > 1) scopes.pop_back();
      head = ++i;
      continue;
    }
    if (c == '(' || c == '[') {
      // Skipping the group keeps braces and semicolons inside it, such as those of a lambda as
      // default argument, from ending the head.
      i = Closing(bare, i) + 1;
      continue;
    }
    if (c != '{') {
      ++i;
      continue;
    }
    const Head read = Read_Head(std::string_view(bare).substr(head, i - head));
    // Growing the vector can invalidate this reference, so each branch that pushes a scope leaves
    // the iteration at once.
    const Scope& scope = scopes.back();
    const auto word_at = [&](std::size_t n) {
      return n < read.words.size() ? read.words[n] : std::string_view();
    };
    const bool no_paren = read.paren == std::string_view::npos;
    if (no_paren && Has(read.words, "namespace")) {
      const auto named = std::find(read.words.begin(), read.words.end(), "namespace") + 1;
      // No word after "namespace" means an anonymous one; whatever is nested in a hidden scope
      // stays hidden, named or not.
      scopes.push_back({scope.hidden || named == read.words.end(), false});
      head = ++i;
      continue;
    }
    if (no_paren && word_at(0) == "extern") {
      scopes.push_back({scope.hidden, false});
      head = ++i;
      continue;
    }
    // "enum class" also contains the word class, but its braces hold only enumerators and are
    // skipped further down.
    if (no_paren && !Has(read.words, "enum") &&
        (Has(read.words, "class") || Has(read.words, "struct") || Has(read.words, "union"))) {
      scopes.push_back({scope.hidden, true});
      head = ++i;
      continue;
    }
    const bool function = !no_paren && !read.assigned && !read.name_word.empty() &&
                          !Has(Not_Functions, read.name_word);
    std::size_t before = i;
    while (before > head && std::isspace(static_cast<unsigned char>(bare[before - 1]))) --before;
    // In "Store(...) : path_(p), keys_{1, 2} {" the first "{" follows a word and belongs to keys_;
    // the second follows "}" and opens the body. The ">" covers a templated base or member type.
    const bool member_brace =
        read.initializers && before > head && (Word_Char(bare[before - 1]) || bare[before - 1] == '>');
    const std::size_t close = Closing(bare, i);
    if (function && !member_brace) {
      Definition definition;
      definition.function.name = std::string(read.name_word);
      // Counts the line of the name, not of the head's start, which may lie on an earlier line
      // with the return type or blank lines.
      definition.function.line = static_cast<int>(
          std::count(bare.begin(), bare.begin() + static_cast<std::ptrdiff_t>(head + read.name),
                     '\n') + 1);
      definition.function.visible =
          !scope.hidden && !(Has(read.words, "static") && !scope.is_class);
      const std::string_view parameters =
          std::string_view(bare).substr(head + read.paren, Closing(bare, head + read.paren) -
                                                                 (head + read.paren));
      // The leading "(" is dropped because Read_Head would otherwise step over the whole list as
      // one group and return no words.
      for (const std::string_view word : Read_Head(parameters.substr(1)).words) {
        if (word == "Write_Target") definition.function.takes_target = true;
      }
      definition.body_begin = i;
      definition.body_end = close;
      definition.calls = Calls(std::string_view(bare).substr(i, close - i));
      definitions.push_back(std::move(definition));
      head = close + 1;
    }
    // A member's braced initializer, a brace initializer, a lambda or an enum: the head goes on.
    i = close + 1;
  }
  return definitions;
}

}  // namespace

std::vector<Function> Functions(const std::string& bare, const std::vector<std::size_t>& writes) {
  std::vector<Definition> definitions = Definitions(bare);
  for (const std::size_t write : writes) {
    for (Definition& definition : definitions) {
      // A write outside all recorded bodies marks no function.
      if (write > definition.body_begin && write < definition.body_end) {
        definition.writes = true;
      }
    }
  }
  // Ungated spreads from the raw writes to the callers, and stops at a Write_Target taken.
  std::set<std::string, std::less<>> ungated;
  // Repeats until a pass marks nothing, since a caller may be defined above its callee: if A calls
  // B and B, below it, writes, the first pass marks B, the second A, and the third ends the loop.
  // Each function is marked at most once, so it terminates.
  for (bool changed = true; changed;) {
    changed = false;
    for (Definition& definition : definitions) {
      Function& function = definition.function;
      // A function that takes a target never enters the set, so its callers are not marked on its
      // account even if it calls an ungated helper.
      if (function.ungated || function.takes_target) continue;
      const bool reaches =
          definition.writes ||
          std::any_of(definition.calls.begin(), definition.calls.end(),
                      [&](const std::string& name) { return ungated.count(name) != 0; });
      if (!reaches) continue;
      function.ungated = true;
      ungated.insert(function.name);
      changed = true;
    }
  }
  std::vector<Function> functions;
  for (Definition& definition : definitions) functions.push_back(std::move(definition.function));
  return functions;
}

}  // namespace write_rules
