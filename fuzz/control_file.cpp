// The control-file procedure as a program drives it: the prompt loop, the
// read-ahead of the whole control file and then the real pass, with memory
// files in place of the disk.
//
// The input:
//   byte 0        the program (modulo 10);
//   byte 1        bits 0-2 the console answer (see console_input), bit 3 set:
//                 the program's own sequence of entries, else a chosen one;
//                 bit 4 set: the lines of the control file are the answers;
//   byte 2        (chosen sequence only) its length n modulo 48, then n bytes,
//                 each an entry kind (byte % kKinds) and its parameter (a
//                 width or a list of number targets, byte / kKinds);
//   4 bytes       a mask of control lines: line k names an existing file when
//                 bit (k - 1) % 32 is set (names cut at 120 and at 200);
//   the rest      the control file.
//
// Invariants: every Text keeps its declared length, with 0 <= nc() <= it,
// its content cleaned and followed by blanks only; a keyword holds no lower
// case letter; every real read is finite and within float range; comment
// counts are never negative and comment lines keep their length; every list
// ends, within one call per control line, and stays ended; a console answer
// naming no existing file ends with an input error; the console output is
// bounded by the input.  Across the two passes: an input named by an entry is
// read in the real pass only; an output that the read-ahead went past (an
// entry's or "debug.out") is never refused in the real pass, since the
// read-ahead refuses each that clashes; a listed file found usable opens, and
// a listed output found writable opens.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "control.h"
#include "errors.h"
#include "freeformat.h"
#include "fuzz_support.h"
#include "run_files.h"
#include "text.h"
#include "units.h"

using namespace qwl;

