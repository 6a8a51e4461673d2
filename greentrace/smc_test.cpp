// The SMC writer and reader: whole lines of written files, read-back
// windows, and real files written elsewhere.
#include "smc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "errors.h"
#include "program_runner.h"
#include "text.h"

namespace {

using qwltest::TempDir;

// A text line as greentrace fills it, padded to 80 characters so that it can be compared with a
// whole line of the file.
const std::string kStar = "*" + std::string(79, ' ');

// The header greentrace hands over: nulls, "*" lines, n comment lines.
struct Header {
  std::string char_head[12];
  int int_head[49] = {};
  float real_head[51] = {};
  std::string comments[11];
  // The nulls go in first and the counts and the rate over them. ncomments may be at most 10, the
  // last index of comments.
  explicit Header(int nsamples, float sps = 100.0f, int ncomments = 4) {
    for (int i = 1; i <= 48; ++i) int_head[i] = -32768;
    for (int i = 1; i <= 50; ++i) real_head[i] = 1.7e38f;
    char_head[1] = std::string(80, ' ');
    for (int i = 2; i <= 11; ++i) char_head[i] = kStar;
    for (int i = 1; i <= 10; ++i) comments[i] = qwl::blank_text(80);
    for (int i = 1; i <= ncomments; ++i) qwl::assign_text(comments[i], "| comment " + std::to_string(i));
    int_head[16] = ncomments;
    int_head[17] = nsamples;
    real_head[2] = sps;
  }
};

// Takes y and h by reference so that a test can also inspect what SMCWrite puts into the caller's
// arrays. The capacity passed is y.size() - 1, since y[0] is not a sample.
std::vector<std::string> write_file(const TempDir& dir, std::vector<float>& y, Header& h, int itype = 0,
                                    const std::string& precision = "HIGH") {
  // The leading blanks check the trimming: the file must be found as "out.smc", and the caller's
  // string must be shifted too.
  std::string name = "  out.smc";
  qwl::SMCWrite(name, precision, y.data(), static_cast<int>(y.size()) - 1, h.char_head, itype, h.int_head,
                h.real_head, h.comments, 10);
  EXPECT_EQ(name.substr(0, 7), "out.smc");
  return dir.lines("out.smc");
}

// Samples y[1..n] = f(i); y[0] unused.
template <class F>
std::vector<float> samples(int n, F f) {
  std::vector<float> y(static_cast<size_t>(n) + 1, 0.0f);
  for (int i = 1; i <= n; ++i) y[static_cast<size_t>(i)] = f(i);
  return y;
}

// Makes the temporary directory current, since the tests pass bare file names to SMCWrite and
// SMCRead. It is declared after the TempDir, so it is destroyed first and the old directory is
// current again before the TempDir goes.
struct InDir {
  // Initialized before the constructor body runs, so it holds the directory in force before the
  // change.
  std::filesystem::path old = std::filesystem::current_path();
  explicit InDir(const TempDir& d) { std::filesystem::current_path(d.path()); }
  ~InDir() { std::filesystem::current_path(old); }
};

TEST(SmcWrite, GreentraceRecordOf2048Samples) {
  TempDir dir;
  InDir in(dir);
  auto y = samples(2048, [](int i) { return i == 3 ? 2.0f : (i == 7 ? -1.5f : 0.25f); });
  Header h(2048);
  auto lines = write_file(dir, y, h);
  // 2048 samples at 5 a line take 410 lines, 409 full ones and one with the remaining 3.
  ASSERT_EQ(lines.size(), 27u + 4u + 410u);
  EXPECT_EQ(lines[0], "0 UNKNOWN" + std::string(17, ' '));
  EXPECT_EQ(lines[1], kStar);
  // The star and 32 blanks fill columns 1 to 33; the peak text starts in column 34 and its field
  // of 9 includes the blank in front of the 2.
  EXPECT_EQ(lines[6], std::string("*") + std::string(32, ' ') + "pk mtn = 2.000E+0" + std::string(30, ' '));
  EXPECT_EQ(lines[11], "    -32768    -32768    -32768    -32768    -32768    -32768    -32768    -32768");
  // The second integer line holds int_head[9..16], so the comment count stands last; the sample
  // count opens the next line.
  EXPECT_EQ(lines[12], "    -32768    -32768    -32768    -32768    -32768    -32768    -32768         4");
  EXPECT_EQ(lines[13], "      2048    -32768    -32768    -32768    -32768    -32768    -32768    -32768");
  // The sixth line holds int_head[41..48], with the form marker 8 in seventh place.
  EXPECT_EQ(lines[16], "    -32768    -32768    -32768    -32768    -32768    -32768         8    -32768");
  EXPECT_EQ(h.int_head[47], 8);
  EXPECT_EQ(lines[17], "   1.700000E+38    1.00000E+02   1.700000E+38   1.700000E+38   1.700000E+38");
  // real_head 26..30: null, null, null, time of the largest (0.02 s), the largest.
  EXPECT_EQ(lines[22], "   1.700000E+38   1.700000E+38   1.700000E+38   2.000000E-02   2.000000E+00");
  // real_head[31..35]: the smallest value is at sample 7, 6 intervals of 0.01 s after the start.
  EXPECT_EQ(lines[23], "   6.000000E-02  -1.500000E+00   1.700000E+38   1.700000E+38   1.700000E+38");
  // The coordinates are null in this header, so no distance is computed.
  EXPECT_EQ(h.real_head[17], 1.7e38f);
  EXPECT_EQ(lines[27], "| comment 1" + std::string(69, ' '));
  EXPECT_EQ(lines[31], "  2.5000000E-1  2.5000000E-1  2.0000000E+0  2.5000000E-1  2.5000000E-1");
  EXPECT_EQ(lines[32], "  2.5000000E-1 -1.5000000E+0  2.5000000E-1  2.5000000E-1  2.5000000E-1");
  // The last line carries just its 3 fields, with no blanks to fill up the other two.
  EXPECT_EQ(lines.back(), "  2.5000000E-1  2.5000000E-1  2.5000000E-1");
}

TEST(SmcWrite, PeakMotionAndTimesOfTheExtremes) {
  struct Case {
    float largest, smallest;
    const char* peak;
  };
  // The first case needs the sign kept for a negative peak, -0.7 outweighing 0.5; the second is a
  // tie, which goes to the positive value.
  for (const Case& c : {Case{0.5f, -0.7f, "-7.000E-1"}, Case{0.7f, -0.7f, " 7.000E-1"}}) {
    TempDir dir;
    InDir in(dir);
    // The largest value stands at samples 10 and 20 so that the time shows which one is reported.
    auto y = samples(30, [&](int i) { return i == 10 || i == 20 ? c.largest : (i == 5 ? c.smallest : 0.0f); });
    Header h(30, 50.0f);
    auto lines = write_file(dir, y, h);
    EXPECT_EQ(lines[6].substr(33, 27), std::string("pk mtn =") + c.peak + std::string(10, ' '));
    EXPECT_EQ(h.char_head[7].substr(41, 9), c.peak);
    EXPECT_FLOAT_EQ(h.real_head[29], 9 * 0.02f);  // the first of the two largest
    EXPECT_EQ(h.real_head[30], c.largest);
    // The smallest value is at sample 5, 4 intervals of 1/50 s from the start.
    EXPECT_FLOAT_EQ(h.real_head[31], 4 * 0.02f);
    EXPECT_EQ(h.real_head[32], c.smallest);
  }
}

// The times of the extremes are sample counts times the sample interval held
// as a 4-byte real: 1/100 is 0.0099999998, so 10 intervals are 9.999999E-02.
TEST(SmcWrite, TimesOfTheExtremesUseTheStoredSampleInterval) {
  TempDir dir;
  InDir in(dir);
  // Sample 11 is 10 intervals from the start and sample 100 is 99, which makes the rounding of the
  // interval visible in both times.
  auto y = samples(120, [](int i) { return i == 11 ? 3.0f : (i == 100 ? -2.0f : 0.5f); });
  Header h(120, 100.0f);
  auto lines = write_file(dir, y, h);
  EXPECT_EQ(lines[22], "   1.700000E+38   1.700000E+38   1.700000E+38   9.999999E-02   3.000000E+00");
  EXPECT_EQ(lines[23], "   9.899999E-01  -2.000000E+00   1.700000E+38   1.700000E+38   1.700000E+38");
}

TEST(SmcWrite, TinySamplesBecomeZero) {
  TempDir dir;
  InDir in(dir);
  // One value on the limit between two below it: the comparison with 1.0E-9 is strict, so the
  // middle one survives.
  std::vector<float> y = {0.0f, 5.0e-10f, 1.0e-9f, -5.0e-10f, 1.0f};
  Header h(4);
  auto lines = write_file(dir, y, h);
  EXPECT_EQ(y[1], 0.0f);
  EXPECT_EQ(y[2], 1.0e-9f);
  EXPECT_EQ(y[3], 0.0f);
  // 1.0E-9 as a 4-byte real is 9.9999997E-10: written as the next real up,
  // since the one-digit exponent of the long form cannot hold -10.
  EXPECT_EQ(lines.back(), "  0.0000000E+0  1.0000001E-9  0.0000000E+0  1.0000000E+0");
  // The short form of the same samples, read back.
  Header h2(4);
  std::vector<float> y2 = {0.0f, -1.0e-9f, 2.0e-9f, 1.0e9f, 2.0e10f};
  lines = write_file(dir, y2, h2, 0, "LOW");
  // 2.0E+10 needs a two-digit exponent, so its field of 10 comes out as asterisks. The first value
  // rounds to -1.0000E-9 at 4 decimals and fits without being lifted.
  EXPECT_EQ(lines.back(), "-1.0000E-9 2.0000E-9 1.0000E+9**********");
}

TEST(SmcWrite, TypeLinePrecisionAndNoSamples) {
  TempDir dir;
  InDir in(dir);
  {
    auto y = samples(9, [](int i) { return -0.125f * i; });
    Header h(9);
    qwl::assign_text(h.char_head[1], "my own type line");
    // A negative itype selects the caller's own type line, and lower-case "high" does not count as
    // "HIGH", so the short form is written.
    auto lines = write_file(dir, y, h, -1, "high");
    EXPECT_EQ(lines[0], "my own type line" + std::string(64, ' '));
    // In the short form int_head[47] takes the value of int_head[1], here the null.
    EXPECT_EQ(h.int_head[47], -32768);
    // 27 header and 4 comment lines, then 9 samples at 8 a line.
    ASSERT_EQ(lines.size(), 31u + 2u);
    // A negative value fills its 10 characters completely, so the fields touch and can be told
    // apart by width alone.
    EXPECT_EQ(lines[31], "-1.2500E-1-2.5000E-1-3.7500E-1-5.0000E-1-6.2500E-1-7.5000E-1-8.7500E-1-1.0000E+0");
    EXPECT_EQ(lines[32], "-1.1250E+0");
  }
  {
    auto y = samples(1, [](int) { return 3.0f; });
    Header h(1, 100.0f, 0);
    auto lines = write_file(dir, y, h, 3, "LOW");
    EXPECT_EQ(lines[0], "3 VELOCITY" + std::string(16, ' '));
    // Without comment lines the samples follow directly on the 27 header lines.
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[27], " 3.0000E+0");
  }
  {
    std::vector<float> y = {0.0f, 4.0f};
    Header h(0);
    // Three letters are too few to match "HIGH"; the call must cope with the short string and
    // write the short form.
    auto lines = write_file(dir, y, h, 1, "HIG");
    EXPECT_EQ(lines[0], "1 UNCORRECTED ACCELEROGRAM");
    EXPECT_EQ(lines[6].substr(41, 9), " 4.000E+0");  // y(1) read although p = 0
    // The count of 0 still gives one line after the header and comments, an empty one.
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[31], "");
  }
}

