// A second reading of the field notation, kept apart from layout.cpp, for the
// layout targets: whether a notation is within the writer's limits, and the
// fields of a pass over it with their columns, so that a target can choose
// items of the right kinds and find each field in the lines written.
#pragma once

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qwl::fuzz::model {

enum class Kind : std::uint8_t { Lit, Slash, A, I, F, E0, ES };

struct Field {
  Kind kind = Kind::Lit;
  bool after_text = false;  // col counts from the end of the last A of the text's own length
  int col = 0;
  int w = 0, d = 0, e = 0;  // A: w = 0 for the text's own length
  std::string lit;
};

struct Model {
  std::vector<Field> first;  // the first pass
  std::vector<Field> again;  // each pass after codes ran out
  bool dollar = false;
  bool has_values = false;
  // Within the limits as far as modelled, but with more than kMaxModelled
  // fields: not modelled further (checking it would take the fuzzer seconds).
  bool too_large = false;
};

inline bool is_value(Kind k) { return k != Kind::Lit && k != Kind::Slash; }

namespace detail {

constexpr int kMaxWidth = 1000, kMaxExponent = 9, kMaxRepeat = 10000, kMaxColumn = 10000, kMaxDepth = 16;
constexpr size_t kMaxFields = 100000;
constexpr long kMaxSteps = 1000000;  // codes taken by one run of the passes

struct Refused {};
struct TooLarge {};
constexpr size_t kMaxModelled = 20000;

inline Field fld(Kind k) {
  Field f;
  f.kind = k;
  return f;
}

// A parsed code: a leaf, or a group of `rep` passes over `body`.
struct Node {
  enum class Op { Lit, X, T, Slash, Scale, A, I, F, E, ES, Group } op = Op::Lit;
  int n = 0, w = 0, d = 0, e = 0;
  std::string lit;
  std::vector<Node> body;
};

inline Node mk(Node::Op op) {
  Node n;
  n.op = op;
  return n;
}

class Parser {
 public:
  explicit Parser(std::string_view nt) : nt_(nt) {}
  // The top-level codes; `reversion` is the index of the last top-level group
  // written with parentheses (0 when there is none).
  std::vector<Node> parse(size_t& reversion, bool& dollar, bool& has_values) {
    std::vector<std::vector<Node>*> stack;
    std::vector<Node> top;
    std::vector<Node>* cur = &top;
    reversion = 0;
    while (k_ < nt_.size()) {
      const char c = nt_[k_];
      if (c == ' ' || c == ',') { ++k_; continue; }
      if (c == '"' || c == '\'') {
        Node n = mk(Node::Op::Lit);
        ++k_;
        bool closed = false;
        while (k_ < nt_.size()) {
          const char q = nt_[k_++];
          if (q != c) n.lit += q;
          else if (k_ < nt_.size() && nt_[k_] == c) { n.lit += c; ++k_; }
          else { closed = true; break; }
        }
        if (!closed) throw Refused{};
        cur->push_back(std::move(n));
        continue;
      }
      if (c == '/') { cur->push_back(mk(Node::Op::Slash)); ++k_; continue; }
      if (c == '$') { dollar = true; ++k_; continue; }
      if (c == ')') {
        if (stack.empty()) throw Refused{};
        cur = stack.back();
        stack.pop_back();
        if (stack.empty()) reversion = cur->size() - 1;
        ++k_;
        continue;
      }
      int rep = 1;
      const bool has_rep = number(rep, kMaxColumn);
      if (k_ < nt_.size() && nt_[k_] == '(') {
        if (rep < 1 || rep > kMaxRepeat) throw Refused{};
        if (stack.size() == static_cast<size_t>(kMaxDepth)) throw Refused{};
        Node g = mk(Node::Op::Group);
        g.n = rep;
        cur->push_back(std::move(g));
        stack.push_back(cur);
        cur = &cur->back().body;
        ++k_;
        continue;
      }
      const char u = up(k_);
      if (u == 'X' || u == 'P') {
        Node n = mk(u == 'X' ? Node::Op::X : Node::Op::Scale);
        n.n = has_rep ? rep : (u == 'X' ? 1 : 0);
        if (u == 'P' && n.n > 1) throw Refused{};
        cur->push_back(std::move(n));
        ++k_;
        continue;
      }
      if (u == 'T') {
        ++k_;
        Node n = mk(Node::Op::T);
        if (!number(n.n, kMaxColumn) || n.n < 1 || has_rep) throw Refused{};
        cur->push_back(std::move(n));
        continue;
      }
      Node n = mk(Node::Op::A);
      if (u == 'A') {
        n.op = Node::Op::A;
        ++k_;
        number(n.w, kMaxWidth);
      } else if (u == 'I') {
        n.op = Node::Op::I;
        ++k_;
        if (!number(n.w, kMaxWidth) || n.w < 1) throw Refused{};
      } else if (u == 'F' || u == 'E') {
        ++k_;
        if (u == 'E' && up(k_) == 'S') { n.op = Node::Op::ES; ++k_; }
        else n.op = u == 'F' ? Node::Op::F : Node::Op::E;
        if (!number(n.w, kMaxWidth) || n.w < 1) throw Refused{};
        if (k_ >= nt_.size() || nt_[k_] != '.') throw Refused{};
        ++k_;
        if (!number(n.d, kMaxWidth)) throw Refused{};
        if (n.op != Node::Op::F && up(k_) == 'E') {
          ++k_;
          if (!number(n.e, kMaxExponent) || n.e < 1) throw Refused{};
        }
      } else {
        throw Refused{};
      }
      has_values = true;
      if (has_rep && (rep < 1 || rep > kMaxRepeat)) throw Refused{};
      if (rep != 1) {  // a repeated single code: a group, but not one to revert to
        Node g = mk(Node::Op::Group);
        g.n = rep;
        g.body.push_back(std::move(n));
        cur->push_back(std::move(g));
      } else {
        cur->push_back(std::move(n));
      }
    }
    if (!stack.empty()) throw Refused{};
    return top;
  }

 private:
  bool number(int& v, int max) {
    if (k_ >= nt_.size() || !std::isdigit(static_cast<unsigned char>(nt_[k_]))) return false;
    long long x = 0;
    while (k_ < nt_.size() && std::isdigit(static_cast<unsigned char>(nt_[k_]))) {
      x = x * 10 + (nt_[k_++] - '0');
      if (x > max) throw Refused{};
    }
    v = static_cast<int>(x);
    return true;
  }
  char up(size_t i) const {
    return i < nt_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(nt_[i]))) : '\0';
  }
  std::string_view nt_;
  size_t k_ = 0;
};