namespace {

// Entry kinds, as the programs use them.
enum Kind : std::uint8_t {
  k_date,        // check_date
  k_text,        // text
  k_output,      // output, opened at once
  k_planned,     // output, opened at the next k_open_planned or list
  k_ext,         // ext: the text appended to listed names to name their outputs
  k_input,       // text and input, read when the run is to read it
  k_keyword,     // keyword
  k_yes_no,      // yes_no
  k_numbers,     // numbers
  k_comments,    // comments
  k_skipcmnt,    // skipcmnt on the control file, its count checked
  k_debug,       // open_output("debug.out"), named by no entry
  k_open_planned,
  k_list_read,   // next_file, each file read
  k_list_write,  // next_file, each file read and its output written
  k_list_lines,  // next_list_line with listed_file_ok, then as k_list_write
  k_pair,        // next_pair, each pair's output written
  k_pair_lines,  // next_pair_lines with listed_file_ok and output_ok
  k_close,       // close
  k_placement,   // slabfit's placement: a mode, then the values it takes
  k_units,       // keyword and units_ok: invalid units stop the run
  kKinds
};

constexpr int kWidths[] = {120, 200, 100, 80, 60, 30, 10, 300, 40, 1, 8, 3, 2, 150, 20, 5};
constexpr const char* kShapes[] = {"i", "r", "rri", "iiiii", "rr", "iii", "ir", "irr",
                                   "ii", "iiii", "rrr", "ri", "rrrr", "iiiiii", "rir", "rrii"};

struct Step {
  Kind kind;
  int width = 120;
  const char* shape = "i";
};

// Each program's own sequence, as its main routine reads its control file:
// letters for kinds, a width or a list of targets after each.
constexpr const char* kOwn[] = {
    /* qwlrun */ "D P120 Y Nr K10 Ni Y Nr Y Nr Nr Niiiii K10 Nrr Nr Nrri Y E100 W C G M120 X",
    /* fullresrun */
    "D O120 Y Y I200 Y Nr K10 Ni Y Nr Y Nr Niiiii U Nrri Y Nrri Y Nrr Nr Nr Ni T100 C M120 X",
    /* gainquot */ "O200 O200 I200 C F80",
    /* slabfit */ "D O200 G Ni Y Nr K10 Ni Niii U B C R200 X",
    /* tzprof */ "D O200 G Ni Y Nr K10 Ni Niii U Nr Y Nrr Y E60 C L200 X",
    /* greentrace */ "D O200 I200 P200 W Nr X",
    /* stepcols */ "D O120 Ni Niiii C F120 X",
    /* tzcols */ "O120 Nii C F120 X",
    /* fullresprep */ "D I300 O300 T300 Nir Nr Nir Nr X",
    /* tzsumm */ "O120 C F120 X",
};
static_assert(std::size(kOwn) == static_cast<std::size_t>(Program::tzsumm) + 1, "a sequence for every program");

std::vector<Step> parse_own(const char* steps_text) {
  std::vector<Step> steps;
  std::string_view s(steps_text);
  while (!s.empty()) {
    const size_t end = s.find(' ');
    const std::string_view tok = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : s.substr(end + 1);
    Step st;
    const std::string_view arg = tok.substr(1);
    const int width = arg.empty() || arg[0] < '0' || arg[0] > '9' ? 120 : std::stoi(std::string(arg));
    switch (tok[0]) {
      case 'D': st.kind = k_date; break;
      case 'T': st.kind = k_text; st.width = width; break;
      case 'O': st.kind = k_output; st.width = width; break;
      case 'P': st.kind = k_planned; st.width = width; break;
      case 'E': st.kind = k_ext; st.width = width; break;
      case 'I': st.kind = k_input; st.width = width; break;
      case 'K': st.kind = k_keyword; st.width = width; break;
      case 'Y': st.kind = k_yes_no; break;
      case 'N': st.kind = k_numbers; st.shape = steps_text + (arg.data() - steps_text); break;
      case 'C': st.kind = k_comments; break;
      case 'G': st.kind = k_debug; break;
      case 'W': st.kind = k_open_planned; break;
      case 'F': st.kind = k_list_read; st.width = width; break;
      case 'M': st.kind = k_list_write; st.width = width; break;
      case 'L': st.kind = k_list_lines; st.width = width; break;
      case 'Q': st.kind = k_pair; st.width = width; break;
      case 'R': st.kind = k_pair_lines; st.width = width; break;
      case 'B': st.kind = k_placement; break;
      case 'U': st.kind = k_units; break;
      default: st.kind = k_close; break;
    }
    steps.push_back(st);
  }
  return steps;
}

// The console output, counted and dropped.
std::size_t g_console_bytes = 0;
ssize_t count_write(void*, const char*, size_t n) {
  g_console_bytes += n;
  return static_cast<ssize_t>(n);
}
std::FILE* counting_console() {
  static std::FILE* f = [] {
    cookie_io_functions_t io{};
    io.write = count_write;
    return fopencookie(nullptr, "w", io);
  }();
  return f;
}

void check_text(const Text& t, int declared, const char* what) {
  fuzz::require(t.length() == declared && static_cast<int>(t.padded().size()) == declared, what);
  fuzz::require(t.nc() >= 0 && t.nc() <= declared, "a text's count nc() is within 0 and its declared length");
  const std::string_view c = t.content();
  fuzz::require(c == std::string_view(t.padded()).substr(0, c.size()), "a text's content is its first nc() characters");
  fuzz::require(t.padded().find_first_not_of(' ', c.size()) == std::string::npos,
                "a text is its content followed by blanks");
  if (!c.empty()) fuzz::require(c.front() != ' ' && c.back() != ' ', "a text's content is trimmed");
  fuzz::require(c.find('\t') == std::string_view::npos, "a text's content holds no tab");
}

void check_comment_block(ControlFile& ctl) {
  const CommentBlock& b = ctl.comment_block();
  fuzz::require(b.capacity == ctl.values().comment_lines && b.length == ctl.values().comment_chars &&
                    b.line.size() == static_cast<size_t>(b.capacity) + 1,
                "the comment block keeps its capacity");
  for (const std::string& l : b.line) fuzz::require(static_cast<int>(l.size()) == b.length, "a comment line keeps its length");
}

long count_lines(std::string_view s) {
  long n = 0;
  for (char c : s) n += c == '\n';
  return n + (!s.empty() && s.back() != '\n');
}

// Reads a file through, as a program reads its input.
void read_through(std::string_view name) {
  Unit nu = open_input(name);
  std::string line;
  for (long k = 0; read_line(nu, line); ++k) fuzz::require(k < 1000000, "a file read ends");
}

// What the two passes share: the entries, and how far the read-ahead went.
struct Plan {
  std::vector<Step> steps;
  long ctl_lines = 0;
  std::size_t ahead_opens = 0;  // outputs the read-ahead opened (noted as planned)
  bool ahead = true;           // the pass now running is the read-ahead
};

// One pass over the control file, the way a program's run goes.
class Pass {
 public:
  Pass(ControlFile& ctl, Plan& plan) : ctl_(ctl), plan_(plan) {}