TEST(SmcWrite, DistanceWhenTheCoordinatesAreGiven) {
  TempDir dir;
  InDir in(dir);
  auto y = samples(3, [](int i) { return 1.0f * i; });
  Header h(3);
  // Zero is a given coordinate, not a null: the null in this header is 1.7e38. The two points are
  // one degree apart, about 111.19 km.
  h.real_head[3] = 0.0f;
  h.real_head[4] = 0.0f;
  h.real_head[11] = 0.0f;
  h.real_head[12] = 1.0f;
  write_file(dir, y, h);
  EXPECT_NEAR(h.real_head[17], 111.19f, 0.01f);
}

// Written and read back: short form with touching negative fields, long form.
TEST(SmcRead, ReadsBackWhatWasWritten) {
  for (const char* precision : {"LOW", "HIGH"}) {
    SCOPED_TRACE(precision);
    TempDir dir;
    InDir in(dir);
    // Odd samples are negative and even ones positive, so both signs and growing sizes pass
    // through the fields.
    auto y = samples(21, [](int i) { return (i % 2 ? -1.0f : 1.0f) * 1.23456f * static_cast<float>(i); });
    // Kept apart because SMCWrite may change the samples it is given.
    const std::vector<float> written = y;
    Header h(21, 200.0f, 3);
    write_file(dir, y, h, 2, precision);
    Header r(0, 0.0f, 0);
    // The 99s mark places the reader must leave alone; back[22] is the first one after the 21
    // samples.
    std::vector<float> back(30, 99.0f);
    std::string name = "out.smc";
    qwl::SMCRead(name, 0.0f, -1.0f, back.data(), 29, r.char_head, r.int_head, r.real_head, r.comments, 10);
    EXPECT_EQ(r.char_head[1], "2 CORRECTED ACCELEROGRAM" + std::string(56, ' '));
    EXPECT_EQ(r.char_head[7], h.char_head[7]);
    EXPECT_EQ(r.int_head[16], 3);
    EXPECT_EQ(r.int_head[17], 21);
    EXPECT_EQ(r.real_head[2], 200.0f);
    EXPECT_EQ(r.comments[3], h.comments[3]);
    // The tolerance is relative, since the short form keeps 5 significant digits, an error of at
    // most 5 parts in 100000.
    for (int i = 1; i <= 21; ++i) EXPECT_NEAR(back[i], written[i], std::fabs(written[i]) * 1e-4f) << i;
    EXPECT_EQ(back[22], 99.0f);
  }
}

