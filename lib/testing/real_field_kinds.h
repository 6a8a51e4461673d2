// The real field kinds that the suite's layouts write, for the checks of the
// real fields against a reference (the cross-check test, the all-floats check).
#pragma once

#include <cstring>

namespace qwltest {

enum class RealForm { ES, E0, F };  // E0: an E field without 1P (0.ddd)

struct RealFieldKind {
  const char* notation;
  RealForm form;
  int w, d, e;  // width, decimals, exponent digits (0: two)
};

// From the layouts in the tree; "1P, Ew.d" is written as "ESw.d".
inline constexpr RealFieldKind kSuiteRealFields[] = {
    {"ES9.3", RealForm::ES, 9, 3, 0},      {"ES10.3", RealForm::ES, 10, 3, 0},   {"1P, E10.3", RealForm::ES, 10, 3, 0},
    {"1P, E9.3E1", RealForm::ES, 9, 3, 1}, {"ES11.4", RealForm::ES, 11, 4, 0},   {"1P, E11.4", RealForm::ES, 11, 4, 0},
    {"ES12.4", RealForm::ES, 12, 4, 0},    {"ES10.4E1", RealForm::ES, 10, 4, 1}, {"1P, E10.4E1", RealForm::ES, 10, 4, 1},
    {"ES11.5", RealForm::ES, 11, 5, 0},    {"ES12.5", RealForm::ES, 12, 5, 0},   {"ES15.5", RealForm::ES, 15, 5, 0},
    {"ES15.6", RealForm::ES, 15, 6, 0},    {"ES14.7E1", RealForm::ES, 14, 7, 1}, {"ES16.8", RealForm::ES, 16, 8, 0},
    {"E14.7", RealForm::E0, 14, 7, 0},     {"E15.7", RealForm::E0, 15, 7, 0},    {"F4.1", RealForm::F, 4, 1, 0},
    {"F5.1", RealForm::F, 5, 1, 0},        {"F6.1", RealForm::F, 6, 1, 0},       {"F5.2", RealForm::F, 5, 2, 0},
    {"F6.2", RealForm::F, 6, 2, 0},        {"F7.2", RealForm::F, 7, 2, 0},       {"F8.2", RealForm::F, 8, 2, 0},
    {"F7.3", RealForm::F, 7, 3, 0},        {"F7.4", RealForm::F, 7, 4, 0},       {"F9.4", RealForm::F, 9, 4, 0},
    {"F10.4", RealForm::F, 10, 4, 0},      {"F12.7", RealForm::F, 12, 7, 0},
};

// A reference field into out[0, w): text right-aligned, or w asterisks when longer.
inline void right_in_field(char* out, int w, const char* text, int len) {
  if (len > w) {
    std::memset(out, '*', static_cast<size_t>(w));
    return;
  }
  std::memset(out, ' ', static_cast<size_t>(w - len));
  std::memcpy(out + (w - len), text, static_cast<size_t>(len));
}

}  // namespace qwltest