  int run() {
    for (std::size_t i = 0; i < plan_.steps.size(); ++i) {
      step(plan_.steps[i]);
      check_comment_block(ctl_);
      if (ctl_.unit() >= 0) fuzz::require_count(ctl_.line(), "the control file's line number");
    }
    return 0;
  }

 private:
  ControlFile& ctl_;
  Plan& plan_;
  std::size_t opens_ = 0;
  std::vector<Unit> outs_;
  std::vector<std::string> planned_;
  Text ext_{100};

  // The outputs of the run, in the same order in both passes.  One that the
  // read-ahead opened too was checked there: any clash was refused.
  void open_out(std::string_view name) {
    const std::size_t n = opens_++;
    if (plan_.ahead || n >= plan_.ahead_opens) {
      outs_.push_back(open_output(name));
      if (plan_.ahead) plan_.ahead_opens = opens_;
      return;
    }
    try {
      outs_.push_back(open_output(name));
    } catch (const InputError&) {
      fuzz::require(false, "an output the read-ahead let pass opens in the run");
    }
  }

  void open_planned() {
    for (const std::string& n : planned_) open_out(n);
    planned_.clear();
  }

  void numbers(const char* shape) {
    std::array<int, 8> ints{};
    std::array<float, 8> reals{};
    std::vector<Target> targets;
    for (size_t k = 0; shape[k] != '\0' && shape[k] != ' ' && k < 8; ++k) {
      if (shape[k] == 'i') targets.emplace_back(&ints[k]);
      if (shape[k] == 'r') targets.emplace_back(&reals[k]);
    }
    const std::string_view sh(shape, targets.size());
    if (sh == "i" || targets.empty()) {
      ctl_.numbers({&ints[0]});
    } else if (sh == "r") {
      ctl_.numbers({&reals[0]});
    } else {
      // The same read as ControlFile::numbers, for a list known at run time.
      ctl_.comments();
      read_free(source(ctl_.unit()), std::span<const Target>(targets), Branch::none);
    }
    for (float r : reals) fuzz::require_float(r, "a real read is finite and within float range");
  }

  // A listed file found usable: it opens and is read; its output, when it
  // makes one and may write it, opens.
  void process(std::string_view listed, std::string_view out_name, bool write) {
    try {
      read_through(listed);
    } catch (const InputError&) {
      fuzz::require(false, "a listed file found usable opens");
    }
    if (!write) return;
    if (!ctl_.output_ok(listed, out_name)) return;
    try {
      Unit nu = open_output(out_name);
      write_line(nu, "out");
      nu.close();
    } catch (const InputError&) {
      fuzz::require(false, "a listed output found writable opens");
    }
  }

  // One list through to its end, with a bound on the calls.
  template <class Next>
  void list(Next&& next) {
    open_planned();
    long calls = 0;
    while (next()) {
      ++calls;
      fuzz::require(calls <= plan_.ctl_lines + 1, "a list ends within one call per control line");
    }
    fuzz::require(!next(), "a list that ended stays ended");
  }

  void list_of_files(int width, bool write, bool by_lines) {
    Text name(width), out(width);
    list([&] {
      const bool more = by_lines ? ctl_.next_list_line(name) : ctl_.next_file(name);
      check_text(name, width, "a list name keeps its declared length");
      if (!more) return false;
      if (by_lines && !ctl_.listed_file_ok(name.content())) return true;
      join_text(out, {name.content(), ext_.content()});
      check_text(out, width, "an output name keeps its declared length");
      process(name.content(), out.content(), write);
      return true;
    });
  }

  void list_of_pairs(int width, bool checked) {
    Text in(width), out(width);
    list([&] {
      const bool more = checked ? ctl_.next_pair(in, out) : ctl_.next_pair_lines(in, out);
      check_text(in, width, "a pair's first name keeps its declared length");
      check_text(out, width, "a pair's second name keeps its declared length");
      if (!more) return false;
      if (!checked && !ctl_.listed_file_ok(in.content())) return true;
      if (out.empty()) {
        ctl_.report_skip(in.content(), 0, "the name of its output on the second line of its pair", "an empty line");
        return true;
      }
      process(in.content(), out.content(), true);
      return true;
    });
  }