TEST(SmcRead, Windows) {
  TempDir dir;
  InDir in(dir);
  // Sample i holds the value i, so the first value read tells where the window began.
  auto y = samples(1000, [](int i) { return static_cast<float>(i); });
  Header h(1000, 100.0f, 2);
  write_file(dir, y, h, 1, "LOW");
  struct Case {
    float tskip, tlength;
    int count;
    float first;
  };
  // At 100 samples a second a skip of 1 s starts at sample 101. 2 s then gives 200 samples, to the
  // end gives 900, and 20 s is cut to those same 900.
  const Case cases[] = {{1, 2, 200, 101}, {1, -1, 900, 101}, {1, 20, 900, 101}, {0, -1, 1000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tskip) + " " + std::to_string(c.tlength));
    Header r(0, 0.0f, 0);
    std::vector<float> back(1001, -1.0f);
    std::string name = "out.smc";
    qwl::SMCRead(name, c.tskip, c.tlength, back.data(), 1000, r.char_head, r.int_head, r.real_head, r.comments,
                 10);
    EXPECT_EQ(r.int_head[17], c.count);
    EXPECT_EQ(back[1], c.first);
    // The last value confirms the window's far end: 101 + 200 - 1 = 300 in the first case.
    EXPECT_EQ(back[static_cast<size_t>(c.count)], c.first + static_cast<float>(c.count) - 1);
  }
  {  // headers only
    Header r(0, 0.0f, 0);
    std::vector<float> back(1001, -1.0f);
    std::string name = "out.smc";
    qwl::SMCRead(name, 0, 0, back.data(), 1000, r.char_head, r.int_head, r.real_head, r.comments, 10);
    EXPECT_EQ(r.int_head[17], 0);
    EXPECT_EQ(r.int_head[16], 2);
    // A length of 0 returns before the samples are read, so the -1 put there remains.
    EXPECT_EQ(back[1], -1.0f);
  }
  {  // a start past the end: a negative count, the file's samples unmoved
    Header r(0, 0.0f, 0);
    std::vector<float> back(1001, -1.0f);
    std::string name = "out.smc";
    // 12 s is a skip of 1200 out of 1000 samples, so the count is 1000 - 1200 = -200. Count plus
    // skip is 1000, so the whole file is read into back, and the loop that moves the window down
    // does nothing.
    qwl::SMCRead(name, 12, 1, back.data(), 1000, r.char_head, r.int_head, r.real_head, r.comments, 10);
    EXPECT_EQ(r.int_head[17], -200);
    EXPECT_EQ(back[1], 1.0f);
    EXPECT_EQ(back[1000], 1000.0f);
  }
  {  // a negative start is refused before any sample is read
    Header r(0, 0.0f, 0);
    std::vector<float> back(1001, -1.0f);
    std::string name = "out.smc";
    // -1 s becomes a skip of -100 samples, which is refused once the headers have been read.
    EXPECT_THROW(qwl::SMCRead(name, -1, 2, back.data(), 1000, r.char_head, r.int_head, r.real_head, r.comments, 10),
                 qwl::InputError);
    EXPECT_EQ(back[1], -1.0f);
  }
  {  // a window longer than the caller's array is refused
    Header r(0, 0.0f, 0);
    // Room for 500 samples against the 1000 in the file; the size is checked before the first
    // sample is stored.
    std::vector<float> back(501, -1.0f);
    std::string name = "out.smc";
    EXPECT_THROW(qwl::SMCRead(name, 0, -1, back.data(), 500, r.char_head, r.int_head, r.real_head, r.comments, 10),
                 qwl::InputError);
    EXPECT_EQ(back[500], -1.0f);
  }
}