// The passes repeated out into fields.  A pass of a group that adds no field
// and leaves the position and scale as they were is the same every time
// after, so the passes stop there.
class Flat {
 public:
  int scale = 0;
  void run(const std::vector<Node>& codes, size_t from, std::vector<Field>& out) {
    out_ = &out;
    col_ = 0;
    after_ = false;
    steps_ = 0;
    for (size_t i = from; i < codes.size(); ++i) node(codes[i]);
  }

 private:
  void advance(long long n) {
    col_ += n;
    if (col_ > kMaxColumn) throw Refused{};
  }
  void add(Field f) {
    if (out_->size() == kMaxFields) throw Refused{};
    if (out_->size() == kMaxModelled) throw TooLarge{};
    f.col = static_cast<int>(col_);
    f.after_text = after_;
    out_->push_back(std::move(f));
  }
  void node(const Node& n) {
    if (++steps_ > kMaxSteps) throw Refused{};
    switch (n.op) {
      case Node::Op::Lit: {
        Field f = fld(Kind::Lit);
        f.lit = n.lit;
        add(f);
        advance(static_cast<long long>(n.lit.size()));
        return;
      }
      case Node::Op::X: return advance(n.n);
      case Node::Op::T:
        col_ = n.n - 1;
        after_ = false;
        return;
      case Node::Op::Slash:
        add(fld(Kind::Slash));
        col_ = 0;
        after_ = false;
        return;
      case Node::Op::Scale: scale = n.n; return;
      case Node::Op::Group:
        for (int r = 0; r < n.n; ++r) {
          const size_t fields = out_->size();
          const long long col = col_;
          const bool after = after_;
          const int sc = scale;
          for (const Node& b : n.body) node(b);
          if (out_->size() == fields && col_ == col && after_ == after && scale == sc) break;
        }
        return;
      default: break;
    }
    Field f = fld(Kind::A);
    f.w = n.w;
    f.d = n.d;
    f.e = n.e;
    switch (n.op) {
      case Node::Op::A: f.kind = Kind::A; break;
      case Node::Op::I: f.kind = Kind::I; break;
      case Node::Op::F: f.kind = Kind::F; break;
      case Node::Op::ES: f.kind = Kind::ES; break;
      default:
        if (scale == 0 && n.d == 0) throw Refused{};
        f.kind = scale == 0 ? Kind::E0 : Kind::ES;
        break;
    }
    const bool own = f.kind == Kind::A && f.w == 0;
    add(f);
    if (own) {
      col_ = 0;
      after_ = true;
    } else {
      advance(n.w);
    }
  }
  std::vector<Field>* out_ = nullptr;
  long long col_ = 0;
  bool after_ = false;
  long steps_ = 0;  // codes taken in this run
};

}  // namespace detail

// The model of a notation; nothing when the writer's limits refuse it.
inline std::optional<Model> prepare(std::string_view notation) {
  try {
    Model m;
    size_t reversion = 0;
    detail::Parser p(notation);
    const auto codes = p.parse(reversion, m.dollar, m.has_values);
    detail::Flat flat;
    flat.run(codes, 0, m.first);
    flat.run(codes, reversion, m.again);
    return m;
  } catch (const detail::Refused&) {
    return std::nullopt;
  } catch (const detail::TooLarge&) {
    Model m;
    m.too_large = true;
    return m;
  }
}

}  // namespace qwl::fuzz::model