  // slabfit's entries 10 and 11: the mode, then for modes 1 and 2 a count
  // and two depths, for mode 3 a count and that many depths in one read
  // (the count read, stepped back over and read again with the depths), for
  // mode 4 two counts.
  void placement() {
    constexpr int kMax = 10000;
    int mode = 0, n = 0;
    float start = 0.0f, stop = 0.0f;
    ctl_.numbers({&mode});
    if (mode == 1 || mode == 2) {
      ctl_.numbers({&n, &start, &stop});
      fuzz::require_float(start, "a real read is finite and within float range");
      fuzz::require_float(stop, "a real read is finite and within float range");
    } else if (mode == 3) {
      ctl_.comments();
      LineSource& src = source(ctl_.unit());
      read_free(src, {&n});
      if (n > kMax) ctl_.refuse("at most 10000 layer bottoms", std::to_string(n));
      src.step_back();
      std::vector<float> depths(static_cast<size_t>(std::max(n, 0)) + 1, 0.0f);
      std::vector<Target> targets{&n};
      for (int i = 1; i <= n; ++i) targets.emplace_back(&depths[static_cast<size_t>(i)]);
      read_free(src, std::span<const Target>(targets), Branch::none);
      for (float d : depths) fuzz::require_float(d, "a real read is finite and within float range");
    } else if (mode == 4) {
      ctl_.numbers({&n, &mode});
    }
  }