TEST(SmcRead, NoSampleRateGivesTwoZeros) {
  TempDir dir;
  InDir in(dir);
  auto y = samples(10, [](int i) { return static_cast<float>(i); });
  // The rate is set to the same 1.7e38 as real_head[1], which is how a file says it has none.
  Header h(10, 1.7e38f, 0);
  write_file(dir, y, h);
  Header r(0, 0.0f, 0);
  std::vector<float> back(11, -1.0f);
  std::string name = "out.smc";
  qwl::SMCRead(name, 0, -1, back.data(), 10, r.char_head, r.int_head, r.real_head, r.comments, 10);
  // The count becomes 2 although the file holds 10 samples, and the third place of back stays as
  // it was.
  EXPECT_EQ(r.int_head[17], 2);
  EXPECT_EQ(back[1], 0.0f);
  EXPECT_EQ(back[2], 0.0f);
  EXPECT_EQ(back[3], -1.0f);
}

TEST(SmcRead, MissingFileIsAnInputErrorAndIsNotCreated) {
  TempDir dir;
  InDir in(dir);
  Header r(0, 0.0f, 0);
  std::vector<float> back(3, 0.0f);
  std::string name = "absent.smc";
  EXPECT_THROW(qwl::SMCRead(name, 0, -1, back.data(), 2, r.char_head, r.int_head, r.real_head, r.comments, 10),
               qwl::InputError);
  // The file is opened for reading alone, so a failed open must not leave an empty file behind.
  EXPECT_FALSE(dir.exists("absent.smc"));
}

