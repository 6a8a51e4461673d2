// Shared fixture for the library's own tests: a temporary working folder, and
// the console redirected to a given input and a captured output.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "control.h"
#include "program_runner.h"
#include "run_files.h"
#include "units.h"

namespace qwl {

class InFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    out_ = std::tmpfile();
  }
  void TearDown() override {
    close_all_units();
    forget_run_files();
    set_console(nullptr, nullptr);
    std::fclose(out_);
    std::filesystem::current_path(old_);
  }
  // The console answers `input`; returns nothing, output is read by console_output().
  void console(const std::string& input) {
    in_.str(input);
    in_.clear();
    set_console(&in_, out_);
  }
  std::string console_output() {
    std::fflush(out_);
    std::rewind(out_);
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out_)) > 0) s.append(buf, n);
    return s;
  }
  void write(const std::string& name, const std::string& content) { dir_.write(name, content); }
  std::string read(const std::string& name) { return dir_.read(name); }
  bool exists(const std::string& name) { return dir_.exists(name); }
  // Writes the control file c.ctl, names it at the prompt and opens it.
  void open_control(ControlFile& ctl, const std::string& text) {
    write("c.ctl", text);
    console("c.ctl\n");
    ctl.open();
  }
  int open_in(const std::string& name) {
    int lun = 0;
    get_lun(lun);
    open_read(lun, name);
    return lun;
  }

  qwltest::TempDir dir_;
  std::filesystem::path old_;
  std::istringstream in_;
  std::FILE* out_ = nullptr;
};

}  // namespace qwl