  void step(const Step& s) {
    switch (s.kind) {
      case k_date:
        try {
          ctl_.check_date();
        } catch (const RunStopped&) {
          fuzz::require(ctl_.unit() < 0, "a wrong date closes the control file");
          throw;
        }
        break;
      case k_text: {
        Text t(s.width);
        ctl_.text(t);
        check_text(t, s.width, "a text entry keeps its declared length");
        break;
      }
      case k_output:
      case k_planned: {
        Text t(s.width);
        ctl_.output(t);
        check_text(t, s.width, "an output entry keeps its declared length");
        fuzz::require(!t.empty(), "an output entry is never empty");
        if (s.kind == k_output) {
          open_out(t.content());
        } else {
          planned_.emplace_back(t.content());
        }
        break;
      }
      case k_ext:
        ext_ = Text(s.width);
        ctl_.ext(ext_);
        check_text(ext_, s.width, "an ext entry keeps its declared length");
        fuzz::require(!ext_.empty(), "an ext entry is never empty");
        break;
      case k_input: {
        Text t(s.width);
        ctl_.text(t);
        check_text(t, s.width, "an input entry keeps its declared length");
        const bool now = ctl_.input(t.content());
        fuzz::require(now == !plan_.ahead, "an input is read in the real pass only");
        if (now) read_through(t.content());
        break;
      }
      case k_keyword: {
        Text t(s.width);
        ctl_.keyword(t);
        check_text(t, s.width, "a keyword keeps its declared length");
        fuzz::require(t.padded().find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos,
                      "a keyword is upper-cased over its whole width");
        break;
      }
      case k_yes_no:
        ctl_.yes_no();
        break;
      case k_numbers:
        numbers(s.shape);
        break;
      case k_comments:
        ctl_.comments();
        break;
      case k_skipcmnt: {
        int n = -1;
        skipcmnt(ctl_.unit(), ctl_.comment_block(), n);
        fuzz::require_count(n, "a comment count is never negative");
        fuzz::require(n <= plan_.ctl_lines, "a comment count is at most the control file's lines");
        break;
      }
      case k_debug:
        open_out("debug.out");
        break;
      case k_open_planned:
        open_planned();
        break;
      case k_list_read:
        list_of_files(s.width, false, false);
        break;
      case k_list_write:
        list_of_files(s.width, true, false);
        break;
      case k_list_lines:
        list_of_files(s.width, true, true);
        break;
      case k_pair:
        list_of_pairs(s.width, true);
        break;
      case k_pair_lines:
        list_of_pairs(s.width, false);
        break;
      case k_placement:
        placement();
        break;
      case k_units: {
        Text units_c(10);
        ctl_.keyword(units_c);
        if (!units_ok(units_c)) stop_run();
        break;
      }
      case k_close:
      case kKinds:
        ctl_.close();
        break;
    }
  }
};

// The console answers, by mode: the name, an empty answer (the default name),
// a name of no file and the end, a name of no file and then the name, the
// name between blanks and a tab, four blanks and a name of no file, a tab, and
// many names of no file.
std::string console_input(unsigned mode) {
  switch (mode & 7u) {
    case 0: return "ctl.txt\n";
    case 1: return "\n";
    case 2: return "nosuch.ctl\n";
    case 3: return "nosuch.ctl\nctl.txt\n";
    case 4: return "  ctl.txt\t\n";
    case 5: return "    other.ctl\n";
    case 6: return "\t\n";
    default: {
      std::string s;
      for (int k = 0; k < 40; ++k) s += "none" + std::to_string(k) + "\n";
      return s;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  auto take = [&]() -> unsigned {
    if (in.empty()) return 0;
    const auto b = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    return b;
  };
  const auto program = static_cast<Program>(take() % 10u);
  const unsigned mode = take();
  Plan plan;
  if (mode & 8u) {
    static const auto own = [] {
      std::array<std::vector<Step>, std::size(kOwn)> a;
      for (size_t p = 0; p < a.size(); ++p) a[p] = parse_own(kOwn[p]);
      return a;
    }();
    plan.steps = own[static_cast<size_t>(program)];
  } else {
    const unsigned n = take() % 48u;
    for (unsigned k = 0; k < n; ++k) {
      const unsigned b = take();
      Step st;
      st.kind = static_cast<Kind>(b % kKinds);
      st.width = kWidths[(b / kKinds) % std::size(kWidths)];
      st.shape = kShapes[(b / kKinds) % std::size(kShapes)];
      plan.steps.push_back(st);
    }
  }
  std::uint32_t mask = 0;
  for (int k = 0; k < 4; ++k) mask |= static_cast<std::uint32_t>(take()) << (8 * k);
  const std::string_view ctl_text = in;
  plan.ctl_lines = count_lines(ctl_text);

  // Bit 4: every line of the control file is an answer in turn.
  const std::string answers = mode & 16u ? std::string(ctl_text) : console_input(mode);
  const ProgramValues& values = program_values(program);
  const unsigned console_mode = mode & 16u ? 8u : mode & 7u;
  const std::string ctl_name = console_mode == 1 || console_mode == 5 ? values.default_name : "ctl.txt";

  fuzz::FuzzRun run;
  std::istringstream console(answers);
  g_console_bytes = 0;
  set_console(&console, counting_console());

  // The files the control lines name, where the mask says they exist.
  long k = 0;
  for (std::string_view rest = ctl_text; !rest.empty(); ++k) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!(mask & (1u << (k % 32)))) continue;
    for (int width : {120, 200}) {
      const Text name(width, line.size() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line);
      if (!name.empty() && name.content() != ctl_name) put_memory_file(name.content(), "listed\n");
    }
  }
  put_memory_file(ctl_name, std::string(ctl_text));
  // Whether an answer that names no control file names a file all the same.
  bool answer_exists = false;
  {
    std::istringstream lines(answers);
    for (std::string a; std::getline(lines, a);) {
      answer_exists = answer_exists || memory_file(Text(values.answer_width, a).content()) != nullptr;
    }
  }

  // As run_main does it: the prompt, the read-ahead, then the run.
  forget_run_files();
  bool opened = false;
  bool open_failed = false;
  {
    ControlFile ctl(program);
    fuzz::run_reader([&] {
      try {
        ctl.open();
      } catch (const InputError& e) {
        fuzz::require(e.file() == "console input", "the end of console input at the prompt is its input error");
        open_failed = true;
        throw;
      }
      opened = true;
      fuzz::require(memory_file(ctl.name().content()) != nullptr, "the control file opened exists");
      check_text(ctl.name(), values.answer_width, "the control file's name keeps its declared length");
      const auto pass = [&](ControlFile& c) { return Pass(c, plan).run(); };
      plan.ahead = true;
      ctl.read_ahead(pass);
      fuzz::require(!reading_ahead(), "the read-ahead ends");
      plan.ahead = false;
      pass(ctl);
    });
  }
  if ((console_mode == 2 || console_mode == 7) && !answer_exists) {
    fuzz::require(!opened && open_failed, "a console answer naming no file ends with an input error");
  }
  if (console_mode == 0 || console_mode == 3 || console_mode == 4) {
    fuzz::require(opened, "a console answer naming the control file opens it");
  }
  std::fflush(counting_console());
  const std::size_t bound = 4096 + 1024 * static_cast<std::size_t>(plan.ctl_lines + 50);
  fuzz::require(g_console_bytes <= bound, "the console output is bounded by the input");
  return 0;
}