// Real files: CRLF line ends, unpadded lines, more comment lines than the
// caller keeps, no sample rate with a NUL tail.
TEST(SmcRead, RealFiles) {
  const std::string dir = SMC_FIXTURES;
  // One buffer serves the three files in turn, so values from an earlier file stay where a later
  // read does not write.
  std::vector<float> y(50001, 0.0f);
  {
    Header r(0, 0.0f, 0);
    std::string name = dir + "/0111a.smc";
    qwl::SMCRead(name, 0, -1, y.data(), 50000, r.char_head, r.int_head, r.real_head, r.comments, 10);
    EXPECT_EQ(r.char_head[1], "2 CORRECTED ACCELEROGRAM" + std::string(56, ' '));
    EXPECT_EQ(r.int_head[16], 8);
    EXPECT_EQ(r.int_head[17], 6001);
    EXPECT_EQ(r.real_head[2], 200.0f);
    EXPECT_FLOAT_EQ(r.real_head[30], 104.4078f);
    EXPECT_EQ(r.comments[1], "|" + std::string(79, ' '));
    EXPECT_FLOAT_EQ(y[1], 1.5057f);
    EXPECT_FLOAT_EQ(y[2], -2.2223f);
    EXPECT_FLOAT_EQ(y[6001], -0.28745f);
  }
  {
    // 5 comment lines are kept, but int_head[16] still reports the 11 in the file, and the samples
    // are found only if the other 6 are read past.
    Header r(0, 0.0f, 0);
    std::string name = dir + "/0165b_a.smc";
    qwl::SMCRead(name, 0.01f, 0.02f, y.data(), 50000, r.char_head, r.int_head, r.real_head, r.comments, 5);
    EXPECT_EQ(r.char_head[1], "2 CORRECTED ACCELEROGRAM" + std::string(56, ' '));
    EXPECT_EQ(r.char_head[7].size(), 80u);
    // The line's text ends in column 50, while the string is still padded to 80.
    EXPECT_EQ(qwl::len_trim(r.char_head[7]), 50);
    EXPECT_EQ(r.int_head[16], 11);
    // At 200 samples a second 0.01 s skips 2 samples and 0.02 s takes 4.
    ASSERT_EQ(r.int_head[17], 4);
    EXPECT_FLOAT_EQ(y[1], 7.0607f);  // samples 3 to 6 of the file
    EXPECT_FLOAT_EQ(y[4], 2.1215e1f);
  }
  {
    Header r(0, 0.0f, 0);
    std::string name = dir + "/np01002r_4225a_u.smc";
    // Planted to show that the two zeros are the only samples written.
    y[3] = 5.0f;
    qwl::SMCRead(name, 0, -1, y.data(), 50000, r.char_head, r.int_head, r.real_head, r.comments, 10);
    EXPECT_EQ(r.int_head[17], 2);
    EXPECT_EQ(y[1], 0.0f);
    EXPECT_EQ(y[2], 0.0f);
    EXPECT_EQ(y[3], 5.0f);
  }
}

// Writes an SMC file of `n` samples 1, 2, ... with this sample count and rate
// and `ncomments` comment lines,
// and reads it back with the window: the message of the input error it
// gives (empty when it reads), the count read and the first samples back.
struct WindowRead {
  std::string error;
  int count = 0;
  std::vector<float> back;
};
WindowRead read_window(int n, int count, float sps, int ncomments, float tskip, float tlength) {
  TempDir dir;
  InDir in(dir);
  auto y = samples(n, [](int i) { return static_cast<float>(i); });
  Header h(count, sps, ncomments);
  write_file(dir, y, h);
  Header r(0, 0.0f, 0);
  WindowRead w;
  w.back.assign(11, -1.0f);
  std::string name = "out.smc";
  try {
    qwl::SMCRead(name, tskip, tlength, w.back.data(), 10, r.char_head, r.int_head, r.real_head, r.comments, 10);
  } catch (const qwl::InputError& e) {
    w.error = e.message();
  }
  w.count = r.int_head[17];
  return w;
}

// A sample count below 0 in a file with a sample rate is refused whatever the
// window, naming the file and line 14 (integers 17 to 24); without a sample
// rate the count is not used and the file gives its two zeros.
TEST(SmcRead, SampleCountBelowZero) {
  struct Case {
    int count;
    float sps, tskip, tlength;
    const char* message;  // empty: read, giving two samples of 0
  };
  const std::string at =
      " Input error in file \"out.smc\", line 14: expected a sample count (integer 17, columns 1-10)";
  const Case cases[] = {
      {-32768, 100.0f, 0, -1, ", found -32768, the null value"},
      {-32768, 100.0f, 0, 0, ", found -32768, the null value"},
      {-1, 100.0f, 0.5f, 2, ", found -1"},
      {-32768, 1.7e38f, 0, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.sps) + " " + std::to_string(c.tlength));
    const WindowRead w = read_window(1, c.count, c.sps, 1, c.tskip, c.tlength);
    if (*c.message == '\0') {
      EXPECT_EQ(w.error, "");
      EXPECT_EQ(w.count, 2);
      EXPECT_EQ(w.back[1], 0.0f);
      EXPECT_EQ(w.back[2], 0.0f);
    } else {
      EXPECT_EQ(w.error, at + " of 0 or more" + c.message);
      EXPECT_EQ(w.count, c.count);
      EXPECT_EQ(w.back[1], -1.0f);
    }
  }
}

// A sample rate below 0, or one that makes the samples to pass over or to read
// more than an integer counts, is refused naming line 18 (reals 1 to 5); a
// window to the end from the first sample needs neither count.
TEST(SmcRead, SampleRateThatGivesNoCount) {
  struct Case {
    float sps, tskip, tlength;
    const char* message;  // empty: read, giving the file's 3 samples
  };
  const Case cases[] = {
      {-100.0f, 0, 1, "a sample rate (real 2, columns 16-30) of 0 or more, found -100"},
      {1e15f, 30, 0, "a window of at most 2147483647 samples at the sample rate (real 2, columns 16-30), found 30 s "
                     "at 1e+15 samples a second"},
      {1e15f, 0, 40, "a window of at most 2147483647 samples at the sample rate (real 2, columns 16-30), found 40 s "
                     "at 1e+15 samples a second"},
      {1e15f, 0, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sps) + " " + std::to_string(c.tskip) + " " + std::to_string(c.tlength));
    const WindowRead w = read_window(3, 3, c.sps, 0, c.tskip, c.tlength);
    if (*c.message == '\0') {
      EXPECT_EQ(w.error, "");
      EXPECT_EQ(w.count, 3);
      EXPECT_EQ(w.back[3], 3.0f);
    } else {
      EXPECT_EQ(w.error, std::string(" Input error in file \"out.smc\", line 18: expected ") + c.message);
      EXPECT_EQ(w.back[1], -1.0f);
    }
  }
}

// Values past the sample count on the last data line are not taken.
TEST(SmcRead, ExtraValuesAfterTheLastSample) {
  TempDir dir;
  InDir in(dir);
  auto y = samples(3, [](int i) { return static_cast<float>(i); });
  Header h(3, 10.0f, 0);
  write_file(dir, y, h, 0, "LOW");
  std::string text = dir.read("out.smc");
  // Replacing the final line end puts two more fields on the data line and another line below it.
  // With a count of 3 the reader takes one line of 8 fields, drops what follows the third and does
  // not reach the added line.
  text.replace(text.rfind('\n'), 1, " 4.0000E+0 5.0000E+0\n 6.0000E+0\n");
  dir.write("out.smc", text);
  Header r(0, 0.0f, 0);
  std::vector<float> back(11, -1.0f);
  std::string name = "out.smc";
  qwl::SMCRead(name, 0, -1, back.data(), 10, r.char_head, r.int_head, r.real_head, r.comments, 10);
  EXPECT_EQ(r.int_head[17], 3);
  EXPECT_EQ(back[3], 3.0f);
  EXPECT_EQ(back[4], -1.0f);
}

}  // namespace
